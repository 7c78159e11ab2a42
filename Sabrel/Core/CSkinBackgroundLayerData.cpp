// A background layer of a dialog's skin layout.
#include "Sabrel/Core/CSkinBackgroundLayerData.h"
#include "Sabrel/Core/CSkinData.h"

CSkinBackgroundLayerData::CSkinBackgroundLayerData(UINT nZOrder, const CRect& rect, UINT nOption,
                                                   COLORREF crBackground, COLORREF crBorder, HBITMAP hImage)
    : m_rect(rect), m_nZOrder(nZOrder), m_dwDrawOption(nOption), m_crBackground(crBackground), m_crBorder(crBorder),
      m_hImage(hImage)
{
}

CSkinBackgroundLayerData::~CSkinBackgroundLayerData()
{
  CSkinData::DeleteSkinBitmap(m_hImage);
}
