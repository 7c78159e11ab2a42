// CToolTipCtrl: the tool-tip control's tools and display messages.
#include "Platform/Afx/CToolTipCtrl.h"
#include "Platform/Afx/AfxModule.h"
#include <cstring>

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
  return CreateEx(pParentWnd, dwStyle, 0);
}

BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx)
{
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&icc);
  return CWnd::CreateEx(dwStyleEx, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(), nullptr);
}

void CToolTipCtrl::FillInToolInfo(TOOLINFOW& ti, CWnd* pWnd, UINT_PTR nIDTool)
{
  memset(&ti, 0, sizeof ti);
  ti.cbSize = sizeof ti;
  HWND hWnd = pWnd->GetSafeHwnd();
  if (nIDTool == 0) {
    ti.hwnd = ::GetParent(hWnd) != nullptr ? ::GetParent(hWnd) : hWnd;
    ti.uFlags = TTF_IDISHWND;
    ti.uId = reinterpret_cast<UINT_PTR>(hWnd);
  } else {
    ti.hwnd = hWnd;
    ti.uId = nIDTool;
  }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCWSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
  TOOLINFOW ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (nIDTool == 0)
    ti.uFlags |= TTF_SUBCLASS;
  else if (lpRectTool != nullptr)
    ti.rect = *lpRectTool;
  else
    ::GetClientRect(pWnd->GetSafeHwnd(), &ti.rect);
  ti.hinst = AfxGetResourceHandle();
  ti.lpszText = const_cast<LPWSTR>(lpszText);
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
  CString strText;
  strText.LoadString(nIDText);
  return AddTool(pWnd, static_cast<LPCWSTR>(strText), lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
  TOOLINFOW ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ::SendMessageW(m_hWnd, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
  TOOLINFOW ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.hinst = AfxGetResourceHandle();
  ti.lpszText = const_cast<LPWSTR>(lpszText);
  ::SendMessageW(m_hWnd, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
  CString strText;
  strText.LoadString(nIDText);
  UpdateTipText(static_cast<LPCWSTR>(strText), pWnd, nIDTool);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
  TOOLINFOW ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.rect = *lpRect;
  ::SendMessageW(m_hWnd, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFOW& toolInfo, CWnd* pWnd, UINT_PTR nIDTool) const
{
  FillInToolInfo(toolInfo, pWnd, nIDTool);
  return static_cast<BOOL>(::SendMessageW(m_hWnd, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&toolInfo)));
}

void CToolTipCtrl::SetToolInfo(LPTOOLINFOW lpToolInfo)
{
  ::SendMessageW(m_hWnd, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(lpToolInfo));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
  // The control copies a tool's text without a size: give it the most a
  // tip can hold.
  const int nMax = 1024;
  TOOLINFOW ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.lpszText = str.GetBuffer(nMax);
  ti.lpszText[0] = 0;
  ::SendMessageW(m_hWnd, TTM_GETTEXTW, nMax + 1, reinterpret_cast<LPARAM>(&ti));
  str.ReleaseBuffer();
}

int CToolTipCtrl::GetToolCount() const
{
  return static_cast<int>(::SendMessageW(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
  ::SendMessageW(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
  ::SendMessageW(m_hWnd, TTM_ACTIVATE, static_cast<WPARAM>(bActivate), 0);
}

void CToolTipCtrl::Pop()
{
  ::SendMessageW(m_hWnd, TTM_POP, 0, 0);
}

void CToolTipCtrl::Popup()
{
  ::SendMessageW(m_hWnd, TTM_POPUP, 0, 0);
}

void CToolTipCtrl::Update()
{
  ::SendMessageW(m_hWnd, TTM_UPDATE, 0, 0);
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth)
{
  return static_cast<int>(::SendMessageW(m_hWnd, TTM_SETMAXTIPWIDTH, 0, iWidth));
}

void CToolTipCtrl::SetDelayTime(UINT nDelay)
{
  ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay));
}

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
  ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0));
}

int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const
{
  return static_cast<int>(::SendMessageW(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0));
}

void CToolTipCtrl::SetTipBkColor(COLORREF clr)
{
  ::SendMessageW(m_hWnd, TTM_SETTIPBKCOLOR, clr, 0);
}

void CToolTipCtrl::SetTipTextColor(COLORREF clr)
{
  ::SendMessageW(m_hWnd, TTM_SETTIPTEXTCOLOR, clr, 0);
}

void CToolTipCtrl::SetMargin(LPRECT lprc)
{
  ::SendMessageW(m_hWnd, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(lprc));
}

void CToolTipCtrl::TrackActivate(BOOL bActivate, LPTOOLINFOW lpToolInfo)
{
  ::SendMessageW(m_hWnd, TTM_TRACKACTIVATE, static_cast<WPARAM>(bActivate), reinterpret_cast<LPARAM>(lpToolInfo));
}

void CToolTipCtrl::TrackPosition(int xPos, int yPos)
{
  ::SendMessageW(m_hWnd, TTM_TRACKPOSITION, 0, MAKELPARAM(xPos, yPos));
}
