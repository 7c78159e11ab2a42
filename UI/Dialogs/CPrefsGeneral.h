// The general preference page (page 55): the items of page 55 as check
// boxes under "GENERAL PREFERENCES"; the server's items only while signed
// in. Saving stores the bit items in the settings word (the auto-start
// item also in the system's start-up list, at once), sends the changed
// server items and makes the main window's idle watch follow the "idle"
// item. UI thread only.
#pragma once
#include "UI/Dialogs/CPrefsCheckListPage.h"

class CPrefsGeneral : public CPrefsCheckListPage {
  DECLARE_DYNAMIC(CPrefsGeneral)
public:
  enum { IDC_GENERAL_LIST = 5500 };
  explicit CPrefsGeneral(CViewContext* context);
  void SendSettings(CMapStringToString* changed) override;

protected:
  BOOL ShowsItem(CSettingItem* item) override;
};
