// The web-page dialogs.
#include "UI/Dialogs/CDlgWebPage.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgWebPage, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgWebPage, CORVDlg)
  ON_WM_CLOSE()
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
