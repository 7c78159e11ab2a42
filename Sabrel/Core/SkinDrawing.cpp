// The drawing functions of skinned windows.
#include "Sabrel/Core/SkinDrawing.h"
#include <cstring>
#include <vector>
#include "Logging/Log.h"
#include "Sabrel/Core/CSkinManager.h"

namespace {

constexpr int kMaxCascadeExtent = 10000;
// Blits are asked for with skin rectangles; one with an extent beyond any
// screen is skipped rather than handed to the platform, which would make a
// work bitmap of that size.
constexpr long long kMaxBlitExtent = 32767;
constexpr DWORD kRegionRectsGrowBy = 100;
constexpr DWORD kRegionRectsPerCall = 2000;

bool IsGiven(const RECT& rc)
{
  return !(rc.left == -1 && rc.top == -1 && rc.right == -1 && rc.bottom == -1);
}

int Width(const RECT& rc)
{
  return rc.right - rc.left;
}

int Height(const RECT& rc)
{
  return rc.bottom - rc.top;
}

RECT MakeRect(int l, int t, int r, int b)
{
  RECT rc = {l, t, r, b};
  return rc;
}

CSkinData* CurrentSkin()
{
  CSkinManager* pManager = CSkinManager::GetInstance();
  return pManager != nullptr ? pManager->GetSkinData() : nullptr;
}

// The image's place in the bitmap and its pieces, as a mode uses them.
struct CImageGeometry {
  int x = 0;
  int y = 0;
  RECT pieces[9] = {};
};

CImageGeometry ImageGeometry(const tagDRAWIMAGEPARAMS& p, int pieceCount)
{
  CImageGeometry g;
  int w = 0;
  int h = 0;
  if (IsGiven(p.rcImage)) {
    g.x = p.rcImage.left;
    g.y = p.rcImage.top;
    w = Width(p.rcImage);
    h = Height(p.rcImage);
  } else {
    BITMAP bm = {};
    ::GetObjectW(p.hBitmap, sizeof(bm), &bm);
    w = bm.bmWidth;
    h = bm.bmHeight;
  }
  bool allGiven = true;
  for (int i = 0; i < pieceCount; ++i)
    allGiven = allGiven && IsGiven(p.rcPieces[i]);
  if (allGiven) {
    for (int i = 0; i < pieceCount; ++i)
      g.pieces[i] = p.rcPieces[i];
    return g;
  }
  const int hw = w / 2;
  const int hh = h / 2;
  if (p.nMode == DRAWIMAGE_HORZ_THREESLICE) {
    g.pieces[0] = MakeRect(0, 0, hw, h);
    g.pieces[1] = MakeRect(hw, 0, hw + 1, h);
    g.pieces[2] = MakeRect(w - hw, 0, w, h);
  } else if (p.nMode == DRAWIMAGE_VERT_THREESLICE) {
    g.pieces[0] = MakeRect(0, 0, w, hh);
    g.pieces[1] = MakeRect(0, hh, w, hh + 1);
    g.pieces[2] = MakeRect(0, h - hh, w, h);
  } else {
    g.pieces[0] = MakeRect(0, 0, hw, hh);
    g.pieces[1] = MakeRect(hw, 0, hw + 1, hh);
    g.pieces[2] = MakeRect(hw + 1, 0, w, hh);
    g.pieces[3] = MakeRect(0, hh, hw, hh + 1);
    g.pieces[4] = MakeRect(hw, hh, hw + 1, hh + 1);
    g.pieces[5] = MakeRect(hw + 1, hh, w, hh + 1);
    g.pieces[6] = MakeRect(0, hh + 1, hw, h);
    g.pieces[7] = MakeRect(hw, hh + 1, hw + 1, h);
    g.pieces[8] = MakeRect(hw + 1, hh + 1, w, h);
  }
  return g;
}

// Blits pieces of one bitmap, alpha-blended or with the key colour left out.
class CPieceBlitter {
public:
  CPieceBlitter(const tagDRAWIMAGEPARAMS& p, const CImageGeometry& g, bool alpha)
      : m_hDest(p.pDC->GetSafeHdc()), m_hSource(::CreateCompatibleDC(m_hDest)), m_hOld(nullptr), m_geometry(g),
        m_crKey(p.crTransparent), m_alpha(alpha)
  {
    if (m_hSource != nullptr)
      m_hOld = ::SelectObject(m_hSource, p.hBitmap);
  }
  ~CPieceBlitter()
  {
    if (m_hSource != nullptr) {
      ::SelectObject(m_hSource, m_hOld);
      ::DeleteDC(m_hSource);
    }
  }
  CPieceBlitter(const CPieceBlitter&) = delete;
  CPieceBlitter& operator=(const CPieceBlitter&) = delete;

  const RECT& Piece(int i) const { return m_geometry.pieces[i]; }

  // Piece i into the destination rectangle at (x, y), cx by cy (stretched).
  // Skin rectangles may be absurd, so the geometry is reckoned in 64 bits
  // and a blit outside the platform's range is skipped.
  void Blit(int i, long long x, long long y, long long cx, long long cy) const
  {
    const RECT& piece = m_geometry.pieces[i];
    const long long sx = static_cast<long long>(m_geometry.x) + piece.left;
    const long long sy = static_cast<long long>(m_geometry.y) + piece.top;
    const long long sw = static_cast<long long>(piece.right) - piece.left;
    const long long sh = static_cast<long long>(piece.bottom) - piece.top;
    if (m_hSource == nullptr || cx <= 0 || cy <= 0 || sw <= 0 || sh <= 0 || cx > kMaxBlitExtent ||
        cy > kMaxBlitExtent || sw > kMaxBlitExtent || sh > kMaxBlitExtent || !InRange(x) || !InRange(y) ||
        !InRange(sx) || !InRange(sy))
      return;
    if (m_alpha) {
      BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      ::GdiAlphaBlend(m_hDest, int(x), int(y), int(cx), int(cy), m_hSource, int(sx), int(sy), int(sw), int(sh),
                      blend);
    } else {
      ::GdiTransparentBlt(m_hDest, int(x), int(y), int(cx), int(cy), m_hSource, int(sx), int(sy), int(sw), int(sh),
                          m_crKey);
    }
  }
  void BlitOwnSize(int i, long long x, long long y) const { Blit(i, x, y, W(i), H(i)); }
  // A piece's width and height.
  long long W(int i) const { return static_cast<long long>(m_geometry.pieces[i].right) - m_geometry.pieces[i].left; }
  long long H(int i) const { return static_cast<long long>(m_geometry.pieces[i].bottom) - m_geometry.pieces[i].top; }

private:
  // A coordinate the platform takes: well inside the int range.
  static bool InRange(long long v) { return v >= -kMaxBlitExtent * 64 && v <= kMaxBlitExtent * 64; }

  HDC m_hDest;
  HDC m_hSource;
  HGDIOBJ m_hOld;
  const CImageGeometry& m_geometry;
  COLORREF m_crKey;
  bool m_alpha;
};

void DrawThreeSlice(tagDRAWIMAGEPARAMS& p)
{
  if (p.hBitmap == nullptr || p.pDC == nullptr || p.pDC->GetSafeHdc() == nullptr || !IsGiven(p.rcDest) ||
      p.nPieces < 3)
    return;
  BITMAP bm = {};
  ::GetObjectW(p.hBitmap, sizeof(bm), &bm);
  p.bAlpha = bm.bmBitsPixel == 32 && CSkinData::IsAlphaBitmap(p.hBitmap);
  const CImageGeometry g = ImageGeometry(p, 3);
  CPieceBlitter b(p, g, p.bAlpha != FALSE);
  const long long L = p.rcDest.left;
  const long long T = p.rcDest.top;
  const long long W = static_cast<long long>(p.rcDest.right) - p.rcDest.left;
  const long long H = static_cast<long long>(p.rcDest.bottom) - p.rcDest.top;
  b.BlitOwnSize(0, L, T);
  if (p.nMode == DRAWIMAGE_HORZ_THREESLICE) {
    if (b.W(0) + b.W(2) < W)
      b.Blit(1, L + b.W(0), T, W - b.W(0) - b.W(2), b.H(1));
    b.BlitOwnSize(2, L + W - b.W(2), T);
  } else {
    if (b.H(0) + b.H(2) < H)
      b.Blit(1, L, T + b.H(0), W, H - b.H(0) - b.H(2));
    b.BlitOwnSize(2, L, T + H - b.H(2));
  }
}

void DrawNineSlice(tagDRAWIMAGEPARAMS& p)
{
  if (p.hBitmap == nullptr || p.pDC == nullptr || p.pDC->GetSafeHdc() == nullptr || !IsGiven(p.rcDest))
    return;
  p.bAlpha = FALSE;
  const CImageGeometry g = ImageGeometry(p, 9);
  CPieceBlitter b(p, g, false);
  const long long L = p.rcDest.left;
  const long long T = p.rcDest.top;
  const long long W = static_cast<long long>(p.rcDest.right) - p.rcDest.left;
  const long long H = static_cast<long long>(p.rcDest.bottom) - p.rcDest.top;
  // Pieces by position: 0 top-left, 1 top-centre, 2 top-right, 3 middle-left,
  // 4 centre, 5 middle-right, 6 bottom-left, 7 bottom-centre, 8 bottom-right.
  b.BlitOwnSize(0, L, T);
  b.Blit(1, L + b.W(0), T, W - b.W(0) - b.W(2), b.H(1));
  b.BlitOwnSize(2, L + W - b.W(2), T);
  b.Blit(3, L, T + b.H(0), b.W(3), H - b.H(0) - b.H(6));
  b.Blit(4, L + b.Piece(3).right, T + b.Piece(1).bottom, W - b.W(3) - b.W(5), H - b.H(1) - b.H(7));
  b.Blit(5, L + W - b.W(5), T + b.H(2), b.W(5), H - b.H(2) - b.H(8));
  b.BlitOwnSize(6, L, T + H - b.H(6));
  b.Blit(7, L + b.W(6), T + H - b.H(6), W - b.W(6) - b.W(8), b.H(7));
  b.BlitOwnSize(8, L + W - b.W(8), T + H - b.H(8));
}

// Region data that grows a block of rectangles at a time.
class CRegionBuilder {
public:
  CRegionBuilder() : m_result(::CreateRectRgn(0, 0, 0, 0)) { Reset(); }
  ~CRegionBuilder()
  {
    if (m_result != nullptr)
      ::DeleteObject(m_result);
  }
  CRegionBuilder(const CRegionBuilder&) = delete;
  CRegionBuilder& operator=(const CRegionBuilder&) = delete;

  void Add(int x0, int y, int x1)
  {
    if (m_rects.size() == m_rects.capacity())
      m_rects.reserve(m_rects.size() + kRegionRectsGrowBy);
    m_rects.push_back(MakeRect(x0, y, x1, y + 1));
    if (m_rects.size() == 1) {
      m_bounds = m_rects.back();
    } else {
      m_bounds.left = x0 < m_bounds.left ? x0 : m_bounds.left;
      m_bounds.right = x1 > m_bounds.right ? x1 : m_bounds.right;
      m_bounds.bottom = y + 1;
    }
    if (m_rects.size() == kRegionRectsPerCall)
      Flush();
  }
  // The finished region; the caller owns it.
  HRGN Finish()
  {
    Flush();
    HRGN result = m_result;
    m_result = nullptr;
    return result;
  }

private:
  void Reset()
  {
    m_rects.clear();
    m_rects.reserve(kRegionRectsGrowBy);
    m_bounds = MakeRect(0, 0, 0, 0);
  }
  void Flush()
  {
    if (m_rects.empty() || m_result == nullptr) {
      Reset();
      return;
    }
    const DWORD count = static_cast<DWORD>(m_rects.size());
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
    RGNDATA* pData = reinterpret_cast<RGNDATA*>(data.data());
    pData->rdh.dwSize = sizeof(RGNDATAHEADER);
    pData->rdh.iType = RDH_RECTANGLES;
    pData->rdh.nCount = count;
    pData->rdh.nRgnSize = count * sizeof(RECT);
    pData->rdh.rcBound = m_bounds;
    memcpy(pData->Buffer, m_rects.data(), count * sizeof(RECT));
    HRGN part = ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), pData);
    if (part != nullptr) {
      ::CombineRgn(m_result, m_result, part, RGN_OR);
      ::DeleteObject(part);
    }
    Reset();
  }

  HRGN m_result;
  std::vector<RECT> m_rects;
  RECT m_bounds;
};

CString ReadDesktopName(HDESK hDesktop)
{
  WCHAR name[256] = {};
  DWORD needed = 0;
  if (hDesktop == nullptr || !::GetUserObjectInformationW(hDesktop, UOI_NAME, name, sizeof(name), &needed))
    return CString();
  name[255] = 0;
  return CString(name);
}

} // namespace

// ---- Images ----------------------------------------------------------------------

void InitDrawImageParams(tagDRAWIMAGEPARAMS* pParams)
{
  if (pParams == nullptr)
    return;
  const RECT none = MakeRect(-1, -1, -1, -1);
  for (RECT& piece : pParams->rcPieces)
    piece = none;
  pParams->rcImage = none;
  pParams->rcDest = none;
  pParams->nPieces = 0;
  pParams->hBitmap = nullptr;
  pParams->pDC = nullptr;
  pParams->crTransparent = RGB(255, 0, 255);
  pParams->nMode = 0;
  pParams->nReserved1 = 0;
  pParams->nReserved2 = 0;
  pParams->bAlpha = FALSE;
}

int DrawSkinImage(tagDRAWIMAGEPARAMS* pParams)
{
  if (pParams == nullptr || pParams->nMode < 1 || pParams->nMode > 6)
    return -2;
  if (pParams->nMode == DRAWIMAGE_HORZ_THREESLICE || pParams->nMode == DRAWIMAGE_VERT_THREESLICE)
    DrawThreeSlice(*pParams);
  else if (pParams->nMode == DRAWIMAGE_NINESLICE)
    DrawNineSlice(*pParams);
  return -1;
}

BOOL DrawCascade(CDC* pSrcDC, int srcLeft, int srcTop, int srcRight, int srcBottom, CDC* pDestDC, int destLeft,
                 int destTop, int destRight, int destBottom)
{
  CRect src(srcLeft, srcTop, srcRight, srcBottom);
  CRect dest(destLeft, destTop, destRight, destBottom);
  src.NormalizeRect();
  dest.NormalizeRect();
  const long long extents[4] = {static_cast<long long>(src.right) - src.left,
                                static_cast<long long>(src.bottom) - src.top,
                                static_cast<long long>(dest.right) - dest.left,
                                static_cast<long long>(dest.bottom) - dest.top};
  for (long long extent : extents) {
    if (extent > kMaxCascadeExtent) {
      LogWrite(LOGLEVEL_WARNING, L"DrawCascade failed due to target or source rect exceeded max height");
      return FALSE;
    }
  }
  for (long long extent : extents) {
    if (extent <= 0) {
      LogWrite(LOGLEVEL_WARNING, L"DrawCascade failed due to target or source rect is less than zero");
      return FALSE;
    }
  }
  if (pSrcDC == nullptr || pDestDC == nullptr)
    return FALSE;
  for (int x = dest.left; x < dest.right; x += src.Width()) {
    const int cx = dest.right - x < src.Width() ? dest.right - x : src.Width();
    pDestDC->BitBlt(x, dest.top, cx, dest.Height(), pSrcDC, src.left, src.top, SRCCOPY);
  }
  return TRUE;
}

HRGN CreateRegionFromBitmap(HBITMAP hBitmap, COLORREF crKey, BOOL bExcludeKey)
{
  if (hBitmap == nullptr)
    return nullptr;
  HDC hMemDC = ::CreateCompatibleDC(nullptr);
  if (hMemDC == nullptr)
    return nullptr;
  BITMAP bm = {};
  ::GetObjectW(hBitmap, sizeof(bm), &bm);
  const int width = bm.bmWidth;
  const int height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof(header);
  header.biWidth = width;
  header.biHeight = height;  // bottom-up
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  void* pBits = nullptr;
  HBITMAP hDib = width > 0 && height > 0
                     ? ::CreateDIBSection(hMemDC, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &pBits,
                                          nullptr, 0)
                     : nullptr;
  if (hDib == nullptr) {
    ::DeleteDC(hMemDC);
    return width > 0 && height > 0 ? nullptr : ::CreateRectRgn(0, 0, 0, 0);
  }
  HGDIOBJ hOldDib = ::SelectObject(hMemDC, hDib);
  HDC hSourceDC = ::CreateCompatibleDC(hMemDC);
  if (hSourceDC != nullptr) {
    HGDIOBJ hOld = ::SelectObject(hSourceDC, hBitmap);
    ::BitBlt(hMemDC, 0, 0, width, height, hSourceDC, 0, 0, SRCCOPY);
    ::SelectObject(hSourceDC, hOld);
    ::DeleteDC(hSourceDC);
  }
  ::GdiFlush();

  const BYTE keyR = GetRValue(crKey);
  const BYTE keyG = GetGValue(crKey);
  const BYTE keyB = GetBValue(crKey);
  const size_t pitch = static_cast<size_t>(width) * 4;
  CRegionBuilder builder;
  for (int y = 0; y < height; ++y) {
    // Bottom-up: the top row is stored last.
    const BYTE* pRow = static_cast<const BYTE*>(pBits) + static_cast<size_t>(height - 1 - y) * pitch;
    int x = 0;
    while (x < width) {
      auto qualifies = [&](int px) {
        const BYTE* pPixel = pRow + static_cast<size_t>(px) * 4;
        const bool key = pPixel[0] == keyB && pPixel[1] == keyG && pPixel[2] == keyR;
        return bExcludeKey ? !key : key;
      };
      while (x < width && !qualifies(x))
        ++x;
      const int x0 = x;
      while (x < width && qualifies(x))
        ++x;
      if (x > x0)
        builder.Add(x0, y, x);
    }
  }
  HRGN result = builder.Finish();
  ::SelectObject(hMemDC, hOldDib);
  ::DeleteObject(hDib);
  ::DeleteDC(hMemDC);
  return result;
}

// ---- Controls ----------------------------------------------------------------------

BOOL DrawControlBorder(CWnd* pControl)
{
  HWND hWnd = pControl != nullptr ? pControl->GetSafeHwnd() : nullptr;
  if (hWnd == nullptr)
    return TRUE;
  COLORREF color = RGB(0, 0, 0);
  if (CSkinData* pSkin = CurrentSkin()) {
    COLORREF* pColor =
        pSkin->GetColor(::IsWindowEnabled(hWnd) ? DEFAULT_ENABLED_BORDER_COLOR : DEFAULT_DISABLED_BORDER_COLOR,
                        nullptr);
    COLORREF* pOwn = pSkin->GetColor(SkinControlKey(::GetDlgCtrlID(hWnd), BUTTON_NORMALBORDER_COLOR), nullptr);
    if (pOwn != nullptr)
      pColor = pOwn;
    if (pColor != nullptr)
      color = *pColor;
  }
  HDC hDC = ::GetWindowDC(hWnd);
  if (hDC == nullptr)
    return TRUE;
  RECT rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  ::OffsetRect(&rcWindow, -rcWindow.left, -rcWindow.top);
  RECT rcClient = rcWindow;
  ::InflateRect(&rcClient, -::GetSystemMetrics(SM_CXEDGE), -::GetSystemMetrics(SM_CYEDGE));
  const LONG style = ::GetWindowLongW(hWnd, GWL_STYLE);
  const LONG exStyle = ::GetWindowLongW(hWnd, GWL_EXSTYLE);
  if (style & WS_VSCROLL) {
    if (exStyle & WS_EX_LEFTSCROLLBAR)
      rcClient.left += ::GetSystemMetrics(SM_CXVSCROLL);
    else
      rcClient.right -= ::GetSystemMetrics(SM_CXVSCROLL);
  }
  if (style & WS_HSCROLL)
    rcClient.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
  ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
  HBRUSH hFrame = ::CreateSolidBrush(color);
  ::FrameRect(hDC, &rcWindow, hFrame);
  ::DeleteObject(hFrame);
  ::InflateRect(&rcWindow, -1, -1);
  ::FrameRect(hDC, &rcWindow, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::ReleaseDC(hWnd, hDC);
  return TRUE;
}

BOOL DrawParentBackground(CWnd* pParent, CWnd* pChild, CDC* pDC)
{
  if (pParent == nullptr)
    return TRUE;
  // Every container that hands out its background implements the
  // interface: skinned dialogs, pages, sheets, toolbars, the call strip and
  // the buddy card among them.
  IReflectableObject* pReflectable = dynamic_cast<IReflectableObject*>(pParent);
  HBITMAP hBackground = pReflectable != nullptr ? pReflectable->GetControlBackgroundImage(pChild, pDC) : nullptr;
  CRect rcChild;
  if (pChild != nullptr && pChild->GetSafeHwnd() != nullptr)
    pChild->GetWindowRect(&rcChild);
  if (pDC != nullptr && pDC->GetSafeHdc() != nullptr) {
    if (hBackground != nullptr) {
      HDC hMemDC = ::CreateCompatibleDC(pDC->GetSafeHdc());
      if (hMemDC != nullptr) {
        HGDIOBJ hOld = ::SelectObject(hMemDC, hBackground);
        ::BitBlt(pDC->GetSafeHdc(), 0, 0, rcChild.Width(), rcChild.Height(), hMemDC, 0, 0, SRCCOPY);
        ::SelectObject(hMemDC, hOld);
        ::DeleteDC(hMemDC);
      }
    } else {
      pDC->FillSolidRect(0, 0, rcChild.Width(), rcChild.Height(), RGB(255, 255, 255));
    }
  }
  if (hBackground != nullptr)
    ::DeleteObject(hBackground);
  return TRUE;
}

UINT AnchoredTextFormat(BYTE anchor, int anchorSource)
{
  UINT format = 0;
  if (anchorSource == -1) {
    format = DT_WORDBREAK | DT_VCENTER;
    if (anchor & 2)
      format |= DT_RIGHT;
    if (anchor & 1)
      format |= DT_CENTER;
  } else {
    format = (anchor & (4 | 8)) ? DT_SINGLELINE : DT_WORDBREAK;
    if (anchor & 32)
      format |= DT_CENTER;
    if (anchor & 16)
      format |= DT_VCENTER | DT_SINGLELINE;
    if (anchor & 8)
      format |= DT_RIGHT;
    if (anchor & 2)
      format |= DT_BOTTOM;
  }
  return format | DT_END_ELLIPSIS;
}

int DrawAnchoredText(CDC* pDC, CFont* pFont, CRect rect, CString text, BYTE anchor, int anchorSource)
{
  if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
    return -1;
  HDC hDC = pDC->GetSafeHdc();
  HGDIOBJ hOldFont = pFont != nullptr && pFont->GetSafeHandle() != nullptr
                         ? ::SelectObject(hDC, pFont->GetSafeHandle())
                         : nullptr;
  const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
  ::DrawTextW(hDC, text, text.GetLength(), &rect, AnchoredTextFormat(anchor, anchorSource));
  ::SetBkMode(hDC, oldMode);
  if (hOldFont != nullptr)
    ::SelectObject(hDC, hOldFont);
  return -1;
}

HBRUSH SkinControlCtlColor(CDC* pDC, CWnd* pControl, const COLORREF* pEditColor, HBRUSH hEditBrush)
{
  HWND hWnd = pControl != nullptr ? pControl->GetSafeHwnd() : nullptr;
  if (pDC == nullptr || pDC->GetSafeHdc() == nullptr || hWnd == nullptr)
    return nullptr;
  WCHAR className[64] = {};
  ::GetClassNameW(hWnd, className, 64);
  CString name(className);
  name.MakeUpper();
  const LONG style = ::GetWindowLongW(hWnd, GWL_STYLE);
  HBRUSH hHollow = static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  if (name == L"STATIC" || (name == L"BUTTON" && (style & 0x2F) != 0)) {
    if (CSkinData* pSkin = CurrentSkin()) {
      if (COLORREF* pColor = pSkin->GetColor(DEFAULT_LABEL_FONT_COLOR, nullptr))
        pDC->SetTextColor(*pColor);
    }
    // Group boxes and black frames keep their default painting.
    if ((style & 7) == 7)
      return nullptr;
    pDC->SetBkMode(TRANSPARENT);
    return hHollow;
  }
  if (name == L"BUTTON") {
    pDC->SetBkMode(TRANSPARENT);
    return hHollow;
  }
  if (name == L"EDIT") {
    if (pEditColor != nullptr)
      pDC->SetBkColor(*pEditColor);
    return hEditBrush;
  }
  if (name == L"LISTBOX") {
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    if (pEditColor != nullptr)
      pDC->FillSolidRect(0, 0, rc.Width(), rc.Height(), *pEditColor);
    return nullptr;
  }
  return nullptr;
}

// ---- Desktop and sizes -------------------------------------------------------------

BOOL IsInputDesktopName(const CString& threadDesktop, const CString& inputDesktop)
{
  // Where a name cannot be read the question has no answer: keep painting.
  if (threadDesktop.IsEmpty() || inputDesktop.IsEmpty())
    return TRUE;
  return threadDesktop == inputDesktop;
}

BOOL IsInputDesktop()
{
  CString threadName = ReadDesktopName(::GetThreadDesktop(::GetCurrentThreadId()));
  HDESK hInput = ::OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
  CString inputName = ReadDesktopName(hInput);
  if (hInput != nullptr)
    ::CloseDesktop(hInput);
  return IsInputDesktopName(threadName, inputName);
}

CSize GetIconSizeForType(tagBUTTONICON_SIZE type)
{
  int side = 24;
  switch (type) {
  case ICONSIZE_16:
    side = 16;
    break;
  case ICONSIZE_25:
    side = 25;
    break;
  case ICONSIZE_26:
    side = 26;
    break;
  case ICONSIZE_32:
    side = 32;
    break;
  case ICONSIZE_37:
    side = 37;
    break;
  case ICONSIZE_39:
    side = 39;
    break;
  case ICONSIZE_40:
    side = 40;
    break;
  case ICONSIZE_96:
    side = 96;
    break;
  default:
    break;
  }
  return CSize(side, side);
}
