// The preference settings of the current language, by item id: the items of
// the current pack's SETTINGS section, borrowed (the pack owns and frees
// them). The preference pages read them by page, the chat window and the
// registry by key; the server's settings set the keyed items' states.
// UI thread only.
#pragma once
#include "UI/Shell/CXMLData.h"

struct IGlobalConfig2;

class CSettingItemMap {
public:
  CSettingItemMap() = default;
  CSettingItemMap(const CSettingItemMap&) = delete;
  CSettingItemMap& operator=(const CSettingItemMap&) = delete;

  // Adds the pack's items not held yet; each bit item is checked when the
  // settings word (setting 4) holds all bits of its mask.
  void MergeItems(const CSettingItemTable& items, IGlobalConfig2* config);
  // The items of another pack in place of the ones held; an id held before
  // keeps its checked state.
  void ReplaceItems(const CSettingItemTable& items, IGlobalConfig2* config);
  // The checked state of the first item whose key equals key without regard
  // to case; -1 when none does.
  int GetItemState(const CString& key) const;
  // Every item of the page, by item id, into out.
  void GetItemsForPage(UINT pageId, CMapWordToPtr& out) const;
  // For each item, the first entry whose key equals the item's (any case)
  // decides: checked exactly when the value is "1". Items without an entry
  // keep their state.
  void ApplyServerSettings(CMapStringToString& settings);

  // The server refused the values sent (key -> "true", "false", or for
  // "idle" the minutes or "0"): each keyed item named there goes back to
  // the other state, so its check box, which still shows the user's
  // choice, counts as changed at the next save.
  void UndoSentValues(const CMapStringToString& sent);

  const CSettingItemTable& GetItems() const { return m_items; }
  void RemoveAll() { m_items.RemoveAll(); }

private:
  CSettingItemTable m_items;
};
