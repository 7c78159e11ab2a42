// The retrieve password dialog (dialog key 11): the tavuro id, mobile number
// or e-mail address of an account, for which "password_retrieve" asks the
// service to deliver the password. The event dialog shows the outcome. Made
// once by the dialog registry and only hidden when closed; the field is
// emptied whenever the dialog hides. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/Shell/CORVDlg.h"

class CDlgRetrvPass : public CORVDlg {
  DECLARE_DYNAMIC(CDlgRetrvPass)
public:
  enum {
    IDC_PROMPT = 1100,
    IDC_LABEL = 1101,
    IDC_ACCOUNT = 1106,
    IDC_RETRIEVE = 1107,
    IDC_CANCEL_RETRIEVE = 1108,
  };
  static const int kMaxChars = 500;

  CDlgRetrvPass(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  // The call's parameters for an entered text ("username" or "method", and
  // "{msisdn}"); FALSE when the text is neither an id or number nor an
  // e-mail address.
  static BOOL BuildRetrieveParams(const CString& text, CMapStringToString& params);

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnRetrieve();
  afx_msg void OnAccountChange();
  afx_msg void ClearAndHide();
  afx_msg void OnClose();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

private:
  CSkinnableStatic m_prompt;
  CSkinnableStatic m_label;
  CSkinnableEdit m_account;
  CSkinnableButton m_ok;
  CSkinnableButton m_cancel;
};
