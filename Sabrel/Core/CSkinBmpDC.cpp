// The bitmap DC.
#include "Sabrel/Core/CSkinBmpDC.h"

CSkinBmpDC::CSkinBmpDC(CDC* pDC, CBitmap* pBitmap) : m_hOldBitmap(nullptr)
{
  if (!CreateCompatibleDC(pDC))
    return;
  if (pBitmap != nullptr && pBitmap->GetSafeHandle() != nullptr)
    m_hOldBitmap = ::SelectObject(m_hDC, pBitmap->GetSafeHandle());
}

CSkinBmpDC::CSkinBmpDC(CDC* pDC, CBitmap* pBitmap, CRect*, CRect* pPart) : m_hOldBitmap(nullptr)
{
  if (!CreateCompatibleDC(pDC) || pBitmap == nullptr || pBitmap->GetSafeHandle() == nullptr)
    return;
  BITMAP bm = {};
  if (!pBitmap->GetBitmap(&bm))
    return;
  CRect part(0, 0, bm.bmWidth, bm.bmHeight);
  if (pPart != nullptr && !pPart->IsRectEmpty())
    part = *pPart;
  m_bitmap.CreateCompatibleBitmap(pDC, bm.bmWidth, bm.bmHeight);
  m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
  HDC hSourceDC = ::CreateCompatibleDC(m_hDC);
  if (hSourceDC == nullptr)
    return;
  HGDIOBJ hOld = ::SelectObject(hSourceDC, pBitmap->GetSafeHandle());
  ::BitBlt(m_hDC, part.left, part.top, part.Width(), part.Height(), hSourceDC, part.left, part.top, SRCCOPY);
  ::SelectObject(hSourceDC, hOld);
  ::DeleteDC(hSourceDC);
}

CSkinBmpDC::~CSkinBmpDC()
{
  if (m_hDC != nullptr && m_hOldBitmap != nullptr)
    ::SelectObject(m_hDC, m_hOldBitmap);
}
