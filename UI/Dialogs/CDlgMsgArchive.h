// The message archive dialog (dialog key 9): the messages the web service
// archived for the signed-in user, sortable by each column, and the clear
// button that empties the archive on the server. The event dialog shows it
// with the reply of "archive_get_all"; hiding it empties the list, so every
// showing starts from the next reply. Made once by the dialog registry. UI
// thread only.
#pragma once
#include <memory>
#include <vector>
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableListCtrl.h"
#include "UI/Shell/CORVDlg.h"

class CDlgMsgArchive : public CORVDlg {
  DECLARE_DYNAMIC(CDlgMsgArchive)
public:
  enum {
    IDC_CLEAR = 901,
    IDC_CANCEL_ARCHIVE = 902,
    IDC_LIST = 903,
  };
  // What a row carries.
  struct ROW_RECORD {
    CString direction;
    CString time;
    __time64_t stamp = 0;
    CString party;
    CString text;
  };

  CDlgMsgArchive(CWnd* owner, CViewContext* context);
  ~CDlgMsgArchive() override;

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  // The archive reply (a message list, or a record holding one): appends
  // its messages and sorts newest first.
  void SetDialogParam(void* param) override;
  // Sorts the rows by a column; descending (flag set) is Z to A, or oldest
  // first for the time column.
  void SortRows(int column, BOOL descending);
  CSkinnableListCtrl& GetList() { return m_list; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnClear();
  afx_msg void OnHide();
  afx_msg void OnClose();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnHeaderSort(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  void RemoveRows();

  CSkinnableListCtrl m_list;
  CSkinnableButton m_clear;
  CSkinnableButton m_cancel;
  CString m_caption;
  CImageList m_images;
  std::vector<std::unique_ptr<ROW_RECORD>> m_rows;
};
