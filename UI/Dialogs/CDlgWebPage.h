// The base of the web-page dialogs (updates, tutorial, paid services): one
// embedded browser filling the dialog, bound by data exchange, and the
// caption of the dialog's language entry. Close and Escape hide it. UI
// thread only.
#pragma once
#include "UI/Dialogs/CExplorer1.h"
#include "UI/Shell/CORVDlg.h"

class CDlgWebPage : public CORVDlg {
  DECLARE_DYNAMIC(CDlgWebPage)
public:
  CDlgWebPage(UINT key, UINT browserId, CWnd* owner, CViewContext* context);
  BOOL OnInitDialog() override;
  CWebBrowserControl& GetBrowser() { return m_browser; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }
  afx_msg void OnClose() { ShowWindow(SW_HIDE); }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  CExplorer1 m_browser;

private:
  UINT m_browserId;
};
