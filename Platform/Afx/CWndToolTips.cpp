// Tool tips of CWnd: one tool-tip control per thread, fed from the
// PreTranslateMessage walk. For the window nearest the mouse that enabled
// tool tips, OnToolHitTest names the tool under the mouse; the control asks
// that window for the text with TTN_NEEDTEXTW.
#include "Platform/Afx/AfxWinState.h"
#include "Platform/Afx/CWnd.h"
#include <cstdlib>

namespace {

// Flags of OnToolHitTest's TOOLINFO that only this layer reads: no status
// help for the tool, and a tip even while the window is inactive. They are
// taken off before the control sees the tool.
const UINT kTTF_NOTBUTTON = 0x80000000u;
const UINT kTTF_ALWAYSTIP = 0x40000000u;

bool IsMouseMoveOrRelease(UINT message)
{
  return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || message == WM_LBUTTONUP ||
         message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

bool CancelsTip(UINT message)
{
  switch (message) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDOWN:
  case WM_MBUTTONDBLCLK:
  case WM_NCLBUTTONDOWN:
  case WM_NCLBUTTONDBLCLK:
  case WM_NCRBUTTONDOWN:
  case WM_NCRBUTTONDBLCLK:
  case WM_NCMBUTTONDOWN:
  case WM_NCMBUTTONDBLCLK:
    return true;
  default:
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
  }
}

// The thread's tool-tip control, owned by the top-level window of pOwner;
// made again when the owner changes or the old control is gone.
HWND ThreadToolTip(CWnd* pOwner)
{
  AFX_WIN_THREAD_STATE* pState = AfxGetWinThreadState();
  HWND hWndOwner = pOwner->GetSafeHwnd();
  if (pState->m_hToolTip != nullptr &&
      (!::IsWindow(pState->m_hToolTip) || ::GetWindow(pState->m_hToolTip, GW_OWNER) != hWndOwner)) {
    if (::IsWindow(pState->m_hToolTip))
      ::DestroyWindow(pState->m_hToolTip);
    pState->m_hToolTip = nullptr;
    pState->m_pLastHit = nullptr;
    pState->m_nLastHit = -1;
    pState->m_bLastInfo = FALSE;
  }
  if (pState->m_hToolTip == nullptr) {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    pState->m_hToolTip = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hWndOwner, nullptr,
                                           nullptr, nullptr);
    if (pState->m_hToolTip != nullptr)
      ::SendMessageW(pState->m_hToolTip, TTM_ACTIVATE, FALSE, 0);
  }
  return pState->m_hToolTip;
}

BOOL IsTopParentActive(const CWnd* pWnd)
{
  CWnd* pTop = pWnd->GetTopLevelParent();
  return pTop != nullptr && CWnd::GetForegroundWindow() == pTop->GetLastActivePopup();
}

} // namespace

BOOL CWnd::EnableToolTips(BOOL bEnable)
{
  AFX_WIN_THREAD_STATE* pState = AfxGetWinThreadState();
  if (!bEnable) {
    if (!(m_nFlags & WF_TOOLTIPS))
      return TRUE;
    if (pState->m_pLastHit == this) {
      CancelToolTips(TRUE);
      if (pState->m_hToolTip != nullptr && pState->m_bLastInfo)
        ::SendMessageW(pState->m_hToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&pState->m_lastInfo));
      pState->m_pLastHit = nullptr;
      pState->m_nLastHit = -1;
      pState->m_bLastInfo = FALSE;
    }
    m_nFlags &= ~WF_TOOLTIPS;
    return TRUE;
  }
  m_nFlags |= WF_TOOLTIPS;
  pState->m_bToolTipsEnabled = TRUE;
  return TRUE;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const
{
  // The child under the point is the tool; its control id is the hit.
  HWND hWndChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
  if (hWndChild == nullptr || hWndChild == m_hWnd)
    return -1;
  INT_PTR nHit = ::GetDlgCtrlID(hWndChild);
  if (pTI != nullptr) {
    pTI->hwnd = m_hWnd;
    pTI->uId = reinterpret_cast<UINT_PTR>(hWndChild);
    pTI->uFlags |= TTF_IDISHWND;
    pTI->lpszText = LPSTR_TEXTCALLBACKW;
    if (!(::SendMessageW(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON))
      pTI->uFlags |= kTTF_NOTBUTTON | TTF_CENTERTIP;
  }
  return nHit;
}

void CWnd::RelayToolTip(MSG* pMsg)
{
  HWND hWndToolTip = AfxGetWinThreadState()->m_hToolTip;
  if (hWndToolTip == nullptr)
    return;
  MSG msg = *pMsg;
  msg.hwnd = reinterpret_cast<HWND>(::SendMessageW(hWndToolTip, TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&msg.pt)));
  POINT pt = pMsg->pt;
  if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
    ::ScreenToClient(msg.hwnd, &pt);
  msg.lParam = MAKELPARAM(pt.x, pt.y);
  ::SendMessageW(hWndToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void CWnd::FilterToolTipMessage(MSG* pMsg)
{
  // Only the window nearest the target that has tool tips handles them.
  CWnd* pWnd = FromHandle(pMsg->hwnd);
  while (pWnd != nullptr && pWnd != this && !(pWnd->m_nFlags & WF_TOOLTIPS))
    pWnd = pWnd->GetParent();
  if (pWnd != this || !(m_nFlags & WF_TOOLTIPS))
    return;

  UINT message = pMsg->message;
  if (!IsMouseMoveOrRelease(message) || ::GetKeyState(VK_LBUTTON) < 0 || ::GetKeyState(VK_RBUTTON) < 0 ||
      ::GetKeyState(VK_MBUTTON) < 0) {
    if (CancelsTip(message))
      CancelToolTips(message >= WM_KEYFIRST && message <= WM_KEYLAST);
    return;
  }

  AFX_WIN_THREAD_STATE* pState = AfxGetWinThreadState();
  HWND hWndToolTip = ThreadToolTip(GetParentOwner());
  if (hWndToolTip == nullptr)
    return;
  CPoint point = pMsg->pt;
  ScreenToClient(&point);
  TOOLINFOW tiHit = {};
  tiHit.cbSize = sizeof(TOOLINFOW);
  INT_PTR nHit = OnToolHitTest(point, &tiHit);
  CWnd* pHitWnd = nHit == -1 ? nullptr : this;
  if (pState->m_nLastHit != nHit || pState->m_pLastHit != pHitWnd) {
    if (nHit != -1) {
      // The new tool goes in before the old one leaves, so the tip moves
      // over without flicker.
      TOOLINFOW ti = tiHit;
      ti.uFlags &= ~(kTTF_NOTBUTTON | kTTF_ALWAYSTIP);
      ::SendMessageW(hWndToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
      if ((tiHit.uFlags & kTTF_ALWAYSTIP) || IsTopParentActive(this)) {
        ::SendMessageW(hWndToolTip, TTM_ACTIVATE, TRUE, 0);
        ::SetWindowPos(hWndToolTip, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
      }
    } else {
      ::SendMessageW(hWndToolTip, TTM_ACTIVATE, FALSE, 0);
    }
    RelayToolTip(pMsg);
    if (pState->m_bLastInfo)
      ::SendMessageW(hWndToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&pState->m_lastInfo));
    pState->m_pLastHit = pHitWnd;
    pState->m_nLastHit = nHit;
    pState->m_lastInfo = tiHit;
    pState->m_bLastInfo = nHit != -1;
  } else if (nHit != -1) {
    RelayToolTip(pMsg);
  }
  if (tiHit.lpszText != LPSTR_TEXTCALLBACKW && tiHit.hinst == nullptr)
    ::free(tiHit.lpszText);
}

void PASCAL CWnd::CancelToolTips(BOOL)
{
  HWND hWndToolTip = AfxGetWinThreadState()->m_hToolTip;
  if (hWndToolTip != nullptr && ::IsWindow(hWndToolTip))
    ::SendMessageW(hWndToolTip, TTM_ACTIVATE, FALSE, 0);
}
