// The text-to-e-mail dialog (dialog key 19201): shown when a message could
// not be delivered to a phone number. It offers to write to the contact's
// e-mail address instead: a valid address becomes the contact of a chat
// window (a conversation with any id), where the user writes the text.
// UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/Shell/CORVDlg.h"

const UINT IDC_TEXTMAIL_ADDRESS = 19081;
const UINT IDC_TEXTMAIL_OK = 19341;
const UINT IDC_TEXTMAIL_CANCEL = 19342;
const UINT IDC_TEXTMAIL_TEXT = 19343;

class CDlgTextToMail : public CORVDlg {
  DECLARE_DYNAMIC(CDlgTextToMail)
public:
  CDlgTextToMail(CWnd* parent, CViewContext* context);

  BOOL OnInitDialog() override;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Enter: as the OK button.
  void OnOK() override;

  afx_msg void OnOkClicked();
  afx_msg void OnCancelClicked();
  DECLARE_MESSAGE_MAP()

private:
  CSkinnableEdit m_edtAddress;
  CSkinnableButton m_btnOk;
  CSkinnableButton m_btnCancel;
  CSkinnableStatic m_stcText;
};
