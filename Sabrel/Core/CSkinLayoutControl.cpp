// A control of a dialog's skin layout.
#include "Sabrel/Core/CSkinLayoutControl.h"

CSkinLayoutControl::CSkinLayoutControl() : m_borderInfo(), m_nControlID(0), m_rect()
{
  m_borderInfo.nID = -1;
}

CSkinLayoutControl::CSkinLayoutControl(UINT nID, const CRect& rect, const CResizer::CBorderInfo& info)
    : m_borderInfo(info), m_nControlID(nID), m_rect(rect)
{
}
