// The credits dialog (dialog key 5): the account's credit balances per
// provider as a four-column table. The event dialog opens it with the reply
// of "credits_get"; hiding it empties the table, so every reply fills it
// anew. Made once by the dialog registry and only hidden when closed. UI
// thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableListCtrl.h"
#include "UI/Shell/CORVDlg.h"

struct ICreditList;

class CDlgCredits : public CORVDlg {
  DECLARE_DYNAMIC(CDlgCredits)
public:
  enum {
    IDC_OK_CREDITS = 501,
    IDC_LIST = 19308,
  };

  CDlgCredits(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  // The reply's record: its credit list, when it has one, fills the table.
  void SetDialogParam(void* param) override;
  // One row per credit, in list order; 1.
  int FillCredits(ICreditList* credits);
  CSkinnableListCtrl& GetList() { return m_list; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnHide();
  afx_msg void OnClose();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

private:
  CSkinnableListCtrl m_list;
  CSkinnableButton m_ok;
};
