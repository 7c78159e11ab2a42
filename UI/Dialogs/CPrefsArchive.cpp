// The archive preference page.
#include "UI/Dialogs/CPrefsArchive.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CPrefsArchive, CPrefsCheckListPage)

CPrefsArchive::CPrefsArchive(CViewContext* context)
  : CPrefsCheckListPage(PREFPAGE_ARCHIVE, IDC_ARCHIVE_LIST, L"", context)
{
}

void CPrefsArchive::SendSettings(CMapStringToString* changed)
{
  if (changed != nullptr)
    SendSettingsSet(*changed, L"url");
}
