// The window tests' message pump: the calling thread's queue, through an
// optional PreTranslateMessage walk, until a condition holds.
#include "WindowTestHelpers.h"

namespace tavuro_test {

namespace {

PUMP_FILTER g_filter = nullptr;

// Dispatches what is queued now; true when pred held after a message.
bool DispatchQueued(const std::function<bool()>& pred)
{
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (g_filter == nullptr || !g_filter(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (pred())
      return true;
  }
  return false;
}

} // namespace

PUMP_FILTER SetPumpFilter(PUMP_FILTER filter)
{
  PUMP_FILTER previous = g_filter;
  g_filter = filter;
  return previous;
}

bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs)
{
  const DWORD start = ::GetTickCount();
  while (!pred()) {
    if (DispatchQueued(pred))
      return true;
    const DWORD spent = ::GetTickCount() - start;
    if (spent >= timeoutMs)
      return pred();
    const DWORD left = timeoutMs - spent;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 20 ? left : 20, QS_ALLINPUT);
  }
  return true;
}

void PumpFor(DWORD ms)
{
  const DWORD start = ::GetTickCount();
  PumpUntil([&] { return ::GetTickCount() - start >= ms; }, ms);
}

} // namespace tavuro_test
