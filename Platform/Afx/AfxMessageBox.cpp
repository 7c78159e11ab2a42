// The message-box seam: one path for every box, redirected by tests.
#include "Platform/Afx/AfxMessageBox.h"
#include "Platform/Afx/AfxModule.h"
#include "Platform/Afx/AfxSeam.h"

namespace {

CAfxSeam<AFX_MESSAGEBOX_HOOK>& Seam()
{
  static CAfxSeam<AFX_MESSAGEBOX_HOOK> seam;
  return seam;
}

}  // namespace

AFX_MESSAGEBOX_HOOK AfxSetMessageBoxHook(AFX_MESSAGEBOX_HOOK hook)
{
  return Seam().Set(std::move(hook));
}

BOOL AfxCallMessageBoxHook(HWND hWnd, LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType, int* result)
{
  AFX_MESSAGEBOX_HOOK hook = Seam().Get();
  if (!hook)
    return FALSE;
  const int answer = hook(hWnd, lpszText, lpszCaption, nType);
  if (result != nullptr)
    *result = answer;
  return TRUE;
}

int TavuroMessageBox(HWND hWnd, LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType)
{
  if (AFX_MESSAGEBOX_HOOK hook = Seam().Get())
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
