// The contact dialogs' shared lookups.
#include "UI/Dialogs/ContactLookup.h"
#include "Shared/IBuddyProfile.h"
#include "Shared/IGlobalConfig2.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/IViewWindows.h"

namespace {

IBuddyListCtrl* MainBuddyList(CViewContext* context)
{
  CViewDlgMgr* dialogs = context != nullptr ? context->GetDialogManager() : nullptr;
  IDlgMain* main = dialogs != nullptr ? dynamic_cast<IDlgMain*>(dialogs->GetDialog(DLG_MAIN)) : nullptr;
  return main != nullptr ? main->GetBuddyListCtrl() : nullptr;
}

} // namespace

IBuddyList* MainWindowContacts(CViewContext* context)
{
  IBuddyListCtrl* list = MainBuddyList(context);
  return list != nullptr ? list->GetBuddies() : nullptr;
}

IBuddyList* MainWindowBlocked(CViewContext* context)
{
  IBuddyListCtrl* list = MainBuddyList(context);
  return list != nullptr ? list->GetBlocked() : nullptr;
}

bool IsDecimalDigits(const CString& text)
{
  if (text.IsEmpty())
    return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < L'0' || text[i] > L'9')
      return false;
  return true;
}

tagCONTACT_ID_SHAPE ContactIdShape(const CString& id, IGlobalConfig2* config)
{
  if (id.IsEmpty())
    return CONTACT_ID_EMPTY;
  if (id.Find(L'@') > 0)
    return config != nullptr && config->IsValidEmail(id) ? CONTACT_ID_EMAIL : CONTACT_ID_BAD_EMAIL;
  return IsDecimalDigits(id) ? CONTACT_ID_NUMBER : CONTACT_ID_BAD_NUMBER;
}

CString ContactLabel(IBuddyProfile* contact)
{
  if (contact == nullptr)
    return CString();
  CString label = contact->getScreenName();
  label.Trim();
  return label.IsEmpty() ? contact->getTavuroID() : label;
}
