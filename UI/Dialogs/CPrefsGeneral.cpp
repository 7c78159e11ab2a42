// The general preference page.
#include "UI/Dialogs/CPrefsGeneral.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CSettingItem.h"
#include "UI/Shell/CSettingItemMap.h"
#include "UI/Shell/CTavuroViewLayer.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/IViewWindows.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CPrefsGeneral, CPrefsCheckListPage)

CPrefsGeneral::CPrefsGeneral(CViewContext* context)
  : CPrefsCheckListPage(PREFPAGE_GENERAL, IDC_GENERAL_LIST, L"GENERAL PREFERENCES", context)
{
}

BOOL CPrefsGeneral::ShowsItem(CSettingItem* item)
{
  if (!item->m_keyed)
    return TRUE;
  CTavuroViewLayer* layer = m_pViewContext != nullptr ? m_pViewContext->GetViewLayer() : nullptr;
  return layer != nullptr && layer->GetFlags() == VIEW_STATE_SIGNED_IN;
}

void CPrefsGeneral::SendSettings(CMapStringToString* changed)
{
  if (changed == nullptr || changed->GetCount() == 0)
    return;
  SendSettingsSet(*changed, nullptr);
  CViewDlgMgr* dialogs = m_pViewContext != nullptr ? m_pViewContext->GetDialogManager() : nullptr;
  if (IDlgMain* main = dialogs != nullptr ? dynamic_cast<IDlgMain*>(dialogs->GetDialog(DLG_MAIN)) : nullptr)
    main->EnableIdleWatch(m_pViewContext->GetSettingItems()->GetItemState(L"idle") != 0);
}
