// The about box (dialog key 1): the skin's logo in a small page of the
// library and the core version, brand version and brand name with the
// service's web address and a notice. Return and OK hide it. Made once by
// the dialog registry and only hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/Core/IBrowserEventSink.h"
#include "UI/Shell/CORVDlg.h"

class CDlgAbout : public CORVDlg, public IBrowserEventSink {
  DECLARE_DYNAMIC(CDlgAbout)
public:
  enum { IDC_OK_ABOUT = 103, IDC_VERSION = 120, IDC_LOGO = 19339 };
  static const UINT kLogoPage = 19191;
  // The logo's file in the skin's folder.
  static const wchar_t kLogoFile[];

  CDlgAbout(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void ProcessEvent(CSkinHTMLEvent*) override {}
  CWebBrowserControl& GetLogo() { return m_logo; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override { ShowWindow(SW_HIDE); }
  void OnCancel() override { ShowWindow(SW_HIDE); }

  afx_msg void OnOkButton() { ShowWindow(SW_HIDE); }
  afx_msg void OnClose() { ShowWindow(SW_HIDE); }
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

private:
  enum { LOGO_TIMER = 1, LOGO_POLL_MS = 100 };
  BOOL ShowLogo();
  void ShowVersions();

  CSkinnableButton m_ok;
  CSkinnableStatic m_version;
  CWebBrowserControl m_logo;
};
