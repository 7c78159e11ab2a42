// The messaging preference page.
#include "UI/Dialogs/CPrefsMessaging.h"
#include "Shared/IUserProfile.h"
#include "UI/Shell/CSettingItem.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CPrefsMessaging, CPrefsCheckListPage)

CPrefsMessaging::CPrefsMessaging(CViewContext* context)
  : CPrefsCheckListPage(PREFPAGE_MESSAGING, IDC_MESSAGING_LIST, L"", context)
{
}

BOOL CPrefsMessaging::ShowsItem(CSettingItem* item)
{
  IUserProfile* own = OwnProfile();
  if (own == nullptr)
    return TRUE;
  const bool unified = own->isUnifiedAccount();
  if (item->m_key.CompareNoCase(L"mobile_fwd") == 0)
    return unified ? FALSE : TRUE;
  if (item->m_key.CompareNoCase(L"email_fwd") == 0)
    return unified ? TRUE : FALSE;
  return TRUE;
}

void CPrefsMessaging::SendSettings(CMapStringToString* changed)
{
  if (changed != nullptr)
    SendSettingsSet(*changed, L"{msisdn}");
}
