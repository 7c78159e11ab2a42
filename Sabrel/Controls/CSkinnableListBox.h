// The list box of the skinned dialogs: a plain list box framed by the
// skin's control border, as the skinned edit is. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinnableListBox : public CListBox {
  DECLARE_DYNAMIC(CSkinnableListBox)
public:
  CSkinnableListBox() = default;
  virtual ~CSkinnableListBox() = default;
  CSkinnableListBox(const CSkinnableListBox&) = delete;
  CSkinnableListBox& operator=(const CSkinnableListBox&) = delete;

protected:
  afx_msg void OnNcPaint();

  DECLARE_MESSAGE_MAP()
};
