// The custom status message dialog (dialog key 33): a status text of at most
// 100 characters and the presence that goes with it (available, busy or
// away). Confirming adds the text to the status menu, stores text and
// presence in the own profile and sends the new presence. Made once by the
// dialog registry and only hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/Shell/CORVDlg.h"

class CDlgStatusMessage : public CORVDlg {
  DECLARE_DYNAMIC(CDlgStatusMessage)
public:
  enum {
    IDC_CONFIRM = 3300,
    IDC_TEXT_LABEL = 3301,
    IDC_LEFT_LABEL = 3302,
    IDC_BROADCAST = 3303,
    IDC_NOTE = 3304,
    IDC_TEXT = 3320,
    IDC_ICON_AVAILABLE = 19095,
    IDC_ICON_BUSY = 19096,
    IDC_ICON_AWAY = 19098,
    IDC_CANCEL_STATUS = 19198,
    IDC_CHARS_LEFT = 19201,
    IDC_MARK_AVAILABLE = 19202,
    IDC_MARK_BUSY = 19203,
    IDC_MARK_AWAY = 19204,
    IDC_LABEL_AVAILABLE = 19262,
    IDC_LABEL_BUSY = 19263,
    IDC_LABEL_AWAY = 19264,
  };
  static const int kMaxChars = 100;

  CDlgStatusMessage(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnConfirm();
  afx_msg void OnHide();
  afx_msg void OnClose();
  afx_msg void OnTextChange();
  afx_msg void OnChooseState(UINT nID);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

private:
  // Gives each icon button its state image.
  void ApplyStateImages();
  void ShowCharsLeft(int left);

  CSkinnableEdit m_text;
  CSkinnableButton m_confirm;
  CSkinnableButton m_cancel;
  CSkinnableStatic m_textLabel;
  CSkinnableStatic m_leftLabel;
  CSkinnableStatic m_charsLeft;
  CSkinnableButton m_broadcast;
  CSkinnableStatic m_note;
  CSkinnableButton m_icons[3];
  CSkinnableButton m_marks[3];
  CSkinnableStatic m_stateLabels[3];
  // Available, busy, away: borrowed from the buddy list (until the first
  // skin change) or the skin, never deleted here.
  HBITMAP m_images[3] = {nullptr, nullptr, nullptr};
};
