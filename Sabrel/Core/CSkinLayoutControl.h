// One control of a dialog's skin layout: its id, its rectangle in the
// dialog's client coordinates, and its resize rule.
#pragma once
#include "Platform/Afx/CRect.h"
#include "Sabrel/Core/CResizer.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinLayoutControl {
public:
  CSkinLayoutControl();
  CSkinLayoutControl(UINT nID, const CRect& rect, const CResizer::CBorderInfo& info);
  CSkinLayoutControl(const CSkinLayoutControl& other) = default;
  CSkinLayoutControl& operator=(const CSkinLayoutControl& other) = default;

  UINT GetControlID() const { return m_nControlID; }
  CRect GetRect() const { return m_rect; }
  CResizer::CBorderInfo GetBorderInfo() const { return m_borderInfo; }
  void SetBorderInfo(const CResizer::CBorderInfo& info) { m_borderInfo = info; }
  void ModifyBorderInfo(const CResizer::CBorderInfo& info) { m_borderInfo = info; }
  void ModifyRect(const CRect& rect) { m_rect = rect; }

private:
  CResizer::CBorderInfo m_borderInfo;
  UINT m_nControlID;
  CRect m_rect;
};
