// The status legend (dialog key 6): one row for each presence state, its
// icon from the images folder's Legends.bmp and its name from the language
// pack. Made once by the dialog registry and only hidden when closed. UI
// thread only.
#pragma once
#include "Platform/Afx/CImageList.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableListCtrl.h"
#include "UI/Shell/CORVDlg.h"

class CDlgLegend : public CORVDlg {
  DECLARE_DYNAMIC(CDlgLegend)
public:
  enum { IDC_LIST = 600, IDC_OK_LEGEND = 602 };
  static const int kRows = 8;
  // The icon cell of each row.
  static const int kRowIcons[kRows];

  CDlgLegend(CWnd* owner, CViewContext* context);
  ~CDlgLegend() override;

  BOOL OnInitDialog() override;
  // Rebuilds the rows in the current language.
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;
  CListCtrl& GetList() { return m_list; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override { ShowWindow(SW_HIDE); }
  void OnCancel() override { ShowWindow(SW_HIDE); }

  afx_msg void OnOkButton() { ShowWindow(SW_HIDE); }
  afx_msg void OnClose() { ShowWindow(SW_HIDE); }
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  CSkinnableListCtrl m_list;
  CSkinnableButton m_ok;
  CImageList m_icons;
  HBITMAP m_hBitmap = nullptr;
};
