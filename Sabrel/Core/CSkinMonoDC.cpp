// The monochrome mask DC.
#include "Sabrel/Core/CSkinMonoDC.h"

CSkinMonoDC::CSkinMonoDC(CDC* pDC, const RECT* pRect) : m_hOldBitmap(nullptr), m_rect()
{
  if (pRect != nullptr)
    m_rect = *pRect;
  if (!CreateCompatibleDC(pDC))
    return;
  m_bitmap.CreateBitmap(m_rect.Width(), m_rect.Height(), 1, 1, nullptr);
  m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
  SetWindowOrg(m_rect.left, m_rect.top);
  if (pDC != nullptr && pDC->GetSafeHdc() != nullptr)
    pDC->SetBkColor(pDC->GetPixel(0, 0));
}

CSkinMonoDC::~CSkinMonoDC()
{
  if (m_hDC != nullptr)
    ::SelectObject(m_hDC, m_hOldBitmap);
}
