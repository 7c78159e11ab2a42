// The about box.
#include "UI/Dialogs/CDlgAbout.h"
#include "Sabrel/Core/SkinHtmlEscaping.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/ITavuroBrand2.h"
#include "UI/Dialogs/DialogPages.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CXMLData.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgAbout, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgAbout, CORVDlg)
  ON_BN_CLICKED(CDlgAbout::IDC_OK_ABOUT, &CDlgAbout::OnOkButton)
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
END_MESSAGE_MAP()

const wchar_t CDlgAbout::kLogoFile[] = L"about-logo.png";

namespace {

// DIALOG 1 strings: the web address and the notice under the versions.
const int kWebAddressString = 1;
const int kNoticeString = 2;

} // namespace

CDlgAbout::CDlgAbout(CWnd* owner, CViewContext* context) : CORVDlg(DLG_ABOUT, owner, context)
{
  // The template names the view's class, which must exist first.
  HtmlViewRegisterClass();
}

void CDlgAbout::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_OK_ABOUT, m_ok);
  DDX_Control(pDX, IDC_VERSION, m_version);
  DDX_Control(pDX, IDC_LOGO, m_logo);
}

BOOL CDlgAbout::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  OnSkinChanged();
  m_logo.RegisterEventHandler(this);
  m_logo.SetHTML(kLogoPage);
  if (!ShowLogo())
    SetTimer(LOGO_TIMER, LOGO_POLL_MS, nullptr);
  return TRUE;
}

void CDlgAbout::OnSkinChanged()
{
  CORVDlg::OnSkinChanged();
  m_ok.SetType(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0), DEFIMG_OK);
  // The logo of the new skin.
  if (m_logo.GetSafeHwnd() != nullptr && !ShowLogo())
    SetTimer(LOGO_TIMER, LOGO_POLL_MS, nullptr);
}

void CDlgAbout::LoadLanguageTexts()
{
  CORVDlg::LoadLanguageTexts();
  CXMLData* language = m_pViewContext != nullptr ? m_pViewContext->GetCurrentLanguage() : nullptr;
  if (language != nullptr && m_hWnd != nullptr)
    m_ok.SetWindowTextW(language->GetButtonText(0));
  if (m_hWnd != nullptr && IsWindowVisible())
    ShowVersions();
}

BOOL CDlgAbout::PreTranslateMessage(MSG* pMsg)
{
  // Return closes the box; only the key press counts (other messages can
  // carry 13 in wParam too).
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    ShowWindow(SW_HIDE);
    return TRUE;
  }
  return CORVDlg::PreTranslateMessage(pMsg);
}

BOOL CDlgAbout::ShowLogo()
{
  CString html;
  html.Format(L"<img src=\"%s\"/>", static_cast<LPCWSTR>(SkinHtmlAttribute(SkinFileAddress(kLogoFile))));
  return PutPageMarkup(m_logo, L"insertarea", html);
}

void CDlgAbout::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == LOGO_TIMER && ShowLogo())
    KillTimer(LOGO_TIMER);
  CSkinnableDialog::OnTimer(nIDEvent);
}

void CDlgAbout::OnShowWindow(BOOL bShow, UINT nStatus)
{
  CORVDlg::OnShowWindow(bShow, nStatus);
  if (bShow)
    ShowVersions();
}

void CDlgAbout::ShowVersions()
{
  IGlobalConfig2* config = m_pViewContext != nullptr ? m_pViewContext->GetConfig() : nullptr;
  CString core;
  CString version;
  CString name;
  if (config != nullptr) {
    core = config->GetCoreVersion();
    if (ITavuroBrand2* brand = config->GetBrand()) {
      version = brand->GetVersion();
      name = brand->GetName();
    }
  }
  CString text;
  text.Format(L"Core Version: %s\r\nBrand Version: %s\r\nBrand Name: %s\r\n", static_cast<LPCWSTR>(core),
              static_cast<LPCWSTR>(version), static_cast<LPCWSTR>(name));
  text += GetDialogString(kWebAddressString) + L"\r\n" + GetDialogString(kNoticeString);
  m_version.SetWindowTextW(text);
}
