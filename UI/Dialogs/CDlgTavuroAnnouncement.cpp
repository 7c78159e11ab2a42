// The announcement page.
#include "UI/Dialogs/CDlgTavuroAnnouncement.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/ServiceDefaults.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgTavuroAnnouncement, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgTavuroAnnouncement, CORVDlg)
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

const wchar_t CDlgTavuroAnnouncement::kDefaultAddress[] = L"http://" TAVURO_DEFAULT_HTTP_HOST L"/announcements/";

CDlgTavuroAnnouncement::CDlgTavuroAnnouncement(CWnd* owner, CViewContext* context)
  : CORVDlg(DLG_ANNOUNCEMENT, owner, context)
{
  // The template names the view's class, which must exist first.
  HtmlViewRegisterClass();
}

void CDlgTavuroAnnouncement::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_BROWSER, m_browser);
}

BOOL CDlgTavuroAnnouncement::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  m_browser.SetHTML(kStylePage);
  m_browser.RegisterEventHandler(this);
  CRect client;
  GetClientRect(&client);
  m_browser.MoveWindow(&client);
  return TRUE;
}

CString CDlgTavuroAnnouncement::PageAddress() const
{
  IGlobalConfig2* config = m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
  CString folder;
  if (config == nullptr || !config->GetFolderPath(FOLDER_APP, folder))
    return kDefaultAddress;
  if (folder.Right(1) != L"\\")
    folder += L"\\";
  WCHAR address[256] = {0};
  ::GetPrivateProfileStringW(L"config", L"announcements_url", kDefaultAddress, address, 256, folder + L"ws.ini");
  return address;
}

void CDlgTavuroAnnouncement::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (m_browser.GetSafeHwnd() != nullptr)
    m_browser.Navigate(PageAddress());
}

void CDlgTavuroAnnouncement::OnSize(UINT nType, int cx, int cy)
{
  CSkinnableDialog::OnSize(nType, cx, cy);
  // The page fills the client area, whatever frame the skin draws.
  if (m_browser.GetSafeHwnd() != nullptr && cx > 0 && cy > 0)
    m_browser.MoveWindow(0, 0, cx, cy);
}
