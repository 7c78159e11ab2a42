// One painted background layer of a dialog's skin layout. The layer owns
// its image (decoded for it alone while the skin was read).
#pragma once
#include <windows.h>
#include "Platform/Afx/CRect.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinBackgroundLayerData {
public:
  // The draw option is one value: 0 none, 1 WSTRETCH, 2 HSTRETCH, 3 ANCLEFT,
  // 4 ANCRIGHT, 5 ANCTOP, 6 ANCBOTTOM.
  CSkinBackgroundLayerData(UINT nZOrder, const CRect& rect, UINT nOption, COLORREF crBackground,
                           COLORREF crBorder, HBITMAP hImage);
  ~CSkinBackgroundLayerData();
  CSkinBackgroundLayerData(const CSkinBackgroundLayerData&) = delete;
  CSkinBackgroundLayerData& operator=(const CSkinBackgroundLayerData&) = delete;

  CRect GetDimension() const { return m_rect; }
  UINT GetZOrder() const { return m_nZOrder; }
  DWORD GetDrawOption() const { return m_dwDrawOption; }
  COLORREF GetBackgroundColor() const { return m_crBackground; }
  COLORREF GetBackgroundBorderColor() const { return m_crBorder; }
  HBITMAP GetBackgroundImage() const { return m_hImage; }

private:
  CRect m_rect;
  UINT m_nZOrder;
  DWORD m_dwDrawOption;
  COLORREF m_crBackground;
  COLORREF m_crBorder;
  HBITMAP m_hImage;
};
