// The skinned static text.
#include "Sabrel/Controls/CSkinnableStatic.h"
#include "Sabrel/Controls/CSkinRedrawGuard.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CSkinMemDC.h"
#include "Sabrel/Core/SkinDrawing.h"

IMPLEMENT_DYNAMIC(CSkinnableStatic, CStatic)

BEGIN_MESSAGE_MAP(CSkinnableStatic, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

} // namespace

CSkinnableStatic::CSkinnableStatic()
    : m_crTransparent(kMagenta), m_crBackground(::GetSysColor(COLOR_WINDOW)), m_crText(0), m_hBackground(nullptr),
      m_hImage(nullptr), m_nBackgroundAnchor(-1), m_nTextAnchor(-1)
{
}

CSkinnableStatic::~CSkinnableStatic()
{
  // A static whose window was let go of never saw its WM_DESTROY.
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  if (m_hImage != nullptr)
    ::DeleteObject(m_hImage);
}

void CSkinnableStatic::PreSubclassWindow()
{
  CStatic::PreSubclassWindow();
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->RegisterSkinObject(this);
}

void CSkinnableStatic::OnDestroy()
{
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  if (m_hImage != nullptr) {
    ::DeleteObject(m_hImage);
    m_hImage = nullptr;
  }
  CStatic::OnDestroy();
}

BOOL CSkinnableStatic::IsTextStatic() const
{
  switch (GetStyle() & SS_TYPEMASK) {
  case SS_LEFT:
  case SS_CENTER:
  case SS_RIGHT:
  case SS_SIMPLE:
  case SS_LEFTNOWORDWRAP:
    return TRUE;
  default:
    return FALSE;
  }
}

void CSkinnableStatic::UpdateData(CSkinData* pSkin)
{
  const int id = m_hWnd != nullptr ? GetDlgCtrlID() : 0;
  auto prefixed = [id](LPCWSTR key) { return SkinControlKey(id, key); };

  CFont* pFont = nullptr;
  COLORREF* pColor = nullptr;
  if (pSkin != nullptr) {
    pFont = pSkin->GetFont(prefixed(STATIC_NORMAL_FONT), nullptr);
    if (pFont == nullptr)
      pFont = pSkin->GetFont(STATIC_NORMAL_FONT, nullptr);
    if (pFont == nullptr)
      pFont = pSkin->GetFont(DEFAULT_LABEL_FONT, nullptr);
    pColor = pSkin->GetColor(prefixed(STATIC_NORMAL_COLOR), nullptr);
    if (pColor == nullptr)
      pColor = pSkin->GetColor(STATIC_NORMAL_COLOR, nullptr);
    if (pColor == nullptr)
      pColor = pSkin->GetColor(DEFAULT_LABEL_FONT_COLOR, nullptr);
  }
  HFONT hFont = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle())
                                 : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  m_crText = pColor != nullptr ? *pColor : 0;

  HBITMAP* pBackground = pSkin != nullptr ? pSkin->GetImage(prefixed(BACKGROUND_IMAGE), nullptr) : nullptr;
  SetBackground(pBackground != nullptr ? *pBackground : nullptr);
  UINT* pBackgroundAnchor = pSkin != nullptr ? pSkin->GetNumber(prefixed(BACKGROUND_ANCHOR), nullptr) : nullptr;
  m_nBackgroundAnchor = pBackgroundAnchor != nullptr ? static_cast<int>(*pBackgroundAnchor) : -1;
  COLORREF* pBackColor = pSkin != nullptr ? pSkin->GetColor(prefixed(BACKGROUND_COLOR), nullptr) : nullptr;
  m_crBackground = pBackColor != nullptr ? *pBackColor : ::GetSysColor(COLOR_WINDOW);
  COLORREF* pTrans = pSkin != nullptr ? pSkin->GetColor(prefixed(BACKGROUND_TRANS_COLOR), nullptr) : nullptr;
  m_crTransparent = pTrans != nullptr ? *pTrans : kMagenta;
  UINT* pTextAnchor = pSkin != nullptr ? pSkin->GetNumber(prefixed(TEXT_ANCHOR), nullptr) : nullptr;
  m_nTextAnchor = pTextAnchor != nullptr ? static_cast<int>(*pTextAnchor) : -1;

  if (m_hWnd != nullptr) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
}

void CSkinnableStatic::SetWindowTextW(LPCWSTR lpszString)
{
  CStatic::SetWindowTextW(lpszString);
  if (m_hWnd != nullptr)
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int CSkinnableStatic::SetURL(CString text, CString address)
{
  if (text.IsEmpty() || address.IsEmpty())
    return 0;
  SetWindowTextW(text);
  m_strURL = address;
  return 1;
}

int CSkinnableStatic::SetImages(HBITMAP* pImage, CRect, CRect, CRect, CRect, BOOL bRedraw)
{
  if (pImage == nullptr)
    return 0;
  if (m_hImage != nullptr && m_hImage != *pImage)
    ::DeleteObject(m_hImage);
  m_hImage = *pImage;
  if (bRedraw && m_hWnd != nullptr)
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 1;
}

LRESULT CSkinnableStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message != WM_SETTEXT || !IsTextStatic())
    return CStatic::DefWindowProc(message, wParam, lParam);
  // The platform's static paints the new text at once; ours draws it over
  // the background afterwards instead.
  CSkinRedrawGuard redraw(m_hWnd);
  const LRESULT result = CStatic::DefWindowProc(message, wParam, lParam);
  redraw.Resume();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return result;
}

UINT CSkinnableStatic::TextFormat(DWORD style, int anchor)
{
  UINT format = 0;
  if (anchor == -1) {
    format = AnchoredTextFormat(static_cast<BYTE>(style), -1);
  } else {
    // The skin's anchor places the text; the static's style decides
    // between one line and wrapped lines.
    format = AnchoredTextFormat(static_cast<BYTE>(anchor), 0) & ~static_cast<UINT>(DT_SINGLELINE | DT_WORDBREAK);
    format |= (style & 0xC) ? DT_SINGLELINE : DT_WORDBREAK;
    if (anchor & 16)
      format |= DT_SINGLELINE;
  }
  // A static's text is never cut short with an ellipsis.
  format &= ~static_cast<UINT>(DT_END_ELLIPSIS);
  if (style & SS_NOPREFIX)
    format |= DT_NOPREFIX;
  return format;
}

void CSkinnableStatic::OnPaint()
{
  if (!IsTextStatic()) {
    Default();
    return;
  }
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty())
    return;
  CSkinMemDC memDC(&dc, &client);
  DrawParentBackground(GetParent(), this, &memDC);
  if (m_hBackground != nullptr) {
    tagDRAWIMAGEPARAMS params;
    InitDrawImageParams(&params);
    params.rcDest = client;
    params.nPieces = 3;
    params.hBitmap = m_hBackground;
    params.pDC = &memDC;
    params.crTransparent = m_crTransparent;
    params.nMode = DRAWIMAGE_HORZ_THREESLICE;
    DrawSkinImage(&params);
  }
  CString text;
  GetWindowText(text);
  if (text.IsEmpty())
    return;
  HGDIOBJ hFont = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT, 0, 0));
  HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(memDC.GetSafeHdc(), hFont) : nullptr;
  memDC.SetBkMode(TRANSPARENT);
  memDC.SetTextColor(m_crText);
  CRect rc(client);
  ::DrawTextW(memDC.GetSafeHdc(), text, text.GetLength(), &rc, TextFormat(GetStyle(), m_nTextAnchor));
  if (hOldFont != nullptr)
    ::SelectObject(memDC.GetSafeHdc(), hOldFont);
}

BOOL CSkinnableStatic::OnEraseBkgnd(CDC* pDC)
{
  if (!IsTextStatic())
    return static_cast<BOOL>(Default());
  return TRUE;
}

void CSkinnableStatic::OnSize(UINT nType, int cx, int cy)
{
  CStatic::OnSize(nType, cx, cy);
  Invalidate(TRUE);
}

void CSkinnableStatic::OnMouseMove(UINT nFlags, CPoint point)
{
  CStatic::OnMouseMove(nFlags, point);
  Invalidate(TRUE);
}
