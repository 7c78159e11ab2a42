// The non-client geometry of a skinned window.
#include "Sabrel/Core/CSkinWindowNC.h"
#include <algorithm>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CSkinnableDialog.h"

namespace {

const DWORD kOverlappedWindowBits = 0x00CF0000;  // WS_OVERLAPPEDWINDOW
const int kMaxBorder = 4;

int Metric(int index)
{
  return ::GetSystemMetrics(index);
}

} // namespace

CSkinWindowNC::CSkinWindowNC() : m_dwStyle(0), m_pWnd(nullptr)
{
}

CSkinWindowNC::CSkinWindowNC(CWnd* pWnd) : m_dwStyle(0), m_pWnd(nullptr)
{
  Attach(pWnd);
}

void CSkinWindowNC::Attach(CWnd* pWnd)
{
  m_pWnd = pWnd;
  m_dwStyle = static_cast<DWORD>(::GetWindowLongW(pWnd->GetSafeHwnd(), GWL_STYLE));
}

int CSkinWindowNC::GetXBorder() const
{
  return std::min(Metric((m_dwStyle & kOverlappedWindowBits) ? SM_CXFRAME : SM_CXBORDER), kMaxBorder);
}

int CSkinWindowNC::GetYBorder() const
{
  return std::min(Metric((m_dwStyle & kOverlappedWindowBits) ? SM_CYFRAME : SM_CYBORDER), kMaxBorder);
}

CRect CSkinWindowNC::WindowRect() const
{
  CRect rc;
  HWND hWnd = m_pWnd->GetSafeHwnd();
  if (hWnd != nullptr)
    ::GetWindowRect(hWnd, &rc);
  rc.OffsetRect(-rc.left, -rc.top);
  return rc;
}

CRect CSkinWindowNC::GetBorderRect(CRect wnd, int side) const
{
  if (IsUnsetRect(wnd))
    wnd = WindowRect();
  wnd.OffsetRect(-wnd.left, -wnd.top);
  const int w = wnd.Width();
  const int h = wnd.Height();
  switch (side) {
  case WINDOWSIDE_TOP:
    return CRect(0, 0, w, GetYBorder());
  case WINDOWSIDE_LEFT:
    return CRect(0, 0, GetXBorder(), h);
  case WINDOWSIDE_RIGHT:
    return CRect(w - GetXBorder(), 0, w, h);
  case WINDOWSIDE_BOTTOM:
    return CRect(0, h - GetYBorder(), w, h);
  default:
    return UnsetRect();
  }
}

CRect CSkinWindowNC::GetLeftBorderRect() const
{
  return HasBorder() ? GetBorderRect(UnsetRect(), WINDOWSIDE_LEFT) : CRect();
}

CRect CSkinWindowNC::GetRightBorderRect() const
{
  return HasBorder() ? GetBorderRect(UnsetRect(), WINDOWSIDE_RIGHT) : CRect();
}

CRect CSkinWindowNC::GetTopBorderRect() const
{
  return HasBorder() ? GetBorderRect(UnsetRect(), WINDOWSIDE_TOP) : CRect();
}

CRect CSkinWindowNC::GetBottomBorderRect() const
{
  return HasBorder() ? GetBorderRect(UnsetRect(), WINDOWSIDE_BOTTOM) : CRect();
}

CRect CSkinWindowNC::GetCaptionRect() const
{
  if (!HasCaption())
    return CRect();
  return CRect(GetLeftBorderRect().right, GetTopBorderRect().bottom, GetRightBorderRect().left,
               Metric(SM_CYCAPTION) + Metric(SM_CYBORDER));
}

CRect CSkinWindowNC::GetCaptionRectNB() const
{
  if (!HasCaption())
    return CRect();
  const CRect wnd = WindowRect();
  const int xb = GetXBorder();
  const int yb = GetYBorder();
  return CRect(xb, yb, wnd.Width() - xb, yb + Metric(SM_CYBORDER) + Metric(SM_CYCAPTION));
}

CRect CSkinWindowNC::GetMenubarRect() const
{
  CRect client;
  if (m_pWnd->GetSafeHwnd() != nullptr)
    ::GetClientRect(m_pWnd->GetSafeHwnd(), &client);
  return CRect(GetLeftBorderRect().right, GetCaptionRect().bottom, GetRightBorderRect().left,
               GetBottomBorderRect().top - client.Height());
}

CRect CSkinWindowNC::GetClientAreaRect() const
{
  const int left = GetLeftBorderRect().right;
  const int right = GetRightBorderRect().left;
  const int bottom = GetBottomBorderRect().top;
  if (!HasCaption())
    return CRect(left, 0, right, bottom);
  HWND hWnd = m_pWnd->GetSafeHwnd();
  const int top = (hWnd != nullptr && ::GetMenu(hWnd) != nullptr) ? GetMenubarRect().bottom : GetCaptionRect().bottom;
  return CRect(left, top, right, bottom);
}

CRect CSkinWindowNC::GetIconRect() const
{
  HICON hSmall = nullptr;
  if (CSkinnableDialog* pDialog = dynamic_cast<CSkinnableDialog*>(m_pWnd))
    hSmall = pDialog->GetIcon(FALSE);
  const int left = GetLeftBorderRect().right;
  if (!HasSysMenu() || hSmall == nullptr)
    return CRect(left, 0, left, 0);
  const CRect cap = GetCaptionRect();
  const int x = cap.left + Metric(SM_CXFRAME) + Metric(SM_CXBORDER);
  const int y = cap.top + Metric(SM_CYFRAME);
  return CRect(x, y, x + Metric(SM_CXSIZE), y + Metric(SM_CYSIZE));
}

CSize CSkinWindowNC::ButtonSize(CSize s) const
{
  if (s.cx == -1 && s.cy == -1)
    return CSize(Metric(SM_CXSIZE), Metric(SM_CYSIZE));
  return s;
}

// The index-th button place from the caption's right (0 close, 1
// maximize, 2 minimize): each starts a button and a border pixel left of
// the one before; the close button ends a border pixel short of the
// caption's right, the others where the next one starts.
CRect CSkinWindowNC::DefaultButtonRect(CSize s, int index) const
{
  if (!HasSysMenu())
    return CRect();
  s = ButtonSize(s);
  const CRect cap = GetCaptionRect();
  const int bx = Metric(SM_CXBORDER);
  const int right = cap.right - index * (s.cx + bx) - (index == 0 ? bx : 0);
  return CRect(cap.right - (index + 1) * (s.cx + bx), cap.top, right, cap.top + s.cy);
}

CRect CSkinWindowNC::GetDefaultCloseRect(CSize s) const
{
  return DefaultButtonRect(s, 0);
}

CRect CSkinWindowNC::GetDefaultMaxRect(CSize s) const
{
  return DefaultButtonRect(s, 1);
}

CRect CSkinWindowNC::GetDefaultMinRect(CSize s) const
{
  return DefaultButtonRect(s, 2);
}

CRect CSkinWindowNC::GetCaptionTextRect(CSize s) const
{
  const CRect cap = GetCaptionRect();
  const int bx = Metric(SM_CXBORDER);
  const CRect buttons[3] = {GetDefaultCloseRect(s), GetDefaultMaxRect(s), GetDefaultMinRect(s)};
  int widths = 0;
  int count = 0;
  for (const CRect& rc : buttons) {
    widths += rc.Width();
    if (rc.Width() != 0)
      ++count;
  }
  CRect text;
  text.left = GetIconRect().right + bx;
  text.top = cap.top + Metric(SM_CYFRAME);
  text.bottom = cap.bottom;
  text.right = (cap.right - cap.left) - (count + 1) * bx - widths;
  return text;
}

HRGN CSkinWindowNC::GetBorderRGN() const
{
  if (!HasBorder())
    return nullptr;
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  for (const CRect& rc : {GetLeftBorderRect(), GetRightBorderRect(), GetTopBorderRect(), GetBottomBorderRect()}) {
    HRGN hPart = ::CreateRectRgnIndirect(&rc);
    ::CombineRgn(hRgn, hRgn, hPart, RGN_OR);
    ::DeleteObject(hPart);
  }
  return hRgn;
}
