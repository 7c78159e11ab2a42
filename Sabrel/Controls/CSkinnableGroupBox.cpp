// The skinned group box: frame lines and caption in the skin's colours.
#include "Sabrel/Controls/CSkinnableGroupBox.h"
#include <initializer_list>
#include "Sabrel/Controls/CSkinRedrawGuard.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"

IMPLEMENT_DYNAMIC(CSkinnableGroupBox, CButton)

BEGIN_MESSAGE_MAP(CSkinnableGroupBox, CButton)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_SIZE()
  ON_WM_ENABLE()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kAlignMask = 0x300;

CSkinData* CurrentSkin()
{
  CSkinManager* pManager = CSkinManager::GetInstance();
  return pManager != nullptr ? pManager->GetSkinData() : nullptr;
}

void CreateDefaultFont(CFont& font)
{
  font.CreatePointFont(80, L"MS Sans Serif");
}

// One pen path: a move to the first point and lines through the others.
void Path(HDC hDC, std::initializer_list<POINT> points)
{
  auto it = points.begin();
  if (it == points.end())
    return;
  ::MoveToEx(hDC, it->x, it->y, nullptr);
  for (++it; it != points.end(); ++it)
    ::LineTo(hDC, it->x, it->y);
}

HPEN FramePen(COLORREF color, int thickness)
{
  LOGBRUSH brush = {BS_SOLID, color, 0};
  return ::ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, static_cast<DWORD>(thickness), &brush, 0,
                        nullptr);
}

} // namespace

CSkinnableGroupBox::CSkinnableGroupBox()
    : m_bNoCaption(FALSE), m_nLineThickness(1), m_crText(0), m_nTextAlign(ALIGN_LEFT), m_ptTextOffset(8, 0),
      m_nLineStyle(LINE_DOUBLE)
{
  CreateDefaultFont(m_font);
  CSkinData* pSkin = CurrentSkin();
  COLORREF* pEnabled = pSkin != nullptr ? pSkin->GetColor(DEFAULT_ENABLED_BORDER_COLOR, nullptr) : nullptr;
  COLORREF* pDisabled = pSkin != nullptr ? pSkin->GetColor(DEFAULT_DISABLED_BORDER_COLOR, nullptr) : nullptr;
  if (pEnabled != nullptr && pDisabled != nullptr) {
    m_crEnabledBorder = m_crEnabledShadow = *pEnabled;
    m_crDisabledBorder = m_crDisabledShadow = *pDisabled;
  } else {
    m_crEnabledBorder = m_crDisabledBorder = ::GetSysColor(COLOR_BTNSHADOW);
    m_crEnabledShadow = m_crDisabledShadow = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  }
}

CSkinnableGroupBox::~CSkinnableGroupBox() = default;

// ---- Settings ----------------------------------------------------------------

void CSkinnableGroupBox::SetFont(const LOGFONTW* pFont)
{
  m_font.DeleteObject();
  if (pFont == nullptr || !m_font.CreatePointFontIndirect(pFont))
    CreateDefaultFont(m_font);
}

void CSkinnableGroupBox::SetTextAlign(int nAlign)
{
  m_nTextAlign = nAlign == ALIGN_RIGHT || nAlign == ALIGN_CENTER ? nAlign : ALIGN_LEFT;
}

void CSkinnableGroupBox::SetTextOffset(int x, int y)
{
  m_ptTextOffset = CPoint(x, y);
}

void CSkinnableGroupBox::SetLineStyle(int nStyle)
{
  m_nLineStyle = nStyle == LINE_FLAT || nStyle == LINE_DOUBLE ? nStyle : LINE_ETCHED;
}

void CSkinnableGroupBox::SetLineThickness(int nThickness, bool bRedraw)
{
  m_nLineThickness = nThickness;
  if (bRedraw && m_hWnd != nullptr)
    Invalidate(TRUE);
}

void CSkinnableGroupBox::SetBoxColors(COLORREF crBorder, COLORREF crShadow, bool bRedraw)
{
  m_crEnabledBorder = crBorder != 0 ? crBorder : m_crDisabledBorder;
  m_crEnabledShadow = crShadow != 0 ? crShadow : m_crDisabledShadow;
  if (bRedraw && m_hWnd != nullptr)
    Invalidate(FALSE);
}

void CSkinnableGroupBox::GetBoxColors(COLORREF& crBorder, COLORREF& crShadow) const
{
  crBorder = m_crEnabledBorder;
  crShadow = m_crEnabledShadow;
}

void CSkinnableGroupBox::GetDisabledBoxColors(COLORREF& crBorder, COLORREF& crShadow) const
{
  crBorder = m_crDisabledBorder;
  crShadow = m_crDisabledShadow;
}

void CSkinnableGroupBox::SetTextColor(COLORREF crText, bool bRedraw)
{
  m_crText = crText;
  if (bRedraw && m_hWnd != nullptr)
    Invalidate(TRUE);
}

void CSkinnableGroupBox::SetText(CString text, bool bRedraw)
{
  m_strText = text;
  if (m_hWnd != nullptr) {
    SetWindowText(text);
    if (bRedraw)
      Invalidate(TRUE);
  }
}

// ---- Window ------------------------------------------------------------------

void CSkinnableGroupBox::PreSubclassWindow()
{
  ModifyStyleEx(0, WS_EX_TRANSPARENT);
  ModifyStyle(0, WS_CLIPSIBLINGS);
  GetWindowText(m_strText);
  const DWORD style = GetStyle();
  const DWORD align = style & kAlignMask;
  m_nTextAlign = align == BS_RIGHT ? ALIGN_RIGHT : align == BS_CENTER ? ALIGN_CENTER : ALIGN_LEFT;
  ComputeFrame();
  m_nLineStyle = (style & BS_FLAT) ? LINE_FLAT : LINE_DOUBLE;
  m_bNoCaption = (GetExStyle() & (WS_EX_MDICHILD | WS_EX_TOOLWINDOW)) != 0;
  CButton::PreSubclassWindow();
}

void CSkinnableGroupBox::ComputeFrame()
{
  CRect frame;
  GetWindowRect(&frame);
  ScreenToClient(&frame);
  const DWORD exStyle = GetExStyle();
  const int cxEdge = ::GetSystemMetrics(SM_CXEDGE);
  const int cyEdge = ::GetSystemMetrics(SM_CYEDGE);
  if (exStyle & WS_EX_DLGMODALFRAME) {
    frame.DeflateRect(2 * cxEdge, 2 * cyEdge);
    frame.left -= 1;
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    frame.DeflateRect(cxEdge + 1, cyEdge + 1);
    frame.left -= 1;
    if (exStyle & WS_EX_DLGMODALFRAME)
      frame.right += 1;
  }
  if (exStyle & WS_EX_STATICEDGE) {
    frame.DeflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
    frame.left -= 1;
  }
  m_rcFrame = frame;
}

void CSkinnableGroupBox::OnSize(UINT nType, int cx, int cy)
{
  CButton::OnSize(nType, cx, cy);
  // The lines follow the box when a layout resizes it.
  ComputeFrame();
  Invalidate(TRUE);
}

void CSkinnableGroupBox::OnEnable(BOOL)
{
  // The platform's button paints its own group box at once on this
  // message; the box is repainted the skinned way instead.
  RedrawWithParent();
}

BOOL CSkinnableGroupBox::OnEraseBkgnd(CDC*)
{
  return TRUE;
}

HBRUSH CSkinnableGroupBox::CtlColor(CDC*, UINT)
{
  // The platform's own group-box drawing asked for its colours: paint over
  // it with the parent's background and this box's lines.
  RedrawWithParent();
  return nullptr;
}

void CSkinnableGroupBox::RedrawWithParent()
{
  const UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN;
  RedrawWindow(nullptr, nullptr, flags);
  HWND hParent = ::GetParent(m_hWnd);
  if (hParent != nullptr) {
    CRect rc;
    GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    ::RedrawWindow(hParent, &rc, nullptr, flags);
  }
}

LRESULT CSkinnableGroupBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message != WM_SETTEXT)
    return CButton::DefWindowProc(message, wParam, lParam);
  CSkinRedrawGuard redraw(m_hWnd);
  m_strText = lParam != 0 ? CString(reinterpret_cast<LPCWSTR>(lParam)) : CString();
  const LRESULT result = CButton::DefWindowProc(message, wParam, lParam);
  redraw.Resume();
  RedrawWithParent();
  return result;
}

// ---- Painting ----------------------------------------------------------------

void CSkinnableGroupBox::TakeSkinColors()
{
  CSkinData* pSkin = CurrentSkin();
  auto pair = [pSkin](LPCWSTR borderKey, LPCWSTR shadowKey, COLORREF& border, COLORREF& shadow) {
    COLORREF* pBorder = pSkin != nullptr ? pSkin->GetColor(borderKey, nullptr) : nullptr;
    COLORREF* pShadow = pSkin != nullptr ? pSkin->GetColor(shadowKey, nullptr) : nullptr;
    if (pBorder != nullptr && pShadow != nullptr) {
      border = *pBorder;
      shadow = *pShadow;
    } else {
      border = ::GetSysColor(COLOR_BTNHIGHLIGHT);
      shadow = ::GetSysColor(COLOR_BTNSHADOW);
    }
  };
  pair(DEFAULT_ENABLED_BORDER_COLOR, DEFAULT_ENABLED_SHADOW_COLOR, m_crEnabledBorder, m_crEnabledShadow);
  pair(DEFAULT_DISABLED_BORDER_COLOR, DEFAULT_DISABLED_SHADOW_COLOR, m_crDisabledBorder, m_crDisabledShadow);
}

void CSkinnableGroupBox::DrawLines(CDC* pDC, int xL, int xR, int y, BOOL bEnabled)
{
  const HDC hDC = pDC->GetSafeHdc();
  const int t = m_nLineThickness > 0 ? m_nLineThickness : 1;
  const int L = m_rcFrame.left;
  const int R = m_rcFrame.right;
  const int B = m_rcFrame.bottom;
  HPEN hPenA = FramePen(bEnabled ? m_crEnabledBorder : m_crDisabledBorder, t);
  HPEN hPenB = FramePen(bEnabled ? m_crEnabledShadow : m_crDisabledShadow, t);
  HGDIOBJ hOld = ::SelectObject(hDC, hPenA);
  if (m_nLineStyle == LINE_FLAT) {
    Path(hDC, {{xL, y}, {L, y}, {L, B - 1}, {R - 1, B - 1}, {R - 1, y}, {xR, y}});
  } else if (m_nLineStyle == LINE_DOUBLE) {
    Path(hDC, {{xL, y}, {L, y}, {L, B - 1}, {R - 1, B - 1}, {R - 1, y}, {xR, y}});
    ::SelectObject(hDC, hPenB);
    Path(hDC, {{xL, y - t}, {L - t, y - t}, {L - t, B - 1 + t}, {R - 1 + t, B - 1 + t}, {R - 1 + t, y - t}, {xR, y - t}});
  } else {
    Path(hDC, {{xL, y}, {L, y}, {L, B - t - 1}, {R - t - 1, B - t - 1}, {R - t - 1, y}, {xR, y}});
    ::SelectObject(hDC, hPenB);
    Path(hDC, {{xL, y + t}, {L + t, y + t}, {L + t, B - 2 * t - 1}});
    Path(hDC, {{L + t, B - 1}, {R - 1, B - 1}, {R - 1, y + t}});
    Path(hDC, {{R - 2 * t - 1, y + t}, {xR, y + t}});
  }
  ::SelectObject(hDC, hOld);
  if (hPenA != nullptr)
    ::DeleteObject(hPenA);
  if (hPenB != nullptr)
    ::DeleteObject(hPenB);
}

void CSkinnableGroupBox::OnPaint()
{
  CPaintDC dc(this);
  TakeSkinColors();
  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  const int h = client.Height();
  if (w <= 0 || h <= 0)
    return;
  const BOOL bEnabled = IsWindowEnabled();
  CSkinData* pSkin = CurrentSkin();

  const CString caption = m_strText.IsEmpty() ? CString() : L" " + m_strText + L" ";
  CFont* pCaptionFont = pSkin != nullptr ? pSkin->GetFont(DEFAULT_LABEL_FONT, nullptr) : nullptr;
  if (pCaptionFont == nullptr)
    pCaptionFont = &m_font;
  HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), pCaptionFont->GetSafeHandle());
  SIZE extent = {0, 0};
  if (!caption.IsEmpty())
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), caption, caption.GetLength(), &extent);
  const int cx = extent.cx;
  const int cy = extent.cy;
  const int y = m_rcFrame.top + cy / 2;
  int xL = 0;
  int xR = 0;
  if (m_nTextAlign == ALIGN_RIGHT) {
    xR = m_rcFrame.right - m_ptTextOffset.x;
    xL = xR - cx;
  } else if (m_nTextAlign == ALIGN_CENTER) {
    xL = (m_rcFrame.Width() - cx) / 2;
    xR = xL + cx;
  } else {
    xL = m_rcFrame.left + m_ptTextOffset.x;
    xR = xL + cx;
  }

  // The lines go onto magenta, which the copy leaves out: everything but
  // the lines shows the parent's background.
  HDC hMem = ::CreateCompatibleDC(dc.GetSafeHdc());
  HBITMAP hBitmap = ::CreateCompatibleBitmap(dc.GetSafeHdc(), w, h);
  if (hMem != nullptr && hBitmap != nullptr) {
    HGDIOBJ hOldBitmap = ::SelectObject(hMem, hBitmap);
    HBRUSH hMagenta = ::CreateSolidBrush(kMagenta);
    RECT all = {0, 0, w, h};
    ::FillRect(hMem, &all, hMagenta);
    ::DeleteObject(hMagenta);
    DrawLines(CDC::FromHandle(hMem), xL, xR, y, bEnabled);
    ::GdiTransparentBlt(dc.GetSafeHdc(), 0, 0, w, h, hMem, 0, 0, w, h, kMagenta);
    ::SelectObject(hMem, hOldBitmap);
  }
  if (hBitmap != nullptr)
    ::DeleteObject(hBitmap);
  if (hMem != nullptr)
    ::DeleteDC(hMem);

  if (!caption.IsEmpty() && !m_bNoCaption) {
    ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
    if (bEnabled) {
      COLORREF color = RGB(0, 0, 0);
      COLORREF* pColor = nullptr;
      if (pSkin != nullptr) {
        pColor = pSkin->GetColor(SkinControlKey(GetDlgCtrlID(), STATIC_NORMAL_COLOR), nullptr);
        if (pColor == nullptr)
          pColor = pSkin->GetColor(STATIC_NORMAL_COLOR, nullptr);
        if (pColor == nullptr)
          pColor = pSkin->GetColor(DEFAULT_LABEL_FONT_COLOR, nullptr);
      }
      if (pColor != nullptr)
        color = *pColor;
      ::SetTextColor(dc.GetSafeHdc(), color);
      // Centred on the top line; the rectangle is not filled.
      RECT rc = {xL, y - m_ptTextOffset.y, xR, y};
      ::DrawTextW(dc.GetSafeHdc(), caption, caption.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    } else {
      ::DrawStateW(dc.GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(caption)),
                   static_cast<WPARAM>(caption.GetLength()), xL, y - cy / 2, cx, cy, DST_PREFIXTEXT | DSS_DISABLED);
    }
  }
  ::SelectObject(dc.GetSafeHdc(), hOldFont);
}
