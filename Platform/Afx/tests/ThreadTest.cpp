// CWinThread and AfxBeginThread (worker and user-interface threads, start
// suspended, priorities, exceptions in a thread body, AfxEndThread) and the
// synchronisation objects with CSingleLock and CMultiLock.
#include <atomic>
#include <functional>
#include <stdexcept>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"

namespace {

// Runs fn on a new Win32 thread and returns what it returns.
DWORD WINAPI RunFunction(LPVOID p)
{
  return (*static_cast<std::function<DWORD()>*>(p))();
}

DWORD OnOtherThread(std::function<DWORD()> fn)
{
  HANDLE h = ::CreateThread(nullptr, 0, RunFunction, &fn, 0, nullptr);
  ::WaitForSingleObject(h, INFINITE);
  DWORD code = 0;
  ::GetExitCodeThread(h, &code);
  ::CloseHandle(h);
  return code;
}

DWORD WaitAndExitCode(CWinThread* pThread)
{
  EXPECT_EQ(::WaitForSingleObject(pThread->m_hThread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  ::GetExitCodeThread(pThread->m_hThread, &code);
  return code;
}

struct WorkerData {
  CWinThread* seenThread = nullptr;
  HANDLE ran = nullptr;
};

UINT RecordingProc(LPVOID p)
{
  WorkerData* data = static_cast<WorkerData*>(p);
  data->seenThread = AfxGetThread();
  ::SetEvent(data->ran);
  return 17;
}

TEST(CWinThreadWorker, RunsTheProcedureWithItsParameter)
{
  WorkerData data;
  data.ran = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CWinThread* pThread = AfxBeginThread(RecordingProc, &data, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(pThread, nullptr);
  pThread->m_bAutoDelete = FALSE;
  EXPECT_NE(pThread->m_nThreadID, 0u);
  EXPECT_EQ(AfxGetThread(), nullptr) << "the test's own thread has no CWinThread";
  EXPECT_EQ(pThread->ResumeThread(), 1u);
  EXPECT_EQ(WaitAndExitCode(pThread), 17u);
  EXPECT_EQ(data.seenThread, pThread) << "AfxGetThread on the new thread";
  delete pThread;
  ::CloseHandle(data.ran);
}

TEST(CWinThreadWorker, SuspendedThreadWaitsForResumeAndTakesItsPriority)
{
  for (int priority : {THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL}) {
    WorkerData data;
    data.ran = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CWinThread* pThread = AfxBeginThread(RecordingProc, &data, priority, 64 * 1024, CREATE_SUSPENDED);
    ASSERT_NE(pThread, nullptr);
    pThread->m_bAutoDelete = FALSE;
    EXPECT_EQ(pThread->GetThreadPriority(), priority);
    EXPECT_EQ(::WaitForSingleObject(data.ran, 200), static_cast<DWORD>(WAIT_TIMEOUT)) << "not before ResumeThread";
    pThread->ResumeThread();
    EXPECT_EQ(::WaitForSingleObject(data.ran, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitAndExitCode(pThread), 17u);
    delete pThread;
    ::CloseHandle(data.ran);
  }
}

// Counts how many of these have been destroyed, to see that a caught
// exception is deleted.
std::atomic<int> g_deletedExceptions{0};
class CCountedException : public CException {
public:
  ~CCountedException() { ++g_deletedExceptions; }
};

TEST(CWinThreadWorker, ExceptionInTheBodyEndsOnlyThatThread)
{
  struct Case {
    const char* what;
    AFX_THREADPROC proc;
  };
  const Case cases[] = {
    {"class-library exception", [](LPVOID) -> UINT { throw new CCountedException(); }},
    {"file exception", [](LPVOID) -> UINT { AfxThrowFileException(CFileException::diskFull); }},
    {"out of memory (shared object)", [](LPVOID) -> UINT { AfxThrowMemoryException(); }},
    {"standard exception", [](LPVOID) -> UINT { throw std::runtime_error("boom"); }},
    {"anything else", [](LPVOID) -> UINT { throw 42; }},
  };
  g_deletedExceptions = 0;
  for (const Case& c : cases) {
    CWinThread* pThread = AfxBeginThread(c.proc, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(pThread, nullptr) << c.what;
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    EXPECT_EQ(WaitAndExitCode(pThread), static_cast<DWORD>(-1)) << c.what;
    delete pThread;
  }
  EXPECT_EQ(g_deletedExceptions, 1) << "the caught exception was deleted";
}

TEST(CWinThreadWorker, AfxEndThreadEndsAtOnceWithItsCode)
{
  static std::atomic<bool> s_afterEnd{false};
  CWinThread* pThread = AfxBeginThread(
      [](LPVOID) -> UINT {
        AfxEndThread(7, FALSE);
        s_afterEnd = true;
        return 1;
      },
      nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(pThread, nullptr);
  pThread->m_bAutoDelete = FALSE;
  pThread->ResumeThread();
  EXPECT_EQ(WaitAndExitCode(pThread), 7u);
  EXPECT_FALSE(s_afterEnd);
  delete pThread;
}

// A user-interface thread: it answers WM_APP by quitting with wParam and
// counts what PreTranslateMessage saw.
class CQuitOnAppThread : public CWinThread {
  DECLARE_DYNCREATE(CQuitOnAppThread)
public:
  static std::atomic<int> s_initResult;
  static std::atomic<int> s_runs;
  int m_seen = 0;

  BOOL InitInstance() override
  {
    m_bAutoDelete = FALSE;
    return s_initResult;
  }
  int Run() override
  {
    ++s_runs;
    return CWinThread::Run();
  }
  BOOL PreTranslateMessage(MSG* pMsg) override
  {
    ++m_seen;
    if (pMsg->message == WM_APP)
      ::PostQuitMessage(static_cast<int>(pMsg->wParam));
    return TRUE;
  }
};
std::atomic<int> CQuitOnAppThread::s_initResult{TRUE};
std::atomic<int> CQuitOnAppThread::s_runs{0};
IMPLEMENT_DYNCREATE(CQuitOnAppThread, CWinThread)

TEST(CWinThreadInterface, QueueExistsWhenAfxBeginThreadReturns)
{
  CQuitOnAppThread::s_initResult = TRUE;
  CQuitOnAppThread::s_runs = 0;
  CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CQuitOnAppThread));
  ASSERT_NE(pThread, nullptr);
  // Posted at once: the message queue was made before AfxBeginThread returned.
  ASSERT_TRUE(pThread->PostThreadMessage(WM_USER, 0, 0));
  ASSERT_TRUE(pThread->PostThreadMessage(WM_APP, 42, 0));
  EXPECT_EQ(WaitAndExitCode(pThread), 42u) << "Run ends with the WM_QUIT's code";
  EXPECT_EQ(static_cast<CQuitOnAppThread*>(pThread)->m_seen, 2);
  EXPECT_EQ(CQuitOnAppThread::s_runs, 1);
  delete pThread;

  // A thread whose InitInstance fails ends at once; Run never runs.
  CQuitOnAppThread::s_initResult = FALSE;
  pThread = AfxBeginThread(RUNTIME_CLASS(CQuitOnAppThread));
  ASSERT_NE(pThread, nullptr);
  EXPECT_EQ(WaitAndExitCode(pThread), 0u);
  EXPECT_EQ(CQuitOnAppThread::s_runs, 1);
  delete pThread;
}

TEST(CSyncObjects, CriticalSectionSerialisesThreads)
{
  CCriticalSection section;
  static int s_counter;
  s_counter = 0;
  struct Shared {
    CCriticalSection* pSection;
  } shared{&section};
  CWinThread* threads[4];
  for (CWinThread*& t : threads) {
    t = AfxBeginThread(
        [](LPVOID p) -> UINT {
          for (int i = 0; i < 20000; ++i) {
            CSingleLock lock(static_cast<Shared*>(p)->pSection, TRUE);
            int v = s_counter;
            s_counter = v + 1;
          }
          return 0;
        },
        &shared, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    t->m_bAutoDelete = FALSE;
  }
  for (CWinThread* t : threads)
    t->ResumeThread();
  for (CWinThread* t : threads) {
    WaitAndExitCode(t);
    delete t;
  }
  EXPECT_EQ(s_counter, 80000);
}

TEST(CSyncObjects, MutexIsOwnedByOneThreadAndReleasedByTheLock)
{
  CMutex mutex(TRUE, L"Local\\AfxThreadTestMutex");
  CMutex sameName(FALSE, L"Local\\AfxThreadTestMutex");
  auto otherThreadGetsIt = [&] {
    return OnOtherThread([&]() -> DWORD {
      CSingleLock lock(&sameName);
      return lock.Lock(0) ? 1 : 0;
    });
  };
  EXPECT_EQ(otherThreadGetsIt(), 0u) << "owned from the start";
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_EQ(otherThreadGetsIt(), 1u);
  {
    CSingleLock lock(&mutex, TRUE);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_EQ(otherThreadGetsIt(), 0u);
  }
  EXPECT_EQ(otherThreadGetsIt(), 1u) << "the lock released it at the end of its scope";
}

TEST(CSyncObjects, EventsAndSemaphoresCountAsTheyShould)
{
  struct Case {
    const char* what;
    std::function<bool()> check;
  };
  CEvent autoEvent(TRUE, FALSE);
  CEvent manualEvent(TRUE, TRUE);
  CEvent pulsed(FALSE, TRUE);
  CSemaphore semaphore(2, 3);
  const Case cases[] = {
    {"an auto-reset event lets one wait through", [&] { return autoEvent.Lock(0) && !autoEvent.Lock(0); }},
    {"a manual-reset event stays set", [&] { return manualEvent.Lock(0) && manualEvent.Lock(0); }},
    {"ResetEvent clears it", [&] { return manualEvent.ResetEvent() && !manualEvent.Lock(0); }},
    {"SetEvent sets it", [&] { return manualEvent.SetEvent() && manualEvent.Lock(0); }},
    {"PulseEvent without waiters leaves it clear", [&] { return pulsed.PulseEvent() && !pulsed.Lock(0); }},
    {"a semaphore of two lets two through", [&] { return semaphore.Lock(0) && semaphore.Lock(0) && !semaphore.Lock(0); }},
    {"Unlock gives one back", [&] {
       LONG previous = -1;
       return semaphore.Unlock(1, &previous) && previous == 0 && semaphore.Lock(0) && !semaphore.Lock(0);
     }},
    {"a semaphore refuses to count beyond its maximum", [&] { return semaphore.Unlock(4) == FALSE && semaphore.Unlock(3); }},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(c.check()) << c.what;
}

TEST(CSyncObjects, MultiLockWaitsForAnyOrAll)
{
  CEvent first(FALSE, TRUE);
  CEvent second(FALSE, TRUE);
  CSyncObject* objects[] = {&first, &second};
  CMultiLock lock(objects, 2);
  EXPECT_EQ(lock.Lock(0, FALSE), static_cast<DWORD>(WAIT_TIMEOUT));
  second.SetEvent();
  EXPECT_EQ(lock.Lock(0, FALSE), WAIT_OBJECT_0 + 1);
  EXPECT_FALSE(lock.IsLocked(0));
  EXPECT_TRUE(lock.IsLocked(1));
  lock.Unlock();
  EXPECT_FALSE(lock.IsLocked(1));
  EXPECT_EQ(lock.Lock(0, TRUE), static_cast<DWORD>(WAIT_TIMEOUT)) << "all: the first is not set";
  first.SetEvent();
  EXPECT_EQ(lock.Lock(0, TRUE), WAIT_OBJECT_0);
  EXPECT_TRUE(lock.IsLocked(0) && lock.IsLocked(1));
}

} // namespace
