// Runs one job on several platform threads at once (created with
// CreateThread, so each has the thread state the platform's calls expect)
// and waits for all of them. An exception that leaves the job, or a thread
// that cannot be started, fails the test: a job that stopped half-way has
// not shown what it was run for.
#pragma once
#include <windows.h>
#include <exception>
#include <functional>
#include <string>
#include <vector>
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/CString.h"
#include "TavuroGTest.h"

namespace concurrent_runs {

struct Start {
  const std::function<void(int)>* job;
  int index;
  HANDLE go;
  std::string failure;  // what ended the job early, if anything did
};

inline DWORD WINAPI Run(LPVOID parameter)
{
  Start* start = static_cast<Start*>(parameter);
  WaitForSingleObject(start->go, INFINITE);  // all threads begin together
  // Nothing may unwind into the platform's thread start: what the job
  // throws is kept for the test to report.
  try {
    (*start->job)(start->index);
  } catch (CException* e) {
    WCHAR message[256] = {0};
    e->GetErrorMessage(message, 256);
    start->failure = "a class-library exception: " + ToUtf8String(CString(message));
    e->Delete();
  } catch (const std::exception& e) {
    start->failure = std::string("an exception: ") + e.what();
  } catch (...) {
    start->failure = "an exception of another kind";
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
    starts[static_cast<size_t>(i)] = concurrent_runs::Start{&job, i, go, std::string()};
    HANDLE thread = CreateThread(nullptr, 0, concurrent_runs::Run, &starts[static_cast<size_t>(i)], 0, nullptr);
    if (thread != nullptr)
      handles.push_back(thread);
    else
      ADD_FAILURE() << "thread " << i << " of the job could not be started";
  }
  SetEvent(go);
  if (!handles.empty())
    WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE, INFINITE);
  for (HANDLE h : handles)
    CloseHandle(h);
  CloseHandle(go);
  for (const concurrent_runs::Start& start : starts) {
    if (!start.failure.empty())
      ADD_FAILURE() << "thread " << start.index << " of the job ended early with " << start.failure;
  }
}
