// The off-screen DC of skinned painting.
#include "Sabrel/Core/CSkinMemDC.h"

CSkinMemDC::CSkinMemDC(CDC* pDC, const RECT* pRect, BOOL bCopyBack, BOOL bCopyIn)
    : m_hOldBitmap(nullptr), m_pDC(pDC), m_rect(), m_bMemDC(FALSE), m_bCopyBack(bCopyBack)
{
  if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
    return;
  if (pRect != nullptr)
    m_rect = *pRect;
  m_bMemDC = !pDC->IsPrinting();
  if (!m_bMemDC) {
    m_bPrinting = pDC->m_bPrinting;
    m_hDC = pDC->m_hDC;
    m_hAttribDC = pDC->m_hAttribDC;
    return;
  }
  if (!CreateCompatibleDC(pDC)) {
    m_bMemDC = FALSE;
    return;
  }
  m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
  m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
  SetWindowOrg(m_rect.left, m_rect.top);
  if (bCopyIn)
    BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), pDC, m_rect.left, m_rect.top, SRCCOPY);
}

CSkinMemDC::~CSkinMemDC()
{
  if (m_bMemDC) {
    if (m_bCopyBack)
      m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                    SRCCOPY);
    ::SelectObject(m_hDC, m_hOldBitmap);
  } else {
    // The target's handles are only borrowed.
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
  }
}
