// User-interface threads: a CWinThread class begun by its runtime class
// has a message queue as soon as AfxBeginThread returns, handles messages
// posted to the thread through ON_THREAD_MESSAGE in posting order, and
// ends its loop on WM_QUIT or when its main window goes.
#include <vector>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"

namespace {

const UINT WM_TEST_ITEM = WM_APP + 1;

// What the threads saw; read by the test once the thread has ended.
struct ThreadRecord {
  int nInit = 0;
  int nExit = 0;
  std::vector<int> items;
  BOOL bWindowMessageSeen = FALSE;
};
ThreadRecord g_record;

class CQueueThread : public CWinThread {
  DECLARE_DYNCREATE(CQueueThread)
public:
  BOOL InitInstance() override
  {
    ++g_record.nInit;
    return TRUE;
  }
  int ExitInstance() override
  {
    ++g_record.nExit;
    return CWinThread::ExitInstance();
  }

protected:
  // lParam 1 marks the last item; its wParam becomes the exit code.
  afx_msg void OnItem(WPARAM wParam, LPARAM lParam)
  {
    g_record.items.push_back(static_cast<int>(wParam));
    if (lParam == 1)
      ::PostQuitMessage(static_cast<int>(wParam));
  }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CQueueThread, CWinThread)

BEGIN_MESSAGE_MAP(CQueueThread, CWinThread)
  ON_THREAD_MESSAGE(WM_TEST_ITEM, &CQueueThread::OnItem)
END_MESSAGE_MAP()

DWORD WaitForExit(HANDLE hThread)
{
  EXPECT_EQ(::WaitForSingleObject(hThread, 10000), WAIT_OBJECT_0);
  DWORD dwExitCode = 0;
  ::GetExitCodeThread(hThread, &dwExitCode);
  return dwExitCode;
}

TEST(UiThread, ThreadMessagesPostedAtOnceAreHandledInOrder)
{
  struct Case {
    const char* what;
    DWORD dwCreateFlags;
    BOOL bAutoDelete;
  };
  const Case cases[] = {
    {"suspended, kept by the caller", CREATE_SUSPENDED, FALSE},
    {"running, deleting itself", 0, TRUE},
  };
  for (const Case& c : cases) {
    g_record = ThreadRecord();
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CQueueThread), THREAD_PRIORITY_NORMAL, 0, c.dwCreateFlags);
    ASSERT_NE(pThread, nullptr) << c.what;
    pThread->m_bAutoDelete = c.bAutoDelete;
    HANDLE hThread = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(), &hThread, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    // Posted before the thread has run a single message: none is lost.
    EXPECT_TRUE(pThread->PostThreadMessage(WM_TEST_ITEM, 1, 0)) << c.what;
    EXPECT_TRUE(pThread->PostThreadMessage(WM_TEST_ITEM, 2, 0)) << c.what;
    EXPECT_TRUE(pThread->PostThreadMessage(WM_TEST_ITEM, 3, 1)) << c.what;
    if (c.dwCreateFlags & CREATE_SUSPENDED)
      pThread->ResumeThread();
    EXPECT_EQ(WaitForExit(hThread), 3u) << c.what << ": the exit code is WM_QUIT's";
    ::CloseHandle(hThread);
    EXPECT_EQ(g_record.items, (std::vector<int>{1, 2, 3})) << c.what;
    EXPECT_EQ(g_record.nInit, 1) << c.what;
    EXPECT_EQ(g_record.nExit, 1) << c.what;
    if (!c.bAutoDelete)
      delete pThread;
  }
}

// A window of a user-interface thread: its messages pass the thread's
// PreTranslateMessage walk, and its destruction ends the thread.
class CThreadWnd : public CWnd {
protected:
  BOOL PreTranslateMessage(MSG* pMsg) override
  {
    if (pMsg->message == WM_TEST_ITEM)
      g_record.bWindowMessageSeen = TRUE;
    return CWnd::PreTranslateMessage(pMsg);
  }
};

class CWindowThread : public CWinThread {
  DECLARE_DYNCREATE(CWindowThread)
public:
  BOOL InitInstance() override
  {
    ++g_record.nInit;
    if (!m_wnd.CreateEx(0, AfxRegisterWndClass(0), L"thread window", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr))
      return FALSE;
    m_pMainWnd = &m_wnd;
    s_hWnd = m_wnd.m_hWnd;
    ::SetEvent(s_hReady);
    return TRUE;
  }

  static HANDLE s_hReady;
  static HWND s_hWnd;

private:
  CThreadWnd m_wnd;
};

HANDLE CWindowThread::s_hReady = nullptr;
HWND CWindowThread::s_hWnd = nullptr;

IMPLEMENT_DYNCREATE(CWindowThread, CWinThread)

TEST(UiThread, MainWindowsMessagesPassThePreTranslateWalkAndItsEndEndsTheThread)
{
  g_record = ThreadRecord();
  CWindowThread::s_hReady = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CWindowThread));
  ASSERT_NE(pThread, nullptr);
  pThread->m_bAutoDelete = FALSE;
  ASSERT_EQ(::WaitForSingleObject(CWindowThread::s_hReady, 10000), WAIT_OBJECT_0);
  ::PostMessageW(CWindowThread::s_hWnd, WM_TEST_ITEM, 0, 0);
  ::PostMessageW(CWindowThread::s_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(pThread->m_hThread), 0u);
  EXPECT_TRUE(g_record.bWindowMessageSeen);
  EXPECT_FALSE(::IsWindow(CWindowThread::s_hWnd));
  EXPECT_EQ(pThread->m_pMainWnd, nullptr) << "the thread forgot its main window";
  ::CloseHandle(CWindowThread::s_hReady);
  delete pThread;
}

} // namespace
