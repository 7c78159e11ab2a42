// The group send recipients dialog (dialog key 32): up to ten contacts
// picked from a drop-down list of the buddy list gather in a recipient
// list, from which they can be removed again. OK keeps the chosen
// recipients as a map from contact id to a copy of the contact's record
// (the last choice, until the next OK). Rows and combo entries hold
// copies of the contact records, which the dialog releases. Made once by
// the dialog registry and only hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableComboBox.h"
#include "Sabrel/Controls/CSkinnableListCtrl.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/Shell/CORVDlg.h"

struct IBuddyProfile;

class CDlgGroupSendSelect : public CORVDlg {
  DECLARE_DYNAMIC(CDlgGroupSendSelect)
public:
  enum {
    IDC_HEADING = 3200,
    IDC_CONTACTS = 3220,
    IDC_RECIPIENTS = 3221,
    IDC_OK_GROUP = 3230,
    IDC_CANCEL_GROUP = 3231,
    IDC_CLEAR = 3232,
    IDC_HINT = 3235,
    IDC_REMOVE = 3236,
  };
  static const int MAX_GROUP_RECIPIENTS = 10;

  CDlgGroupSendSelect(CWnd* owner, CViewContext* context);
  ~CDlgGroupSendSelect() override;

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  void AddRecipient(IBuddyProfile* contact);
  void RemoveSelected();
  void ClearRecipients();
  // Null without rows; otherwise a new map (the caller's, with the records
  // it holds) from each row's contact id to a copy of its record.
  CMapStringToPtr* BuildRecipientMap();
  // Frees a map of BuildRecipientMap and the records it holds.
  static void FreeRecipientMap(CMapStringToPtr* map);
  // What the last OK chose (the dialog's), or null.
  const CMapStringToPtr* GetChosenRecipients() const { return m_pChosen; }
  CSkinnableListCtrl& GetRecipients() { return m_recipients; }
  CSkinnableComboBox& GetContacts() { return m_contacts; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnContactChosen();
  afx_msg void OnRecipientClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnClear();
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  CSkinnableStatic m_heading;
  CSkinnableStatic m_hint;
  CSkinnableComboBox m_contacts;
  CSkinnableListCtrl m_recipients;
  CSkinnableButton m_ok;
  CSkinnableButton m_cancel;
  CSkinnableButton m_clear;
  CSkinnableButton m_remove;
  CMapStringToPtr* m_pChosen = nullptr;
};
