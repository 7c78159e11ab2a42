// The own profile dialog (dialog key 34): first and last name, e-mail
// address, birthday, whether the user is listed in searches and receives
// e-mail updates, and the start of the e-mail address's verification. It
// writes through "profile_set_userprofile" and "settings_set"; the event
// dialog applies and reports the replies. The birthday is kept as a
// calendar date (years from 1900). Made once by the dialog registry and only
// hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableComboBox.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/Shell/CORVDlg.h"

class CDlgMyProfile : public CORVDlg {
  DECLARE_DYNAMIC(CDlgMyProfile)
public:
  enum {
    IDC_ID = 3401,
    IDC_EMAIL = 3402,
    IDC_FIRST_NAME = 3403,
    IDC_LAST_NAME = 3404,
    IDC_LABEL_FIRST = 3405,
    IDC_LABEL_LAST = 3409,
    IDC_VERIFY_STATE = 3410,
    IDC_VERIFY_LINK = 3411,
    IDC_UNLISTED = 3412,
    IDC_EMAIL_UPDATES = 3413,
    IDC_SAVE = 3414,
    IDC_CANCEL_PROFILE = 3415,
    IDC_MONTH = 3416,
    IDC_DAY = 3417,
    IDC_YEAR = 3418,
  };
  static const int kFirstYear = 1900;
  static const COLORREF kLinkColor = 0xFF0000;

  CDlgMyProfile(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;
  // Any record: the dialog shows the own profile anew.
  void SetDialogParam(void* param) override;

  // Days of a month (1-12) of a year; 0 for an unknown year gives February
  // its 29th.
  static int DaysInMonth(int month, int year);
  // The chosen month, day and year, 0 for each combo that shows its
  // placeholder.
  int ChosenMonth() const { return Chosen(m_month); }
  int ChosenDay() const { return Chosen(m_day); }
  int ChosenYear() const { return Chosen(m_year); }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnSave();
  afx_msg void OnHide();
  afx_msg void OnClose();
  afx_msg void OnVerify();
  afx_msg LRESULT OnVerifyMessage(WPARAM, LPARAM);
  afx_msg void OnMonthOrYearChange();
  afx_msg void OnDropMonth();
  afx_msg void OnDropDay();
  afx_msg void OnDropYear();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

private:
  void Refresh();
  void FillCombos();
  void FillDays(int count);
  // Selects the item whose data is value; with 0 the placeholder, added
  // first when the combo lacks it.
  void SelectValue(CSkinnableComboBox& combo, int value, LPCWSTR placeholder);
  static int Chosen(const CSkinnableComboBox& combo);
  static void RemovePlaceholder(CSkinnableComboBox& combo);

  CSkinnableEdit m_id;
  CSkinnableEdit m_email;
  CSkinnableEdit m_firstName;
  CSkinnableEdit m_lastName;
  CSkinnableStatic m_labels[5];
  CSkinnableStatic m_verifyState;
  CSkinnableStatic m_verifyLink;
  CSkinnableButton m_unlisted;
  CSkinnableButton m_emailUpdates;
  CSkinnableButton m_save;
  CSkinnableButton m_cancel;
  CSkinnableComboBox m_month;
  CSkinnableComboBox m_day;
  CSkinnableComboBox m_year;
  CString m_verifiedText;
  CString m_notVerifiedText;
};
