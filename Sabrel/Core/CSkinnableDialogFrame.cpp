// The skinned dialog's frame and non-client area: the non-client
// rectangles, the frame pieces in the composites, the caption buttons,
// icon and title, hit testing, the non-client mouse, the hot caption button
// and its hover timer, and printing.
#include <algorithm>
#include "Logging/Log.h"
#include "Sabrel/Core/CSkinLayoutData.h"
#include "Sabrel/Core/CSkinnableDialog.h"

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);

bool IsCaptionButton(UINT nHitTest)
{
  return nHitTest == HTMINBUTTON || nHitTest == HTMAXBUTTON || nHitTest == HTCLOSE;
}

// A memory DC with a bitmap selected, given back when it goes.
class CSelectedBitmapDC {
public:
  CSelectedBitmapDC(HDC hCompatible, HBITMAP hBitmap) : m_hDC(::CreateCompatibleDC(hCompatible)), m_hOld(nullptr)
  {
    if (m_hDC != nullptr && hBitmap != nullptr)
      m_hOld = ::SelectObject(m_hDC, hBitmap);
  }
  ~CSelectedBitmapDC()
  {
    if (m_hDC == nullptr)
      return;
    if (m_hOld != nullptr)
      ::SelectObject(m_hDC, m_hOld);
    ::DeleteDC(m_hDC);
  }
  CSelectedBitmapDC(const CSelectedBitmapDC&) = delete;
  CSelectedBitmapDC& operator=(const CSelectedBitmapDC&) = delete;
  HDC Get() const { return m_hDC; }

private:
  HDC m_hDC;
  HGDIOBJ m_hOld;
};

// Copies skin pieces (plain copies) from the picture in one DC to another.
class CPiecePainter {
public:
  CPiecePainter(CDC* pSrc, CDC* pDst) : m_hSrc(pSrc->GetSafeHdc()), m_hDst(pDst->GetSafeHdc()) {}
  void Copy(const CRect& piece, int x, int y) const
  {
    ::BitBlt(m_hDst, x, y, piece.Width(), piece.Height(), m_hSrc, piece.left, piece.top, SRCCOPY);
  }
  void Stretch(const CRect& piece, int x, int y, int w, int h) const
  {
    ::StretchBlt(m_hDst, x, y, w, h, m_hSrc, piece.left, piece.top, piece.Width(), piece.Height(), SRCCOPY);
  }

private:
  HDC m_hSrc;
  HDC m_hDst;
};

} // namespace

// ---- Non-client rectangles ----------------------------------------------------------------

void CSkinnableDialog::RefreshNCRect(CRect wnd)
{
  const CRect top = m_nc.GetBorderRect(wnd, WINDOWSIDE_TOP);
  const CRect left = m_nc.GetBorderRect(wnd, WINDOWSIDE_LEFT);
  const CRect right = m_nc.GetBorderRect(wnd, WINDOWSIDE_RIGHT);
  const CRect bottom = m_nc.GetBorderRect(wnd, WINDOWSIDE_BOTTOM);
  if (m_nc.HasCaption()) {
    // Before a skin gives the caption its height it ends at the border.
    m_rcCaption = CRect(left.right, top.bottom, right.left, std::max(m_rcPieces[1][WNDBG_TL].Height(), top.bottom));
    RecalculateMenuItems(wnd);
  } else {
    m_rcCaption = m_rcMenubar = CRect();
  }
  if (!m_nc.HasCaption() && !m_nc.HasBorder()) {
    CRect rc = IsUnsetRect(wnd) ? CRect() : wnd;
    if (IsUnsetRect(wnd) && m_hWnd != nullptr)
      GetWindowRect(&rc);
    m_rcClient = CRect(0, 0, rc.Width(), rc.Height());
  } else if (!m_nc.HasCaption()) {
    m_rcClient = CRect(left.right, top.bottom, right.left, bottom.top);
  } else {
    const int T = m_rcMenubar.bottom >= 1 ? m_rcMenubar.bottom : m_rcCaption.bottom;
    m_rcClient = CRect(left.right, T, right.left, bottom.top);
  }
}

void CSkinnableDialog::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
  // On entry the first rectangle is the proposed window rectangle.
  const CRect proposed(lpncsp->rgrc[0]);
  Default();
  if (!bCalcValidRects || m_bKeepDefaultFrame || m_pSkin == nullptr)
    return;
  RefreshNCRect(proposed);
  if (m_nc.HasCaption()) {
    CRect client = m_rcClient;
    client.OffsetRect(proposed.left, proposed.top);
    lpncsp->rgrc[0] = client;
  }
}

void CSkinnableDialog::RecalcFrame()
{
  if (m_hWnd != nullptr)
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Frame composition --------------------------------------------------------------------

void CSkinnableDialog::PaintNonClientBorders(CDC* pSrc, CDC* pDst, CRect wnd, BOOL bActive)
{
  const int W = wnd.Width();
  const int H = wnd.Height();
  if (W < 1 || H < 1) {
    LogWrite(LOGLEVEL_INFO, L"PaintNonClientBorders failed due to invalid window rect specifiied.");
    return;
  }
  const CRect* p = m_rcPieces[bActive ? 1 : 0];
  const CRect& TL = p[WNDBG_TL];
  const CRect& TR = p[WNDBG_TR];
  const CRect& TC = p[WNDBG_TC];
  const CRect& SL = p[WNDBG_SL];
  const CRect& SR = p[WNDBG_SR];
  const CRect& BL = p[WNDBG_BL];
  const CRect& BR = p[WNDBG_BR];
  const CRect& BC = p[WNDBG_BC];
  const CPiecePainter paint(pSrc, pDst);
  if (m_nc.HasCaption()) {
    LogWrite(LOGLEVEL_INFO, L"PaintNonClientBorders DrawCascade");
    DrawCascade(pSrc, TC.left, TC.top, TC.right, TC.bottom, pDst, 0, 0, W, TC.Height());
    LogWrite(LOGLEVEL_INFO, L"PaintNonClientBorders DrawCascade done!");
    paint.Copy(TL, 0, 0);
    paint.Copy(TR, W - TR.Width(), 0);
  }
  // The sides start below the corners, whose height is that of their
  // pieces wherever in the image the pieces lie (the inactive ones below
  // the active ones, say).
  paint.Stretch(SL, 0, TL.Height(), SL.Width(), H - BL.Height());
  paint.Stretch(SR, W - SR.Width(), TR.Height(), SR.Width(), H - BR.Height());
  paint.Stretch(BC, 0, H - BC.Height(), W, BC.Height());
  paint.Copy(BL, 0, H - BL.Height());
  paint.Copy(BR, W - BR.Width(), H - BR.Height());
}

void CSkinnableDialog::PaintClientArea(CDC* pSrc, CDC* pDst, CRect wnd, BOOL bActive)
{
  const CRect* p = m_rcPieces[1];  // the client always shows the active pieces
  const CRect& TL = p[WNDBG_INNER_TL];
  const CRect& TR = p[WNDBG_INNER_TR];
  const CRect& TC = p[WNDBG_INNER_TC];
  const CRect& SL = p[WNDBG_INNER_SL];
  const CRect& SR = p[WNDBG_INNER_SR];
  const CRect& BL = p[WNDBG_INNER_BL];
  const CRect& BR = p[WNDBG_INNER_BR];
  const CRect& BC = p[WNDBG_INNER_BC];
  const CRect& C = p[WNDBG_INNER_C];
  const int L = m_rcClient.left;
  const int T = m_rcClient.top;
  const int R = m_rcClient.right;
  const int B = m_rcClient.bottom;
  const CPiecePainter paint(pSrc, pDst);
  paint.Stretch(C, L, T, R - L, B - T);
  DrawCascade(pSrc, TC.left, TC.top, TC.right, TC.bottom, pDst, L + TL.Width(), T, R, T + TC.Height());
  paint.Copy(TL, L, T);
  paint.Copy(TR, R - TR.Width(), T);

  for (UINT z = 1; m_pLayout != nullptr; ++z) {
    CSkinBackgroundLayerData* pLayer = m_pLayout->GetLayer(z);
    if (pLayer == nullptr)
      break;
    if (pLayer->GetBackgroundImage() == nullptr)
      continue;
    const CRect rc = pLayer->GetDimension();
    const DWORD o = pLayer->GetDrawOption();
    const bool bWidth = (o & 1) != 0;
    const bool bHeight = (o & 2) != 0 && !bWidth;
    tagDRAWIMAGEPARAMS params;
    InitDrawImageParams(&params);
    params.hBitmap = pLayer->GetBackgroundImage();
    // The layer's rectangle is in client coordinates: its right and bottom
    // are moved into the composite as its left and top are.
    params.rcDest.left = rc.left + L;
    params.rcDest.top = rc.top + T;
    params.rcDest.right = bWidth ? R - (rc.left + L) : rc.right + L;
    params.rcDest.bottom = bHeight ? B - rc.bottom : rc.bottom + T;
    params.nMode = bHeight ? DRAWIMAGE_VERT_THREESLICE : DRAWIMAGE_HORZ_THREESLICE;
    params.nPieces = 3;
    params.crTransparent = RGB(255, 0, 255);
    params.pDC = pDst;
    DrawSkinImage(&params);
  }

  paint.Stretch(SL, L, T + TL.Height(), SL.Width(), (B - T) - TL.Height());
  paint.Stretch(SR, R - SR.Width(), T + TR.Height(), SR.Width(), (B - T) - TR.Height());
  DrawCascade(pSrc, BC.left, BC.top, BC.right, BC.bottom, pDst, L, B - BC.Height(), R - SR.Width(), B);
  paint.Copy(BL, L, B - BL.Height());
  paint.Copy(BR, R - BR.Width(), B - BR.Height());
}

// ---- Caption buttons ----------------------------------------------------------------------

CRect CSkinnableDialog::GetButtonImageRect(WNDBUTTONELEM elem, BUTTONSTATE state) const
{
  if (static_cast<int>(state) > 5 || static_cast<int>(state) < 0)
    return UnsetRect();
  int column = -1;
  if (elem == WNDBUTTON_MIN)
    column = 0;
  else if (elem == WNDBUTTON_MAX)
    column = IsZoomed() ? 3 : 1;
  else if (elem == WNDBUTTON_CLOSE)
    column = 2;
  const int gap = static_cast<int>(m_nButtonGap);
  const int x = column * (m_buttonCell.cx + gap);
  const int y = static_cast<int>(state) * (m_buttonCell.cy + gap);
  return CRect(x, y, x + m_buttonCell.cx, y + m_buttonCell.cy);
}

// Where a caption button answers the mouse: its stored place or the
// default one, moved by the caption pad. A minimize button without a
// maximize button takes the maximize button's place.
CRect CSkinnableDialog::CaptionButtonHitRect(WNDBUTTONELEM elem) const
{
  CRect rc;
  if (elem == WNDBUTTON_CLOSE)
    rc = !IsUnsetRect(m_rcButtonClose) ? m_rcButtonClose : m_nc.GetDefaultCloseRect(m_buttonCell);
  else if (elem == WNDBUTTON_MAX || (elem == WNDBUTTON_MIN && !m_nc.HasMaximize()))
    rc = !IsUnsetRect(m_rcButtonMax) ? m_rcButtonMax : m_nc.GetDefaultMaxRect(m_buttonCell);
  else if (elem == WNDBUTTON_MIN)
    rc = !IsUnsetRect(m_rcButtonMin) ? m_rcButtonMin : m_nc.GetDefaultMinRect(m_buttonCell);
  else
    return CRect();
  if (!IsUnsetRect(m_rcCaptionPad))
    rc.OffsetRect(-m_rcCaptionPad.right, m_rcCaptionPad.top);
  return rc;
}

// The button's image is centred on the caption's height (less the pad).
CRect CSkinnableDialog::CaptionButtonDrawRect(const CRect& rcHit, int nImageHeight) const
{
  const int capH = m_rcCaption.Height();
  const int y = rcHit.top + (capH / 2 - m_rcCaptionPad.bottom) - nImageHeight / 2 + m_rcCaptionPad.top;
  return CRect(rcHit.left, y, rcHit.right, y + rcHit.Height());
}

void CSkinnableDialog::DrawCaptionButtonCell(CDC* pDst, const CRect& rcSource, const CRect& rcHit)
{
  if (m_hBitmaps[BITMAPELEM_MINMAX] == nullptr || rcHit.IsRectEmpty())
    return;
  CSelectedBitmapDC src(pDst->GetSafeHdc(), m_hBitmaps[BITMAPELEM_MINMAX]);
  const CRect rc = CaptionButtonDrawRect(rcHit, rcHit.Height());
  ::TransparentBlt(pDst->GetSafeHdc(), rc.left, rc.top, rc.Width(), rc.Height(), src.Get(), rcSource.left, rcSource.top,
                   rcSource.Width(), rcSource.Height(), kMagenta);
}

void CSkinnableDialog::PaintCaptionButtons(CDC* pDst)
{
  m_rcHitClose = CaptionButtonHitRect(WNDBUTTON_CLOSE);
  m_rcHitMax = CaptionButtonHitRect(WNDBUTTON_MAX);
  m_rcHitMin = CaptionButtonHitRect(WNDBUTTON_MIN);
  if (m_nc.HasSysMenu())
    DrawCaptionButtonCell(pDst, GetButtonImageRect(WNDBUTTON_CLOSE, BSTATE_NORMAL), m_rcHitClose);
  if (m_nc.HasMaximize())
    DrawCaptionButtonCell(pDst, GetButtonImageRect(WNDBUTTON_MAX, BSTATE_NORMAL), m_rcHitMax);
  if (m_nc.HasMinimize())
    DrawCaptionButtonCell(pDst, GetButtonImageRect(WNDBUTTON_MIN, BSTATE_NORMAL), m_rcHitMin);
}

void CSkinnableDialog::PaintCaptionButtonsState(CDC* pDC)
{
  if (m_eHotButton == WNDBUTTON_NONE)
    return;
  DrawCaptionButtonCell(pDC, GetButtonImageRect(m_eHotButton, m_eHotState), CaptionButtonHitRect(m_eHotButton));
}

// ---- Caption icon and title ---------------------------------------------------------------

void CSkinnableDialog::PaintCaptionIcon(CDC* pDC)
{
  HICON hSmall = GetIcon(FALSE);
  if (pDC == nullptr || hSmall == nullptr)
    return;
  const int x0 = m_nc.GetBorderRect(UnsetRect(), WINDOWSIDE_LEFT).right;
  const int y0 = m_nc.GetBorderRect(UnsetRect(), WINDOWSIDE_TOP).bottom;
  if (m_hCaptionIconImage != nullptr) {
    BITMAP bm = {};
    ::GetObjectW(m_hCaptionIconImage, sizeof bm, &bm);
    CSelectedBitmapDC src(pDC->GetSafeHdc(), m_hCaptionIconImage);
    if (IsUnsetRect(m_rcCaptionIcon)) {
      const CRect icon = m_nc.GetIconRect();
      const int w = std::min<int>(icon.Width(), bm.bmWidth);
      const int h = std::min<int>(icon.Height(), bm.bmHeight);
      ::TransparentBlt(pDC->GetSafeHdc(), x0, y0, w, h, src.Get(), 0, 0, w, h, kMagenta);
    } else {
      ::TransparentBlt(pDC->GetSafeHdc(), m_rcCaptionIcon.left, m_rcCaptionIcon.top, bm.bmWidth, bm.bmHeight,
                       src.Get(), 0, 0, bm.bmWidth, bm.bmHeight, kMagenta);
    }
    return;
  }
  if (IsUnsetRect(m_rcCaptionIcon))
    ::DrawIconEx(pDC->GetSafeHdc(), x0, y0, hSmall, m_buttonCell.cx, m_buttonCell.cy, 0, nullptr, DI_NORMAL | DI_COMPAT);
  else
    ::DrawIconEx(pDC->GetSafeHdc(), m_rcCaptionIcon.left, m_rcCaptionIcon.top, hSmall, m_rcCaptionIcon.Width(),
                 m_rcCaptionIcon.Height(), 0, nullptr, DI_NORMAL | DI_COMPAT);
}

void CSkinnableDialog::PaintCaptionTitle(CDC* pDC, BOOL bActive)
{
  if (!m_bShowCaption || pDC == nullptr)
    return;
  const HDC hDC = pDC->GetSafeHdc();
  CFont* pFont = m_pFonts[bActive ? FONTELEM_CAPTION_ACTIVE : FONTELEM_CAPTION_INACTIVE];
  HGDIOBJ hOldFont = pFont != nullptr && pFont->GetSafeHandle() != nullptr ? ::SelectObject(hDC, pFont->GetSafeHandle())
                                                                          : nullptr;
  const COLORREF crOld = ::SetTextColor(hDC, m_colors[bActive ? COLORELEM_CAPTION_ACTIVE : COLORELEM_CAPTION_INACTIVE]);
  const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);

  CString text;
  GetWindowText(text);
  SIZE extent = {};
  ::GetTextExtentPoint32W(hDC, text, text.GetLength(), &extent);
  CRect rc = m_rcCaption;
  const CRect icon = !IsUnsetRect(m_rcCaptionIcon) ? m_rcCaptionIcon : m_nc.GetIconRect();
  if (m_hIconSmall != nullptr)
    rc.left = icon.right + ::GetSystemMetrics(SM_CXBORDER);
  rc.right = m_nc.GetCaptionTextRect(m_buttonCell).right;
  if (!IsUnsetRect(m_rcCaptionPad))
    rc.OffsetRect(m_rcCaptionPad.left, 0);
  if (m_bCenterCaption) {
    CRect wnd;
    GetWindowRect(&wnd);
    rc.left = (wnd.Width() - extent.cx) / 2 - m_rcButtonMin.right - m_rcButtonClose.right;
  }
  rc.top = -3;
  // A caption is shown as it stands: an "&" in it is no access key.
  ::DrawTextW(hDC, text, text.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);

  ::SetBkMode(hDC, nOldMode);
  ::SetTextColor(hDC, crOld);
  if (hOldFont != nullptr)
    ::SelectObject(hDC, hOldFont);
}

void CSkinnableDialog::ShowCaption(BOOL bShow)
{
  m_bShowCaption = bShow;
}

BOOL CSkinnableDialog::DrawCaption(CDC*, const RECT*, UINT)
{
  SendMessage(WM_NCPAINT);
  return TRUE;
}

HICON CSkinnableDialog::SetIcon(HICON hIcon, BOOL bBig)
{
  HICON hPrevious = reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBig ? ICON_BIG : ICON_SMALL,
                                                        reinterpret_cast<LPARAM>(hIcon)));
  (bBig ? m_hIconBig : m_hIconSmall) = hIcon;
  SendMessage(WM_NCPAINT);
  return hPrevious;
}

HICON CSkinnableDialog::GetIcon(BOOL bBig) const
{
  HICON hIcon = m_hWnd != nullptr ? reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON,
                                                                           bBig ? ICON_BIG : ICON_SMALL, 0))
                                  : nullptr;
  return hIcon != nullptr ? hIcon : (bBig ? m_hIconBig : m_hIconSmall);
}

void CSkinnableDialog::SetSystemMenu(CMenu* pMenu)
{
  m_pSystemMenu = pMenu;
}

void CSkinnableDialog::SetWindowTextW(LPCWSTR lpszString)
{
  CString current;
  GetWindowText(current);
  if (current == CString(lpszString))
    return;
  CWnd::SetWindowText(lpszString);
  m_strCaption = lpszString;
  SendMessage(WM_NCPAINT);
}

// Whatever sets the text, the caption shows it at once.
LRESULT CSkinnableDialog::OnSetText(WPARAM, LPARAM)
{
  LRESULT lResult = Default();
  SendMessage(WM_NCPAINT);
  return lResult;
}

// ---- Painting the non-client area ---------------------------------------------------------

BOOL CSkinnableDialog::PaintNonClientImage(HDC hDC)
{
  HBITMAP hComposite = m_hComposite[m_bActive ? 1 : 0];
  if (hComposite == nullptr)
    hComposite = m_hComposite[m_bActive ? 0 : 1];
  if (hComposite == nullptr || hDC == nullptr)
    return FALSE;
  const CRect wnd = m_rcWindowCopy;
  HBITMAP hImage = ::CreateCompatibleBitmap(hDC, std::max(wnd.Width(), 1), std::max(wnd.Height(), 1));
  BOOL bPainted = FALSE;
  {
    CSelectedBitmapDC composite(hDC, hComposite);
    CSelectedBitmapDC image(hDC, hImage);
    if (composite.Get() != nullptr && image.Get() != nullptr) {
      if (m_nc.HasBorder())
        ::BitBlt(image.Get(), 0, 0, wnd.Width(), wnd.Height(), composite.Get(), 0, 0, SRCCOPY);
      CDC* pImageDC = CDC::FromHandle(image.Get());
      if (m_pMenu != nullptr && m_pCurrentItem != nullptr)
        PaintMenuItemState(pImageDC, m_pCurrentItem);
      if (m_nc.HasCaption()) {
        PaintCaptionIcon(pImageDC);
        PaintCaptionTitle(pImageDC, m_bActive);
        PaintCaptionButtonsState(pImageDC);
      }
      ::BitBlt(hDC, 0, 0, wnd.Width(), wnd.Height(), image.Get(), 0, 0, SRCCOPY);
      bPainted = TRUE;
    }
  }
  if (!bPainted)
    LogWrite(LOGLEVEL_WARNING, L"CreateCOmaptibleDC in CSkinnableDialog's OnNCPaint function failed!");
  ::DeleteObject(hImage);
  return bPainted;
}

void CSkinnableDialog::OnNcPaint()
{
  if (!IsInputDesktop() || m_hWnd == nullptr)
    return;
  HDC hDC = ::GetWindowDC(m_hWnd);
  if (hDC == nullptr)
    return;
  ::ExcludeClipRect(hDC, m_rcClient.left, m_rcClient.top, m_rcClient.right, m_rcClient.bottom);
  PaintNonClientImage(hDC);
  ::ReleaseDC(m_hWnd, hDC);
}

BOOL CSkinnableDialog::OnNcActivate(BOOL bActive)
{
  LogWrite(LOGLEVEL_INFO, L"OnNcActivate\n");
  m_bActive = bActive;
  ProcessResize(bActive, TRUE);
  SendMessage(WM_NCPAINT);
  return TRUE;
}

// ---- Printing -----------------------------------------------------------------------------

void CSkinnableDialog::PaintClientImage(HDC hDC, int x, int y)
{
  HBITMAP hComposite = m_hComposite[1] != nullptr ? m_hComposite[1] : m_hComposite[0];
  if (hComposite == nullptr)
    return;
  CSelectedBitmapDC composite(hDC, hComposite);
  ::BitBlt(hDC, x, y, m_rcClient.Width(), m_rcClient.Height(), composite.Get(), m_rcClient.left, m_rcClient.top,
           SRCCOPY);
}

void CSkinnableDialog::PrintChildren(HDC hDC, int x, int y, UINT nFlags)
{
  // From the bottom of the z-order up, so that upper children cover lower ones.
  for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD) != nullptr ? ::GetWindow(::GetWindow(m_hWnd, GW_CHILD), GW_HWNDLAST)
                                                                : nullptr;
       hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDPREV)) {
    if (!::IsWindowVisible(hChild))
      continue;
    CRect rc;
    ::GetWindowRect(hChild, &rc);
    ScreenToClient(&rc);
    POINT old;
    ::OffsetViewportOrgEx(hDC, x + rc.left, y + rc.top, &old);
    ::SendMessageW(hChild, WM_PRINT, reinterpret_cast<WPARAM>(hDC),
                   (nFlags | PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN) & ~PRF_CHECKVISIBLE);
    ::SetViewportOrgEx(hDC, old.x, old.y, nullptr);
  }
}

// Prints the window as it is shown: the composed frame and caption, the
// client background and the children.
LRESULT CSkinnableDialog::OnPrint(WPARAM wParam, LPARAM lParam)
{
  LogWrite(LOGLEVEL_INFO, L"OnPrint\n");
  const HDC hDC = reinterpret_cast<HDC>(wParam);
  const UINT nFlags = static_cast<UINT>(lParam);
  if (!(nFlags & PRF_NONCLIENT))
    return Default();
  if ((nFlags & PRF_CHECKVISIBLE) && !IsWindowVisible())
    return 0;
  PaintNonClientImage(hDC);
  if (nFlags & PRF_CLIENT)
    PaintClientImage(hDC, m_rcClient.left, m_rcClient.top);
  if (nFlags & PRF_CHILDREN)
    PrintChildren(hDC, m_rcClient.left, m_rcClient.top, nFlags);
  return 0;
}

LRESULT CSkinnableDialog::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
  PaintClientImage(reinterpret_cast<HDC>(wParam), 0, 0);
  if (static_cast<UINT>(lParam) & PRF_CHILDREN)
    PrintChildren(reinterpret_cast<HDC>(wParam), 0, 0, static_cast<UINT>(lParam));
  return 0;
}

// ---- Hit testing and the non-client mouse -------------------------------------------------

LRESULT CSkinnableDialog::OnNcHitTest(CPoint point)
{
  CRect wnd;
  GetWindowRect(&wnd);
  const CPoint pt(point.x - wnd.left, point.y - wnd.top);
  if (m_nc.HasSysMenu() && m_rcHitClose.PtInRect(pt))
    return HTCLOSE;
  if (m_nc.HasMinimize() && m_rcHitMin.PtInRect(pt))
    return HTMINBUTTON;
  if (m_nc.HasMaximize() && m_rcHitMax.PtInRect(pt))
    return HTMAXBUTTON;
  if (m_nc.HasSysMenu() && (!IsUnsetRect(m_rcCaptionIcon) ? m_rcCaptionIcon : m_nc.GetIconRect()).PtInRect(pt))
    return HTSYSMENU;
  if (m_nc.HasCaption() && m_rcCaption.PtInRect(pt))
    return HTCAPTION;
  if (m_pMenu != nullptr && m_rcMenubar.PtInRect(pt))
    return HTMENU;
  // The grip is the bottom-right sizing corner.
  if (IsOverGrip(point))
    return HTBOTTOMRIGHT;
  if (m_rcClient.PtInRect(pt))
    return HTCLIENT;
  return Default();
}

void CSkinnableDialog::SetCaptionButtonState(WNDBUTTONELEM elem, BUTTONSTATE state)
{
  m_eHotButton = elem;
  m_eHotState = state;
  SendMessage(WM_NCPAINT);
  SetTimer(SKINDLG_TIMER_HOVER, 150, nullptr);
}

BOOL CSkinnableDialog::ClearCaptionButtonState()
{
  const BOOL bWasSet = m_eHotButton != WNDBUTTON_NONE;
  m_eHotButton = WNDBUTTON_NONE;
  m_eHotState = BSTATE_NORMAL;
  return bWasSet;
}

BOOL CSkinnableDialog::ResetNonClientState(BOOL bRepaint)
{
  if (m_pCurrentItem == nullptr && m_eHotState == BSTATE_NORMAL)
    return FALSE;
  if (!ClearCaptionButtonState())
    ClearMenuBarState();
  if (bRepaint) {
    SendMessage(WM_NCPAINT);
    return FALSE;
  }
  return TRUE;
}

void CSkinnableDialog::ClearNonClientHot()
{
  if (m_pCurrentItem != nullptr || m_eHotState != BSTATE_NORMAL) {
    ClearCaptionButtonState();
    ClearMenuBarState();
  }
}

void CSkinnableDialog::OnNcMouseMove(UINT nHitTest, CPoint point)
{
  if (m_eHotState == BSTATE_PRESS && IsCaptionButton(nHitTest)) {
    LogWrite(LOGLEVEL_INFO, L"OnNCMouseMove return button not in state!\n");
    return;
  }
  if (nHitTest == HTCAPTION || (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT)) {
    ResetNonClientState(FALSE);
    SendMessage(WM_NCPAINT);
  } else if (nHitTest == HTMENU) {
    OnMenubarMouseMove(point);
  } else if (IsCaptionButton(nHitTest)) {
    ClearMenuBarState();
    SetCaptionButtonState(static_cast<WNDBUTTONELEM>(nHitTest), BSTATE_HOVER);
  } else {
    ClearCaptionButtonState();
    Default();
    SendMessage(WM_NCPAINT);
  }
}

void CSkinnableDialog::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
  const HWND hWnd = m_hWnd;
  if (nHitTest == HTSYSMENU) {
    if (m_pSystemMenu != nullptr) {
      // The dialog's own popup stands for the system menu: the system's
      // is not opened after it.
      m_pSystemMenu->TrackPopupMenu(TPM_CENTERALIGN, point.x, point.y, this);
      if (::IsWindow(hWnd))
        SendMessage(WM_NCPAINT);
      return;
    }
    CRect wnd;
    GetWindowRect(&wnd);
    const CRect icon = m_nc.GetIconRect();
    if (CMenu* pSystem = GetSystemMenu(FALSE))
      pSystem->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, wnd.left + icon.left, wnd.top + icon.bottom, this);
    return;
  }
  if (nHitTest == HTMENU) {
    OnMenubarLButtonDown(point);
    return;
  }
  if (IsCaptionButton(nHitTest)) {
    SetCaptionButtonState(static_cast<WNDBUTTONELEM>(nHitTest), BSTATE_PRESS);
    return;
  }
  Default();
  if (::IsWindow(hWnd))
    SendMessage(WM_NCPAINT);
}

void CSkinnableDialog::OnNcLButtonUp(UINT nHitTest, CPoint point)
{
  const HWND hWnd = m_hWnd;
  // A caption button acts when it is released where it was pressed.
  const BOOL bPressedHere = m_eHotState == BSTATE_PRESS && static_cast<UINT>(m_eHotButton) == nHitTest;
  m_eHotState = BSTATE_NORMAL;
  switch (nHitTest) {
  case HTSYSMENU:
    LogWrite(LOGLEVEL_INFO, L"HTSYSMENU LeftButtonUp!\n");
    break;
  case HTMINBUTTON:
    if (!bPressedHere)
      break;
    if (!IsIconic()) {
      ShowWindow(SW_SHOWMINIMIZED);
      SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    } else {
      ShowWindow(SW_SHOWNORMAL);
    }
    break;
  case HTMAXBUTTON:
    if (!bPressedHere)
      break;
    if (!IsZoomed()) {
      ShowWindow(SW_SHOWMAXIMIZED);
      SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    } else {
      ShowWindow(SW_SHOWNORMAL);
    }
    break;
  case HTCLOSE:
    // One request to close; the window (and this object) may be gone after it.
    if (bPressedHere)
      SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    break;
  default:
    break;
  }
  if (!::IsWindow(hWnd) || FromHandlePermanent(hWnd) != this)
    return;
  Default();
  SendMessage(WM_NCPAINT);
}

void CSkinnableDialog::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
  if (nHitTest != HTCAPTION || !m_nc.HasMaximize())
    return;
  if (IsZoomed()) {
    ShowWindow(SW_SHOWNORMAL);
    return;
  }
  ModifyStyle(WS_CLIPCHILDREN, 0);
  ShowWindow(SW_SHOWMAXIMIZED);
  SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
  ModifyStyle(0, WS_CLIPCHILDREN);
}

void CSkinnableDialog::OnNcRButtonDown(UINT nHitTest, CPoint point)
{
  if (nHitTest == HTCAPTION && m_pSystemMenu != nullptr) {
    m_pSystemMenu->TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, this);
    return;
  }
  SendMessage(WM_NCPAINT);
}

void CSkinnableDialog::OnNcRButtonUp(UINT, CPoint)
{
  SendMessage(WM_NCPAINT);
}

void CSkinnableDialog::OnHoverTimer()
{
  CPoint pt;
  ::GetCursorPos(&pt);
  CRect wnd;
  GetWindowRect(&wnd);
  if (m_pCurrentItem != nullptr) {
    CRect item(m_pCurrentItem->rcItem);
    item.OffsetRect(wnd.left, wnd.top);
    if (!item.PtInRect(pt) && !m_pCurrentItem->bPopupOpen)
      ResetNonClientState(TRUE);
  } else if (!wnd.PtInRect(pt)) {
    ResetNonClientState(TRUE);
  }
}

void CSkinnableDialog::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == SKINDLG_TIMER_HOVER)
    OnHoverTimer();
  else if (nIDEvent == SKINDLG_TIMER_MENUBAR)
    OnMenubarTimer();
  else
    CDialog::OnTimer(nIDEvent);
}

// ---- Client mouse, focus and frame messages -----------------------------------------------

void CSkinnableDialog::OnMouseMove(UINT nFlags, CPoint point)
{
  ClearNonClientHot();
  SendMessage(WM_NCPAINT);
  Default();
}

void CSkinnableDialog::OnKillFocus(CWnd* pNewWnd)
{
  Default();
  LogWrite(LOGLEVEL_INFO, L"OnKillFocus\n");
  ClearNonClientHot();
  SendMessage(WM_NCPAINT);
}

void CSkinnableDialog::OnSysCommand(UINT nID, LPARAM lParam)
{
  const UINT nCommand = nID & 0xFFF0;
  if (nCommand != SC_MOVE && nCommand != SC_SIZE) {
    Default();
    return;
  }
  const HWND hWnd = m_hWnd;
  SendMessage(WM_NCPAINT);
  m_bInSizeLoop = nCommand == SC_SIZE;
  Default();
  if (!::IsWindow(hWnd))
    return;
  m_bInSizeLoop = FALSE;
  SendMessage(WM_NCPAINT);
}

void CSkinnableDialog::OnDialogSize()
{
  SendMessage(WM_SYSCOMMAND, SC_SIZE);
}

void CSkinnableDialog::OnDialogMove()
{
  SendMessage(WM_SYSCOMMAND, SC_MOVE);
}

void CSkinnableDialog::OnDialogMinimize()
{
  SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
}

void CSkinnableDialog::OnDialogMaximize()
{
  SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
}

void CSkinnableDialog::OnDialogClose()
{
  SendMessage(WM_SYSCOMMAND, SC_CLOSE);
}

void CSkinnableDialog::OnDialogRestore()
{
  SendMessage(WM_SYSCOMMAND, SC_RESTORE);
}

void CSkinnableDialog::OnEnterSizeMove()
{
  LogWrite(LOGLEVEL_INFO, L"OnEnterSizeMove\n");
  SendMessage(WM_NCPAINT);
}

void CSkinnableDialog::OnExitSizeMove()
{
  LogWrite(LOGLEVEL_INFO, L"OnExitSizeMove\n");
  SendMessage(WM_NCPAINT);
}

void CSkinnableDialog::OnEnterMenuLoop(BOOL)
{
  SendMessage(WM_NCPAINT);
  Default();
}

void CSkinnableDialog::OnInitMenu(CMenu*)
{
  Default();
  SendMessage(WM_NCPAINT);
}

void CSkinnableDialog::OnCaptureChanged(CWnd*)
{
  LogWrite(LOGLEVEL_INFO, L"OnCaptureChanged\n");
}
