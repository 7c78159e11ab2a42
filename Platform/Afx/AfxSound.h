// The seam of sounds: the multimedia command strings (mciSendString, with
// which the skin engine plays its sounds) and PlaySound go through
// TavuroMciSendString and TavuroPlaySound, so that a test can redirect
// them, read the commands that would have been sent and answer for the
// platform instead of playing anything.
#pragma once
#include <windows.h>
#include <mmsystem.h>
#include <functional>

// As mciSendStringW: 0 on success, else an MCIERR_ code.
MCIERROR TavuroMciSendString(LPCWSTR lpszCommand, LPWSTR lpszReturnString, UINT cchReturn, HWND hwndCallback);
// As PlaySoundW (SND_ flags).
BOOL TavuroPlaySound(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound);

// Called in place of the platform while set; the result is the call's. The
// command hook may fill the reply buffer (cchReturn characters).
typedef std::function<MCIERROR(LPCWSTR lpszCommand, LPWSTR lpszReturnString, UINT cchReturn, HWND hwndCallback)>
    AFX_MCISENDSTRING_HOOK;
typedef std::function<BOOL(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound)> AFX_PLAYSOUND_HOOK;

// Set a hook (an empty one restores the platform); each returns the one
// set before. Calls may come from any thread.
AFX_MCISENDSTRING_HOOK AfxSetMciSendStringHook(AFX_MCISENDSTRING_HOOK hook);
AFX_PLAYSOUND_HOOK AfxSetPlaySoundHook(AFX_PLAYSOUND_HOOK hook);
