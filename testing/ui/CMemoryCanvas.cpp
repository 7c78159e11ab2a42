// A memory DC on a 32-bit DIB section for drawing tests.
#include "WindowTestHelpers.h"
#include "GdiplusFiles.h"

namespace tavuro_test {

CMemoryCanvas::CMemoryCanvas(int width, int height, COLORREF fill)
{
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  m_hBitmap = width > 0 && height > 0 ? ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                                      : nullptr;
  if (m_hBitmap == nullptr)
    return;
  m_bits = static_cast<DWORD*>(bits);
  m_width = width;
  m_height = height;
  m_hDC = ::CreateCompatibleDC(nullptr);
  m_hOld = ::SelectObject(m_hDC, m_hBitmap);
  Fill(fill);
}

CMemoryCanvas::~CMemoryCanvas()
{
  if (m_hDC != nullptr) {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteDC(m_hDC);
  }
  if (m_hBitmap != nullptr)
    ::DeleteObject(m_hBitmap);
}

void CMemoryCanvas::Fill(COLORREF colour)
{
  ::GdiFlush();
  const DWORD pixel = (static_cast<DWORD>(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  for (int i = 0; i < m_width * m_height; ++i)
    m_bits[i] = pixel;
}

DWORD CMemoryCanvas::RawAt(int x, int y) const
{
  if (x < 0 || y < 0 || x >= m_width || y >= m_height)
    return 0;
  ::GdiFlush();
  return m_bits[y * m_width + x];
}

COLORREF CMemoryCanvas::At(int x, int y) const
{
  if (x < 0 || y < 0 || x >= m_width || y >= m_height)
    return CLR_INVALID;
  const DWORD p = RawAt(x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

std::string CMemoryCanvas::Save(const std::string& name) const
{
  ::GdiFlush();
  std::string path = KeptImagePath(name);
  if (path.empty() || !WritePng(path, m_bits, m_width, m_height))
    return std::string();
  return path;
}

HBITMAP SolidBitmap(int width, int height, COLORREF colour)
{
  HDC hScreen = ::GetDC(nullptr);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, width, height);
  HDC hMem = ::CreateCompatibleDC(hScreen);
  HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  RECT all = {0, 0, width, height};
  HBRUSH hBrush = ::CreateSolidBrush(colour);
  ::FillRect(hMem, &all, hBrush);
  ::DeleteObject(hBrush);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  ::ReleaseDC(nullptr, hScreen);
  return hBitmap;
}

} // namespace tavuro_test
