// The search dialog (dialog key 12): looks users up through the web
// service by tavuro id (or mobile number), by e-mail address or by first
// and last name, lists the results and opens a chat window with a chosen
// one. The query leaves as a web-service call; the event dispatch hands
// the reply's contact list to SetDialogParam. While a query runs the
// search button stops the wait and a row blinks "Searching.". Made once by
// the dialog registry and only hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableComboBox.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableListCtrl.h"
#include "UI/Shell/CORVDlg.h"

class CDlgSearch : public CORVDlg {
  DECLARE_DYNAMIC(CDlgSearch)
public:
  enum {
    IDC_FIRST_NAME = 1222,
    IDC_LAST_NAME = 1223,
    IDC_RESULTS = 1227,
    IDC_CANCEL_SEARCH = 1229,
    IDC_SEARCH = 1230,
    IDC_SEND = 1231,
    IDC_MODE = 1233,
    IDC_TEXT = 1234,
  };
  enum { MODE_ID = 0, MODE_EMAIL = 1, MODE_NAME = 2 };
  static const UINT_PTR kBlinkTimer = 1;
  static const UINT kBlinkMs = 400;

  CDlgSearch(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;
  // The reply's contact list (IBuddyList*), or null for a reply without one.
  void SetDialogParam(void* param) override;
  // Whether the search text of modes 0 and 1 has the shape of an e-mail
  // address as far as the search asks for one.
  static bool IsEmailShape(const CString& text);
  bool IsSearching() const { return m_bSearching; }
  CSkinnableListCtrl& GetResults() { return m_results; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnModeChange();
  afx_msg void OnTextFocus();
  afx_msg void OnFirstNameFocus();
  afx_msg void OnLastNameFocus();
  afx_msg void OnSearchButton();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  void OnSearchTimer();
  afx_msg void OnResultClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnResultDblClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnSendMessage();
  afx_msg void OnCancelSearch();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

private:
  void SetButtonImages();
  // The search text, or the two names for the name search.
  void ShowModeFields(int mode);
  void ShowMode(int mode);
  void StopWaiting();
  // A modal box over the dialog with a message-box string.
  void ShowBox(int index);

  CSkinnableComboBox m_mode;
  CSkinnableEdit m_text;
  CSkinnableEdit m_firstName;
  CSkinnableEdit m_lastName;
  CSkinnableListCtrl m_results;
  CSkinnableButton m_search;
  CSkinnableButton m_cancel;
  CSkinnableButton m_send;
  bool m_bSearching = false;
  CString m_strWaiting;
  CString m_strNoResult;
};
