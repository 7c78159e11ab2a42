// The per-thread state of the window part of the layer: the window being
// created (for the creation hook), the message being handled (for Default
// and reflection), the notification lock-out of UpdateData, the modal-loop
// depth and the thread's tool-tip window.
#pragma once
#include <windows.h>
#include <commctrl.h>

class CWnd;

struct AFX_WIN_THREAD_STATE {
  CWnd* m_pWndInit = nullptr;        // attached by the creation hook to the next window created
  HHOOK m_hHookCbt = nullptr;
  int m_nHookCount = 0;              // nested window creations that need the hook
  MSG m_lastSentMsg = {};            // the message the innermost window procedure is handling
  HWND m_hLockoutNotifyWindow = nullptr;  // control notifications to it are ignored
  MSG m_msgCur = {};                 // the message a message loop without a thread object got last
  int m_nLoopDepth = 0;              // message loops running on the thread (Run, modal loops)

  // Tool tips of windows that called EnableToolTips.
  HWND m_hToolTip = nullptr;
  BOOL m_bToolTipsEnabled = FALSE;
  CWnd* m_pLastHit = nullptr;
  INT_PTR m_nLastHit = -1;
  BOOL m_bLastInfo = FALSE;
  TOOLINFOW m_lastInfo = {};
};

AFX_WIN_THREAD_STATE* AfxGetWinThreadState();

// Counts a message loop of the thread for as long as it runs.
class CAfxLoopDepth {
public:
  CAfxLoopDepth() { ++AfxGetWinThreadState()->m_nLoopDepth; }
  ~CAfxLoopDepth() { --AfxGetWinThreadState()->m_nLoopDepth; }
  CAfxLoopDepth(const CAfxLoopDepth&) = delete;
  CAfxLoopDepth& operator=(const CAfxLoopDepth&) = delete;
};
