// The window tests' message pump: the calling thread's queue, through an
// optional PreTranslateMessage walk, until a condition holds.
#include "WindowTestHelpers.h"
#include <atomic>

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

namespace {

struct SCRIPT_STATE {
  std::function<void()> script;
  std::atomic<bool> done{false};
};

DWORD WINAPI ScriptThread(LPVOID param)
{
  auto* pState = static_cast<SCRIPT_STATE*>(param);
  pState->script();
  pState->done = true;
  return 0;
}

} // namespace

bool RunScript(const std::function<void()>& script, DWORD timeoutMs)
{
  SCRIPT_STATE state;
  state.script = script;
  HANDLE hThread = ::CreateThread(nullptr, 0, ScriptThread, &state, 0, nullptr);
  if (hThread == nullptr)
    return false;
  const bool bDone = PumpUntil([&] { return state.done.load(); }, timeoutMs);
  // A script that did not finish is still waited for: it uses this frame.
  while (!state.done.load())
    PumpFor(50);
  ::CloseHandle(hThread);
  return bDone;
}

bool WaitFor(const std::function<bool()>& pred, DWORD timeoutMs)
{
  const DWORD start = ::GetTickCount();
  while (!pred()) {
    if (::GetTickCount() - start > timeoutMs)
      return false;
    ::Sleep(20);
  }
  return true;
}

} // namespace tavuro_test
