// The preferences dialog (dialog key 10): a list of the pages the sign-in
// state allows and a property sheet without tabs that shows the chosen one.
// The sheet holds all five pages; the list offers general and themes to a
// signed-out user, all but the alerts page to a signed-in unified account,
// and all five to other signed-in users. Save (and save and close) saves
// every page whose window exists; a page whose save the server refuses
// keeps what the user chose. Made once by the dialog registry and only
// hidden when closed. UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableBtnListCtrl.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableGroupBox.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Core/CSkinnablePropertySheet.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/IViewWindows.h"

class CORVPrefPage;

class CDlgPreference : public CORVDlg, public IDlgPreference {
  DECLARE_DYNAMIC(CDlgPreference)
public:
  enum {
    IDC_SHEET_PLACE = 1004,
    IDC_SAVE = 1020,
    IDC_CANCEL_PREFS = 1021,
    IDC_SAVE_CLOSE = 19198,
    IDC_PAGE_LIST = 19212,
    IDC_PAGE_FRAME = 19319,
    IDC_PAGE_TITLE = 19320,
  };

  CDlgPreference(CWnd* owner, CViewContext* context);
  ~CDlgPreference() override;

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;
  // Opened by the menus with a page id as the parameter: that page.
  void SetDialogParam(void* param) override;

  // Chooses the page ids of the sign-in state and lists those pages.
  void BuildPageList();
  // RefreshPage of every page of the sheet; the shown page stays.
  void RefreshAllPages() override;
  void RebuildPageList() override { BuildPageList(); }
  UINT GetCurrentPageId() override;
  // Makes the page current through its list item; without one the sheet
  // shows it and the list keeps its selection (result 0).
  UINT SelectPage(UINT pageId);
  // The page of the list's selected item, or null.
  CORVPrefPage* GetCurrentPage();
  // Saves every page whose window exists.
  void SaveAllPages();

  CSkinnableBtnListCtrl& GetPageList() { return m_pageList; }
  CSkinnablePropertySheet* GetSheet() const { return m_pSheet; }
  // The page ids the list offers.
  const CArray<UINT, UINT>& GetListedPageIds() const { return m_listed; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}
  void OnCancel() override;

  afx_msg void OnSave();
  afx_msg void OnSaveAndClose();
  afx_msg void OnHide();
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnPageClicked(WPARAM wParam, LPARAM lParam);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg LRESULT OnShown(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  void CreateSheet();
  // Puts the sheet so that its page lies where group box 1004 is.
  void PlaceSheet();
  // Hands the sheet the dialog's background under it, for its pages.
  void RefreshSheetBackground();

  CSkinnableBtnListCtrl m_pageList;
  CSkinnableButton m_save;
  CSkinnableButton m_cancel;
  CSkinnableButton m_saveClose;
  CSkinnableStatic m_title;
  CSkinnableGroupBox m_frame;
  CSkinnablePropertySheet* m_pSheet = nullptr;
  BOOL m_bSheetCreated = FALSE;
  CArray<UINT, UINT> m_listed;
};
