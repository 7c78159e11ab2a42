// The archive preference page (page 57): the items of page 57 as check
// boxes; the changed items go out with "settings_set" and the own id as
// "url". UI thread only.
#pragma once
#include "UI/Dialogs/CPrefsCheckListPage.h"

class CPrefsArchive : public CPrefsCheckListPage {
  DECLARE_DYNAMIC(CPrefsArchive)
public:
  enum { IDC_ARCHIVE_LIST = 5700 };
  explicit CPrefsArchive(CViewContext* context);
  void SendSettings(CMapStringToString* changed) override;

protected:
  BOOL ShowsItem(CSettingItem*) override { return TRUE; }
};
