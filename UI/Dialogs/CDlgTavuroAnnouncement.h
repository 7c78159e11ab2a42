// The announcement page (dialog key 19197): the service's announcement web
// page in a browser filling the dialog, its address from ws.ini ([config]
// announcements_url) and asked for each time the dialog is shown or hidden.
// Made once by the dialog registry and only hidden when closed. UI thread
// only.
#pragma once
#include "Sabrel/Core/CWebBrowserControl.h"
#include "Sabrel/Core/IBrowserEventSink.h"
#include "UI/Shell/CORVDlg.h"

class CDlgTavuroAnnouncement : public CORVDlg, public IBrowserEventSink {
  DECLARE_DYNAMIC(CDlgTavuroAnnouncement)
public:
  enum { IDC_BROWSER = 807 };
  static const UINT kStylePage = 19196;
  // The address without an announcements_url entry.
  static const wchar_t kDefaultAddress[];

  CDlgTavuroAnnouncement(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void ProcessEvent(CSkinHTMLEvent*) override {}
  CWebBrowserControl& GetBrowser() { return m_browser; }
  // The announcement page's address of ws.ini in the application folder.
  CString PageAddress() const;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }

  afx_msg void OnClose() { ShowWindow(SW_HIDE); }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

private:
  CWebBrowserControl m_browser;
};
