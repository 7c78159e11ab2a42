// The blocked buddies dialog (dialog key 63): the blocked contacts with a
// check box each; Unblock sends the unblock request of the one ticked
// contact (EVT_UNBLOCK_BUDDY) or of several at once (EVT_UNBLOCK_BUDDIES
// with a buddy-list record). With nothing blocked it shows a note instead
// of the list. Made once by the dialog registry and only hidden when
// closed. UI thread only.
#pragma once
#include <vector>
#include "Sabrel/Controls/CSkinnableBtnListCtrl.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableEdit.h"
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/IViewWindows.h"

struct IBuddyList;

class CDlgBlockedBuddies : public CORVDlg, public IDlgBlockedBuddies {
  DECLARE_DYNAMIC(CDlgBlockedBuddies)
public:
  enum {
    IDC_LIST = 6301,
    IDC_NONE_TEXT = 6302,
    IDC_NONE_NOTE = 6303,
    IDC_UNBLOCK = 19315,
    IDC_CANCEL_BLOCKED = IDCANCEL,
  };

  CDlgBlockedBuddies(CWnd* owner, CViewContext* context);

  BOOL OnInitDialog() override;
  void LoadLanguageTexts() override;
  void OnSkinChanged() override;
  void RefreshBlockedList() override;
  // The number of ticked entries; with out, a record of each ticked
  // contact that is still blocked is added to it.
  int CollectChecked(IBuddyList* out);
  CSkinnableBtnListCtrl& GetList() { return m_list; }

protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg LRESULT OnItemCheck(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRecheck(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUnblock();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

private:
  void SetButtonImages();
  // The list, or the note while nobody is blocked.
  void ShowListOrNote();
  // Posted to itself to count the ticks after a click.
  static const UINT WM_RECHECK = WM_APP + 63;

  CSkinnableBtnListCtrl m_list;
  CSkinnableEdit m_noneText;
  CSkinnableStatic m_noneNote;
  CSkinnableButton m_unblock;
  CSkinnableButton m_cancel;
  // The ids of the entries, in the order they were added.
  std::vector<CString> m_ids;
};
