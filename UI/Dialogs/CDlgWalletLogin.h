// The wallet sign-in dialog (dialog key 54): the e-mail address and password
// of the user's wallet account, kept in the own profile (in memory only) for
// the paid-services page; the main window is told that the account is set.
// The logo of the wallet service shows in a small page of the library. Made
// once by the dialog registry and only hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/Core/IBrowserEventSink.h"
#include "UI/Shell/CHyperlink.h"
#include "UI/Shell/CORVDlg.h"

class CDlgWalletLogin : public CORVDlg, public IBrowserEventSink {
  DECLARE_DYNAMIC(CDlgWalletLogin)
public:
  enum {
    IDC_LOGO = 5401,
    IDC_LABEL_EMAIL = 5402,
    IDC_EMAIL = 5403,
    IDC_LABEL_PASSWORD = 5404,
    IDC_PASSWORD = 5405,
    IDC_SIGN_IN = 5406,
    IDC_RETRIEVE = 5407,
    IDC_SIGN_UP = 5408,
  };
  static const UINT kLogoPage = 19206;
  // The main window's message: the wallet account is set.
  static const UINT WM_WALLET_SIGNED_IN = WM_USER + 26;

  CDlgWalletLogin(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void OnSkinChanged() override;
  void ProcessEvent(CSkinHTMLEvent*) override {}
  CWebBrowserControl& GetLogo() { return m_logo; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override { OnSignIn(); }
  void OnCancel() override { ShowWindow(SW_HIDE); }

  afx_msg void OnSignIn();
  afx_msg void OnClose() { ShowWindow(SW_HIDE); }
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

private:
  enum { LOGO_TIMER = 1, LOGO_POLL_MS = 100 };
  BOOL ShowLogo();

  CWebBrowserControl m_logo;
  CSkinnableStatic m_labelEmail;
  CSkinnableEdit m_email;
  CSkinnableStatic m_labelPassword;
  CSkinnableEdit m_password;
  CSkinnableButton m_signIn;
  CHyperlink m_retrieve;
  CHyperlink m_signUp;
};
