// The seam of the shell's verbs: every link, file or program the system
// opens through the shell (ShellExecute, the "open" verb of links, mail
// addresses and the updater) goes through TavuroShellExecute, so that a
// test can redirect it, see what would have been opened and answer for the
// shell instead of starting anything.
#pragma once
#include <windows.h>
#include <functional>

// As ShellExecuteW: a result above 32 is success, 32 or less the shell's
// error (SE_ERR_FNF, SE_ERR_NOASSOC, ...).
HINSTANCE TavuroShellExecute(HWND hWnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                             LPCWSTR lpDirectory, INT nShowCmd);

// Called in place of the shell while set; its result is the call's.
typedef std::function<HINSTANCE(HWND hWnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                                LPCWSTR lpDirectory, INT nShowCmd)>
    AFX_SHELLEXECUTE_HOOK;

// Sets the hook (an empty one restores the shell); returns the one set
// before. Calls may come from any thread.
AFX_SHELLEXECUTE_HOOK AfxSetShellExecuteHook(AFX_SHELLEXECUTE_HOOK hook);
