// The add buddy dialog (dialog key 64): the user types a contact's tavuro
// id, mobile number or e-mail address and an optional screen name. The
// entry is checked (empty, the own account, its shape, a contact already
// listed); an entry naming a blocked contact becomes an unblock request,
// any other the add request EVT_ADD_BUDDY. What the server makes of it
// comes back as ordinary events, shown by the event dispatch. Made once by
// the dialog registry and only hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/Shell/CORVDlg.h"

class CDlgAddBuddy : public CORVDlg {
  DECLARE_DYNAMIC(CDlgAddBuddy)
public:
  enum {
    IDC_ID_LABEL = 6401,
    IDC_SCREEN_NAME_LABEL = 6402,
    IDC_EXAMPLE = 6403,
    IDC_ID = 6404,
    IDC_SCREEN_NAME = 6405,
    IDC_ADD = 6406,
    IDC_CANCEL_ADD = 6407,
  };

  CDlgAddBuddy(CWnd* owner, CViewContext* context);

  void LoadLanguageTexts() override;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnAdd();
  afx_msg void ClearAndHide();
  afx_msg void OnClose();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

private:
  // The first rule that refuses the entry shows its message and returns
  // true; the dialog then stays as it is.
  bool Refuses(const CString& id);

  CSkinnableStatic m_idLabel;
  CSkinnableStatic m_example;
  CSkinnableStatic m_screenNameLabel;
  CSkinnableEdit m_id;
  CSkinnableEdit m_screenName;
  CSkinnableButton m_add;
  CSkinnableButton m_cancel;
};
