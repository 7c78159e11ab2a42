// CPoint, CSize and CRect: the class library's geometry values over the
// platform's POINT, SIZE and RECT, usable wherever those are expected. The
// rectangle operations follow Win32's rules (right and bottom exclusive, an
// empty rectangle intersects nothing) and are computed here, inline.
#pragma once
#include <windows.h>

class CPoint;
class CRect;

class CSize : public tagSIZE {
public:
  CSize() noexcept { cx = cy = 0; }
  CSize(int initCX, int initCY) noexcept { cx = initCX; cy = initCY; }
  CSize(SIZE initSize) noexcept { cx = initSize.cx; cy = initSize.cy; }
  explicit CSize(POINT initPt) noexcept { cx = initPt.x; cy = initPt.y; }
  // The low word is cx and the high word cy, as in a message parameter.
  CSize(DWORD dwSize) noexcept
  {
    cx = static_cast<short>(LOWORD(dwSize));
    cy = static_cast<short>(HIWORD(dwSize));
  }

  void SetSize(int CX, int CY) noexcept { cx = CX; cy = CY; }

  bool operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
  bool operator!=(SIZE size) const noexcept { return !(*this == size); }
  void operator+=(SIZE size) noexcept { cx += size.cx; cy += size.cy; }
  void operator-=(SIZE size) noexcept { cx -= size.cx; cy -= size.cy; }
  CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
  CSize operator-() const noexcept { return CSize(-cx, -cy); }
  inline CPoint operator+(POINT point) const noexcept;
  inline CPoint operator-(POINT point) const noexcept;
  inline CRect operator+(const RECT* lpRect) const noexcept;
  inline CRect operator-(const RECT* lpRect) const noexcept;
};

class CPoint : public tagPOINT {
public:
  CPoint() noexcept { x = y = 0; }
  CPoint(int initX, int initY) noexcept { x = initX; y = initY; }
  CPoint(POINT initPt) noexcept { x = initPt.x; y = initPt.y; }
  explicit CPoint(SIZE initSize) noexcept { x = initSize.cx; y = initSize.cy; }
  // The low word is x and the high word y, both signed, as in the lParam of
  // a mouse message or the result of GetMessagePos.
  CPoint(DWORD dwPoint) noexcept
  {
    x = static_cast<short>(LOWORD(dwPoint));
    y = static_cast<short>(HIWORD(dwPoint));
  }

  void Offset(int xOffset, int yOffset) noexcept { x += xOffset; y += yOffset; }
  void Offset(POINT point) noexcept { Offset(point.x, point.y); }
  void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
  void SetPoint(int X, int Y) noexcept { x = X; y = Y; }

  bool operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
  bool operator!=(POINT point) const noexcept { return !(*this == point); }
  void operator+=(SIZE size) noexcept { Offset(size); }
  void operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); }
  void operator+=(POINT point) noexcept { Offset(point); }
  void operator-=(POINT point) noexcept { Offset(-point.x, -point.y); }

  CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator-() const noexcept { return CPoint(-x, -y); }
  CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
  CSize operator-(POINT point) const noexcept { return CSize(x - point.x, y - point.y); }
  inline CRect operator+(const RECT* lpRect) const noexcept;
  inline CRect operator-(const RECT* lpRect) const noexcept;
};

class CRect : public tagRECT {
public:
  CRect() noexcept { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) noexcept { SetRect(l, t, r, b); }
  CRect(const RECT& srcRect) noexcept { CopyRect(&srcRect); }
  CRect(LPCRECT lpSrcRect) noexcept { CopyRect(lpSrcRect); }
  CRect(POINT point, SIZE size) noexcept { SetRect(point.x, point.y, point.x + size.cx, point.y + size.cy); }
  CRect(POINT topLeft, POINT bottomRight) noexcept { SetRect(topLeft, bottomRight); }

  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(Width(), Height()); }
  CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
  CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
  void SwapLeftRight() noexcept { SwapLeftRight(this); }
  static void SwapLeftRight(LPRECT lpRect) noexcept
  {
    LONG temp = lpRect->left;
    lpRect->left = lpRect->right;
    lpRect->right = temp;
  }

  operator LPRECT() noexcept { return this; }
  operator LPCRECT() const noexcept { return this; }

  // Empty: no area (width or height zero or negative). Null: all four zero.
  BOOL IsRectEmpty() const noexcept { return left >= right || top >= bottom; }
  BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  BOOL PtInRect(POINT point) const noexcept
  {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }

  void SetRect(int x1, int y1, int x2, int y2) noexcept
  {
    left = x1;
    top = y1;
    right = x2;
    bottom = y2;
  }
  void SetRect(POINT topLeft, POINT bottomRight) noexcept { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() noexcept { SetRect(0, 0, 0, 0); }
  void CopyRect(LPCRECT lpSrcRect) noexcept
  {
    if (lpSrcRect != nullptr)
      SetRect(lpSrcRect->left, lpSrcRect->top, lpSrcRect->right, lpSrcRect->bottom);
    else
      SetRectEmpty();
  }
  BOOL EqualRect(LPCRECT lpRect) const noexcept
  {
    return lpRect != nullptr && left == lpRect->left && top == lpRect->top && right == lpRect->right &&
           bottom == lpRect->bottom;
  }

  void InflateRect(int x, int y) noexcept { InflateRect(x, y, x, y); }
  void InflateRect(SIZE size) noexcept { InflateRect(size.cx, size.cy); }
  void InflateRect(LPCRECT lpRect) noexcept { InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  void InflateRect(int l, int t, int r, int b) noexcept
  {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  void DeflateRect(int x, int y) noexcept { InflateRect(-x, -y); }
  void DeflateRect(SIZE size) noexcept { InflateRect(-size.cx, -size.cy); }
  void DeflateRect(LPCRECT lpRect) noexcept { InflateRect(-lpRect->left, -lpRect->top, -lpRect->right, -lpRect->bottom); }
  void DeflateRect(int l, int t, int r, int b) noexcept { InflateRect(-l, -t, -r, -b); }

  void OffsetRect(int x, int y) noexcept
  {
    left += x;
    right += x;
    top += y;
    bottom += y;
  }
  void OffsetRect(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
  void OffsetRect(POINT point) noexcept { OffsetRect(point.x, point.y); }
  void MoveToX(int x) noexcept { OffsetRect(x - left, 0); }
  void MoveToY(int y) noexcept { OffsetRect(0, y - top); }
  void MoveToXY(int x, int y) noexcept { OffsetRect(x - left, y - top); }
  void MoveToXY(POINT point) noexcept { MoveToXY(point.x, point.y); }

  // Makes left <= right and top <= bottom.
  void NormalizeRect() noexcept
  {
    if (left > right)
      SwapLeftRight();
    if (top > bottom) {
      LONG temp = top;
      top = bottom;
      bottom = temp;
    }
  }

  // The overlap of two rectangles; empty (all zero) and FALSE when they do
  // not overlap or either is empty.
  BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept
  {
    CRect a(lpRect1), b(lpRect2);
    if (a.IsRectEmpty() || b.IsRectEmpty() || a.left >= b.right || b.left >= a.right || a.top >= b.bottom ||
        b.top >= a.bottom) {
      SetRectEmpty();
      return FALSE;
    }
    SetRect(Max(a.left, b.left), Max(a.top, b.top), Min(a.right, b.right), Min(a.bottom, b.bottom));
    return TRUE;
  }
  // The smallest rectangle holding both; an empty one does not count. FALSE
  // (and all zero) when both are empty.
  BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept
  {
    CRect a(lpRect1), b(lpRect2);
    if (a.IsRectEmpty()) {
      if (b.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
      }
      *this = b;
    } else if (b.IsRectEmpty()) {
      *this = a;
    } else {
      SetRect(Min(a.left, b.left), Min(a.top, b.top), Max(a.right, b.right), Max(a.bottom, b.bottom));
    }
    return TRUE;
  }
  // lpRectSrc1 without lpRectSrc2 when what is left is still a rectangle,
  // else lpRectSrc1 whole; FALSE when nothing is left.
  BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) noexcept
  {
    CRect a(lpRectSrc1), b(lpRectSrc2), overlap;
    if (a.IsRectEmpty()) {
      SetRectEmpty();
      return FALSE;
    }
    *this = a;
    if (!overlap.IntersectRect(&a, &b))
      return TRUE;
    if (overlap.left <= a.left && overlap.right >= a.right) {
      if (overlap.top <= a.top && overlap.bottom >= a.bottom) {
        SetRectEmpty();
        return FALSE;
      }
      if (overlap.top <= a.top)
        top = overlap.bottom;
      else if (overlap.bottom >= a.bottom)
        bottom = overlap.top;
    } else if (overlap.top <= a.top && overlap.bottom >= a.bottom) {
      if (overlap.left <= a.left)
        left = overlap.right;
      else if (overlap.right >= a.right)
        right = overlap.left;
    }
    return TRUE;
  }

  CRect& operator=(const RECT& srcRect) noexcept
  {
    CopyRect(&srcRect);
    return *this;
  }
  bool operator==(const RECT& rect) const noexcept { return EqualRect(&rect) != FALSE; }
  bool operator!=(const RECT& rect) const noexcept { return !EqualRect(&rect); }
  void operator+=(POINT point) noexcept { OffsetRect(point); }
  void operator+=(SIZE size) noexcept { OffsetRect(size); }
  void operator+=(LPCRECT lpRect) noexcept { InflateRect(lpRect); }
  void operator-=(POINT point) noexcept { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) noexcept { OffsetRect(-size.cx, -size.cy); }
  void operator-=(LPCRECT lpRect) noexcept { DeflateRect(lpRect); }
  void operator&=(const RECT& rect) noexcept { IntersectRect(this, &rect); }
  void operator|=(const RECT& rect) noexcept { UnionRect(this, &rect); }

  CRect operator+(POINT point) const noexcept { CRect r(*this); r.OffsetRect(point); return r; }
  CRect operator-(POINT point) const noexcept { CRect r(*this); r.OffsetRect(-point.x, -point.y); return r; }
  CRect operator+(SIZE size) const noexcept { CRect r(*this); r.OffsetRect(size); return r; }
  CRect operator-(SIZE size) const noexcept { CRect r(*this); r.OffsetRect(-size.cx, -size.cy); return r; }
  CRect operator+(LPCRECT lpRect) const noexcept { CRect r(this); r.InflateRect(lpRect); return r; }
  CRect operator-(LPCRECT lpRect) const noexcept { CRect r(this); r.DeflateRect(lpRect); return r; }
  CRect operator&(const RECT& rect2) const noexcept { CRect r; r.IntersectRect(this, &rect2); return r; }
  CRect operator|(const RECT& rect2) const noexcept { CRect r; r.UnionRect(this, &rect2); return r; }

private:
  static LONG Min(LONG a, LONG b) noexcept { return a < b ? a : b; }
  static LONG Max(LONG a, LONG b) noexcept { return a > b ? a : b; }
};

inline CPoint CSize::operator+(POINT point) const noexcept { return CPoint(cx + point.x, cy + point.y); }
inline CPoint CSize::operator-(POINT point) const noexcept { return CPoint(cx - point.x, cy - point.y); }
inline CRect CSize::operator+(const RECT* lpRect) const noexcept { return CRect(lpRect) + *this; }
inline CRect CSize::operator-(const RECT* lpRect) const noexcept { return CRect(lpRect) - *this; }
inline CRect CPoint::operator+(const RECT* lpRect) const noexcept { return CRect(lpRect) + *this; }
inline CRect CPoint::operator-(const RECT* lpRect) const noexcept { return CRect(lpRect) - *this; }
