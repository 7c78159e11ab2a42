// The web-page dialogs.
#include "UI/Dialogs/CDlgWebPage.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgWebPage, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgWebPage, CORVDlg)
  ON_WM_CLOSE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgWebPage::CDlgWebPage(UINT key, UINT browserId, CWnd* owner, CViewContext* context)
  : CORVDlg(key, owner, context), m_browserId(browserId)
{
  // The template names the view's class, which must exist first.
  HtmlViewRegisterClass();
}

void CDlgWebPage::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, m_browserId, m_browser);
}

BOOL CDlgWebPage::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  CRect client;
  GetClientRect(&client);
  m_browser.MoveWindow(&client);
  return TRUE;
}

void CDlgWebPage::OnSize(UINT nType, int cx, int cy)
{
  CSkinnableDialog::OnSize(nType, cx, cy);
  // The page fills the client area, whatever frame the skin draws.
  if (m_browser.GetSafeHwnd() != nullptr && cx > 0 && cy > 0)
    m_browser.MoveWindow(0, 0, cx, cy);
}
