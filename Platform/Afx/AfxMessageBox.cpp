// The message-box seam: one path for every box, redirected by tests.
#include "Platform/Afx/AfxMessageBox.h"
#include <mutex>
#include "Platform/Afx/AfxModule.h"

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
  return TavuroMessageBox(GetActiveWindow(), lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
  CString text;
  text.LoadString(nIDPrompt);
  return AfxMessageBox(text, nType, nIDHelp);
}
