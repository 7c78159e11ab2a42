// The current language's preference settings.
#include "UI/Shell/CSettingItemMap.h"
#include "Shared/IGlobalConfig2.h"

void CSettingItemMap::MergeItems(const CSettingItemTable& items, IGlobalConfig2* config)
{
  CONFIG_VALUE flags;
  if (config != nullptr)
    config->GetSetting(SETTING_FLAGS, &flags);
  for (const auto* pair = items.PGetFirstAssoc(); pair != nullptr; pair = items.PGetNextAssoc(pair)) {
    CSettingItem* item = pair->value;
    if (item == nullptr)
      continue;
    if (!item->m_keyed)
      item->m_checked = (flags.number & item->m_mask) == item->m_mask ? TRUE : FALSE;
    CSettingItem* held = nullptr;
    if (!m_items.Lookup(pair->key, held))
      m_items.SetAt(pair->key, item);
  }
}

void CSettingItemMap::ReplaceItems(const CSettingItemTable& items, IGlobalConfig2* config)
{
  CMap<WORD, WORD, BOOL, BOOL> states;
  for (const auto* pair = m_items.PGetFirstAssoc(); pair != nullptr; pair = m_items.PGetNextAssoc(pair))
    if (pair->value != nullptr)
      states.SetAt(pair->key, pair->value->m_checked);
  m_items.RemoveAll();
  MergeItems(items, config);
  for (auto* pair = m_items.PGetFirstAssoc(); pair != nullptr; pair = m_items.PGetNextAssoc(pair)) {
    BOOL checked = FALSE;
    if (pair->value != nullptr && states.Lookup(pair->key, checked))
      pair->value->m_checked = checked;
  }
}

int CSettingItemMap::GetItemState(const CString& key) const
{
  for (const auto* pair = m_items.PGetFirstAssoc(); pair != nullptr; pair = m_items.PGetNextAssoc(pair))
    if (pair->value != nullptr && pair->value->m_key.CompareNoCase(key) == 0)
      return pair->value->m_checked ? 1 : 0;
  return -1;
}

void CSettingItemMap::GetItemsForPage(UINT pageId, CMapWordToPtr& out) const
{
  for (const auto* pair = m_items.PGetFirstAssoc(); pair != nullptr; pair = m_items.PGetNextAssoc(pair))
    if (pair->value != nullptr && static_cast<UINT>(pair->value->m_pageId) == pageId)
      out.SetAt(pair->key, pair->value);
}

void CSettingItemMap::ApplyServerSettings(CMapStringToString& settings)
{
  for (const auto* pair = m_items.PGetFirstAssoc(); pair != nullptr; pair = m_items.PGetNextAssoc(pair)) {
    CSettingItem* item = pair->value;
    if (item == nullptr)
      continue;
    for (const auto* entry = settings.PGetFirstAssoc(); entry != nullptr; entry = settings.PGetNextAssoc(entry)) {
      if (entry->key.CompareNoCase(item->m_key) == 0) {
        item->m_checked = entry->value == L"1" ? TRUE : FALSE;
        break;
      }
    }
  }
}

void CSettingItemMap::UndoSentValues(const CMapStringToString& sent)
{
  for (const auto* pair = m_items.PGetFirstAssoc(); pair != nullptr; pair = m_items.PGetNextAssoc(pair)) {
    CSettingItem* item = pair->value;
    if (item == nullptr || !item->m_keyed)
      continue;
    for (const auto* entry = sent.PGetFirstAssoc(); entry != nullptr; entry = sent.PGetNextAssoc(entry)) {
      if (entry->key.CompareNoCase(item->m_key) == 0) {
        const BOOL sentChecked = entry->value != L"false" && entry->value != L"0" ? TRUE : FALSE;
        item->m_checked = !sentChecked;
        break;
      }
    }
  }
}
