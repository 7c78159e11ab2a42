// The containers' back buffer.
#include "Sabrel/Controls/CSkinBackBuffer.h"
#include "Sabrel/Core/SkinDrawing.h"

CDC* CSkinBackBuffer::Begin(HDC hTarget, int cx, int cy)
{
  Reset();
  if (hTarget == nullptr || cx <= 0 || cy <= 0)
    return nullptr;
  HDC hDC = ::CreateCompatibleDC(hTarget);
  m_hBitmap = ::CreateCompatibleBitmap(hTarget, cx, cy);
  if (hDC == nullptr || m_hBitmap == nullptr) {
    if (hDC != nullptr)
      ::DeleteDC(hDC);
    Reset();
    return nullptr;
  }
  m_cx = cx;
  m_cy = cy;
  m_dc.Attach(hDC);
  m_hOld = ::SelectObject(hDC, m_hBitmap);
  return &m_dc;
}

void CSkinBackBuffer::DrawImage(HBITMAP hImage, const CRect& dest, int nMode)
{
  if (hImage == nullptr || m_dc.GetSafeHdc() == nullptr)
    return;
  tagDRAWIMAGEPARAMS params;
  InitDrawImageParams(&params);
  params.hBitmap = hImage;
  params.pDC = &m_dc;
  params.rcDest = dest;
  params.nPieces = 9;
  params.nMode = nMode;
  params.crTransparent = RGB(255, 0, 255);
  DrawSkinImage(&params);
}

void CSkinBackBuffer::End(HDC hTarget)
{
  HDC hDC = m_dc.GetSafeHdc();
  if (hDC == nullptr)
    return;
  if (hTarget != nullptr)
    ::BitBlt(hTarget, 0, 0, m_cx, m_cy, hDC, 0, 0, SRCCOPY);
  ::SelectObject(hDC, m_hOld);
  m_hOld = nullptr;
  ::DeleteDC(m_dc.Detach());
}

void CSkinBackBuffer::Reset()
{
  if (m_dc.GetSafeHdc() != nullptr) {
    ::SelectObject(m_dc.GetSafeHdc(), m_hOld);
    m_hOld = nullptr;
    ::DeleteDC(m_dc.Detach());
  }
  if (m_hBitmap != nullptr)
    ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  m_cx = 0;
  m_cy = 0;
}

HBITMAP CSkinBackBuffer::CutOut(CWnd* pContainer, CWnd* pChild) const
{
  if (m_hBitmap == nullptr || pContainer == nullptr || pChild == nullptr || pChild->GetSafeHwnd() == nullptr)
    return nullptr;
  CRect rc;
  pChild->GetWindowRect(&rc);
  pContainer->ScreenToClient(&rc);
  if (rc.Width() <= 0 || rc.Height() <= 0)
    return nullptr;
  HDC hScreen = ::GetDC(nullptr);
  // While a paint is under way the buffer is selected into its own DC.
  const bool painting = m_dc.GetSafeHdc() != nullptr;
  HDC hSource = painting ? m_dc.GetSafeHdc() : ::CreateCompatibleDC(hScreen);
  HDC hTarget = ::CreateCompatibleDC(hScreen);
  HBITMAP hCut = ::CreateCompatibleBitmap(hScreen, rc.Width(), rc.Height());
  if (hSource != nullptr && hTarget != nullptr && hCut != nullptr) {
    HGDIOBJ hOldSource = painting ? nullptr : ::SelectObject(hSource, m_hBitmap);
    HGDIOBJ hOldTarget = ::SelectObject(hTarget, hCut);
    ::BitBlt(hTarget, 0, 0, rc.Width(), rc.Height(), hSource, rc.left, rc.top, SRCCOPY);
    ::SelectObject(hTarget, hOldTarget);
    if (!painting)
      ::SelectObject(hSource, hOldSource);
  }
  if (hTarget != nullptr)
    ::DeleteDC(hTarget);
  if (hSource != nullptr && !painting)
    ::DeleteDC(hSource);
  ::ReleaseDC(nullptr, hScreen);
  return hCut;
}
