// Idle detection: the time of the last input the UI thread saw.
#include "UI/Shell/IdleDetection.h"
#include <ctime>

namespace {

// Whole seconds of the C run time's clock, truncated to 32 bits.
unsigned s_lastInput = 0;
HHOOK s_keyboardHook = nullptr;
HHOOK s_mouseHook = nullptr;

unsigned Now()
{
  return static_cast<unsigned>(std::time(nullptr));
}

// Every call is input, whatever its code; the call goes on unchanged.
LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam)
{
  s_lastInput = Now();
  return ::CallNextHookEx(s_keyboardHook, code, wParam, lParam);
}

LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
  s_lastInput = Now();
  return ::CallNextHookEx(s_mouseHook, code, wParam, lParam);
}

} // namespace

void InstallIdleHooks(HINSTANCE module)
{
  s_lastInput = Now();
  const DWORD thread = ::GetCurrentThreadId();
  if (s_keyboardHook == nullptr)
    s_keyboardHook = ::SetWindowsHookExW(WH_KEYBOARD, &KeyboardHook, module, thread);
  if (s_mouseHook == nullptr)
    s_mouseHook = ::SetWindowsHookExW(WH_MOUSE, &MouseHook, module, thread);
}

void RemoveIdleHooks()
{
  if (s_keyboardHook != nullptr) {
    ::UnhookWindowsHookEx(s_keyboardHook);
    s_keyboardHook = nullptr;
  }
  if (s_mouseHook != nullptr) {
    ::UnhookWindowsHookEx(s_mouseHook);
    s_mouseHook = nullptr;
  }
}

BOOL AreIdleHooksInstalled()
{
  return s_keyboardHook != nullptr && s_mouseHook != nullptr;
}

unsigned GetIdleSeconds()
{
  return Now() - s_lastInput;
}

BOOL IsIdleLongerThan(unsigned seconds)
{
  return GetIdleSeconds() > seconds;
}
