// The alerts preference page (page 19): whether sign-in alerts are sent,
// with the standard text or a personal message of up to 260 characters,
// and to which contacts (at most ten) of the buddy list. What it shows
// comes from the view context's alert record, refreshed whenever the
// record changes; what the user changed and has not saved stays on the
// page. Saving sends only the user's changes ("alert_set_settings",
// "alert_set_list" or "alert_clear_list"), then "alert_get_settings"; a
// change the server refuses stays on the page to be saved again.
// UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableBtnListCtrl.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/Shell/CORVPrefPage.h"
#include "UI/Shell/IViewWindows.h"

struct IBuddyProfile;

class CPrefsAlertPage : public CORVPrefPage, public IPrefsAlertPage {
  DECLARE_DYNAMIC(CPrefsAlertPage)
public:
  enum {
    IDC_ALERTS_ON = 19300,
    IDC_DEFAULT_MESSAGE = 1902,
    IDC_OWN_MESSAGE = 1903,
    IDC_MESSAGE = 1951,
    IDC_CHARS_LEFT = 19090,
    IDC_CONTACTS = 1952,
    IDC_ALERTS_FRAME = 19322,
  };
  static const int kMessageLimit = 260;
  static const int kMaxRecipients = 10;

  explicit CPrefsAlertPage(CViewContext* context);

  BOOL OnInitDialog() override;
  // Shows the record anew (the page was chosen in the list).
  void OnPageSelected() override;
  void SaveCustomSettings() override;

  // IPrefsAlertPage
  void RefreshBuddyList() override;
  void OnAlertRecordChanged() override;
  void OnAlertCallAnswered(CString call, BOOL success) override;

  void ShowStoredAlert();
  void EnableAlertControls(BOOL enable);
  // A contact's name on this page: the trimmed screen name, else first
  // and last name, else the id.
  static CString NameOf(IBuddyProfile* contact);

  CSkinnableBtnListCtrl& GetContactList() { return m_list; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;

  afx_msg void OnDefaultMessage();
  afx_msg void OnOwnMessage();
  afx_msg void OnAlertsOn();
  afx_msg void OnMessageChange();
  DECLARE_MESSAGE_MAP()

private:
  // What the page showed of the record, part by part; a control whose
  // value differs from it holds a change of the user.
  struct SHOWN {
    BOOL on = FALSE;
    CString message;
    CStringArray recipients;  // sorted
  };
  void CheckedRecipients(CStringArray& out);
  BOOL ListHasUserChange();
  BOOL SettingsHaveUserChange();
  void ShowCounter();
  // Takes the record into the parts the user has not changed (every part
  // with force).
  void ApplyRecord(BOOL force);
  void ApplyRecipients(const CStringArray& ids);
  void SendCall(LPCWSTR name, CMapStringToString* parameters);

  CSkinnableButton m_on;
  CSkinnableButton m_default;
  CSkinnableButton m_own;
  CSkinnableEdit m_message;
  CSkinnableStatic m_counter;
  CSkinnableBtnListCtrl m_list;
  CString m_strSuffix;
  CStringArray m_keys;  // the listed contacts, in list order
  SHOWN m_shown;
  // Changes sent and not answered yet: while any is out, replies refresh
  // nothing the user may still be changing.
  int m_nPending = 0;
  SHOWN m_sent;
  BOOL m_bSentSettings = FALSE;
  BOOL m_bSentList = FALSE;
};
