// Runs one job on several platform threads at once (created with
// CreateThread, so each has the thread state the platform's calls expect)
// and waits for all of them.
#pragma once
#include <windows.h>
#include <functional>
#include <vector>

namespace concurrent_runs {

struct Start {
  const std::function<void(int)>* job;
  int index;
  HANDLE go;
};

inline DWORD WINAPI Run(LPVOID parameter)
{
  Start* start = static_cast<Start*>(parameter);
  WaitForSingleObject(start->go, INFINITE);  // all threads begin together
  try {
    (*start->job)(start->index);
  } catch (...) {
    // Nothing may unwind into the platform's thread start.
  }
  return 0;
}

} // namespace concurrent_runs

inline void RunConcurrently(int threads, const std::function<void(int index)>& job)
{
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::vector<concurrent_runs::Start> starts(static_cast<size_t>(threads));
  std::vector<HANDLE> handles;
  for (int i = 0; i < threads; ++i) {
    starts[static_cast<size_t>(i)] = concurrent_runs::Start{&job, i, go};
    handles.push_back(CreateThread(nullptr, 0, concurrent_runs::Run, &starts[static_cast<size_t>(i)], 0, nullptr));
  }
  SetEvent(go);
  WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE, INFINITE);
  for (HANDLE h : handles)
    CloseHandle(h);
  CloseHandle(go);
}
