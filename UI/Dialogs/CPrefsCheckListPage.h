// What the general, messaging and archive preference pages share: one check
// list (a control of the template) with a row per setting item of the page
// that the page's filter shows, each row's check box bound to its item, so
// that the base's SaveSettings reads the user's choice from it. The pages
// differ in the filter and in what they send with "settings_set".
// UI thread only.
#pragma once
#include "Sabrel/Controls/CSkinnableBtnListCtrl.h"
#include "UI/Shell/CORVPrefPage.h"

class CSettingItem;
struct IUserProfile;

class CPrefsCheckListPage : public CORVPrefPage {
  DECLARE_DYNAMIC(CPrefsCheckListPage)
public:
  // group: the group name of the rows (empty: the list's default group).
  CPrefsCheckListPage(UINT pageId, UINT listId, LPCWSTR group, CViewContext* context);
  ~CPrefsCheckListPage() override;

  BOOL OnInitDialog() override;
  // The rows of the page's items, each checked as its item is.
  void RefreshPage() override;

  CSkinnableBtnListCtrl& GetList() { return m_list; }

protected:
  // Whether the item gets a row.
  virtual BOOL ShowsItem(CSettingItem* item) = 0;
  // Sends "settings_set" with the changed values and the page's own
  // parameters.
  void SendSettingsSet(const CMapStringToString& changed, LPCWSTR idParameter);
  IUserProfile* OwnProfile() const;

  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  void UnbindItems();

  UINT m_nListId;
  CString m_strGroup;
  CSkinnableBtnListCtrl m_list;
};
