// The skinned dialog's own menu bar: one record per top-level item, laid
// out below the caption, painted from the skin's menu-bar image, hovered
// and pressed with the mouse, opened with Alt+letter, and switched from one
// open popup to the next with the mouse or the arrow keys.
//
// Each item's text and id are read from the menu once, before the item is
// made owner-drawn, and every later build of the bar takes them from there;
// clearing the bar gives the items back their text. While a popup is
// tracked the dialog gets no mouse messages of its own: a timer watches the
// cursor, and a message filter of the menu loop sees the arrow keys. Either
// ends the loop with EndMenu and posts the press on the next item.
#include <algorithm>
#include "Logging/Log.h"
#include "Sabrel/Core/CSkinnableDialog.h"

namespace {

const UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME;  // 0x485

// The dialog whose bar popup is being tracked on the UI thread.
CSkinnableDialog* s_pTrackingDialog = nullptr;

void ClearItemState(tagMENUITEMDATA* pItem)
{
  if (pItem == nullptr)
    return;
  pItem->bPopupOpen = 0;
  pItem->eButtonState = BSTATE_NORMAL;
  pItem->nState = 0;
}

void SetItemPressed(tagMENUITEMDATA* pItem, BOOL bPressed)
{
  pItem->eButtonState = bPressed ? BSTATE_PRESS : BSTATE_HOVER;
  pItem->bPopupOpen = bPressed ? 1 : 0;
}

} // namespace

// ---- Setting the menu ---------------------------------------------------------------------

BOOL CSkinnableDialog::SetMenu(CMenu* pMenu)
{
  if (m_pMenu == nullptr) {
    m_pMenu = pMenu;
    return TRUE;
  }
  ClearMenuBar();
  m_pMenu = pMenu;
  InitializeMenubar();
  m_rcLastBuilt[0] = m_rcLastBuilt[1] = UnsetRect();
  RepaintMenu();
  RecalcFrame();
  RedrawWindow(nullptr, nullptr, kRedrawAll);
  if (ProcessResize(m_bActive, TRUE))
    RedrawWindow(nullptr, nullptr, kRedrawAll);
  else
    LogWrite(LOGLEVEL_INFO, L"RepaintDialog Failed, processresize returned FALSE(%s)!\n",
             static_cast<LPCWSTR>(m_strCaption));
  return TRUE;
}

CMenu* CSkinnableDialog::GetMenu() const
{
  return m_pMenu;
}

// Reads the text and id of every top-level item the first time the menu
// is seen (and for items added since, which are still plain strings).
void CSkinnableDialog::ReadMenuItemSources()
{
  HMENU hMenu = m_pMenu->GetSafeHmenu();
  if (hMenu != m_hMenuSources) {
    m_menuItemSources.clear();
    m_hMenuSources = hMenu;
  }
  const int count = std::max(::GetMenuItemCount(hMenu), 0);
  m_menuItemSources.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID;
    if (!::GetMenuItemInfoW(hMenu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_OWNERDRAW))
      continue;
    WCHAR text[1024] = {};
    ::GetMenuStringW(hMenu, static_cast<UINT>(i), text, 1024, MF_BYPOSITION);
    m_menuItemSources[static_cast<size_t>(i)].text = text;
    m_menuItemSources[static_cast<size_t>(i)].nID = ::GetMenuItemID(hMenu, i);
  }
}

void CSkinnableDialog::InitializeMenubar()
{
  if (m_pMenu == nullptr || !::IsMenu(m_pMenu->GetSafeHmenu()))
    return;
  ReadMenuItemSources();
  HMENU hMenu = m_pMenu->GetSafeHmenu();
  CWindowDC dc(this);
  CFont* pFont = m_pFonts[FONTELEM_MENUBAR];
  HGDIOBJ hOldFont = pFont != nullptr && pFont->GetSafeHandle() != nullptr
                         ? ::SelectObject(dc.GetSafeHdc(), pFont->GetSafeHandle())
                         : nullptr;
  for (size_t i = 0; i < m_menuItemSources.size(); ++i) {
    tagMENUITEMDATA* pItem = new tagMENUITEMDATA{};
    ::lstrcpynW(pItem->szText, m_menuItemSources[i].text, 256);
    GetMenuItemRect(&dc, pItem);
    pItem->nID = m_menuItemSources[i].nID;
    pItem->nPosition = static_cast<UINT>(i);
    pItem->eButtonState = BSTATE_NORMAL;
    // Type and data only: the item keeps its id and its popup.
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    ::GetMenuItemInfoW(hMenu, static_cast<UINT>(i), TRUE, &info);
    MENUITEMINFOW change = {};
    change.cbSize = sizeof change;
    change.fMask = MIIM_FTYPE | MIIM_DATA;
    change.fType = info.fType | MFT_OWNERDRAW;
    change.dwItemData = reinterpret_cast<ULONG_PTR>(pItem);
    ::SetMenuItemInfoW(hMenu, static_cast<UINT>(i), TRUE, &change);
    m_menuItems.push_back(pItem);
    m_menuItemsByPos.SetAt(static_cast<UINT>(i), pItem);
  }
  if (hOldFont != nullptr)
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
}

// The items become the plain string items they were, without the records
// that are about to be freed.
void CSkinnableDialog::RestoreMenuItems()
{
  HMENU hMenu = m_pMenu != nullptr ? m_pMenu->GetSafeHmenu() : nullptr;
  if (hMenu == nullptr || !::IsMenu(hMenu) || hMenu != m_hMenuSources)
    return;
  for (tagMENUITEMDATA* pItem : m_menuItems) {
    const UINT pos = pItem->nPosition;
    if (pos >= m_menuItemSources.size())
      continue;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    if (!::GetMenuItemInfoW(hMenu, pos, TRUE, &info) || info.dwItemData != reinterpret_cast<ULONG_PTR>(pItem))
      continue;
    MENUITEMINFOW change = {};
    change.cbSize = sizeof change;
    change.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
    change.fType = info.fType & ~MFT_OWNERDRAW;
    change.dwItemData = 0;
    CString text = m_menuItemSources[pos].text;
    change.dwTypeData = text.GetBuffer();
    ::SetMenuItemInfoW(hMenu, pos, TRUE, &change);
    text.ReleaseBuffer();
  }
}

void CSkinnableDialog::ClearMenuBar()
{
  RestoreMenuItems();
  for (tagMENUITEMDATA* pItem : m_menuItems)
    delete pItem;
  m_menuItems.clear();
  m_menuItemsByPos.RemoveAll();
  m_pCurrentItem = nullptr;
}

BOOL CSkinnableDialog::ModifyMenuItem(UINT nPos, CString text)
{
  tagMENUITEMDATA* pItem = nullptr;
  if (m_pMenu == nullptr || !m_menuItemsByPos.Lookup(nPos, pItem) || nPos >= m_menuItemSources.size())
    return FALSE;
  m_menuItemSources[nPos].text = text;
  // Clearing gives the item its new text; its id and popup stay.
  ClearMenuBar();
  InitializeMenubar();
  m_rcLastBuilt[0] = m_rcLastBuilt[1] = UnsetRect();
  RefreshNCRect(UnsetRect());
  RecalcFrame();
  ProcessResize(m_bActive, TRUE);
  RedrawWindow(nullptr, nullptr, kRedrawAll);
  return TRUE;
}

// ---- Layout and painting ------------------------------------------------------------------

void CSkinnableDialog::GetMenuItemRect(CDC* pDC, tagMENUITEMDATA* pItem)
{
  CRect rc(0, 0, 0, 0);
  ::DrawTextW(pDC->GetSafeHdc(), pItem->szText, -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  pItem->rcTextExtent = rc;
}

void CSkinnableDialog::RecalculateMenuItems(CRect wnd)
{
  if (m_pMenu == nullptr) {
    m_rcMenubar = CRect();
    return;
  }
  const CRect left = m_nc.GetBorderRect(wnd, WINDOWSIDE_LEFT);
  const CRect right = m_nc.GetBorderRect(wnd, WINDOWSIDE_RIGHT);
  const int rowHeight = m_rcMenubarPieces[MENUBAR_BACK_LEFT].Height();
  const int margin = ::GetSystemMetrics(SM_CXMENUCHECK) + ::GetSystemMetrics(SM_CXBORDER);
  const int top = m_rcCaption.bottom;
  int x = left.right;
  int y = top;
  for (tagMENUITEMDATA* pItem : m_menuItems) {
    const int width = (pItem->rcTextExtent.right - pItem->rcTextExtent.left) + margin;
    // An item wider than the bar stays on its row rather than leave it empty.
    if (x + width > right.left && x > left.right) {
      x = left.right;
      y += rowHeight;
    }
    pItem->rcItem = CRect(x, y, x + width, y + rowHeight);
    x += width;
  }
  m_rcMenubar = CRect(left.right, top, right.left, y + rowHeight);
}

void CSkinnableDialog::PaintMenubar(CDC* pSrc, CDC* pDst)
{
  const CRect M = m_rcMenubar;
  if (M.top >= M.bottom)
    return;
  const int xL = M.left;
  const int xR = M.right;
  const HDC hSrc = pSrc->GetSafeHdc();
  const HDC hDst = pDst->GetSafeHdc();
  const CRect& center = m_rcMenubarPieces[MENUBAR_BACK_CENTER];
  const CRect& rightPiece = m_rcMenubarPieces[MENUBAR_BACK_RIGHT];
  const CRect& leftPiece = m_rcMenubarPieces[MENUBAR_BACK_LEFT];
  if (center.Width() > 0 && center.Height() > 0) {
    for (int y = M.top; y < M.bottom; y += center.Height()) {
      for (int x = M.left; x < xR; x += center.Width())
        ::BitBlt(hDst, x, y, std::min(center.Width(), xR - x), center.Height(), hSrc, center.left, center.top, SRCCOPY);
    }
  }
  if (rightPiece.Width() > 0 && rightPiece.Height() > 0) {
    for (int y = M.top; y < M.bottom; y += rightPiece.Height())
      ::BitBlt(hDst, xR - rightPiece.Width(), y, rightPiece.Width(), rightPiece.Height(), hSrc, rightPiece.left,
               rightPiece.top, SRCCOPY);
  }
  if (leftPiece.Width() > 0 && leftPiece.Height() > 0) {
    for (int y = M.top; y < M.bottom; y += leftPiece.Height())
      ::BitBlt(hDst, xL, y, leftPiece.Width(), leftPiece.Height(), hSrc, leftPiece.left, leftPiece.top, SRCCOPY);
  }
}

void CSkinnableDialog::DrawMenuItemText(HDC hDC, const tagMENUITEMDATA* pItem, COLORREF color) const
{
  const COLORREF crOld = ::SetTextColor(hDC, color);
  CFont* pFont = m_pFonts[FONTELEM_MENUBAR];
  HGDIOBJ hOldFont = pFont != nullptr && pFont->GetSafeHandle() != nullptr ? ::SelectObject(hDC, pFont->GetSafeHandle())
                                                                          : nullptr;
  const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
  RECT rc = pItem->rcItem;
  ::DrawTextW(hDC, pItem->szText, -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  ::SetBkMode(hDC, nOldMode);
  if (hOldFont != nullptr)
    ::SelectObject(hDC, hOldFont);
  ::SetTextColor(hDC, crOld);
}

void CSkinnableDialog::PaintMenuItems(CDC* pDC)
{
  for (tagMENUITEMDATA* pItem : m_menuItems)
    DrawMenuItemText(pDC->GetSafeHdc(), pItem, m_colors[COLORELEM_MENUBAR_NORMAL]);
}

void CSkinnableDialog::PaintMenuItemState(CDC* pDC, tagMENUITEMDATA* pItem)
{
  if (pDC == nullptr || pItem == nullptr)
    return;
  MENUBARIMAGES piece = MENUBAR_NORMAL;
  COLORELEM color = COLORELEM_MENUBAR_NORMAL;
  if (pItem->eButtonState == BSTATE_PRESS) {
    piece = MENUBAR_PRESS;
    color = COLORELEM_MENUBAR_PRESS;
  } else if (pItem->eButtonState == BSTATE_HOVER) {
    piece = MENUBAR_HOVER;
    color = COLORELEM_MENUBAR_HOVER;
  }
  const CRect S = m_rcMenubarPieces[piece];
  const CRect item(pItem->rcItem);
  const HDC hDC = pDC->GetSafeHdc();
  if (m_hBitmaps[BITMAPELEM_MENUBAR] != nullptr && S.Width() > 0 && S.Height() > 0) {
    HDC hSrc = ::CreateCompatibleDC(hDC);
    HGDIOBJ hOld = ::SelectObject(hSrc, m_hBitmaps[BITMAPELEM_MENUBAR]);
    const int half = S.Width() / 2;
    const int nOldMode = ::SetStretchBltMode(hDC, COLORONCOLOR);
    ::StretchBlt(hDC, item.left, item.top, item.Width(), S.Height(), hSrc, S.left, S.top, S.Width(), S.Height(), SRCCOPY);
    ::BitBlt(hDC, item.left, item.top, half, S.Height(), hSrc, S.left, S.top, SRCCOPY);
    ::BitBlt(hDC, item.right - half, item.top, half, S.Height(), hSrc, S.right - half, S.top, SRCCOPY);
    ::SetStretchBltMode(hDC, nOldMode);
    ::SelectObject(hSrc, hOld);
    ::DeleteDC(hSrc);
  }
  DrawMenuItemText(hDC, pItem, m_colors[color]);
}

void CSkinnableDialog::RepaintMenu()
{
  RefreshNCRect(UnsetRect());
  RedrawWindow(nullptr, nullptr, kRedrawAll);
}

void CSkinnableDialog::RedrawMenuBar()
{
  SendMessage(WM_NCPAINT);
}

// ---- Item state ---------------------------------------------------------------------------

BOOL CSkinnableDialog::ReleaseCurrentItem()
{
  if (m_pCurrentItem == nullptr)
    return FALSE;
  const BOOL bWasOpen = m_pCurrentItem->bPopupOpen;
  m_pCurrentItem->bPopupOpen = 0;
  m_pCurrentItem->eButtonState = BSTATE_NORMAL;
  return bWasOpen;
}

BOOL CSkinnableDialog::ClearMenuBarState()
{
  if (m_pCurrentItem == nullptr)
    return FALSE;
  ClearItemState(m_pCurrentItem);
  m_pCurrentItem = nullptr;
  return TRUE;
}

tagMENUITEMDATA* CSkinnableDialog::GetHoveredMenu(BOOL bByState, CPoint pt) const
{
  if (bByState) {
    for (tagMENUITEMDATA* pItem : m_menuItems) {
      if (pItem->eButtonState == BSTATE_HOVER || pItem->eButtonState == BSTATE_PRESS)
        return pItem;
    }
    return nullptr;
  }
  CRect wnd;
  GetWindowRect(&wnd);
  const CPoint local(pt.x - wnd.left, pt.y - wnd.top);
  for (tagMENUITEMDATA* pItem : m_menuItems) {
    if (CRect(pItem->rcItem).PtInRect(local))
      return pItem;
  }
  return nullptr;
}

tagMENUITEMDATA* CSkinnableDialog::GetMenuItemData(tagMENUITEMDATA* pRef, DWORD dwFlags) const
{
  if (pRef == nullptr)
    return nullptr;
  for (tagMENUITEMDATA* pItem : m_menuItems) {
    if (((dwFlags & 1) && pItem->bPopupOpen == pRef->bPopupOpen) || ((dwFlags & 2) && pItem->nState == pRef->nState))
      return pItem;
  }
  return nullptr;
}

void CSkinnableDialog::SetMenuItemState(tagMENUITEMDATA* pItem, BUTTONSTATE state, BOOL bPopup)
{
  if (pItem == nullptr)
    return;
  const BOOL bWasOpen = ReleaseCurrentItem();
  if (state != BSTATE_HOVER && state != BSTATE_PRESS) {
    pItem->eButtonState = state;
    pItem->bPopupOpen = bPopup;
    m_pCurrentItem = nullptr;
    return;
  }
  m_pCurrentItem = pItem;
  if (bWasOpen || state == BSTATE_PRESS) {
    SetItemPressed(pItem, TRUE);
    ShowMenuItemPopup(pItem);
  } else {
    SetItemPressed(pItem, FALSE);
  }
}

void CSkinnableDialog::SetMenuItemState(UINT nPos, BUTTONSTATE state, BOOL bPopup)
{
  tagMENUITEMDATA* pItem = nullptr;
  if (m_menuItemsByPos.Lookup(nPos, pItem))
    SetMenuItemState(pItem, state, bPopup);
}

// ---- Mouse and keys -----------------------------------------------------------------------

void CSkinnableDialog::OnMenubarMouseMove(CPoint point)
{
  tagMENUITEMDATA* pItem = GetHoveredMenu(FALSE, point);
  if (pItem == nullptr) {
    ResetNonClientState(FALSE);
    KillTimer(SKINDLG_TIMER_MENUBAR);
    SendMessage(WM_NCPAINT);
    return;
  }
  const BOOL bWasOpen = ReleaseCurrentItem();
  m_pCurrentItem = pItem;
  SetItemPressed(pItem, bWasOpen);
  if (bWasOpen)
    ShowMenuItemPopup(pItem);
  if (::IsWindow(m_hWnd))
    SendMessage(WM_NCPAINT);
}

void CSkinnableDialog::OnMenubarLButtonDown(CPoint point)
{
  const HWND hWnd = m_hWnd;
  tagMENUITEMDATA* pItem = GetHoveredMenu(FALSE, point);
  if (pItem != nullptr) {
    ReleaseCurrentItem();
    m_pCurrentItem = pItem;
    SetItemPressed(pItem, TRUE);
    ShowMenuItemPopup(pItem);
  } else {
    KillTimer(SKINDLG_TIMER_MENUBAR);
  }
  if (!::IsWindow(hWnd))
    return;
  SendMessage(WM_NCPAINT);
  Default();
  if (::IsWindow(hWnd))
    SendMessage(WM_NCPAINT);
}

BOOL CSkinnableDialog::InterpretMenuAccelerator(UINT nKey, UINT)
{
  if (m_menuItems.empty())
    return FALSE;
  // Letters and digits only: other keys (F4 among them) share their codes
  // with lower-case letters.
  if (!((nKey >= 'A' && nKey <= 'Z') || (nKey >= '0' && nKey <= '9')))
    return FALSE;
  CString pattern = L"&";
  pattern += static_cast<wchar_t>(nKey);
  pattern.MakeLower();
  for (tagMENUITEMDATA* pItem : m_menuItems) {
    CString text(pItem->szText);
    text.MakeLower();
    if (text.Find(pattern) < 0)
      continue;
    ReleaseCurrentItem();
    m_pCurrentItem = pItem;
    SetItemPressed(pItem, TRUE);
    ::GetCursorPos(&m_ptLastSwitch);
    ShowMenuItemPopup(pItem);
    return TRUE;
  }
  return FALSE;
}

BOOL CSkinnableDialog::PreTranslateMessage(MSG* pMsg)
{
  // An Alt+letter that opened a bar item is used up: it does not go on to
  // press a control with the same mnemonic once the popup closes.
  if (pMsg->message == WM_SYSKEYDOWN && InterpretMenuAccelerator(static_cast<UINT>(pMsg->wParam),
                                                                 static_cast<UINT>(pMsg->lParam)))
    return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

// ---- Popups -------------------------------------------------------------------------------

BOOL CSkinnableDialog::ShowMenuItemPopup(tagMENUITEMDATA* pItem)
{
  SetForegroundWindow();
  if (m_pMenu == nullptr || pItem == nullptr)
    return FALSE;
  CRect wnd;
  GetWindowRect(&wnd);
  const CPoint pt(wnd.left + pItem->rcItem.left, wnd.top + pItem->rcItem.bottom);
  LogWrite(LOGLEVEL_INFO, L"TrackPopupMenu called!\n");
  SetTimer(SKINDLG_TIMER_MENUBAR, 100, nullptr);
  CMenu* pPopup = m_pMenu->GetSubMenu(static_cast<int>(pItem->nPosition));
  if (pPopup == nullptr)
    return TRUE;
  pItem->bPopupOpen = 1;
  const HWND hWnd = m_hWnd;
  CSkinnableDialog* pOuter = s_pTrackingDialog;
  s_pTrackingDialog = this;
  m_hTrackedPopup = pPopup->GetSafeHmenu();
  m_hSelectedMenu = nullptr;
  m_bSelectedOpensPopup = FALSE;
  m_nPendingMenuItem = -1;
  if (m_hMenuFilter == nullptr)
    m_hMenuFilter = ::SetWindowsHookExW(WH_MSGFILTER, MenuFilterProc, nullptr, ::GetCurrentThreadId());
  pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, this);
  s_pTrackingDialog = pOuter;
  // A command of the popup may have destroyed the dialog or rebuilt its bar.
  if (!::IsWindow(hWnd) || FromHandlePermanent(hWnd) != this)
    return TRUE;
  EndMenuTracking();
  if (std::find(m_menuItems.begin(), m_menuItems.end(), pItem) != m_menuItems.end())
    pItem->bPopupOpen = 0;
  const int next = m_nPendingMenuItem;
  m_nPendingMenuItem = -1;
  if (next >= 0 && static_cast<size_t>(next) < m_menuItems.size()) {
    // The press on the item the arrow key went to, as the mouse would give it.
    const CRect target(m_menuItems[static_cast<size_t>(next)]->rcItem);
    const CPoint centre(wnd.left + target.CenterPoint().x, wnd.top + target.CenterPoint().y);
    PostMessage(WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(centre.x, centre.y));
  }
  return TRUE;
}

void CSkinnableDialog::OnMenubarTimer()
{
  // Switching is for an open popup only.
  if (m_hTrackedPopup == nullptr) {
    KillTimer(SKINDLG_TIMER_MENUBAR);
    return;
  }
  CPoint cursor;
  ::GetCursorPos(&cursor);
  tagMENUITEMDATA* pPressed = GetHoveredMenu(TRUE, cursor);
  tagMENUITEMDATA* pUnder = GetHoveredMenu(FALSE, cursor);
  if (cursor == m_ptLastSwitch)
    return;
  if (pUnder == nullptr || pUnder == pPressed)
    return;
  m_ptLastSwitch = cursor;
  KillTimer(SKINDLG_TIMER_MENUBAR);
  PostMessage(WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(cursor.x, cursor.y));
  // Under Wine a posted press does not end the menu loop; EndMenu does.
  CloseMenuLoop();
}

void CSkinnableDialog::EndMenuTracking()
{
  if (m_hMenuFilter != nullptr) {
    ::UnhookWindowsHookEx(m_hMenuFilter);
    m_hMenuFilter = nullptr;
  }
  if (s_pTrackingDialog == this)
    s_pTrackingDialog = nullptr;
  m_hTrackedPopup = nullptr;
}

void CSkinnableDialog::CloseMenuLoop()
{
  ::EndMenu();
}

void CSkinnableDialog::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
  Default();
  if (m_hTrackedPopup == nullptr)
    return;
  if (nFlags == 0xFFFF && hSysMenu == nullptr)
    return;
  m_hSelectedMenu = hSysMenu;
  m_bSelectedOpensPopup = (nFlags & MF_POPUP) != 0;
}

BOOL CSkinnableDialog::OnMenuArrowKey(UINT nKey)
{
  if (m_hTrackedPopup == nullptr || m_menuItems.empty())
    return FALSE;
  // Right opens a submenu and Left closes one before they leave the popup.
  if (nKey == VK_RIGHT && m_bSelectedOpensPopup)
    return FALSE;
  if (nKey == VK_LEFT && m_hSelectedMenu != nullptr && m_hSelectedMenu != m_hTrackedPopup)
    return FALSE;
  tagMENUITEMDATA* pPressed = GetHoveredMenu(TRUE, CPoint());
  auto it = std::find(m_menuItems.begin(), m_menuItems.end(), pPressed);
  const int count = static_cast<int>(m_menuItems.size());
  const int current = it != m_menuItems.end() ? static_cast<int>(it - m_menuItems.begin()) : 0;
  m_nPendingMenuItem = (current + (nKey == VK_RIGHT ? 1 : count - 1)) % count;
  ::GetCursorPos(&m_ptLastSwitch);
  CloseMenuLoop();
  return TRUE;
}

LRESULT CALLBACK CSkinnableDialog::MenuFilterProc(int code, WPARAM wParam, LPARAM lParam)
{
  if (code == MSGF_MENU && s_pTrackingDialog != nullptr) {
    const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_LEFT || pMsg->wParam == VK_RIGHT)) {
      BOOL bTaken = FALSE;
      try {
        bTaken = s_pTrackingDialog->OnMenuArrowKey(static_cast<UINT>(pMsg->wParam));
      } catch (...) {
        bTaken = FALSE;
      }
      if (bTaken)
        return TRUE;
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
