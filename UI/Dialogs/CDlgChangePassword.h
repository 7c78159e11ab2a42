// The change password dialog (dialog key 3): checks the old password against
// the signed-in account's, the new one's length and characters and its
// repetition, and sends "password_change". The event dialog shows the
// outcome. Made once by the dialog registry and only hidden when closed; it
// always opens with three empty fields. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/Shell/CORVDlg.h"

class CDlgChangePassword : public CORVDlg {
  DECLARE_DYNAMIC(CDlgChangePassword)
public:
  enum {
    IDC_OLD_LABEL = 300,
    IDC_NEW_LABEL = 301,
    IDC_REPEAT_LABEL = 302,
    IDC_OLD = 303,
    IDC_NEW = 304,
    IDC_REPEAT = 305,
    IDC_CHANGE = 306,
    IDC_CLOSE_CHANGE = 307,
  };
  static const int kMaxChars = 15;
  static const int kMinChars = 4;

  CDlgChangePassword(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  // Whether a new password has an allowed length and only A-Z, a-z, 0-9.
  static BOOL IsAcceptablePassword(const CString& password);

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnChange();
  afx_msg void OnHide();
  afx_msg void OnClose();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

private:
  void FocusOn(CWnd& edit);

  CSkinnableStatic m_labels[3];
  CSkinnableEdit m_old;
  CSkinnableEdit m_new;
  CSkinnableEdit m_repeat;
  CSkinnableButton m_ok;
  CSkinnableButton m_close;
};
