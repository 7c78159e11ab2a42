// The wallet sign-in dialog.
#include "UI/Dialogs/CDlgWalletLogin.h"
#include "Sabrel/Core/SkinHtmlEscaping.h"
#include "Shared/IUserProfile.h"
#include "UI/Dialogs/DialogPages.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CDlgWalletLogin, CORVDlg)

BEGIN_MESSAGE_MAP(CDlgWalletLogin, CORVDlg)
  ON_BN_CLICKED(CDlgWalletLogin::IDC_SIGN_IN, &CDlgWalletLogin::OnSignIn)
  ON_WM_CLOSE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgWalletLogin::CDlgWalletLogin(CWnd* owner, CViewContext* context) : CORVDlg(DLG_WALLET_LOGIN, owner, context)
{
  // The template names the view's class, which must exist first.
  HtmlViewRegisterClass();
}

void CDlgWalletLogin::DoDataExchange(CDataExchange* pDX)
{
  CORVDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LOGO, m_logo);
  DDX_Control(pDX, IDC_LABEL_EMAIL, m_labelEmail);
  DDX_Control(pDX, IDC_EMAIL, m_email);
  DDX_Control(pDX, IDC_LABEL_PASSWORD, m_labelPassword);
  DDX_Control(pDX, IDC_PASSWORD, m_password);
  DDX_Control(pDX, IDC_SIGN_IN, m_signIn);
  DDX_Control(pDX, IDC_RETRIEVE, m_retrieve);
  DDX_Control(pDX, IDC_SIGN_UP, m_signUp);
}

BOOL CDlgWalletLogin::OnInitDialog()
{
  CORVDlg::OnInitDialog();
  // The template gives the password edit the password style; the edit
  // keeps it whatever a skin or language says.
  m_password.ModifyStyle(0, ES_PASSWORD);
  m_password.SendMessage(EM_SETPASSWORDCHAR, L'*', 0);
  m_logo.RegisterEventHandler(this);
  m_logo.SetHTML(kLogoPage);
  if (!ShowLogo())
    SetTimer(LOGO_TIMER, LOGO_POLL_MS, nullptr);
  return TRUE;
}

BOOL CDlgWalletLogin::ShowLogo()
{
  CString html;
  html.Format(L"<div class=\"about_image\" style=\"background-image: url('%s')\"></div>",
              static_cast<LPCWSTR>(SkinHtmlAttribute(SkinFileAddress(L"tavuro-wallet-logo.png"))));
  return PutPageMarkup(m_logo, L"insertarea", html);
}

void CDlgWalletLogin::OnSkinChanged()
{
  CORVDlg::OnSkinChanged();
  // The logo of the new skin.
  if (m_logo.GetSafeHwnd() != nullptr && !ShowLogo())
    SetTimer(LOGO_TIMER, LOGO_POLL_MS, nullptr);
}

void CDlgWalletLogin::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == LOGO_TIMER && ShowLogo())
    KillTimer(LOGO_TIMER);
  CSkinnableDialog::OnTimer(nIDEvent);
}

void CDlgWalletLogin::OnSignIn()
{
  CString email;
  CString password;
  m_email.GetWindowTextW(email);
  m_password.GetWindowTextW(password);
  // An address with its "@" after the first character, and a password;
  // an incomplete form is ignored.
  if (email.IsEmpty() || email.Find(L'@', 1) < 1 || password.IsEmpty())
    return;
  if (IUserProfile* profile = m_pViewContext != nullptr ? m_pViewContext->GetOwnProfile() : nullptr) {
    profile->SetWalletId(email);
    profile->SetWalletPassword(password);
  }
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  if (CORVDlg* main = dialogs != nullptr ? dialogs->GetDialog(DLG_MAIN) : nullptr)
    if (main->GetSafeHwnd() != nullptr)
      main->PostMessage(WM_WALLET_SIGNED_IN, 0, 0);
  ShowWindow(SW_HIDE);
  m_email.SetWindowTextW(L"");
  m_password.SetWindowTextW(L"");
}
