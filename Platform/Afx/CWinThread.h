// CWinThread and AfxBeginThread: the class library's threads. A worker
// thread runs an AFX_THREADPROC; a user-interface thread is a class derived
// from CWinThread (created through its runtime class) whose InitInstance
// runs on the new thread and whose Run pumps the thread's message queue,
// with PreTranslateMessage seeing each message first. The queue exists
// before AfxBeginThread returns, so messages may be posted to the thread at
// once. Every thread body runs under AfxCallGuarded: an exception that
// escapes it is reported and ends the thread with exit code (UINT)-1.
#pragma once
#include <windows.h>
#include "Platform/Afx/CCmdTarget.h"

// No calling-convention attribute: under Winelib CDECL means the Windows
// 64-bit convention, and a plain function (or a lambda) would not convert.
typedef UINT (*AFX_THREADPROC)(LPVOID);

class CWnd;

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
public:
  // For user-interface threads: derived classes, created by AfxBeginThread.
  CWinThread();
  // A worker thread that will run pfnThreadProc(pParam).
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  virtual ~CWinThread();

  // Starts the thread; it has set itself up (its message queue included)
  // when this returns. With CREATE_SUSPENDED its body waits until the
  // suspend count that ResumeThread and SuspendThread keep falls to 0. The
  // wait is a gate of our own, not the platform's suspension, which does not
  // hold a thread that is blocked in a wait under Wine; so a thread started
  // suspended is resumed through this object, not through ::ResumeThread.
  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

  operator HANDLE() const { return m_hThread; }
  int GetThreadPriority();
  BOOL SetThreadPriority(int nPriority);
  DWORD SuspendThread();
  DWORD ResumeThread();
  BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);

  virtual CWnd* GetMainWnd();

  // User-interface threads override these. InitInstance returns FALSE to
  // end the thread at once (ExitInstance still runs); Run pumps messages
  // until WM_QUIT, calling OnIdle while the queue is empty, and returns
  // ExitInstance's result, by default the WM_QUIT's wParam.
  virtual BOOL InitInstance();
  virtual int ExitInstance();
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL PumpMessage();
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL IsIdleMessage(MSG* pMsg);
  // A message posted to the thread (no window) to its ON_THREAD_MESSAGE
  // handler; FALSE when the map has none.
  virtual BOOL DispatchThreadMessageEx(MSG* msg);

  // Frees the object when m_bAutoDelete is set; called when the thread ends.
  virtual void Delete();

  CWnd* m_pMainWnd;
  CWnd* m_pActiveWnd;
  BOOL m_bAutoDelete;
  HANDLE m_hThread;
  DWORD m_nThreadID;
  MSG m_msgCur;
  LPVOID m_pThreadParams;
  AFX_THREADPROC m_pfnThreadProc;

protected:
  DECLARE_MESSAGE_MAP()

  // Makes this object the one AfxGetThread gives on the calling thread; the
  // application object does so for the thread that creates it.
  void AttachToCurrentThread();

private:
  static DWORD WINAPI ThreadEntry(LPVOID pStartup);
  static UINT ThreadMain(void* pStartup);
  void CommonConstruct();
  UINT RunBody();

  HANDLE m_hGate;         // set while the new thread waits before its body
  DWORD m_nGateSuspends;  // suspend count while it waits there
};

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// A user-interface thread of a class derived from CWinThread that declares
// DECLARE_DYNCREATE; null when the object or the thread cannot be made.
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

// The CWinThread of the calling thread, or null on a thread that has none.
CWinThread* AfxGetThread();
// Ends the calling thread at once (the object is deleted first when bDelete
// and its m_bAutoDelete are set). Objects on the thread's stack are not
// destroyed, so a thread body normally just returns.
[[noreturn]] void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
