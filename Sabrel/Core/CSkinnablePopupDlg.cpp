// The icon popup.
#include "Sabrel/Core/CSkinnablePopupDlg.h"
#include "Sabrel/Core/CSkinHTMLEvent.h"
#include "Sabrel/SabrelResource.h"

BEGIN_MESSAGE_MAP(CSkinnablePopupDlg, CDialog)
  ON_WM_DESTROY()
  ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CSkinnablePopupDlg::CSkinnablePopupDlg(CWnd* pParent) : CDialog(IDD_ICON_POPUP, pParent), m_pEdit(nullptr)
{
  // The template names the view's class, which must exist first.
  HtmlViewRegisterClass();
  Create(IDD_ICON_POPUP, pParent);
}

CSkinnablePopupDlg::CSkinnablePopupDlg(UINT nRows, UINT nColumns, CMapStringToString* pIcons, UINT nType, CSize cell,
                                       CWnd* pParent)
    : CDialog(IDD_ICON_POPUP, pParent), m_pEdit(nullptr)
{
  m_wndIcons.Create(nRows, nColumns, pIcons, nType, cell);
  HtmlViewRegisterClass();
  Create(IDD_ICON_POPUP, pParent);
}

CSkinnablePopupDlg::~CSkinnablePopupDlg()
{
  if (m_hWnd != nullptr)
    DestroyWindow();
}

void CSkinnablePopupDlg::DoDataExchange(CDataExchange* pDX)
{
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ICON_POPUP_GRID, m_wndIcons);
}

BOOL CSkinnablePopupDlg::OnInitDialog()
{
  CDialog::OnInitDialog();
  m_wndIcons.RegisterEventHandler(this);
  return TRUE;
}

void CSkinnablePopupDlg::OnDestroy()
{
  m_wndIcons.UnregisterEventHandler();
  CDialog::OnDestroy();
}

void CSkinnablePopupDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
  CDialog::OnActivate(nState, pWndOther, bMinimized);
  if (nState == WA_INACTIVE)
    ShowWindow(SW_HIDE);
}

void CSkinnablePopupDlg::TrackPopup(CPoint point, CEdit* pEdit)
{
  m_pEdit = pEdit;
  CRect rect;
  GetWindowRect(&rect);
  SetWindowPos(nullptr, point.x, point.y - rect.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(SW_SHOW);
}

void CSkinnablePopupDlg::ProcessEvent(CSkinHTMLEvent* pEvent)
{
  if (m_pEdit == nullptr || pEvent == nullptr)
    return;
  CString tag;
  pEvent->GetData(L"TAG", tag);
  m_pEdit->ReplaceSel(tag, TRUE);
  ShowWindow(SW_HIDE);
}
