// The layer's window procedure, the creation hook, and the message loops:
// the pump step with its PreTranslateMessage walk, modal loops and the idle
// clean-up of temporary objects.
#include <cxxabi.h>
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/AfxHandleMap.h"
#include "Platform/Afx/AfxWinState.h"
#include "Platform/Afx/CWinThread.h"
#include "Platform/Afx/CWnd.h"

namespace {

// Reached only through AfxGetWinThreadState, a plain function that is never
// inlined: inside a function of the Windows calling convention (window
// procedures, hooks, PASCAL members) GCC's thread-local access sequence
// clobbers registers that convention preserves.
thread_local AFX_WIN_THREAD_STATE t_winState;

// Keeps the message being handled for Default and reflection, and gives
// the previous one back when the handler returns (or throws).
class CLastSentMsg {
public:
  CLastSentMsg(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) : m_old(AfxGetWinThreadState()->m_lastSentMsg)
  {
    MSG& msg = AfxGetWinThreadState()->m_lastSentMsg;
    msg.hwnd = hWnd;
    msg.message = nMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
  }
  ~CLastSentMsg() { AfxGetWinThreadState()->m_lastSentMsg = m_old; }
  CLastSentMsg(const CLastSentMsg&) = delete;
  CLastSentMsg& operator=(const CLastSentMsg&) = delete;

private:
  MSG m_old;
};

// A dialog that was hidden, did not move itself in WM_INITDIALOG and has no
// enabled owner is centred, unless its template gives it a place.
void PostInitDialog(CWnd* pWnd, const RECT& rectOld, DWORD dwOldStyle)
{
  if (dwOldStyle & WS_VISIBLE)
    return;
  if (pWnd->m_hWnd == nullptr || (pWnd->GetStyle() & (WS_VISIBLE | WS_CHILD)))
    return;
  CRect rect;
  pWnd->GetWindowRect(&rect);
  if (rectOld.left != rect.left || rectOld.top != rect.top)
    return;
  HWND hWndOwner = ::GetWindow(pWnd->m_hWnd, GW_OWNER);
  if (hWndOwner != nullptr && ::IsWindowEnabled(hWndOwner))
    return;
  if (pWnd->CheckAutoCenter())
    pWnd->CenterWindow();
}

LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
  if (code != HCBT_CREATEWND)
    return ::CallNextHookEx(AfxGetWinThreadState()->m_hHookCbt, code, wParam, lParam);
  CWnd* pWndInit = AfxGetWinThreadState()->m_pWndInit;
  if (pWndInit != nullptr) {
    // The window gets its object before it sees any message.
    AfxGetWinThreadState()->m_pWndInit = nullptr;
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    if (pWndInit->Attach(hWnd)) {
      AfxCallGuarded("creation hook", [&] { pWndInit->PreSubclassWindow(); });
      WNDPROC* ppfnSuper = pWndInit->GetSuperWndProcAddr();
      WNDPROC oldWndProc = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
      if (oldWndProc != AfxWndProc)
        *ppfnSuper = oldWndProc;
    }
  }
  return ::CallNextHookEx(AfxGetWinThreadState()->m_hHookCbt, code, wParam, lParam);
}

} // namespace

__attribute__((noinline)) AFX_WIN_THREAD_STATE* AfxGetWinThreadState()
{
  return &t_winState;
}

// ---- The window procedure ------------------------------------------------------------

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
  if (nMsg == WM_QUERYAFXWNDPROC)
    return 1;
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (pWnd == nullptr)
    return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

WNDPROC AfxGetAfxWndProc()
{
  return AfxWndProc;
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
  CLastSentMsg last(hWnd, nMsg, wParam, lParam);
  CRect rectOld;
  DWORD dwOldStyle = 0;
  if (nMsg == WM_INITDIALOG) {
    pWnd->GetWindowRect(&rectOld);
    dwOldStyle = pWnd->GetStyle();
  }
  LRESULT lResult = 0;
  try {
    lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    // A dialog that destroyed itself in OnInitDialog may be deleted already.
    if (nMsg == WM_INITDIALOG && CWnd::FromHandlePermanent(hWnd) == pWnd)
      PostInitDialog(pWnd, rectOld, dwOldStyle);
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (CException* e) {
    lResult = pWnd->ProcessWndProcException(e, &AfxGetWinThreadState()->m_lastSentMsg);
    e->Delete();
  } catch (const std::exception& e) {
    CString text(e.what());
    AfxReportEntryException("window procedure", text);
    lResult = pWnd->ProcessWndProcException(nullptr, &AfxGetWinThreadState()->m_lastSentMsg);
  } catch (...) {
    AfxReportEntryException("window procedure", L"unknown exception");
    lResult = pWnd->ProcessWndProcException(nullptr, &AfxGetWinThreadState()->m_lastSentMsg);
  }
  // A window whose handler kept the last message from the base class is
  // still let go of here, so no object outlives its window in the map.
  if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd) {
    WNDPROC* ppfnSuper = pWnd->GetSuperWndProcAddr();
    if (*ppfnSuper != nullptr &&
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)) == AfxGetAfxWndProc())
      ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*ppfnSuper));
    pWnd->Detach();
  }
  return lResult;
}

LRESULT CWnd::ProcessWndProcException(CException* e, const MSG* pMsg)
{
  if (e != nullptr) {
    WCHAR text[512];
    AfxReportEntryException("window procedure", e->GetErrorMessage(text, 512) ? text : L"class-library exception");
  }
  // A failed creation fails the window; a failed paint is not asked for
  // again and again.
  if (pMsg->message == WM_CREATE)
    return -1;
  if (pMsg->message == WM_NCCREATE)
    return FALSE;
  if (pMsg->message == WM_PAINT)
    ::ValidateRect(pMsg->hwnd, nullptr);
  return 0;
}

// ---- The creation hook ------------------------------------------------------------------

void AfxHookWindowCreate(CWnd* pWnd)
{
  if (AfxGetWinThreadState()->m_nHookCount++ == 0)
    AfxGetWinThreadState()->m_hHookCbt = ::SetWindowsHookExW(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
  AfxGetWinThreadState()->m_pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
  if (AfxGetWinThreadState()->m_nHookCount > 0 && --AfxGetWinThreadState()->m_nHookCount == 0 && AfxGetWinThreadState()->m_hHookCbt != nullptr) {
    ::UnhookWindowsHookEx(AfxGetWinThreadState()->m_hHookCbt);
    AfxGetWinThreadState()->m_hHookCbt = nullptr;
  }
  if (AfxGetWinThreadState()->m_pWndInit != nullptr) {
    AfxGetWinThreadState()->m_pWndInit = nullptr;
    return FALSE;
  }
  return TRUE;
}

// ---- PreTranslateMessage ------------------------------------------------------------------

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
  // From the target up through its parents; a top-level window ends the
  // walk, so an owned window's messages do not reach its owner.
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
      return TRUE;
    if (hWnd == hWndStop || !(::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) || !::IsWindow(hWnd))
      break;
  }
  return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
  if (AfxGetWinThreadState()->m_bToolTipsEnabled)
    FilterToolTipMessage(pMsg);
  return FALSE;
}

BOOL CWnd::PreTranslateInput(LPMSG lpMsg)
{
  if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
      (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
    return FALSE;
  return IsDialogMessage(lpMsg);
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg)
{
  return ::IsDialogMessageW(m_hWnd, lpMsg);
}

BOOL AfxInternalPreTranslateMessage(MSG* pMsg)
{
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr && pMsg->hwnd == nullptr && pThread->DispatchThreadMessageEx(pMsg))
    return TRUE;
  CWnd* pMainWnd = AfxGetMainWnd();
  if (CWnd::WalkPreTranslateTree(pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr, pMsg))
    return TRUE;
  // A modeless window outside the main window: the main window gets a
  // last look (its accelerators, say).
  if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMsg->hwnd != nullptr) {
    CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
    if (pWnd->GetTopLevelParent() != pMainWnd && pMainWnd->PreTranslateMessage(pMsg))
      return TRUE;
  }
  return FALSE;
}

// ---- Message loops --------------------------------------------------------------------------

MSG* AfxGetCurrentMessage()
{
  CWinThread* pThread = AfxGetThread();
  return pThread != nullptr ? &pThread->m_msgCur : &AfxGetWinThreadState()->m_msgCur;
}

BOOL AfxPumpMessage()
{
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr)
    return pThread->PumpMessage();
  MSG& msg = AfxGetWinThreadState()->m_msgCur;
  if (!::GetMessageW(&msg, nullptr, 0, 0))
    return FALSE;
  // Nothing may unwind into the loop's caller from a PreTranslateMessage.
  BOOL bHandled = AfxCallGuarded("PreTranslateMessage", [&] { return AfxInternalPreTranslateMessage(&msg); }, FALSE);
  if (!bHandled) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return TRUE;
}

BOOL AfxIsIdleMessage(MSG* pMsg)
{
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr)
    return pThread->IsIdleMessage(pMsg);
  return pMsg->message != WM_PAINT && pMsg->message != WM_TIMER && pMsg->message != 0x0118;
}

BOOL AfxInternalOnIdle(LONG lCount)
{
  // Only the outermost loop frees temporary objects: a handler further up
  // the stack of a nested loop may still hold one.
  if (lCount >= 1 && AfxGetWinThreadState()->m_nLoopDepth <= 1) {
    AfxLockTempMaps();
    AfxUnlockTempMaps();
  }
  return lCount < 1;
}

int CWnd::RunModalLoop(DWORD dwFlags)
{
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  HWND hWndParent = ::GetParent(m_hWnd);
  m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
  MSG* pMsg = AfxGetCurrentMessage();
  CAfxLoopDepth loopDepth;
  int nResult = -1;
  for (;;) {
    // While the queue is empty: show the window the first time, tell the
    // parent, and do the idle work.
    while (bIdle && !::PeekMessageW(pMsg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (bShowIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
        ::SendMessageW(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
      BOOL bMoreIdle = AfxInternalOnIdle(lIdleCount);
      if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++)) {
        if (!bMoreIdle)
          bIdle = FALSE;
      }
    }
    // Then pump what is there.
    do {
      if (!AfxPumpMessage()) {
        // WM_QUIT ends this loop and goes on to the loops outside it.
        ::PostQuitMessage(static_cast<int>(pMsg->wParam));
        goto ExitModal;
      }
      if (bShowIdle && (pMsg->message == 0x118 || pMsg->message == WM_SYSKEYDOWN)) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      // A window destroyed without EndModalLoop (its owner went, say) ends
      // the loop too: nothing would end it any more.
      if (!ContinueModal() || !::IsWindow(m_hWnd)) {
        nResult = m_nModalResult;
        goto ExitModal;
      }
      if (AfxIsIdleMessage(pMsg)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageW(pMsg, nullptr, 0, 0, PM_NOREMOVE));
  }
ExitModal:
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return nResult;
}

BOOL CWnd::ContinueModal()
{
  return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    PostMessage(WM_NULL);
  }
}
