// The shell-verb seam: one path for every ShellExecute, redirected by tests.
#include "Platform/Afx/AfxShellOpen.h"
#include <shellapi.h>
#include "Platform/Afx/AfxSeam.h"

namespace {

CAfxSeam<AFX_SHELLEXECUTE_HOOK>& Seam()
{
  static CAfxSeam<AFX_SHELLEXECUTE_HOOK> seam;
  return seam;
}

} // namespace

AFX_SHELLEXECUTE_HOOK AfxSetShellExecuteHook(AFX_SHELLEXECUTE_HOOK hook)
{
  return Seam().Set(std::move(hook));
}

HINSTANCE TavuroShellExecute(HWND hWnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                             LPCWSTR lpDirectory, INT nShowCmd)
{
  if (AFX_SHELLEXECUTE_HOOK hook = Seam().Get())
    return hook(hWnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd);
  return ::ShellExecuteW(hWnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd);
}
