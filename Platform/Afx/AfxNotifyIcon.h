// The seam of the notification-area icon: every Shell_NotifyIcon of the
// system goes through TavuroShellNotifyIcon, so that a test can redirect
// it, see which icon, tip and callback would have been added, changed or
// removed, and answer for the shell.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <functional>

// As Shell_NotifyIconW (NIM_ADD, NIM_MODIFY, NIM_DELETE, NIM_SETVERSION, ...).
BOOL TavuroShellNotifyIcon(DWORD dwMessage, PNOTIFYICONDATAW lpData);

// Called in place of the shell while set; its result is the call's. The
// record is the caller's, valid for the call only.
typedef std::function<BOOL(DWORD dwMessage, PNOTIFYICONDATAW lpData)> AFX_NOTIFYICON_HOOK;

// Sets the hook (an empty one restores the shell); returns the one set
// before. Calls may come from any thread.
AFX_NOTIFYICON_HOOK AfxSetNotifyIconHook(AFX_NOTIFYICON_HOOK hook);
