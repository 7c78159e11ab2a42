// CWnd message dispatch: cracking window messages into map handlers,
// routing commands and notifications, reflecting a parent's notifications
// to the child's object, and the handlers' default processing.
#include "Platform/Afx/AfxWinState.h"
#include "Platform/Afx/CDC.h"
#include "Platform/Afx/CWinThread.h"
#include "Platform/Afx/CWnd.h"

namespace {

// Asks a command's update handlers whether it is enabled, before a menu or
// accelerator command is routed.
class CTestCmdUI : public CCmdUI {
public:
  CTestCmdUI() : m_bEnabled(TRUE) {}
  void Enable(BOOL bOn) override
  {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCWSTR) override {}

  BOOL m_bEnabled;
};

// A CDC over a DC that someone else owns, for the time of one call.
class CBorrowedDC : public CDC {
public:
  explicit CBorrowedDC(HDC hDC) { m_hDC = m_hAttribDC = hDC; }
  ~CBorrowedDC() { m_hDC = m_hAttribDC = nullptr; }
};

// Mouse positions are signed 16-bit values.
CPoint PointFromLParam(LPARAM lParam)
{
  return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// The entry of the first map in the chain that handles the message.
const AFX_MSGMAP_ENTRY* FindWindowEntry(const AFX_MSGMAP* pMap, UINT message)
{
  for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    if (message < 0xC000) {
      if (const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntry(pMap->lpEntries, message, 0, 0))
        return lpEntry;
    } else {
      // Registered messages: the entry holds the variable with the number.
      for (const AFX_MSGMAP_ENTRY* lpEntry = pMap->lpEntries;
           (lpEntry = AfxFindMessageEntry(lpEntry, 0xC000, 0, 0)) != nullptr; ++lpEntry) {
        if (*reinterpret_cast<const UINT*>(lpEntry->nSig) == message)
          return lpEntry;
      }
    }
  }
  return nullptr;
}

// Clicking a window that a modal loop disabled brings its popup forward.
BOOL HandleSetCursor(CWnd* pWnd, UINT nHitTest, UINT nMsg)
{
  if (static_cast<short>(nHitTest) != HTERROR ||
      (nMsg != WM_LBUTTONDOWN && nMsg != WM_MBUTTONDOWN && nMsg != WM_RBUTTONDOWN))
    return FALSE;
  CWnd* pLastActive = pWnd->GetTopLevelParent();
  if (pLastActive != nullptr)
    pLastActive = pLastActive->GetLastActivePopup();
  if (pLastActive != nullptr && pLastActive != CWnd::GetForegroundWindow() && pLastActive->IsWindowEnabled()) {
    pLastActive->SetForegroundWindow();
    return TRUE;
  }
  return FALSE;
}

} // namespace

// ---- The window's message map -------------------------------------------------------
// Notifications a child sends are reflected even when a derived class has
// no handler of its own for them.

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_COMPAREITEM()
  ON_WM_DELETEITEM()
  ON_WM_CTLCOLOR()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_PARENTNOTIFY()
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam))
      return FALSE;
    lResult = 1;
  } else if (message == WM_NOTIFY) {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult))
      return FALSE;
  } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    return HandleCtlColor(message, wParam, lParam, pResult);
  } else {
    if (message == WM_SETCURSOR && HandleSetCursor(this, LOWORD(lParam), HIWORD(lParam))) {
      lResult = 1;
    } else {
      const AFX_MSGMAP_ENTRY* lpEntry = FindWindowEntry(GetMessageMap(), message);
      if (lpEntry == nullptr || !DispatchEntry(lpEntry, message, wParam, lParam, &lResult))
        return FALSE;
    }
  }
  if (pResult != nullptr)
    *pResult = lResult;
  return TRUE;
}

BOOL CWnd::HandleCtlColor(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  // Every WM_CTLCOLOR* goes to the one ON_WM_CTLCOLOR handler.
  AFX_CTLCOLOR ctl = {reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
  const AFX_MSGMAP_ENTRY* lpEntry = FindWindowEntry(GetMessageMap(), WM_CTLCOLOR);
  if (lpEntry == nullptr)
    return FALSE;
  LRESULT lResult = 0;
  if (!DispatchEntry(lpEntry, WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), &lResult))
    return FALSE;
  if (pResult != nullptr)
    *pResult = lResult;
  return TRUE;
}

BOOL CWnd::DispatchEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT* pResult)
{
  AFX_PMSG pfn = lpEntry->pfn;
  LRESULT lResult = 0;
  UINT_PTR nSig = lpEntry->nSig;
  if (lpEntry->nMessage == 0xC000)
    nSig = AfxSig_lwl;  // registered messages are always (WPARAM, LPARAM)
  switch (nSig) {
  case AfxSig_vv:
    (this->*AfxFromPmsg<void (CWnd::*)()>(pfn))();
    break;
  case AfxSig_bv:
    lResult = (this->*AfxFromPmsg<BOOL (CWnd::*)()>(pfn))();
    break;
  case AfxSig_wv:
    lResult = (this->*AfxFromPmsg<UINT (CWnd::*)()>(pfn))();
    break;
  case AfxSig_lwl:
    lResult = (this->*AfxFromPmsg<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
    break;
  case AfxSig_is:
    lResult = (this->*AfxFromPmsg<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
    break;
  case AfxSig_bs:
    lResult = (this->*AfxFromPmsg<BOOL (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
    break;
  case AfxSig_vbNCCALC:
    (this->*AfxFromPmsg<void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*)>(pfn))(static_cast<BOOL>(wParam),
                                                                          reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
    break;
  case AfxSig_bb:
    lResult = (this->*AfxFromPmsg<BOOL (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
    break;
  case AfxSig_vb:
    (this->*AfxFromPmsg<void (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
    break;
  case AfxSig_lp:
    lResult = (this->*AfxFromPmsg<LRESULT (CWnd::*)(CPoint)>(pfn))(PointFromLParam(lParam));
    break;
  case AfxSig_vup:
    (this->*AfxFromPmsg<void (CWnd::*)(UINT, CPoint)>(pfn))(static_cast<UINT>(wParam), PointFromLParam(lParam));
    break;
  case AfxSig_bD:
    lResult = (this->*AfxFromPmsg<BOOL (CWnd::*)(CDC*)>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    break;
  case AfxSig_vuii:
    (this->*AfxFromPmsg<void (CWnd::*)(UINT, int, int)>(pfn))(static_cast<UINT>(wParam),
                                                                static_cast<short>(LOWORD(lParam)),
                                                                static_cast<short>(HIWORD(lParam)));
    break;
  case AfxSig_vii:
    (this->*AfxFromPmsg<void (CWnd::*)(int, int)>(pfn))(static_cast<short>(LOWORD(lParam)),
                                                          static_cast<short>(HIWORD(lParam)));
    break;
  case AfxSig_vuRECT:
    (this->*AfxFromPmsg<void (CWnd::*)(UINT, LPRECT)>(pfn))(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));
    lResult = TRUE;
    break;
  case AfxSig_vMINMAX:
    (this->*AfxFromPmsg<void (CWnd::*)(MINMAXINFO*)>(pfn))(reinterpret_cast<MINMAXINFO*>(lParam));
    break;
  case AfxSig_vbu:
    (this->*AfxFromPmsg<void (CWnd::*)(BOOL, UINT)>(pfn))(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
    break;
  case AfxSig_vuWb:
    (this->*AfxFromPmsg<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)),
                                                                   HIWORD(wParam));
    break;
  case AfxSig_vbd:
    (this->*AfxFromPmsg<void (CWnd::*)(BOOL, DWORD)>(pfn))(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));
    break;
  case AfxSig_vW:
    (this->*AfxFromPmsg<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)));
    break;
  case AfxSig_vW2:
    (this->*AfxFromPmsg<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(reinterpret_cast<HWND>(lParam)));
    break;
  case AfxSig_bushp:
    lResult = (this->*AfxFromPmsg<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(
        LOWORD(wParam), static_cast<short>(HIWORD(wParam)), PointFromLParam(lParam));
    break;
  case AfxSig_iWuu:
    lResult = (this->*AfxFromPmsg<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                          LOWORD(lParam), HIWORD(lParam));
    break;
  case AfxSig_bWuu:
    lResult = (this->*AfxFromPmsg<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                           LOWORD(lParam), HIWORD(lParam));
    break;
  case AfxSig_vuuu:
    (this->*AfxFromPmsg<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(static_cast<UINT>(wParam), LOWORD(lParam),
                                                                  HIWORD(lParam));
    break;
  case AfxSig_vTIMER:
    (this->*AfxFromPmsg<void (CWnd::*)(UINT_PTR)>(pfn))(static_cast<UINT_PTR>(wParam));
    break;
  case AfxSig_vul:
    (this->*AfxFromPmsg<void (CWnd::*)(UINT, LPARAM)>(pfn))(static_cast<UINT>(wParam), lParam);
    break;
  case AfxSig_vM:
    (this->*AfxFromPmsg<void (CWnd::*)(CMenu*)>(pfn))(AfxMenuFromHandle(reinterpret_cast<HMENU>(wParam)));
    break;
  case AfxSig_vMub:
    (this->*AfxFromPmsg<void (CWnd::*)(CMenu*, UINT, BOOL)>(pfn))(AfxMenuFromHandle(reinterpret_cast<HMENU>(wParam)),
                                                                    LOWORD(lParam), HIWORD(lParam));
    break;
  case AfxSig_vuuh:
    (this->*AfxFromPmsg<void (CWnd::*)(UINT, UINT, HMENU)>(pfn))(LOWORD(wParam), HIWORD(wParam),
                                                                   reinterpret_cast<HMENU>(lParam));
    break;
  case AfxSig_lwwM:
    lResult = (this->*AfxFromPmsg<LRESULT (CWnd::*)(UINT, UINT, CMenu*)>(pfn))(
        LOWORD(wParam), HIWORD(wParam), AfxMenuFromHandle(reinterpret_cast<HMENU>(lParam)));
    break;
  case AfxSig_vWp:
    (this->*AfxFromPmsg<void (CWnd::*)(CWnd*, CPoint)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                               PointFromLParam(lParam));
    break;
  case AfxSig_vDRAW:
    (this->*AfxFromPmsg<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))(static_cast<int>(wParam),
                                                                       reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    lResult = TRUE;
    break;
  case AfxSig_vMEASURE:
    (this->*AfxFromPmsg<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(pfn))(static_cast<int>(wParam),
                                                                          reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    lResult = TRUE;
    break;
  case AfxSig_iCOMPARE:
    lResult = (this->*AfxFromPmsg<int (CWnd::*)(int, LPCOMPAREITEMSTRUCT)>(pfn))(
        static_cast<int>(wParam), reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
    break;
  case AfxSig_vDELETE:
    (this->*AfxFromPmsg<void (CWnd::*)(int, LPDELETEITEMSTRUCT)>(pfn))(static_cast<int>(wParam),
                                                                         reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
    lResult = TRUE;
    break;
  case AfxSig_hDWu: {
    // The DC and the control come as stack objects unless they have
    // permanent ones, so colour requests make no temporaries.
    const AFX_CTLCOLOR* pCtl = reinterpret_cast<const AFX_CTLCOLOR*>(lParam);
    CBorrowedDC dcTemp(pCtl->hDC);
    CWnd wndTemp(pCtl->hWnd);
    CWnd* pWnd = FromHandlePermanent(pCtl->hWnd);
    lResult = reinterpret_cast<LRESULT>((this->*AfxFromPmsg<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
        &dcTemp, pWnd != nullptr ? pWnd : &wndTemp, pCtl->nCtlType));
    break;
  }
  case AfxSig_hDu: {
    const AFX_CTLCOLOR* pCtl = reinterpret_cast<const AFX_CTLCOLOR*>(lParam);
    CBorrowedDC dcTemp(pCtl->hDC);
    lResult = reinterpret_cast<LRESULT>(
        (this->*AfxFromPmsg<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(&dcTemp, pCtl->nCtlType));
    break;
  }
  case AfxSig_vus:
    (this->*AfxFromPmsg<void (CWnd::*)(UINT, LPCWSTR)>(pfn))(static_cast<UINT>(wParam), reinterpret_cast<LPCWSTR>(lParam));
    break;
  case AfxSig_vPOS:
    (this->*AfxFromPmsg<void (CWnd::*)(WINDOWPOS*)>(pfn))(reinterpret_cast<WINDOWPOS*>(lParam));
    break;
  case AfxSig_vuuS:
    // A scroll bar control is a window of its own class; the object is
    // used through its window part.
    (this->*AfxFromPmsg<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
        LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
    break;
  case AfxSig_bWCOPY:
    lResult = (this->*AfxFromPmsg<BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*)>(pfn))(
        FromHandle(reinterpret_cast<HWND>(wParam)), reinterpret_cast<COPYDATASTRUCT*>(lParam));
    break;
  case AfxSig_vuW:
    (this->*AfxFromPmsg<void (CWnd::*)(UINT, CWnd*)>(pfn))(static_cast<UINT>(wParam),
                                                             FromHandle(reinterpret_cast<HWND>(lParam)));
    break;
  default:
    // Command and thread entries never stand for a window message.
    (void)message;
    return FALSE;
  }
  *pResult = lResult;
  return TRUE;
}

// ---- Commands and notifications -----------------------------------------------------------

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (hWndCtrl == nullptr) {
    // A menu or accelerator command: zero is no command, and a command that
    // its update handlers disable is not routed.
    if (nID == 0)
      return FALSE;
    CTestCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    if (!state.m_bEnabled)
      return TRUE;
    nCode = CN_COMMAND;
  } else {
    // A control's notification: ignored while UpdateData runs, and offered
    // to the control's own object first.
    if (AfxGetWinThreadState()->m_hLockoutNotifyWindow == m_hWnd)
      return TRUE;
    if (ReflectLastMsg(hWndCtrl))
      return TRUE;
    if (nID == 0)
      return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  HWND hWndCtrl = pNMHDR->hwndFrom;
  // The id is the sending window's own, as the maps name controls by it.
  UINT nID = ::IsWindow(hWndCtrl) ? static_cast<UINT>(::GetDlgCtrlID(hWndCtrl)) : static_cast<UINT>(wParam);
  int nCode = static_cast<int>(pNMHDR->code);
  if (AfxGetWinThreadState()->m_hLockoutNotifyWindow == m_hWnd)
    return TRUE;
  if (ReflectLastMsg(hWndCtrl, pResult))
    return TRUE;
  AFX_NOTIFY notify = {pResult, pNMHDR};
  return OnCmdMsg(nID, static_cast<int>(MAKELONG(nCode, WM_NOTIFY)), &notify, nullptr);
}

// ---- Reflection ---------------------------------------------------------------------------

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  return pWnd != nullptr && pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
  const MSG& msg = AfxGetWinThreadState()->m_lastSentMsg;
  return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  switch (message) {
  case WM_HSCROLL:
  case WM_VSCROLL:
  case WM_PARENTNOTIFY:
  case WM_DRAWITEM:
  case WM_MEASUREITEM:
  case WM_DELETEITEM:
  case WM_VKEYTOITEM:
  case WM_CHARTOITEM:
  case WM_COMPAREITEM:
    return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
  case WM_COMMAND: {
    int nCode = HIWORD(wParam);
    if (CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND)), nullptr, nullptr)) {
      if (pResult != nullptr)
        *pResult = 1;
      return TRUE;
    }
    return FALSE;
  }
  case WM_NOTIFY: {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    AFX_NOTIFY notify = {pResult, pNMHDR};
    return CCmdTarget::OnCmdMsg(0, static_cast<int>(MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY)), &notify,
                                nullptr);
  }
  default:
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
      // A reflected colour request counts as handled only with a brush.
      AFX_CTLCOLOR ctl = {m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
      LRESULT lResult = 0;
      BOOL bResult = OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), &lResult);
      if (lResult == 0)
        return FALSE;
      if (pResult != nullptr)
        *pResult = lResult;
      return bResult;
    }
    return FALSE;
  }
}

// ---- Handlers with more than the default processing -----------------------------------------

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  if (lpDrawItemStruct->CtlType == ODT_MENU) {
    if (AfxMenuDrawItem(lpDrawItemStruct))
      return;
  } else if (ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
    return;
  }
  Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
  if (lpMeasureItemStruct->CtlType == ODT_MENU) {
    if (AfxMenuMeasureItem(this, lpMeasureItemStruct))
      return;
  } else {
    // The item has no window handle; the control is found by its id.
    CWnd* pChild = GetDescendantWindow(static_cast<int>(lpMeasureItemStruct->CtlID), TRUE);
    if (pChild != nullptr && pChild->SendChildNotifyLastMsg())
      return;
  }
  Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
  LRESULT lResult = 0;
  if (ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult))
    return static_cast<int>(lResult);
  return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
  if (ReflectLastMsg(lpDeleteItemStruct->hwndItem))
    return;
  Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
  LRESULT lResult = 0;
  if (pWnd->SendChildNotifyLastMsg(&lResult))
    return reinterpret_cast<HBRUSH>(lResult);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
  if (pScrollBar != nullptr && reinterpret_cast<CWnd*>(pScrollBar)->SendChildNotifyLastMsg())
    return;
  Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
  if (pScrollBar != nullptr && reinterpret_cast<CWnd*>(pScrollBar)->SendChildNotifyLastMsg())
    return;
  Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
  if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) &&
      ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
    return;
  Default();
}

void CWnd::OnNcDestroy()
{
  // The thread forgets a main or active window that goes; a main window
  // that goes ends the thread's loop.
  CWinThread* pThread = AfxGetThread();
  if (pThread != nullptr) {
    if (pThread->m_pMainWnd == this) {
      ::PostQuitMessage(0);
      pThread->m_pMainWnd = nullptr;
    }
    if (pThread->m_pActiveWnd == this)
      pThread->m_pActiveWnd = nullptr;
  }
  if (m_nFlags & WF_TOOLTIPS)
    EnableToolTips(FALSE);
  // Default processing with our procedure still in place, then the
  // window's own procedure back, and the object lets go of the window.
  WNDPROC pfnWndProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
  Default();
  if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == pfnWndProc) {
    WNDPROC pfnSuper = *GetSuperWndProcAddr();
    if (pfnSuper != nullptr)
      ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
  }
  Detach();
  PostNcDestroy();
}

// ---- Handlers whose default is the window's own processing ------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT)
{
  return static_cast<int>(Default());
}

BOOL CWnd::OnNcCreate(LPCREATESTRUCT)
{
  return static_cast<BOOL>(Default());
}

void CWnd::OnDestroy()
{
  Default();
}

void CWnd::OnClose()
{
  Default();
}

void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
  Default();
}

void CWnd::OnNcPaint()
{
  Default();
}

BOOL CWnd::OnNcActivate(BOOL)
{
  return static_cast<BOOL>(Default());
}

LRESULT CWnd::OnNcHitTest(CPoint)
{
  return Default();
}

#define AFX_DEFAULT_HANDLER(decl) \
  void CWnd::decl { Default(); }

AFX_DEFAULT_HANDLER(OnNcMouseMove(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnNcMouseHover(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnNcMouseLeave())
AFX_DEFAULT_HANDLER(OnNcLButtonDown(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnNcLButtonUp(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnNcLButtonDblClk(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnNcRButtonDown(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnNcRButtonUp(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnNcRButtonDblClk(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnNcMButtonDown(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnNcMButtonUp(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnNcMButtonDblClk(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnPaint())
AFX_DEFAULT_HANDLER(OnSysColorChange())
AFX_DEFAULT_HANDLER(OnSize(UINT, int, int))
AFX_DEFAULT_HANDLER(OnMove(int, int))
AFX_DEFAULT_HANDLER(OnSizing(UINT, LPRECT))
AFX_DEFAULT_HANDLER(OnMoving(UINT, LPRECT))
AFX_DEFAULT_HANDLER(OnGetMinMaxInfo(MINMAXINFO*))
AFX_DEFAULT_HANDLER(OnEnterSizeMove())
AFX_DEFAULT_HANDLER(OnExitSizeMove())
AFX_DEFAULT_HANDLER(OnWindowPosChanging(WINDOWPOS*))
AFX_DEFAULT_HANDLER(OnWindowPosChanged(WINDOWPOS*))
AFX_DEFAULT_HANDLER(OnShowWindow(BOOL, UINT))
AFX_DEFAULT_HANDLER(OnActivate(UINT, CWnd*, BOOL))
AFX_DEFAULT_HANDLER(OnActivateApp(BOOL, DWORD))
AFX_DEFAULT_HANDLER(OnSetFocus(CWnd*))
AFX_DEFAULT_HANDLER(OnKillFocus(CWnd*))
AFX_DEFAULT_HANDLER(OnEnable(BOOL))
AFX_DEFAULT_HANDLER(OnCancelMode())
AFX_DEFAULT_HANDLER(OnEnterIdle(UINT, CWnd*))
AFX_DEFAULT_HANDLER(OnMouseMove(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnLButtonDown(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnLButtonUp(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnLButtonDblClk(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnRButtonDown(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnRButtonUp(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnRButtonDblClk(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnMButtonDown(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnMButtonUp(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnMButtonDblClk(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnMouseHover(UINT, CPoint))
AFX_DEFAULT_HANDLER(OnMouseLeave())
AFX_DEFAULT_HANDLER(OnCaptureChanged(CWnd*))
AFX_DEFAULT_HANDLER(OnKeyDown(UINT, UINT, UINT))
AFX_DEFAULT_HANDLER(OnKeyUp(UINT, UINT, UINT))
AFX_DEFAULT_HANDLER(OnChar(UINT, UINT, UINT))
AFX_DEFAULT_HANDLER(OnDeadChar(UINT, UINT, UINT))
AFX_DEFAULT_HANDLER(OnSysKeyDown(UINT, UINT, UINT))
AFX_DEFAULT_HANDLER(OnSysKeyUp(UINT, UINT, UINT))
AFX_DEFAULT_HANDLER(OnSysChar(UINT, UINT, UINT))
AFX_DEFAULT_HANDLER(OnSysDeadChar(UINT, UINT, UINT))
AFX_DEFAULT_HANDLER(OnTimer(UINT_PTR))
AFX_DEFAULT_HANDLER(OnSysCommand(UINT, LPARAM))
AFX_DEFAULT_HANDLER(OnInitMenu(CMenu*))
AFX_DEFAULT_HANDLER(OnInitMenuPopup(CMenu*, UINT, BOOL))
AFX_DEFAULT_HANDLER(OnMenuSelect(UINT, UINT, HMENU))
AFX_DEFAULT_HANDLER(OnEnterMenuLoop(BOOL))
AFX_DEFAULT_HANDLER(OnExitMenuLoop(BOOL))
AFX_DEFAULT_HANDLER(OnContextMenu(CWnd*, CPoint))
AFX_DEFAULT_HANDLER(OnEndSession(BOOL))
AFX_DEFAULT_HANDLER(OnSettingChange(UINT, LPCWSTR))

#undef AFX_DEFAULT_HANDLER

int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
  return static_cast<int>(Default());
}

BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
  return static_cast<BOOL>(Default());
}

BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
  return static_cast<BOOL>(Default());
}

UINT CWnd::OnGetDlgCode()
{
  return static_cast<UINT>(Default());
}

LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*)
{
  return Default();
}

BOOL CWnd::OnQueryEndSession()
{
  return static_cast<BOOL>(Default());
}

BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*)
{
  return static_cast<BOOL>(Default());
}

// ---- CCmdUI ----------------------------------------------------------------------------------

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pParentMenu(nullptr), m_pOther(nullptr),
      m_nIndexMax(0), m_bEnableChanged(FALSE), m_bContinueRouting(FALSE)
{
}

void CCmdUI::Enable(BOOL bOn)
{
  if (m_pOther != nullptr) {
    // Focus must not stay on a control that is disabled.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd)
      ::SendMessageW(::GetParent(m_pOther->m_hWnd), WM_NEXTDLGCTL, 0, FALSE);
    m_pOther->EnableWindow(bOn);
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
  if (m_pOther != nullptr && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON))
    m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

void CCmdUI::SetRadio(BOOL bOn)
{
  SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCWSTR lpszText)
{
  if (m_pOther != nullptr)
    m_pOther->SetWindowText(lpszText);
}

void CCmdUI::ContinueRouting()
{
  m_bContinueRouting = TRUE;
}
