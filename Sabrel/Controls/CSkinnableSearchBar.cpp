// The search bar: default-text button, edit, clear button and the
// messages to the parent.
#include "Sabrel/Controls/CSkinnableSearchBar.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/SkinDrawing.h"
#include "Sabrel/Core/SkinTransparentChild.h"

IMPLEMENT_DYNAMIC(CSkinnableSearchBar, CWnd)

BEGIN_MESSAGE_MAP(CSkinnableSearchBar, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
const CRect kClearCell(0, 0, 16, 16);

} // namespace

CSkinnableSearchBar::CSkinnableSearchBar()
    : m_pSkinData(nullptr), m_hBackBuffer(nullptr), m_crDefaultButton(::GetSysColor(COLOR_GRAYTEXT)),
      m_pDefaultButtonFont(nullptr), m_pEditFont(nullptr), m_hClearImage(nullptr), m_bInitialized(FALSE),
      m_bChangeSeen(FALSE)
{
  for (CRect& rc : m_rcClear)
    rc = kClearCell;
}

CSkinnableSearchBar::~CSkinnableSearchBar()
{
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  if (m_hBackBuffer != nullptr)
    ::DeleteObject(m_hBackBuffer);
}

void CSkinnableSearchBar::Initialize(CString defaultText)
{
  if (m_hWnd == nullptr || m_bInitialized)
    return;
  m_bInitialized = TRUE;
  m_strDefaultText = defaultText;
  const CRect empty(0, 0, 0, 0);
  m_btnClear.Create(L"", WS_CHILD | BS_PUSHBUTTON, empty, this, IDC_CLEAR);
  // Multi-line, so that Enter reaches the bar as a key; it never holds a
  // line break (the bar takes Enter).
  m_edit.Create(WS_CHILD | ES_MULTILINE | ES_AUTOHSCROLL, empty, this, IDC_EDIT);
  m_btnDefault.Create(defaultText, WS_CHILD | BS_PUSHBUTTON, empty, this, IDC_DEFAULT);
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->RegisterSkinObject(this);
  m_btnClear.ShowWindow(SW_HIDE);
  m_edit.ShowWindow(SW_HIDE);
  m_edit.EnableWindow(TRUE);
  m_btnDefault.SetType(BTYPE_ICONLEFT, ICONSIZE_CUSTOM, CSize(-1, -1), DEFIMG_NONE);
  m_btnDefault.ShowWindow(SW_SHOW);
  ModifyStyle(0, WS_CLIPCHILDREN);
  Invalidate(TRUE);
}

BOOL CSkinnableSearchBar::IsSearching() const
{
  return m_edit.m_hWnd != nullptr && m_edit.IsWindowVisible();
}

void CSkinnableSearchBar::Reset()
{
  Clear();
}

void CSkinnableSearchBar::UpdateData(CSkinData* pSkin)
{
  m_pSkinData = pSkin;
  COLORREF* pColor = pSkin != nullptr ? pSkin->GetColor(SEARCHBAR_DEFAULT_BUTTON_COLOR, nullptr) : nullptr;
  // Without a colour of the skin the default text looks like a hint.
  m_crDefaultButton = pColor != nullptr ? *pColor : ::GetSysColor(COLOR_GRAYTEXT);
  m_pDefaultButtonFont = pSkin != nullptr ? pSkin->GetFont(SEARCHBAR_DEFAULT_BUTTON_FONT, nullptr) : nullptr;
  m_pEditFont = pSkin != nullptr ? pSkin->GetFont(SEARCHBAR_EDIT_FONT, nullptr) : nullptr;
  HBITMAP* pImage = pSkin != nullptr ? pSkin->GetImage(SEARCHBAR_CLEAR_BUTTON_IMAGE, nullptr) : nullptr;
  m_hClearImage = pImage != nullptr ? *pImage : nullptr;
  const LPCWSTR rectKeys[4] = {SEARCHBAR_CLEAR_BUTTON_NORMAL_RECT, SEARCHBAR_CLEAR_BUTTON_HOVER_RECT,
                               SEARCHBAR_CLEAR_BUTTON_PRESS_RECT, SEARCHBAR_CLEAR_BUTTON_DISABLED_RECT};
  // Without a normal rectangle the first 16 x 16 cell; a state without
  // one shows the normal cell.
  CRect* pNormal = pSkin != nullptr ? pSkin->GetRect(rectKeys[0], nullptr) : nullptr;
  m_rcClear[0] = pNormal != nullptr ? *pNormal : kClearCell;
  for (int i = 1; i < 4; ++i) {
    CRect* pRect = pSkin != nullptr ? pSkin->GetRect(rectKeys[i], nullptr) : nullptr;
    m_rcClear[i] = pRect != nullptr ? *pRect : m_rcClear[0];
  }
  if (m_hWnd != nullptr)
    Invalidate(TRUE);
}

void CSkinnableSearchBar::SetBackground(HBITMAP hBackground)
{
  if (m_hBackBuffer != nullptr && m_hBackBuffer != hBackground)
    ::DeleteObject(m_hBackBuffer);
  m_hBackBuffer = hBackground;
}

HBITMAP CSkinnableSearchBar::GetControlBackgroundImage(CWnd* pChild, CDC* pDC)
{
  // The buttons draw over the bar's own background, not over white.
  if (m_hBackBuffer == nullptr || pChild == nullptr || pChild->GetSafeHwnd() == nullptr || pDC == nullptr)
    return nullptr;
  CRect rc;
  pChild->GetWindowRect(&rc);
  ScreenToClient(&rc);
  if (rc.IsRectEmpty())
    return nullptr;
  return CopyBitmapPart(m_hBackBuffer, rc, pDC->GetSafeHdc());
}

// ---- Behaviour ---------------------------------------------------------------

BOOL CSkinnableSearchBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_DEFAULT && code == BN_CLICKED) {
    StartSearch();
    return TRUE;
  }
  if (id == IDC_CLEAR && code == BN_CLICKED) {
    Clear();
    return TRUE;
  }
  if (id == IDC_EDIT && code == EN_CHANGE) {
    OnEditChange();
    return TRUE;
  }
  if (id == IDC_EDIT && code == EN_KILLFOCUS) {
    OnEditKillFocus();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void CSkinnableSearchBar::StartSearch()
{
  m_edit.ShowWindow(SW_SHOW);
  m_edit.SetFocus();
  m_btnDefault.ShowWindow(SW_HIDE);
  m_btnClear.ShowWindow(SW_SHOW);
}

void CSkinnableSearchBar::OnEditKillFocus()
{
  if (m_edit.m_hWnd == nullptr || !m_edit.IsWindowVisible())
    return;
  CString text;
  m_edit.GetWindowText(text);
  text.Trim();
  if (!text.IsEmpty())
    return;
  // Back to idle without a clearing: nothing was searched for.
  m_edit.ShowWindow(SW_HIDE);
  m_btnClear.ShowWindow(SW_HIDE);
  m_btnDefault.ShowWindow(SW_SHOW);
}

void CSkinnableSearchBar::OnEditChange()
{
  m_bChangeSeen = TRUE;
  CString text;
  m_edit.GetWindowText(text);
  text.Trim();
  SendText(text);
}

void CSkinnableSearchBar::SendText(CString text)
{
  CWnd* pParent = GetParent();
  if (pParent != nullptr)
    pParent->SendMessage(WM_SEARCHBAR_TEXTCHANGED, reinterpret_cast<WPARAM>(&text), 0);
}

void CSkinnableSearchBar::Clear()
{
  if (m_edit.m_hWnd == nullptr)
    return;
  HWND hWnd = m_hWnd;
  CString before;
  m_edit.GetWindowText(before);
  m_bChangeSeen = FALSE;
  m_edit.SetWindowText(L"");
  // A multi-line edit does not report a text set from outside: the parent
  // learns of the empty text here.
  if (!before.IsEmpty() && !m_bChangeSeen)
    SendText(CString());
  if (!::IsWindow(hWnd))
    return;
  m_edit.ShowWindow(SW_HIDE);
  m_btnDefault.SetWindowText(m_strDefaultText);
  m_btnDefault.ShowWindow(SW_SHOW);
  m_btnClear.ShowWindow(SW_HIDE);
  CWnd* pParent = GetParent();
  if (pParent != nullptr)
    pParent->SendMessage(WM_SEARCHBAR_CLEARED, 0, 0);
}

BOOL CSkinnableSearchBar::PreTranslateMessage(MSG* pMsg)
{
  // Keys, not characters: only key presses count.
  if (pMsg != nullptr && pMsg->message == WM_KEYDOWN && m_bInitialized) {
    const WPARAM key = pMsg->wParam;
    if (key == VK_ESCAPE) {
      Clear();
      return TRUE;
    }
    if (key == VK_UP || key == VK_DOWN || key == VK_RETURN) {
      CWnd* pParent = GetParent();
      if (pParent != nullptr)
        pParent->SendMessage(WM_SEARCHBAR_KEYDOWN, key, 0);
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// ---- Painting ----------------------------------------------------------------

void CSkinnableSearchBar::OnPaint()
{
  CPaintDC dc(this);
  Paint(&dc);
}

BOOL CSkinnableSearchBar::OnEraseBkgnd(CDC* pDC)
{
  Paint(pDC);
  return TRUE;
}

void CSkinnableSearchBar::Paint(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  const int h = client.Height();
  if (pDC == nullptr || w <= 0 || h <= 0)
    return;
  HDC hMem = ::CreateCompatibleDC(pDC->GetSafeHdc());
  HBITMAP hBuffer = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), w, h);
  if (hMem != nullptr && hBuffer != nullptr) {
    HGDIOBJ hOld = ::SelectObject(hMem, hBuffer);
    CDC* pMem = CDC::FromHandle(hMem);
    DrawParentBackground(GetParent(), this, pMem);
    HBITMAP* pImage = m_pSkinData != nullptr ? m_pSkinData->GetImage(SEARCHBAR_BACKGROUND_IMAGE, nullptr) : nullptr;
    if (pImage != nullptr && *pImage != nullptr) {
      tagDRAWIMAGEPARAMS params;
      InitDrawImageParams(&params);
      params.rcDest = CRect(0, 0, w, h);
      params.nPieces = 3;
      params.hBitmap = *pImage;
      params.pDC = pMem;
      params.crTransparent = kMagenta;
      params.nMode = DRAWIMAGE_HORZ_THREESLICE;
      DrawSkinImage(&params);
    }
    ::BitBlt(pDC->GetSafeHdc(), 0, 0, w, h, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    SetBackground(hBuffer);
    hBuffer = nullptr;
  }
  if (hBuffer != nullptr)
    ::DeleteObject(hBuffer);
  if (hMem != nullptr)
    ::DeleteDC(hMem);
  if (!m_bInitialized)
    return;

  if (m_hClearImage != nullptr)
    m_btnClear.SetImages(&m_hClearImage, m_rcClear[0], m_rcClear[1], m_rcClear[2], m_rcClear[3], TRUE);
  HGDIOBJ hEditFont = m_pEditFont != nullptr ? m_pEditFont->GetSafeHandle() : nullptr;
  if (reinterpret_cast<HGDIOBJ>(m_edit.SendMessage(WM_GETFONT, 0, 0)) != hEditFont)
    m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hEditFont), TRUE);
  m_btnDefault.SetFont(m_pDefaultButtonFont, m_pDefaultButtonFont, m_pDefaultButtonFont, m_pDefaultButtonFont);
  m_btnDefault.SetFontColor(m_crDefaultButton, m_crDefaultButton, m_crDefaultButton, m_crDefaultButton);

  m_edit.MoveWindow(20, 7, w - 40, h - 5, TRUE);
  // The text stays inside the edit: a formatting rectangle wider than the
  // window would hide the caret of a long text.
  CRect format(0, 0, w - 40, h - 5);
  m_edit.SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
  m_btnDefault.MoveWindow(19, 4, w - 40, h - 5, TRUE);
  m_btnClear.MoveWindow(w - 20, 5, 16, 16, TRUE);
}

void CSkinnableSearchBar::OnDestroy()
{
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  CWnd::OnDestroy();
}
