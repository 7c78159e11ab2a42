// The main window's notification-area icon and its window behaviour: close,
// minimise, activation and staying on top.
//
// The window is never closed while the client runs; it goes out of sight.
// That is into the notification area only while the icon is there: when the
// icon files did not load, or the user removed the icon (command 19901),
// closing and minimising leave an ordinary minimised window instead, so a
// running client can always be found again.
#include "UI/Shell/CDlgMain.h"
#include "Platform/Afx/AfxNotifyIcon.h"
#include "Shared/IGlobalConfig2.h"
#include "UI/Shell/CMenuStatusMgr.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/ViewIds.h"

namespace {

// Whether a control's own visible style is set, whatever its parent's state
// (while the window is being shown, the parent is not visible yet).
bool IsShownControl(const CWnd& control)
{
  return control.m_hWnd != nullptr && (control.GetStyle() & WS_VISIBLE) != 0;
}

const wchar_t* const kTrayIconFiles[3] = {L"\\Tray\\tavuro_off.ico", L"\\Tray\\tavuro_on.ico",
                                          L"\\Tray\\tavuro_msg.ico"};

} // namespace

void CDlgMain::LoadTrayIcons()
{
  CString images;
  if (IGlobalConfig2* config = Config())
    config->GetFolderPath(FOLDER_IMAGES, images);
  for (int i = 0; i < 3; ++i) {
    // Each file at its own size; one that does not load leaves no icon.
    m_hTrayIcons[i] =
        static_cast<HICON>(::LoadImageW(nullptr, images + kTrayIconFiles[i], IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
  }
}

void CDlgMain::DestroyTrayIcons()
{
  for (HICON& icon : m_hTrayIcons) {
    if (icon != nullptr)
      ::DestroyIcon(icon);
    icon = nullptr;
  }
}

void CDlgMain::SetTrayIconState(int index)
{
  HICON icon = GetTrayStateIcon(index);
  if (icon != nullptr)
    SetTrayIcon(icon);
}

void CDlgMain::HideOrMinimize()
{
  if (m_hWnd == nullptr)
    return;
  if (GetTrayState() == 1)
    ShowWindow(SW_HIDE);
  else
    ShowWindow(SW_MINIMIZE);
}

void CDlgMain::ToggleShow()
{
  if (m_bHideFlag) {
    ShowWindow(SW_HIDE);
    m_bHideFlag = 0;
    return;
  }
  SetForegroundWindow();
  ShowWindow(SW_SHOW);
  if (IsIconic())
    ShowWindow(SW_RESTORE);
}

void CDlgMain::FlashTaskbarButton(DWORD flags, UINT count, DWORD timeout)
{
  FLASHWINFO info = {};
  info.cbSize = sizeof info;
  info.hwnd = m_hWnd;
  info.dwFlags = flags;
  info.uCount = count;
  info.dwTimeout = timeout;
  ::FlashWindowEx(&info);
}

LRESULT CDlgMain::OnApplyWindowFlags(WPARAM, LPARAM)
{
  CONFIG_VALUE flags;
  if (IGlobalConfig2* config = Config())
    config->GetSetting(SETTING_FLAGS, &flags);
  if ((flags.number & SETTINGS_FLAG_ON_TOP) != 0) {
    ModifyStyle(0, WS_POPUP | WS_BORDER | WS_SYSMENU);
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  return 0;
}

LRESULT CDlgMain::OnTrayNotify(WPARAM, LPARAM lParam)
{
  switch (static_cast<UINT>(lParam)) {
  case WM_LBUTTONDOWN:
    ToggleShow();
    break;
  case WM_RBUTTONUP:
    ShowTrayMenu();
    break;
  default:
    break;
  }
  return 0;
}

void CDlgMain::ShowTrayMenu()
{
  POINT cursor = {};
  ::GetCursorPos(&cursor);
  CMenuStatusMgr* menus = Menus();
  CMenu* tray = menus != nullptr ? menus->GetMenu(MENU_TRAY) : nullptr;
  if (tray == nullptr)
    return;
  const bool onScreen = IsWindowVisible() && !IsIconic();
  tray->EnableMenuItem(0, MF_BYPOSITION | (onScreen ? (MF_DISABLED | MF_GRAYED) : MF_ENABLED));
  // The menu closes when the user clicks elsewhere only while its owner is
  // the foreground window.
  SetForegroundWindow();
  tray->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
  PostMessage(WM_NULL, 0, 0);
}

void CDlgMain::OnTrayToggle()
{
  ToggleShow();
}

void CDlgMain::OnTrayRemove()
{
  RemoveTrayIcon();
}

void CDlgMain::OnClose()
{
  if (GetTrayState() != 1) {
    ShowWindow(SW_MINIMIZE);
    return;
  }
  m_bHideFlag = 1;
  ToggleShow();
  ShowWindow(SW_HIDE);
}

BOOL CDlgMain::PreTranslateMessage(MSG* pMsg)
{
  // Escape on the window or one of its controls (those that take Escape as
  // a key of their own, the search bar, have had it first): out of sight,
  // and nothing more; it never becomes a sign-in.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_hWnd != nullptr &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    HideOrMinimize();
    return TRUE;
  }
  return CORVDlg::PreTranslateMessage(pMsg);
}

void CDlgMain::OnSysCommand(UINT nID, LPARAM lParam)
{
  CORVDlg::OnSysCommand(nID, lParam);
  m_buddyList.HideToolTip();
  const BYTE before = m_bHideFlag;
  const UINT command = nID & 0xFFF0;
  if (command == SC_MINIMIZE)
    m_bHideFlag = 1;
  else if (command == SC_RESTORE)
    m_bHideFlag = 0;
  CONFIG_VALUE flags;
  if (IGlobalConfig2* config = Config())
    config->GetSetting(SETTING_FLAGS, &flags);
  if (m_bHideFlag == before || (flags.number & SETTINGS_FLAG_MINIMIZE_TO_TRAY) == 0)
    return;
  // Into the notification area only while the icon is there to bring the
  // window back; otherwise the minimised window stays.
  if (m_bHideFlag && GetTrayState() != 1) {
    m_bHideFlag = 0;
    return;
  }
  ToggleShow();
}

void CDlgMain::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
  CORVDlg::OnActivate(nState, pWndOther, bMinimized);
  if (nState != WA_INACTIVE) {
    SetForegroundWindow();
    // Only a field on screen takes the focus: a hidden one would swallow
    // the keys (and Enter there would try to sign in).
    if (IsShownControl(m_edtId))
      m_edtId.SetFocus();
  } else {
    m_buddyList.HideToolTip();
  }
  if (bMinimized)
    m_bHideFlag = 0;
}

void CDlgMain::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (!bShow || !IsShownControl(m_edtId))
    return;
  if (m_edtId.GetWindowTextLengthW() == 0)
    m_edtId.SetFocus();
}

void CDlgMain::OnSize(UINT nType, int cx, int cy)
{
  CORVDlg::OnSize(nType, cx, cy);
  if (m_buddyList.m_hWnd != nullptr)
    m_buddyList.HideToolTip();
}

void CDlgMain::OnMoving(UINT fwSide, LPRECT pRect)
{
  if (m_buddyList.m_hWnd != nullptr)
    m_buddyList.HideToolTip();
  CORVDlg::OnMoving(fwSide, pRect);
}
