// The unblock buddy dialog (dialog key 42): asks for the tavuro id, mobile
// number or e-mail address of a blocked contact and sends the unblock
// request for it (an e-mail address of a blocked contact stands for its
// id). Return acts like OK. Made once by the dialog registry and only
// hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableGroupBox.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/Shell/CORVDlg.h"

class CDlgUnblockBuddy : public CORVDlg {
  DECLARE_DYNAMIC(CDlgUnblockBuddy)
public:
  enum {
    IDC_PROMPT = 4200,
    IDC_EXAMPLE = 4201,
    IDC_OK_UNBLOCK = 4203,
    IDC_CANCEL_UNBLOCK = 4204,
    IDC_ID = 4206,
    IDC_FRAME = 19105,
  };
  static const int kMaxIdChars = 500;

  CDlgUnblockBuddy(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnUnblock();
  afx_msg void ClearAndHide();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

private:
  void SetButtonImages();
  CSkinnableStatic m_prompt;
  CSkinnableStatic m_example;
  CSkinnableEdit m_id;
  CSkinnableButton m_ok;
  CSkinnableButton m_cancel;
  CSkinnableGroupBox m_frame;
};
