// The notification-area icon seam: one path for every Shell_NotifyIcon,
// redirected by tests.
#include "Platform/Afx/AfxNotifyIcon.h"
#include "Platform/Afx/AfxSeam.h"

namespace {

CAfxSeam<AFX_NOTIFYICON_HOOK>& Seam()
{
  static CAfxSeam<AFX_NOTIFYICON_HOOK> seam;
  return seam;
}

} // namespace

AFX_NOTIFYICON_HOOK AfxSetNotifyIconHook(AFX_NOTIFYICON_HOOK hook)
{
  return Seam().Set(std::move(hook));
}

BOOL TavuroShellNotifyIcon(DWORD dwMessage, PNOTIFYICONDATAW lpData)
{
  if (AFX_NOTIFYICON_HOOK hook = Seam().Get())
    return hook(dwMessage, lpData);
  return ::Shell_NotifyIconW(dwMessage, lpData);
}
