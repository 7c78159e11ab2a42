// The paid-services dialog (dialog key 66): the service's paid-services page
// in a browser, asked for with the user's wallet account each time the
// dialog is shown. The credentials travel only to an https address; an
// address of another scheme is opened without them. The address is never
// logged. Made once by the dialog registry and only hidden when closed. UI
// thread only.
#pragma once
#include "UI/Dialogs/CDlgWebPage.h"

class CDlgPaidSvcs : public CDlgWebPage {
  DECLARE_DYNAMIC(CDlgPaidSvcs)
public:
  CDlgPaidSvcs(CWnd* owner, CViewContext* context);

  // The page's address for the base address and the wallet account:
  // "<base>?auth=<Base64 of id:password in the ANSI code page>" for an
  // https base, the base unchanged otherwise.
  static CString PageAddress(const CString& base, const CString& walletId, const CString& walletPassword);

protected:
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

private:
  void LoadPage();
};
