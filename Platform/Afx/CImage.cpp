// CImage on DIB sections, with GDI+ (the flat API) as the decoder.
#include "Platform/Afx/CImage.h"
#include <cstring>
#include <mutex>
#include <gdiplus.h>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// GDI+ is started once, on first use, and kept for the life of the process.
bool StartGdiplus()
{
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    started = GdiplusStartup(&token, &input, nullptr) == Ok;
  });
  return started;
}

} // namespace

CImage::CImage()
    : m_hBitmap(nullptr), m_pBits(nullptr), m_nWidth(0), m_nHeight(0), m_nPitch(0), m_nBPP(0),
      m_bIsDIBSection(FALSE), m_bHasAlphaChannel(FALSE), m_iTransparentColor(-1), m_hDC(nullptr), m_nDCRefCount(0),
      m_hOldBitmap(nullptr)
{
}

CImage::~CImage()
{
  Destroy();
}

void CImage::UpdateBitmapInfo(DIBOrientation eOrientation)
{
  DIBSECTION dibsection = {};
  if (::GetObjectW(m_hBitmap, sizeof(DIBSECTION), &dibsection) == sizeof(DIBSECTION)) {
    m_bIsDIBSection = TRUE;
    m_nWidth = dibsection.dsBm.bmWidth;
    m_nHeight = dibsection.dsBm.bmHeight;
    m_nBPP = dibsection.dsBmih.biBitCount;
    int nStride = ((m_nWidth * m_nBPP + 31) / 32) * 4;
    // A bottom-up DIB stores the top row last.
    BOOL bTopDown = dibsection.dsBmih.biHeight < 0;
    if (eOrientation == DIBOR_TOPDOWN)
      bTopDown = TRUE;
    else if (eOrientation == DIBOR_BOTTOMUP)
      bTopDown = FALSE;
    if (m_nHeight < 0)
      m_nHeight = -m_nHeight;
    BYTE* pBase = static_cast<BYTE*>(dibsection.dsBm.bmBits);
    if (bTopDown) {
      m_pBits = pBase;
      m_nPitch = nStride;
    } else {
      m_pBits = pBase + static_cast<size_t>(m_nHeight - 1) * static_cast<size_t>(nStride);
      m_nPitch = -nStride;
    }
  } else {
    BITMAP bm = {};
    ::GetObjectW(m_hBitmap, sizeof(BITMAP), &bm);
    m_bIsDIBSection = FALSE;
    m_nWidth = bm.bmWidth;
    m_nHeight = bm.bmHeight;
    m_nBPP = bm.bmBitsPixel;
    m_nPitch = 0;
    m_pBits = nullptr;
  }
  m_iTransparentColor = -1;
  m_bHasAlphaChannel = FALSE;
}

void CImage::Attach(HBITMAP hBitmap, DIBOrientation eOrientation)
{
  Destroy();
  m_hBitmap = hBitmap;
  if (m_hBitmap != nullptr)
    UpdateBitmapInfo(eOrientation);
}

HBITMAP CImage::Detach()
{
  // A DC of our own must let go of the bitmap first.
  if (m_hDC != nullptr) {
    ::SelectObject(m_hDC, m_hOldBitmap);
    ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_nDCRefCount = 0;
  }
  HBITMAP hBitmap = m_hBitmap;
  m_hBitmap = nullptr;
  m_pBits = nullptr;
  m_nWidth = m_nHeight = m_nPitch = m_nBPP = 0;
  m_bIsDIBSection = FALSE;
  m_bHasAlphaChannel = FALSE;
  m_iTransparentColor = -1;
  return hBitmap;
}

BOOL CImage::Create(int nWidth, int nHeight, int nBPP, DWORD dwFlags)
{
  Destroy();
  if (nWidth <= 0 || nHeight == 0)
    return FALSE;
  struct {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
  } info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = nWidth;
  info.bmiHeader.biHeight = nHeight;  // positive: bottom-up, negative: top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(nBPP);
  info.bmiHeader.biCompression = BI_RGB;
  if (nBPP <= 8) {
    // A grey ramp until the caller sets a colour table.
    int nColors = 1 << nBPP;
    for (int i = 0; i < nColors; i++) {
      BYTE v = static_cast<BYTE>(i * 255 / (nColors - 1));
      info.bmiColors[i] = {v, v, v, 0};
    }
    info.bmiHeader.biClrUsed = static_cast<DWORD>(nColors);
  }
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pBits,
                                       nullptr, 0);
  if (hBitmap == nullptr)
    return FALSE;
  m_hBitmap = hBitmap;
  UpdateBitmapInfo(nHeight < 0 ? DIBOR_TOPDOWN : DIBOR_BOTTOMUP);
  m_bHasAlphaChannel = nBPP == 32 && (dwFlags & createAlphaChannel) != 0;
  return TRUE;
}

void CImage::Destroy()
{
  HBITMAP hBitmap = Detach();
  if (hBitmap != nullptr)
    ::DeleteObject(hBitmap);
}

HRESULT CImage::CreateFromGdiplusBitmap(void* pBitmapPtr)
{
  GpBitmap* pBitmap = static_cast<GpBitmap*>(pBitmapPtr);
  UINT nWidth = 0;
  UINT nHeight = 0;
  PixelFormat eFormat = 0;
  if (GdipGetImageWidth(pBitmap, &nWidth) != Ok || GdipGetImageHeight(pBitmap, &nHeight) != Ok ||
      GdipGetImagePixelFormat(pBitmap, &eFormat) != Ok || nWidth == 0 || nHeight == 0)
    return E_FAIL;
  // Formats with alpha keep it (as stored, not premultiplied); the others
  // become plain 24-bit colour.
  bool bAlpha = IsAlphaPixelFormat(eFormat) != 0;
  PixelFormat eDestFormat = bAlpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  if (!Create(static_cast<int>(nWidth), static_cast<int>(nHeight), bAlpha ? 32 : 24, bAlpha ? createAlphaChannel : 0))
    return E_OUTOFMEMORY;
  GpRect rect = {0, 0, static_cast<INT>(nWidth), static_cast<INT>(nHeight)};
  BitmapData data = {};
  if (GdipBitmapLockBits(pBitmap, &rect, ImageLockModeRead, eDestFormat, &data) != Ok) {
    Destroy();
    return E_FAIL;
  }
  size_t nRowBytes = static_cast<size_t>(nWidth) * (bAlpha ? 4 : 3);
  for (UINT y = 0; y < nHeight; y++) {
    const BYTE* pSrc = static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    BYTE* pDest = static_cast<BYTE*>(m_pBits) + static_cast<ptrdiff_t>(y) * m_nPitch;
    std::memcpy(pDest, pSrc, nRowBytes);
  }
  GdipBitmapUnlockBits(pBitmap, &data);
  return S_OK;
}

HRESULT CImage::Load(LPCWSTR pszFileName)
{
  if (pszFileName == nullptr || !StartGdiplus())
    return E_FAIL;
  GpBitmap* pBitmap = nullptr;
  if (GdipCreateBitmapFromFile(pszFileName, &pBitmap) != Ok || pBitmap == nullptr)
    return E_FAIL;
  HRESULT hr = CreateFromGdiplusBitmap(pBitmap);
  GdipDisposeImage(pBitmap);
  return hr;
}

HRESULT CImage::Load(IStream* pStream)
{
  if (pStream == nullptr || !StartGdiplus())
    return E_FAIL;
  GpBitmap* pBitmap = nullptr;
  if (GdipCreateBitmapFromStream(pStream, &pBitmap) != Ok || pBitmap == nullptr)
    return E_FAIL;
  HRESULT hr = CreateFromGdiplusBitmap(pBitmap);
  GdipDisposeImage(pBitmap);
  return hr;
}

void CImage::LoadFromResource(HINSTANCE hInstance, LPCWSTR pszResourceName)
{
  HBITMAP hBitmap = static_cast<HBITMAP>(
      ::LoadImageW(hInstance, pszResourceName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  Attach(hBitmap);
}

void CImage::LoadFromResource(HINSTANCE hInstance, UINT nIDResource)
{
  LoadFromResource(hInstance, MAKEINTRESOURCEW(nIDResource));
}

int CImage::GetMaxColorTableEntries() const
{
  return IsIndexed() && m_nBPP > 0 ? 1 << m_nBPP : 0;
}

void* CImage::GetPixelAddress(int x, int y)
{
  return static_cast<BYTE*>(m_pBits) + static_cast<ptrdiff_t>(y) * m_nPitch + (x * m_nBPP) / 8;
}

const void* CImage::GetPixelAddress(int x, int y) const
{
  return static_cast<const BYTE*>(m_pBits) + static_cast<ptrdiff_t>(y) * m_nPitch + (x * m_nBPP) / 8;
}

COLORREF CImage::GetPixel(int x, int y) const
{
  HDC hDC = GetDC();
  COLORREF color = ::GetPixel(hDC, x, y);
  ReleaseDC();
  return color;
}

void CImage::SetPixel(int x, int y, COLORREF color)
{
  HDC hDC = GetDC();
  ::SetPixelV(hDC, x, y, color);
  ReleaseDC();
}

void CImage::SetPixelRGB(int x, int y, BYTE r, BYTE g, BYTE b)
{
  SetPixel(x, y, RGB(r, g, b));
}

LONG CImage::SetTransparentColor(LONG iTransparentColor)
{
  LONG iOld = m_iTransparentColor;
  m_iTransparentColor = iTransparentColor;
  return iOld;
}

HDC CImage::GetDC() const
{
  if (m_hBitmap == nullptr)
    return nullptr;
  if (m_nDCRefCount++ == 0) {
    m_hDC = ::CreateCompatibleDC(nullptr);
    m_hOldBitmap = static_cast<HBITMAP>(::SelectObject(m_hDC, m_hBitmap));
  }
  return m_hDC;
}

void CImage::ReleaseDC() const
{
  if (m_nDCRefCount > 0 && --m_nDCRefCount == 0) {
    ::SelectObject(m_hDC, m_hOldBitmap);
    ::DeleteDC(m_hDC);
    m_hDC = nullptr;
  }
}

BOOL CImage::BitBlt(HDC hDestDC, int xDest, int yDest, DWORD dwROP) const
{
  return BitBlt(hDestDC, xDest, yDest, m_nWidth, m_nHeight, 0, 0, dwROP);
}

BOOL CImage::BitBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                    DWORD dwROP) const
{
  HDC hSrcDC = GetDC();
  BOOL bResult = ::BitBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, hSrcDC, xSrc, ySrc, dwROP);
  ReleaseDC();
  return bResult;
}

BOOL CImage::StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, DWORD dwROP) const
{
  return StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, 0, 0, m_nWidth, m_nHeight, dwROP);
}

BOOL CImage::StretchBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                        int nSrcWidth, int nSrcHeight, DWORD dwROP) const
{
  HDC hSrcDC = GetDC();
  BOOL bResult = ::StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, hSrcDC, xSrc, ySrc, nSrcWidth,
                              nSrcHeight, dwROP);
  ReleaseDC();
  return bResult;
}

BOOL CImage::AlphaBlend(HDC hDestDC, int xDest, int yDest, BYTE bSrcAlpha, BYTE bBlendOp) const
{
  return AlphaBlend(hDestDC, xDest, yDest, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight, bSrcAlpha, bBlendOp);
}

BOOL CImage::AlphaBlend(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                        int nSrcWidth, int nSrcHeight, BYTE bSrcAlpha, BYTE bBlendOp) const
{
  BLENDFUNCTION blend = {bBlendOp, 0, bSrcAlpha, static_cast<BYTE>(m_bHasAlphaChannel ? AC_SRC_ALPHA : 0)};
  HDC hSrcDC = GetDC();
  BOOL bResult = ::GdiAlphaBlend(hDestDC, xDest, yDest, nDestWidth, nDestHeight, hSrcDC, xSrc, ySrc, nSrcWidth,
                                 nSrcHeight, blend);
  ReleaseDC();
  return bResult;
}

BOOL CImage::TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight,
                            UINT crTransparent) const
{
  return TransparentBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, 0, 0, m_nWidth, m_nHeight, crTransparent);
}

BOOL CImage::TransparentBlt(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                            int nSrcWidth, int nSrcHeight, UINT crTransparent) const
{
  UINT crKey = crTransparent;
  if (crKey == CLR_INVALID)
    crKey = static_cast<UINT>(m_iTransparentColor);
  HDC hSrcDC = GetDC();
  BOOL bResult = ::GdiTransparentBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, hSrcDC, xSrc, ySrc, nSrcWidth,
                                     nSrcHeight, crKey);
  ReleaseDC();
  return bResult;
}

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight) const
{
  if (m_bHasAlphaChannel)
    return AlphaBlend(hDestDC, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth, nSrcHeight);
  if (m_iTransparentColor != -1)
    return TransparentBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth, nSrcHeight);
  return StretchBlt(hDestDC, xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth, nSrcHeight);
}

BOOL CImage::Draw(HDC hDestDC, const RECT& rectDest) const
{
  return Draw(hDestDC, rectDest.left, rectDest.top, rectDest.right - rectDest.left, rectDest.bottom - rectDest.top,
              0, 0, m_nWidth, m_nHeight);
}

BOOL CImage::Draw(HDC hDestDC, int xDest, int yDest) const
{
  return Draw(hDestDC, xDest, yDest, m_nWidth, m_nHeight, 0, 0, m_nWidth, m_nHeight);
}
