// The profile page dialog (dialog key 61): a frame around a skinned property
// sheet at the place of its placeholder. No page is registered with it yet,
// so the sheet shows none; "ok" does nothing and "cancel" hides the dialog.
// Made once by the dialog registry. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Core/CSkinnablePropertySheet.h"
#include "UI/Shell/CORVDlg.h"

class CDlgUserProfile : public CORVDlg {
  DECLARE_DYNAMIC(CDlgUserProfile)
public:
  enum {
    IDC_CANCEL_PAGES = 19199,
    IDC_OK_PAGES = 19217,
    IDC_SHEET_PLACE = 19292,
  };

  CDlgUserProfile(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  CSkinnablePropertySheet& GetSheet() { return m_sheet; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnHide();
  afx_msg void OnClose();
  afx_msg void OnOkPages();
  DECLARE_MESSAGE_MAP()

private:
  CSkinnableButton m_ok;
  CSkinnableButton m_cancel;
  CSkinnablePropertySheet m_sheet;
};
