// Helpers the window tests share: a message log, pumping the thread's
// queue through the layer's PreTranslateMessage walk, and fixture paths.
#pragma once
#include <windows.h>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "TestPaths.h"
#include "Platform/Afx/Afx.h"

namespace afx_test {

// What the test windows' handlers record, one entry per call.
struct CallLog {
  std::vector<std::string> calls;

  void Add(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
  {
    char buf[256];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    calls.emplace_back(buf);
  }
  std::string Joined() const
  {
    std::string out;
    for (const std::string& c : calls)
      out += (out.empty() ? "" : " ") + c;
    return out;
  }
  void Clear() { calls.clear(); }
};

// Runs the calling thread's messages as the layer's loops do, until pred
// holds or timeoutMs passes; returns pred().
template <class Pred>
bool PumpUntil(Pred pred, DWORD timeoutMs = 5000)
{
  DWORD start = ::GetTickCount();
  while (!pred()) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!AfxInternalPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      if (pred())
        return true;
    }
    if (::GetTickCount() - start > timeoutMs)
      return pred();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

// Lets everything already queued (and what it causes) run.
inline void PumpPending(DWORD ms = 100)
{
  DWORD start = ::GetTickCount();
  PumpUntil([&] { return ::GetTickCount() - start >= ms; }, ms + 1000);
}

// A fixture image of the layer's tests, as a Windows path.
inline CString FixtureImage(const char* name)
{
  std::string path = tavuro_test::SourceDirUnix() + "/Platform/Afx/tests/fixtures/images/" + name;
  return CString(tavuro_test::W(tavuro_test::DosPath(path)));
}

} // namespace afx_test
