// The preference-page base and the saving of setting items.
#include "UI/Shell/CORVPrefPage.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Shared/SkinKeys.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/TextNumbers.h"
#include "UI/Shell/CORVDlg.h"
#include "UI/Shell/CViewContext.h"
#include "UI/Shell/CViewDlgMgr.h"
#include "UI/Shell/IViewWindows.h"
#include "UI/Shell/ViewIds.h"

IMPLEMENT_DYNAMIC(CORVPrefPage, CSkinnablePropertyPage)

BEGIN_MESSAGE_MAP(CORVPrefPage, CSkinnablePropertyPage)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CORVPrefPage::CORVPrefPage(UINT pageId, CViewContext* context)
  : CSkinnablePropertyPage(pageId), CORVWnd(context), m_nPageId(pageId)
{
}

CORVPrefPage::~CORVPrefPage() = default;

BOOL CORVPrefPage::OnEraseBkgnd(CDC* pDC)
{
  CSkinnablePropertyPage::OnEraseBkgnd(pDC);
  // A page without a picture of its own shows what lies under it. The
  // platform does not make the page's own window see-through, so the
  // background under it is drawn here.
  CSkinManager* skins = CSkinManager::GetInstance();
  CSkinData* skin = skins != nullptr ? skins->GetSkinData() : nullptr;
  HBITMAP* picture = skin != nullptr ? skin->GetImage(SkinControlKey(static_cast<int>(m_nPageId), BACKGROUND_IMAGE), nullptr)
                                     : nullptr;
  HBITMAP under = GetBackground();
  if (pDC == nullptr || under == nullptr || (picture != nullptr && *picture != nullptr))
    return TRUE;
  CRect client;
  GetClientRect(&client);
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC))
    return TRUE;
  CBitmap* before = memory.SelectObject(CBitmap::FromHandle(under));
  pDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(before);
  return TRUE;
}

void CORVPrefPage::LoadLanguageTexts()
{
}

void CORVPrefPage::SaveCustomSettings()
{
}

void CORVPrefPage::SendSettings(CMapStringToString* changed)
{
}

void CORVPrefPage::RefreshPage()
{
}

void CORVPrefPage::OnPageSelected()
{
}

void CORVPrefPage::SaveSettings()
{
  if (m_pViewContext == nullptr)
    return;
  CMapWordToPtr items;
  m_pViewContext->GetSettingItems()->GetItemsForPage(m_nPageId, items);
  if (items.GetCount() == 0) {
    SaveCustomSettings();
    return;
  }
  IGlobalConfig2* config = m_pViewContext->GetConfig();
  CViewDlgMgr* dialogs = m_pViewContext->GetDialogManager();
  CMapStringToString changed;
  for (const auto* pair = items.PGetFirstAssoc(); pair != nullptr; pair = items.PGetNextAssoc(pair)) {
    CSettingItem* item = static_cast<CSettingItem*>(pair->value);
    if (item == nullptr)
      continue;
    const BOOL itemChanged = item->UpdateFromControl();
    if (itemChanged && item->m_keyed) {
      CString value;
      if (item->m_key.CompareNoCase(L"idle") == 0) {
        IDlgMain* main = dialogs != nullptr ? dynamic_cast<IDlgMain*>(dialogs->GetDialog(DLG_MAIN)) : nullptr;
        if (item->m_checked && main != nullptr)
          value.Format(L"%d", main->GetIdleMinutes());
        else
          value = L"0";
      } else {
        value = item->m_checked ? L"true" : L"false";
      }
      changed.SetAt(item->m_key, value);
    }
    if (item->m_id < 5 && config != nullptr) {
      CONFIG_VALUE flags;
      config->GetSetting(SETTING_FLAGS, &flags);
      CString key = item->m_key;
      key.TrimLeft();
      const int mask = LeadingInteger(key);
      flags.type = CFGVAL_INT;
      flags.number = item->m_checked ? (flags.number | mask) : (flags.number & ~mask);
      config->SetSetting(SETTING_FLAGS, flags);
      // The auto-start item acts at once: the configuration writes (or
      // removes) the start-up entry in its one quoted form.
      if (itemChanged && mask == 1) {
        CONFIG_VALUE autoStart;
        autoStart.type = CFGVAL_BOOL;
        autoStart.flag = item->m_checked != FALSE;
        config->SetSetting(SETTING_AUTOSTART, autoStart);
      }
    }
    if (config != nullptr) {
      CONFIG_VALUE flags;
      config->GetSetting(SETTING_FLAGS, &flags);
      if ((flags.number & SETTINGS_FLAG_ON_TOP) != 0 && dialogs != nullptr)
        dialogs->PostMainRefresh();
    }
  }
  if (changed.GetCount() > 0)
    SendSettings(&changed);
}
