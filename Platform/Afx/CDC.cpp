// CDC and the window DC classes.
#include "Platform/Afx/CDC.h"
#include "Platform/Afx/AfxExceptions.h"
#include "Platform/Afx/AfxHandleMap.h"
#include "Platform/Afx/CWnd.h"

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace {

CObject* NewTempDC(HANDLE h)
{
  CDC* pDC = new CDC;
  pDC->m_hDC = pDC->m_hAttribDC = static_cast<HDC>(h);
  return pDC;
}

void DeleteTempDC(CObject* pObject)
{
  CDC* pDC = static_cast<CDC*>(pObject);
  pDC->m_hDC = pDC->m_hAttribDC = nullptr;
  delete pDC;
}

CAfxHandleMap& DCMap()
{
  static CAfxHandleMap map(NewTempDC, DeleteTempDC);
  return map;
}

HDC SrcHdc(CDC* pSrcDC)
{
  return pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr;
}

} // namespace

CDC::CDC() : m_hDC(nullptr), m_hAttribDC(nullptr), m_bPrinting(FALSE)
{
}

CDC::~CDC()
{
  if (m_hDC != nullptr)
    ::DeleteDC(Detach());
}

HDC CDC::GetSafeHdc() const
{
  const CDC* pThis = this;
  // A null object gives a null DC; keep the compiler from assuming that
  // this is never null.
  asm("" : "+r"(pThis));
  return pThis == nullptr ? nullptr : pThis->m_hDC;
}

CWnd* CDC::GetWindow() const
{
  return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

// ---- Handle map and creation ---------------------------------------------------

CDC* PASCAL CDC::FromHandle(HDC hDC)
{
  return static_cast<CDC*>(DCMap().FromHandle(hDC));
}

void PASCAL CDC::DeleteTempMap()
{
  DCMap().DeleteTemp();
}

BOOL CDC::Attach(HDC hDC)
{
  if (hDC == nullptr || m_hDC != nullptr)
    return FALSE;
  m_hDC = m_hAttribDC = hDC;
  DCMap().SetPermanent(m_hDC, this);
  return TRUE;
}

HDC CDC::Detach()
{
  HDC hDC = m_hDC;
  if (hDC != nullptr && DCMap().LookupPermanent(hDC) == this)
    DCMap().RemoveHandle(hDC);
  ReleaseAttribDC();
  ReleaseOutputDC();
  return hDC;
}

void CDC::SetAttribDC(HDC hDC)
{
  m_hAttribDC = hDC;
}

void CDC::SetOutputDC(HDC hDC)
{
  m_hDC = hDC;
}

void CDC::ReleaseAttribDC()
{
  m_hAttribDC = nullptr;
}

void CDC::ReleaseOutputDC()
{
  m_hDC = nullptr;
}

BOOL CDC::CreateDC(LPCWSTR lpszDriverName, LPCWSTR lpszDeviceName, LPCWSTR lpszOutput, const void* lpInitData)
{
  HDC hDC = ::CreateDCW(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEW*>(lpInitData));
  if (Attach(hDC))
    return TRUE;
  if (hDC != nullptr)
    ::DeleteDC(hDC);
  return FALSE;
}

BOOL CDC::CreateIC(LPCWSTR lpszDriverName, LPCWSTR lpszDeviceName, LPCWSTR lpszOutput, const void* lpInitData)
{
  HDC hDC = ::CreateICW(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEW*>(lpInitData));
  if (Attach(hDC))
    return TRUE;
  if (hDC != nullptr)
    ::DeleteDC(hDC);
  return FALSE;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
  HDC hDC = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
  if (Attach(hDC))
    return TRUE;
  if (hDC != nullptr)
    ::DeleteDC(hDC);
  return FALSE;
}

BOOL CDC::DeleteDC()
{
  if (m_hDC == nullptr)
    return FALSE;
  return ::DeleteDC(Detach());
}

int CDC::SaveDC()
{
  int nRetVal = 0;
  if (m_hAttribDC != nullptr)
    nRetVal = ::SaveDC(m_hAttribDC);
  if (m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0)
    nRetVal = -1;  // both saved: restore the latest of each
  return nRetVal;
}

BOOL CDC::RestoreDC(int nSavedDC)
{
  BOOL bRetVal = TRUE;
  if (m_hDC != m_hAttribDC)
    bRetVal = ::RestoreDC(m_hDC, nSavedDC);
  if (m_hAttribDC != nullptr)
    bRetVal = bRetVal && ::RestoreDC(m_hAttribDC, nSavedDC);
  return bRetVal;
}

int CDC::GetDeviceCaps(int nIndex) const
{
  return ::GetDeviceCaps(m_hAttribDC, nIndex);
}

UINT CDC::SetBoundsRect(LPCRECT lpRectBounds, UINT flags)
{
  return ::SetBoundsRect(m_hDC, lpRectBounds, flags);
}

UINT CDC::GetBoundsRect(LPRECT lpRectBounds, UINT flags)
{
  return ::GetBoundsRect(m_hAttribDC, lpRectBounds, flags);
}

// ---- Selection -------------------------------------------------------------------

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
  return OnBothDCs<HGDIOBJ>(nullptr, [&](HDC hDC) { return ::SelectObject(hDC, hObject); });
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
  return CGdiObject::FromHandle(SelectObject(pObject->GetSafeHandle()));
}

CPen* CDC::SelectObject(CPen* pPen)
{
  return CPen::FromHandle(static_cast<HPEN>(SelectObject(pPen->GetSafeHandle())));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
  return CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(pBrush->GetSafeHandle())));
}

CFont* CDC::SelectObject(CFont* pFont)
{
  return CFont::FromHandle(static_cast<HFONT>(SelectObject(pFont->GetSafeHandle())));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
  return CBitmap::FromHandle(static_cast<HBITMAP>(SelectObject(pBitmap->GetSafeHandle())));
}

int CDC::SelectObject(CRgn* pRgn)
{
  // For a region the result is its complexity, not a handle.
  return OnBothDCs<int>(GDI_ERROR, [&](HDC hDC) {
    return static_cast<int>(reinterpret_cast<INT_PTR>(::SelectObject(hDC, pRgn->GetSafeHandle())));
  });
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
  HGDIOBJ hObject = ::GetStockObject(nIndex);
  return hObject != nullptr ? CGdiObject::FromHandle(SelectObject(hObject)) : nullptr;
}

CPen* CDC::GetCurrentPen() const
{
  return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hAttribDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const
{
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hAttribDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const
{
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hAttribDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hAttribDC, OBJ_BITMAP)));
}

// ---- Colours and modes: set on both DCs, read from the attribute DC --------------

COLORREF CDC::GetBkColor() const
{
  return ::GetBkColor(m_hAttribDC);
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
  return OnBothDCs<COLORREF>(CLR_INVALID, [&](HDC hDC) { return ::SetBkColor(hDC, crColor); });
}

int CDC::GetBkMode() const
{
  return ::GetBkMode(m_hAttribDC);
}

int CDC::SetBkMode(int nBkMode)
{
  return OnBothDCs<int>(0, [&](HDC hDC) { return ::SetBkMode(hDC, nBkMode); });
}

COLORREF CDC::GetTextColor() const
{
  return ::GetTextColor(m_hAttribDC);
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
  return OnBothDCs<COLORREF>(CLR_INVALID, [&](HDC hDC) { return ::SetTextColor(hDC, crColor); });
}

int CDC::GetROP2() const
{
  return ::GetROP2(m_hAttribDC);
}

int CDC::SetROP2(int nDrawMode)
{
  return OnBothDCs<int>(0, [&](HDC hDC) { return ::SetROP2(hDC, nDrawMode); });
}

int CDC::GetPolyFillMode() const
{
  return ::GetPolyFillMode(m_hAttribDC);
}

int CDC::SetPolyFillMode(int nPolyFillMode)
{
  return OnBothDCs<int>(0, [&](HDC hDC) { return ::SetPolyFillMode(hDC, nPolyFillMode); });
}

int CDC::GetStretchBltMode() const
{
  return ::GetStretchBltMode(m_hAttribDC);
}

int CDC::SetStretchBltMode(int nStretchMode)
{
  return OnBothDCs<int>(0, [&](HDC hDC) { return ::SetStretchBltMode(hDC, nStretchMode); });
}

COLORREF CDC::GetNearestColor(COLORREF crColor) const
{
  return ::GetNearestColor(m_hAttribDC, crColor);
}

DWORD CDC::GetLayout() const
{
  return ::GetLayout(m_hDC);
}

DWORD CDC::SetLayout(DWORD dwLayout)
{
  return ::SetLayout(m_hDC, dwLayout);
}

// ---- Mapping -----------------------------------------------------------------------

int CDC::GetMapMode() const
{
  return ::GetMapMode(m_hAttribDC);
}

int CDC::SetMapMode(int nMapMode)
{
  return OnBothDCs<int>(0, [&](HDC hDC) { return ::SetMapMode(hDC, nMapMode); });
}

CPoint CDC::GetViewportOrg() const
{
  POINT point = {};
  ::GetViewportOrgEx(m_hAttribDC, &point);
  return point;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
  POINT point = {};
  OnBothDCs<BOOL>(FALSE, [&](HDC hDC) { return ::SetViewportOrgEx(hDC, x, y, &point); });
  return point;
}

CPoint CDC::SetViewportOrg(POINT point)
{
  return SetViewportOrg(point.x, point.y);
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
  POINT point = {};
  OnBothDCs<BOOL>(FALSE, [&](HDC hDC) { return ::OffsetViewportOrgEx(hDC, nWidth, nHeight, &point); });
  return point;
}

CSize CDC::GetViewportExt() const
{
  SIZE size = {};
  ::GetViewportExtEx(m_hAttribDC, &size);
  return size;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
  SIZE size = {};
  OnBothDCs<BOOL>(FALSE, [&](HDC hDC) { return ::SetViewportExtEx(hDC, cx, cy, &size); });
  return size;
}

CSize CDC::SetViewportExt(SIZE size)
{
  return SetViewportExt(size.cx, size.cy);
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
  SIZE size = {};
  OnBothDCs<BOOL>(FALSE, [&](HDC hDC) { return ::ScaleViewportExtEx(hDC, xNum, xDenom, yNum, yDenom, &size); });
  return size;
}

CPoint CDC::GetWindowOrg() const
{
  POINT point = {};
  ::GetWindowOrgEx(m_hAttribDC, &point);
  return point;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
  POINT point = {};
  OnBothDCs<BOOL>(FALSE, [&](HDC hDC) { return ::SetWindowOrgEx(hDC, x, y, &point); });
  return point;
}

CPoint CDC::SetWindowOrg(POINT point)
{
  return SetWindowOrg(point.x, point.y);
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
  POINT point = {};
  OnBothDCs<BOOL>(FALSE, [&](HDC hDC) { return ::OffsetWindowOrgEx(hDC, nWidth, nHeight, &point); });
  return point;
}

CSize CDC::GetWindowExt() const
{
  SIZE size = {};
  ::GetWindowExtEx(m_hAttribDC, &size);
  return size;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
  SIZE size = {};
  OnBothDCs<BOOL>(FALSE, [&](HDC hDC) { return ::SetWindowExtEx(hDC, cx, cy, &size); });
  return size;
}

CSize CDC::SetWindowExt(SIZE size)
{
  return SetWindowExt(size.cx, size.cy);
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
  SIZE size = {};
  OnBothDCs<BOOL>(FALSE, [&](HDC hDC) { return ::ScaleWindowExtEx(hDC, xNum, xDenom, yNum, yDenom, &size); });
  return size;
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
  ::DPtoLP(m_hAttribDC, lpPoints, nCount);
}

void CDC::DPtoLP(LPRECT lpRect) const
{
  ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::DPtoLP(LPSIZE lpSize) const
{
  // A size is the distance between two points, so the origin drops out.
  POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  ::DPtoLP(m_hAttribDC, pts, 2);
  lpSize->cx = pts[1].x - pts[0].x;
  lpSize->cy = pts[1].y - pts[0].y;
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
  ::LPtoDP(m_hAttribDC, lpPoints, nCount);
}

void CDC::LPtoDP(LPRECT lpRect) const
{
  ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CDC::LPtoDP(LPSIZE lpSize) const
{
  POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
  ::LPtoDP(m_hAttribDC, pts, 2);
  lpSize->cx = pts[1].x - pts[0].x;
  lpSize->cy = pts[1].y - pts[0].y;
}

// ---- Clipping -----------------------------------------------------------------------

int CDC::GetClipBox(LPRECT lpRect) const
{
  return ::GetClipBox(m_hDC, lpRect);
}

BOOL CDC::PtVisible(int x, int y) const
{
  return ::PtVisible(m_hDC, x, y);
}

BOOL CDC::PtVisible(POINT point) const
{
  return PtVisible(point.x, point.y);
}

BOOL CDC::RectVisible(LPCRECT lpRect) const
{
  return ::RectVisible(m_hDC, lpRect);
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
  HRGN hRgn = static_cast<HRGN>(pRgn->GetSafeHandle());
  return OnBothDCs<int>(ERROR, [&](HDC hDC) { return ::SelectClipRgn(hDC, hRgn); });
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
  HRGN hRgn = static_cast<HRGN>(pRgn->GetSafeHandle());
  return OnBothDCs<int>(ERROR, [&](HDC hDC) { return ::ExtSelectClipRgn(hDC, hRgn, nMode); });
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
  return OnBothDCs<int>(ERROR, [&](HDC hDC) { return ::ExcludeClipRect(hDC, x1, y1, x2, y2); });
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
  return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::ExcludeUpdateRgn(CWnd* pWnd)
{
  return OnBothDCs<int>(ERROR, [&](HDC hDC) { return ::ExcludeUpdateRgn(hDC, pWnd->GetSafeHwnd()); });
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
  return OnBothDCs<int>(ERROR, [&](HDC hDC) { return ::IntersectClipRect(hDC, x1, y1, x2, y2); });
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
  return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::OffsetClipRgn(int x, int y)
{
  return OnBothDCs<int>(ERROR, [&](HDC hDC) { return ::OffsetClipRgn(hDC, x, y); });
}

int CDC::OffsetClipRgn(SIZE size)
{
  return OffsetClipRgn(size.cx, size.cy);
}

// ---- Lines ----------------------------------------------------------------------------

CPoint CDC::GetCurrentPosition() const
{
  POINT point = {};
  ::GetCurrentPositionEx(m_hAttribDC, &point);
  return point;
}

CPoint CDC::MoveTo(int x, int y)
{
  POINT point = {};
  OnBothDCs<BOOL>(FALSE, [&](HDC hDC) { return ::MoveToEx(hDC, x, y, &point); });
  return point;
}

CPoint CDC::MoveTo(POINT point)
{
  return MoveTo(point.x, point.y);
}

BOOL CDC::LineTo(int x, int y)
{
  // The attribute DC keeps the current position too.
  if (m_hAttribDC != nullptr && m_hDC != m_hAttribDC)
    ::MoveToEx(m_hAttribDC, x, y, nullptr);
  return ::LineTo(m_hDC, x, y);
}

BOOL CDC::LineTo(POINT point)
{
  return LineTo(point.x, point.y);
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
  return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
{
  return Arc(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
  return ::Polyline(m_hDC, lpPoints, nCount);
}

BOOL CDC::PolyBezier(const POINT* lpPoints, int nCount)
{
  return ::PolyBezier(m_hDC, lpPoints, static_cast<DWORD>(nCount));
}

// ---- Simple drawing -----------------------------------------------------------------

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
  ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
  ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
}

void CDC::InvertRect(LPCRECT lpRect)
{
  ::InvertRect(m_hDC, lpRect);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
  // Negative extents (as Draw3dRect passes) count back from x or y.
  CRect rect(x, y, x + cx, y + cy);
  rect.NormalizeRect();
  FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
  return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags);
}

BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
{
  return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
  ::DrawFocusRect(m_hDC, lpRect);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
  return ::DrawIcon(m_hDC, x, y, hIcon);
}

BOOL CDC::DrawIcon(POINT point, HICON hIcon)
{
  return DrawIcon(point.x, point.y, hIcon);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush)
{
  return ::DrawStateW(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y, size.cx, size.cy,
                      nFlags | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush)
{
  return DrawState(pt, size, static_cast<HBITMAP>(pBitmap->GetSafeHandle()), nFlags,
                   static_cast<HBRUSH>(pBrush->GetSafeHandle()));
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush)
{
  return ::DrawStateW(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, pt.x, pt.y, size.cx, size.cy,
                      nFlags | DST_ICON);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush)
{
  return DrawState(pt, size, hIcon, nFlags, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCWSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush)
{
  return ::DrawStateW(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(lpszText), static_cast<WPARAM>(nTextLen),
                      pt.x, pt.y, size.cx, size.cy, nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCWSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    CBrush* pBrush)
{
  return DrawState(pt, size, lpszText, nFlags, bPrefixText, nTextLen, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
}

// ---- Shapes ---------------------------------------------------------------------------

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
  return ::Rectangle(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Rectangle(LPCRECT lpRect)
{
  return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
  return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}

BOOL CDC::RoundRect(LPCRECT lpRect, POINT point)
{
  return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
  return ::Ellipse(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Ellipse(LPCRECT lpRect)
{
  return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
  return ::Polygon(m_hDC, lpPoints, nCount);
}

BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
{
  return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
  return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
  return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

// ---- Regions --------------------------------------------------------------------------

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
  return ::FillRgn(m_hDC, static_cast<HRGN>(pRgn->GetSafeHandle()), static_cast<HBRUSH>(pBrush->GetSafeHandle()));
}

BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
{
  return ::FrameRgn(m_hDC, static_cast<HRGN>(pRgn->GetSafeHandle()), static_cast<HBRUSH>(pBrush->GetSafeHandle()),
                    nWidth, nHeight);
}

BOOL CDC::InvertRgn(CRgn* pRgn)
{
  return ::InvertRgn(m_hDC, static_cast<HRGN>(pRgn->GetSafeHandle()));
}

BOOL CDC::PaintRgn(CRgn* pRgn)
{
  return ::PaintRgn(m_hDC, static_cast<HRGN>(pRgn->GetSafeHandle()));
}

// ---- Bitmaps and blits ------------------------------------------------------------------

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, SrcHdc(pSrcDC), xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, SrcHdc(pSrcDC), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
                  int xMask, int yMask, DWORD dwRop)
{
  return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, SrcHdc(pSrcDC), xSrc, ySrc,
                   static_cast<HBITMAP>(maskBitmap.GetSafeHandle()), xMask, yMask, dwRop);
}

BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend)
{
  return ::GdiAlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, SrcHdc(pSrcDC), xSrc, ySrc, nSrcWidth,
                         nSrcHeight, blend);
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent)
{
  return ::GdiTransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, SrcHdc(pSrcDC), xSrc, ySrc, nSrcWidth,
                             nSrcHeight, clrTransparent);
}

BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode)
{
  return ::GdiGradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

COLORREF CDC::GetPixel(int x, int y) const
{
  return ::GetPixel(m_hDC, x, y);
}

COLORREF CDC::GetPixel(POINT point) const
{
  return GetPixel(point.x, point.y);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
  return ::SetPixel(m_hDC, x, y, crColor);
}

COLORREF CDC::SetPixel(POINT point, COLORREF crColor)
{
  return SetPixel(point.x, point.y, crColor);
}

BOOL CDC::SetPixelV(int x, int y, COLORREF crColor)
{
  return ::SetPixelV(m_hDC, x, y, crColor);
}

BOOL CDC::FloodFill(int x, int y, COLORREF crColor)
{
  return ::FloodFill(m_hDC, x, y, crColor);
}

BOOL CDC::ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType)
{
  return ::ExtFloodFill(m_hDC, x, y, crColor, nFillType);
}

// ---- Text -------------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCWSTR lpszString, int nCount)
{
  return ::TextOutW(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
  return TextOut(x, y, static_cast<LPCWSTR>(str), str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCWSTR lpszString, UINT nCount, LPINT lpDxWidths)
{
  return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
{
  return ExtTextOut(x, y, nOptions, lpRect, static_cast<LPCWSTR>(str), static_cast<UINT>(str.GetLength()),
                    lpDxWidths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCWSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions,
                         int nTabOrigin)
{
  LONG nExtent = ::TabbedTextOutW(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
  return CSize(static_cast<short>(LOWORD(nExtent)), static_cast<short>(HIWORD(nExtent)));
}

CSize CDC::TabbedTextOut(int x, int y, const CString& str, int nTabPositions, LPINT lpnTabStopPositions,
                         int nTabOrigin)
{
  return TabbedTextOut(x, y, static_cast<LPCWSTR>(str), str.GetLength(), nTabPositions, lpnTabStopPositions,
                       nTabOrigin);
}

int CDC::DrawText(LPCWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
  return ::DrawTextW(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
  return DrawTextEx(str, lpRect, nFormat, nullptr);
}

int CDC::DrawTextEx(LPWSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams)
{
  return ::DrawTextExW(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
}

int CDC::DrawTextEx(const CString& str, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams)
{
  if (!(nFormat & DT_MODIFYSTRING))
    return DrawTextEx(const_cast<LPWSTR>(str.GetString()), str.GetLength(), lpRect, nFormat, lpDTParams);
  // DT_MODIFYSTRING writes into the text (which copies may share), so it
  // works on a copy of its own.
  CString copy(str);
  int nResult = DrawTextEx(copy.GetBuffer(copy.GetLength() + 4), copy.GetLength(), lpRect, nFormat, lpDTParams);
  copy.ReleaseBuffer();
  return nResult;
}

BOOL CDC::GrayString(CBrush* pBrush, BOOL(CALLBACK* lpfnOutput)(HDC, LPARAM, int), LPARAM lpData, int nCount, int x,
                     int y, int nWidth, int nHeight)
{
  return ::GrayStringW(m_hDC, static_cast<HBRUSH>(pBrush->GetSafeHandle()), lpfnOutput, lpData, nCount, x, y, nWidth,
                       nHeight);
}

CSize CDC::GetTextExtent(LPCWSTR lpszString, int nCount) const
{
  SIZE size = {};
  ::GetTextExtentPoint32W(m_hAttribDC, lpszString, nCount, &size);
  return size;
}

CSize CDC::GetTextExtent(const CString& str) const
{
  return GetTextExtent(static_cast<LPCWSTR>(str), str.GetLength());
}

CSize CDC::GetOutputTextExtent(LPCWSTR lpszString, int nCount) const
{
  SIZE size = {};
  ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &size);
  return size;
}

CSize CDC::GetOutputTextExtent(const CString& str) const
{
  return GetOutputTextExtent(static_cast<LPCWSTR>(str), str.GetLength());
}

CSize CDC::GetTabbedTextExtent(LPCWSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions) const
{
  DWORD nExtent = ::GetTabbedTextExtentW(m_hAttribDC, lpszString, nCount, nTabPositions, lpnTabStopPositions);
  return CSize(static_cast<short>(LOWORD(nExtent)), static_cast<short>(HIWORD(nExtent)));
}

BOOL CDC::GetTextMetrics(LPTEXTMETRICW lpMetrics) const
{
  return ::GetTextMetricsW(m_hAttribDC, lpMetrics);
}

BOOL CDC::GetOutputTextMetrics(LPTEXTMETRICW lpMetrics) const
{
  return ::GetTextMetricsW(m_hDC, lpMetrics);
}

int CDC::GetTextFace(int nCount, LPWSTR lpszFacename) const
{
  return ::GetTextFaceW(m_hAttribDC, nCount, lpszFacename);
}

int CDC::GetTextFace(CString& rString) const
{
  int nResult = ::GetTextFaceW(m_hAttribDC, LF_FACESIZE, rString.GetBuffer(LF_FACESIZE));
  rString.ReleaseBuffer();
  return nResult;
}

UINT CDC::GetTextAlign() const
{
  return ::GetTextAlign(m_hAttribDC);
}

UINT CDC::SetTextAlign(UINT nFlags)
{
  return OnBothDCs<UINT>(GDI_ERROR, [&](HDC hDC) { return ::SetTextAlign(hDC, nFlags); });
}

int CDC::GetTextCharacterExtra() const
{
  return ::GetTextCharacterExtra(m_hAttribDC);
}

int CDC::SetTextCharacterExtra(int nCharExtra)
{
  return OnBothDCs<int>(0x8000000, [&](HDC hDC) { return ::SetTextCharacterExtra(hDC, nCharExtra); });
}

int CDC::SetTextJustification(int nBreakExtra, int nBreakCount)
{
  return OnBothDCs<int>(0, [&](HDC hDC) { return ::SetTextJustification(hDC, nBreakExtra, nBreakCount); });
}

BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
{
  return ::GetCharWidthW(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
}

int CDC::Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData)
{
  return ::Escape(m_hDC, nEscape, nCount, lpszInData, lpOutData);
}

// ---- Window DCs ---------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps(), m_hWnd(pWnd->GetSafeHwnd())
{
  if (!Attach(::BeginPaint(m_hWnd, &m_ps)))
    AfxThrowResourceException();
}

CPaintDC::~CPaintDC()
{
  ::EndPaint(m_hWnd, &m_ps);
  Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
  if (!Attach(::GetDC(m_hWnd)))
    AfxThrowResourceException();
}

CClientDC::~CClientDC()
{
  ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
  if (!Attach(::GetWindowDC(m_hWnd)))
    AfxThrowResourceException();
}

CWindowDC::~CWindowDC()
{
  ::ReleaseDC(m_hWnd, Detach());
}
