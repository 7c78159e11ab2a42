// The send-to dialog (dialog key 17): the user types or picks a contact's
// screen name, a tavuro id, a mobile number or an e-mail address of a
// listed contact, and the dialog opens the chat window of that contact or
// number. It sends no event of its own. The combo's list holds copies of
// the contact records, which the dialog releases. Made once by the dialog
// registry and only hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableComboBox.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/Shell/CORVDlg.h"

struct IBuddyProfile;

class CDlgUpak : public CORVDlg {
  DECLARE_DYNAMIC(CDlgUpak)
public:
  enum {
    IDC_PROMPT = 1700,
    IDC_EXAMPLE = 1701,
    IDC_ENTRY = 1704,
    IDC_OK_SEND = 1710,
    IDC_CANCEL_SEND = 1711,
  };

  CDlgUpak(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;
  // Any non-zero parameter relabels the dialog, refills the list and puts
  // the focus into the entry.
  void SetDialogParam(void* param) override;
  CSkinnableComboBox& GetEntry() { return m_entry; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSend();
  afx_msg void ClearAndHide();
  afx_msg void OnEditChange();
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  void SetButtonImages();
  void Refill();
  // The main window shows a system message by key (this dialog while
  // there is no main window).
  void ShowOnMain(const CString& key, const CString& param);
  // Opens the chat window of a listed contact; false when the main
  // window lists no contact of that id.
  bool OpenListed(const CString& id);

  CSkinnableStatic m_prompt;
  CSkinnableStatic m_example;
  CSkinnableComboBox m_entry;
  CSkinnableButton m_ok;
  CSkinnableButton m_cancel;
};
