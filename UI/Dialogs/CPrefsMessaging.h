// The messaging preference page (page 56): the items of page 56 as check
// boxes; forwarding to the e-mail address is offered to unified accounts,
// forwarding to the mobile phone to the others. The changed items go out
// with "settings_set" and the own id as "{msisdn}". UI thread only.
#pragma once
#include "UI/Dialogs/CPrefsCheckListPage.h"

class CPrefsMessaging : public CPrefsCheckListPage {
  DECLARE_DYNAMIC(CPrefsMessaging)
public:
  enum { IDC_MESSAGING_LIST = 5600 };
  explicit CPrefsMessaging(CViewContext* context);
  void SendSettings(CMapStringToString* changed) override;

protected:
  BOOL ShowsItem(CSettingItem* item) override;
};
