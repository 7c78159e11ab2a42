// The gateway transport dialog (dialog key 53): a toolbar chooses another
// network, two edits take that network's user id and password, two check
// boxes its options, Login and Logout start and end the sign-in there.
// Nothing makes network buttons or transport records yet; the dialog shows
// what it holds and Login and Logout without a record of the chosen network
// do nothing. Made once by the dialog registry and only hidden when closed.
// UI thread only.
#pragma once
#include <map>
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Controls/CSkinnableToolbar.h"
#include "Sabrel/Controls/CSkinnableXHTMLStatic.h"
#include "Sabrel/Controls/ISkinnableToolbarHandler.h"
#include "UI/Shell/CORVDlg.h"

// What the dialog keeps of one network's sign-in.
struct TRANSPORT_ENTRY {
  enum { SIGNED_OUT = 0, SIGNED_IN = 1, SIGNING_IN = 2, SIGNING_OUT = 3 };
  CString userId;
  CString password;
  int autoLogin = 0;
  int mobileForwarding = 0;
  int state = SIGNED_OUT;
};

class CDlgTransport : public CORVDlg, public ISkinnableToolbarHandler {
  DECLARE_DYNAMIC(CDlgTransport)
public:
  enum {
    IDC_USER_LABEL = 5301,
    IDC_PASSWORD_LABEL = 5302,
    IDC_LOGIN = 5313,
    IDC_CLOSE_TRANSPORT = 5314,
    IDC_AUTO_LOGIN = 5315,
    IDC_MOBILE_FORWARDING = 5316,
    IDC_USER_ID = 5317,
    IDC_PASSWORD = 5318,
    IDC_LOGOUT = 5327,
    IDC_TOOLBAR_PLACE = 5328,
    IDC_DISCLAIMER = 5329,
    ID_NETWORK_FIRST = 5350,
    ID_NETWORK_LAST = 5354,
  };
  // The message-box string shown when the user id or password is missing.
  static const int kMissingString = 15;

  CDlgTransport(CWnd* owner, CViewContext* context);
  ~CDlgTransport() override;

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;

  // The buddy type a network command selects; 0 for any other id.
  static WORD BuddyTypeOfCommand(UINT command);
  // Keeps the record of a network (by buddy type), replacing one it held.
  void SetTransport(WORD buddyType, const TRANSPORT_ENTRY& entry);
  UINT GetCurrentNetwork() const { return m_currentNetwork; }
  CSkinnableToolbar& GetToolbar() { return m_toolbar; }

  // ISkinnableToolbarHandler: the clicks arrive as commands instead.
  void OnToolbarButtonClick(UINT) override {}
  void OnCommand(UINT, UINT, UINT, void*) override {}
  using CORVDlg::OnCommand;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnNetwork(UINT nID);
  afx_msg void OnLogin();
  afx_msg void OnLogout();
  afx_msg void OnAutoLogin();
  afx_msg void OnHide();
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  TRANSPORT_ENTRY* CurrentEntry();

  CSkinnableEdit m_userId;
  CSkinnableEdit m_password;
  CSkinnableButton m_login;
  CSkinnableButton m_logout;
  CSkinnableButton m_close;
  CSkinnableStatic m_userLabel;
  CSkinnableStatic m_passwordLabel;
  CSkinnableButton m_autoLogin;
  CSkinnableButton m_mobileForwarding;
  CSkinnableXHTMLStatic m_disclaimer;
  CSkinnableToolbar m_toolbar;
  int m_currentNetwork = -1;
  std::map<WORD, TRANSPORT_ENTRY> m_transports;
};
