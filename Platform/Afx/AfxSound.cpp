// The sound seams: multimedia command strings and PlaySound, redirected by
// tests.
#include "Platform/Afx/AfxSound.h"
#include "Platform/Afx/AfxSeam.h"

namespace {

CAfxSeam<AFX_MCISENDSTRING_HOOK>& MciSeam()
{
  static CAfxSeam<AFX_MCISENDSTRING_HOOK> seam;
  return seam;
}

CAfxSeam<AFX_PLAYSOUND_HOOK>& PlaySoundSeam()
{
  static CAfxSeam<AFX_PLAYSOUND_HOOK> seam;
  return seam;
}

} // namespace

AFX_MCISENDSTRING_HOOK AfxSetMciSendStringHook(AFX_MCISENDSTRING_HOOK hook)
{
  return MciSeam().Set(std::move(hook));
}

AFX_PLAYSOUND_HOOK AfxSetPlaySoundHook(AFX_PLAYSOUND_HOOK hook)
{
  return PlaySoundSeam().Set(std::move(hook));
}

MCIERROR TavuroMciSendString(LPCWSTR lpszCommand, LPWSTR lpszReturnString, UINT cchReturn, HWND hwndCallback)
{
  if (AFX_MCISENDSTRING_HOOK hook = MciSeam().Get())
    return hook(lpszCommand, lpszReturnString, cchReturn, hwndCallback);
  return ::mciSendStringW(lpszCommand, lpszReturnString, cchReturn, hwndCallback);
}

BOOL TavuroPlaySound(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound)
{
  if (AFX_PLAYSOUND_HOOK hook = PlaySoundSeam().Get())
    return hook(pszSound, hmod, fdwSound);
  return ::PlaySoundW(pszSound, hmod, fdwSound);
}
