// One entry of a button list (CSkinnableBtnListCtrl): an item or a group
// header, with the skinned button that shows it, the flags that decide
// whether it is shown and the row where the last layout put it. The list
// owns its entries; an entry owns its button.
#pragma once
#include <windows.h>
#include <string>
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinnableButton;
class CSkinnableBtnListCtrl;

class CBtnListData {
public:
  CBtnListData();
  // Destroys the button's window, when it has one, and deletes the button.
  virtual ~CBtnListData();
  CBtnListData(const CBtnListData&) = delete;
  CBtnListData& operator=(const CBtnListData&) = delete;

  // Takes the label, key, group flag and row of another entry (what the
  // list hands out in copies); the button and the flags stay.
  void CopyItemFields(const CBtnListData& other);

  CSkinnableButton* m_pButton;
  BOOL m_bGroup;   // a group header
  BOOL m_bOnline;  // 0 hides the item unless offline items are shown
  BOOL m_bFilter;  // 0 hides the item while the list shows filter results
  // The unique name of the item; a header's is the header prefix and the
  // group name.
  CString m_strKey;
  // The text the list sorts by; a header's is the group name.
  CString m_strLabel;
  int m_nRow;  // row at the last layout, -1 when not shown

  // The folded label and the order of creation, by which the list sorts.
  const std::u16string& SortKey() const { return m_sortKey; }
  unsigned Sequence() const { return m_nSequence; }

private:
  friend class CSkinnableBtnListCtrl;
  // Kept by the list: the label folded for case-blind comparisons, the
  // order of creation (ties keep it), the group, the control id, the item
  // image, the caption the button shows (a button gets its window only
  // when first shown) and where its window was last put.
  std::u16string m_sortKey;
  unsigned m_nSequence;
  size_t m_nGroup;
  UINT m_nID;
  int m_nImage;
  bool m_bPlainHeader;  // a header made without an image: the group-item font
  CString m_strCaption;
  CRect m_rcPlaced;
};
