// The message-box seam: one path for every box, redirected by tests.
#include "Platform/Afx/AfxMessageBox.h"
#include <mutex>
#include "Platform/Afx/CString.h"

// The application's name, kept with the module state of the layer.
__attribute__((weak)) LPCWSTR AfxGetAppName();

namespace {

std::mutex& HookLock()
{
  static std::mutex lock;
  return lock;
}

AFX_MESSAGEBOX_HOOK& Hook()
{
  static AFX_MESSAGEBOX_HOOK hook;
  return hook;
}

// Until the application names itself, the program file's title serves.
CString DefaultCaption()
{
  if (&AfxGetAppName != nullptr) {
    LPCWSTR name = AfxGetAppName();
    if (name != nullptr && name[0] != 0)
      return name;
  }
  WCHAR path[MAX_PATH] = {0};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  CString title(path);
  title = title.Mid(title.ReverseFind(L'\\') + 1);
  int dot = title.Find(L'.');
  return dot > 0 ? title.Left(dot) : title;
}

}  // namespace

AFX_MESSAGEBOX_HOOK AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK hook)
{
  std::lock_guard<std::mutex> guard(HookLock());
  AFX_MESSAGEBOX_HOOK previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

int TavuroMessageBox(HWND hWnd, LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType)
{
  AFX_MESSAGEBOX_HOOK hook;
  {
    std::lock_guard<std::mutex> guard(HookLock());
    hook = Hook();
  }
  if (hook)
    return hook(hWnd, lpszText, lpszCaption, nType);
  return MessageBoxW(hWnd, lpszText, lpszCaption, nType);
}

int AfxMessageBox(LPCWSTR lpszText, UINT nType, UINT nIDHelp)
{
  CString caption = DefaultCaption();
  return TavuroMessageBox(GetActiveWindow(), lpszText, caption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
  CString text;
  text.LoadString(nIDPrompt);
  return AfxMessageBox(text, nType, nIDHelp);
}
