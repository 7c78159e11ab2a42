// CWinThread: thread start-up (a hand-shake so that the thread is set up
// before AfxBeginThread returns), the message pump and the thread's end.
#include "Platform/Afx/CWinThread.h"
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/AfxWinState.h"
#include "Platform/Afx/CWnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

thread_local CWinThread* t_pCurrentThread = nullptr;

// Lives on the creating thread's stack until the new thread has read it.
struct AFX_THREAD_STARTUP {
  CWinThread* pThread;
  HANDLE hStarted;  // set by the new thread once it is set up
  HANDLE hGo;       // the gate, opened by the creator; closed by the new thread
};

const UINT kExitAfterException = static_cast<UINT>(-1);

// Starts a thread object suspended, gives it its priority and lets it run
// unless the caller asked for it suspended; the object is freed on failure.
CWinThread* StartThread(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                        LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    pThread->Delete();
    return nullptr;
  }
  pThread->SetThreadPriority(nPriority);
  if (!(dwCreateFlags & CREATE_SUSPENDED))
    pThread->ResumeThread();
  return pThread;
}

} // namespace

DWORD WINAPI CWinThread::ThreadEntry(LPVOID pStartup)
{
  return ThreadMain(pStartup);
}

// The thread's life, on the platform's default calling convention: the
// WINAPI entry only hands over, since thread-local data reached from a
// function of the Windows convention came out wrong here.
__attribute__((noinline)) UINT CWinThread::ThreadMain(void* pStartupData)
{
  AFX_THREAD_STARTUP* pStartup = static_cast<AFX_THREAD_STARTUP*>(pStartupData);
  CWinThread* pThread = pStartup->pThread;
  HANDLE hGo = pStartup->hGo;
  t_pCurrentThread = pThread;
  // Gives the thread its message queue before the creator goes on.
  MSG msg;
  ::PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  ::SetEvent(pStartup->hStarted);
  // pStartup is gone from here on; the gate stays shut while the thread is
  // held suspended.
  ::WaitForSingleObject(hGo, INFINITE);
  ::CloseHandle(hGo);

  UINT nResult = pThread->RunBody();
  t_pCurrentThread = nullptr;
  pThread->Delete();
  return nResult;
}

CWinThread::CWinThread()
{
  CommonConstruct();
}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
{
  CommonConstruct();
  m_pfnThreadProc = pfnThreadProc;
  m_pThreadParams = pParam;
}

void CWinThread::CommonConstruct()
{
  m_pMainWnd = nullptr;
  m_pActiveWnd = nullptr;
  m_bAutoDelete = TRUE;
  m_hThread = nullptr;
  m_nThreadID = 0;
  m_msgCur = MSG();
  m_pThreadParams = nullptr;
  m_pfnThreadProc = nullptr;
  m_hGate = nullptr;
  m_nGateSuspends = 0;
}

CWinThread::~CWinThread()
{
  if (m_hThread != nullptr)
    ::CloseHandle(m_hThread);
  if (t_pCurrentThread == this)
    t_pCurrentThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
  if (m_hThread != nullptr)
    return FALSE;
  AFX_THREAD_STARTUP startup = {this, ::CreateEventW(nullptr, TRUE, FALSE, nullptr),
                                ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  if (startup.hStarted == nullptr || startup.hGo == nullptr) {
    if (startup.hStarted != nullptr)
      ::CloseHandle(startup.hStarted);
    if (startup.hGo != nullptr)
      ::CloseHandle(startup.hGo);
    return FALSE;
  }
  DWORD nThreadID = 0;
  HANDLE hThread = ::CreateThread(lpSecurityAttrs, nStackSize, ThreadEntry, &startup,
                                  CREATE_SUSPENDED | (dwCreateFlags & STACK_SIZE_PARAM_IS_A_RESERVATION),
                                  &nThreadID);
  if (hThread == nullptr) {
    ::CloseHandle(startup.hStarted);
    ::CloseHandle(startup.hGo);
    return FALSE;
  }
  m_hThread = hThread;
  m_nThreadID = nThreadID;
  ::ResumeThread(hThread);
  ::WaitForSingleObject(startup.hStarted, INFINITE);
  ::CloseHandle(startup.hStarted);
  m_hGate = startup.hGo;
  m_nGateSuspends = 1;
  if (!(dwCreateFlags & CREATE_SUSPENDED))
    ResumeThread();  // from here on the thread may run to its end and delete this object
  return TRUE;
}

UINT CWinThread::RunBody()
{
  if (m_pfnThreadProc != nullptr)
    return AfxCallGuarded("thread procedure", [this] { return m_pfnThreadProc(m_pThreadParams); },
                          kExitAfterException);
  return AfxCallGuarded("user-interface thread", [this] {
    return static_cast<UINT>(InitInstance() ? Run() : ExitInstance());
  }, kExitAfterException);
}

int CWinThread::GetThreadPriority()
{
  return ::GetThreadPriority(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int nPriority)
{
  return ::SetThreadPriority(m_hThread, nPriority);
}

DWORD CWinThread::SuspendThread()
{
  if (m_hGate != nullptr)
    return m_nGateSuspends++;
  return ::SuspendThread(m_hThread);
}

DWORD CWinThread::ResumeThread()
{
  if (m_hGate == nullptr)
    return ::ResumeThread(m_hThread);
  DWORD nPrevious = m_nGateSuspends;
  if (--m_nGateSuspends == 0) {
    HANDLE hGate = m_hGate;
    m_hGate = nullptr;
    ::SetEvent(hGate);  // the thread closes the gate's handle; this object may be gone after this
  }
  return nPrevious;
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
  return ::PostThreadMessageW(m_nThreadID, message, wParam, lParam);
}

CWnd* CWinThread::GetMainWnd()
{
  return m_pActiveWnd != nullptr ? m_pActiveWnd : m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
  return FALSE;
}

int CWinThread::ExitInstance()
{
  return static_cast<int>(m_msgCur.wParam);
}

int CWinThread::Run()
{
  CAfxLoopDepth loopDepth;
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  for (;;) {
    while (bIdle && !::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
      if (!OnIdle(lIdleCount++))
        bIdle = FALSE;
    do {
      if (!PumpMessage())
        return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
  // Thread messages to the map, window messages up the window tree.
  return AfxInternalPreTranslateMessage(pMsg);
}

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg)
{
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
       pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* lpEntry = pMap->lpEntries; lpEntry->nSig != AfxSig_end; ++lpEntry) {
      BOOL bMatch = lpEntry->nMessage == 0xC000 ? *reinterpret_cast<const UINT*>(lpEntry->nSig) == pMsg->message
                                                : lpEntry->nMessage == pMsg->message && lpEntry->nSig == AfxSig_vwl;
      if (bMatch && lpEntry->nCode == 0 && lpEntry->nID == 0) {
        (this->*AfxFromPmsg<void (CWinThread::*)(WPARAM, LPARAM)>(lpEntry->pfn))(pMsg->wParam, pMsg->lParam);
        return TRUE;
      }
    }
  }
  return FALSE;
}

BOOL CWinThread::PumpMessage()
{
  if (!::GetMessageW(&m_msgCur, nullptr, 0, 0))
    return FALSE;
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageW(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
  // Temporary window, DC and GDI objects go once the queue is empty.
  return AfxInternalOnIdle(lCount);
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
  // Paint and timer messages come by themselves; treating them as activity
  // would run the idle work again and again.
  return pMsg->message != WM_PAINT && pMsg->message != WM_TIMER && pMsg->message != 0x0118;
}

void CWinThread::Delete()
{
  if (m_bAutoDelete)
    delete this;
}

void CWinThread::AttachToCurrentThread()
{
  t_pCurrentThread = this;
  m_nThreadID = ::GetCurrentThreadId();
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
  if (pfnThreadProc == nullptr)
    AfxThrowInvalidArgException();
  return StartThread(new CWinThread(pfnThreadProc, pParam), nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
  if (pThreadClass == nullptr || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
    AfxThrowInvalidArgException();
  CWinThread* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
  if (pThread == nullptr)
    return nullptr;
  return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AfxGetThread()
{
  return t_pCurrentThread;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete)
{
  CWinThread* pThread = t_pCurrentThread;
  t_pCurrentThread = nullptr;
  if (pThread != nullptr && bDelete)
    pThread->Delete();
  ::ExitThread(nExitCode);
}
