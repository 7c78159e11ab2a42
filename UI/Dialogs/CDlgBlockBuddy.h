// The block buddy dialog (dialog key 40): lists the screen names of the
// blocked contacts. It has no field for an id, so its OK button can block
// nobody: it says so in a message box and the dialog stays open. Blocking
// is asked for from the buddy list's menu. Made once by the dialog
// registry and only hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableListCtrl.h"
#include "UI/Shell/CORVDlg.h"

class CDlgBlockBuddy : public CORVDlg {
  DECLARE_DYNAMIC(CDlgBlockBuddy)
public:
  enum {
    IDC_LIST = 6301,
    IDC_OK_BLOCK = 4004,
    IDC_CANCEL_BLOCK = 4011,
  };

  CDlgBlockBuddy(CWnd* owner, CViewContext* context);
  ~CDlgBlockBuddy() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;
  void FillBlockedList();
  CSkinnableListCtrl& GetList() { return m_list; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnBlock();
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  void SetButtonImages();
  // Releases the records the rows hold and deletes the rows.
  void ClearRows();

  CSkinnableListCtrl m_list;
  CSkinnableButton m_ok;
  CSkinnableButton m_cancel;
};
