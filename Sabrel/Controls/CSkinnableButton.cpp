// The skinned button: its skin values, painting, hover, links and clicks.
#include "Sabrel/Controls/CSkinnableButton.h"
#include <windowsx.h>
#include "Logging/Log.h"
#include "Sabrel/Controls/CSkinRedrawGuard.h"
#include "Sabrel/Controls/SkinLinks.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"
#include "Sabrel/Core/CSkinMemDC.h"
#include "Sabrel/Core/SkinDrawing.h"

IMPLEMENT_DYNAMIC(CSkinnableButton, CButton)

BEGIN_MESSAGE_MAP(CSkinnableButton, CButton)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_ENABLE()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kDefaultHoverBorder = RGB(255, 0, 0);    // 0x0000FF
constexpr COLORREF kDefaultNormalBorder = RGB(255, 255, 0);  // 0x00FFFF
constexpr COLORREF kDefaultDropArrow = RGB(255, 255, 255);
constexpr BYTE kAnchorLeftVCenter = 0x14;
constexpr BYTE kAnchorCenter = 0x30;

const wchar_t* const kDefaultImageKeys[DEFIMG_COUNT] = {
    BUTTON_DEFAULT_OK_IMAGE,      BUTTON_DEFAULT_CANCEL_IMAGE,    BUTTON_DEFAULT_CLOSE_IMAGE,
    BUTTON_DEFAULT_CLEAR_IMAGE,   BUTTON_DEFAULT_UPDATE_IMAGE,    BUTTON_DEFAULT_REPLY_IMAGE,
    BUTTON_DEFAULT_FORWARD_IMAGE, BUTTON_DEFAULT_CLEARALL_IMAGE,  BUTTON_DEFAULT_SEARCH_IMAGE,
    BUTTON_DEFAULT_SEND_IMAGE,    BUTTON_DEFAULT_SAVE_IMAGE,      BUTTON_DEFAULT_SENDGROUP_IMAGE,
    BUTTON_DEFAULT_SENDPICTURE_IMAGE, BUTTON_DEFAULT_BROWSE_IMAGE, BUTTON_DEFAULT_SIGNIN_IMAGE,
    BUTTON_DEFAULT_ARCHIVE_IMAGE,
};

// The rectangle keys of a strip, by state.
const wchar_t* const kStateRectSuffixes[4] = {L"_NORMAL_RECT", L"_HOVER_RECT", L"_PRESS_RECT", L"_DISABLED_RECT"};
const wchar_t* const kLabelFontSuffixes[4] = {L"_LABEL_NORMAL_FONT", L"_LABEL_HOVER_FONT", L"_LABEL_PRESS_FONT",
                                              L"_LABEL_DISABLED_FONT"};
const wchar_t* const kLabelColorSuffixes[4] = {L"_LABEL_NORMAL_COLOR", L"_LABEL_HOVER_COLOR", L"_LABEL_PRESS_COLOR",
                                               L"_LABEL_DISABLED_COLOR"};

bool IsCheckBoxType(DWORD style)
{
  const DWORD type = style & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsRadioType(DWORD style)
{
  const DWORD type = style & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// The family a type reads its skin values from: 0 push button, 1 check
// box, 2 radio button.
int Family(DWORD style)
{
  return IsCheckBoxType(style) ? 1 : IsRadioType(style) ? 2 : 0;
}

bool IsButtonClass(HWND hWnd)
{
  WCHAR name[16] = {};
  ::GetClassNameW(hWnd, name, 16);
  return ::lstrcmpiW(name, L"Button") == 0;
}

// A lookup of one value kind, absent (null) without a skin.
template <class T>
T* Lookup(CSkinData* pSkin, T* (CSkinData::*get)(LPCWSTR, T*), const CString& key)
{
  return pSkin != nullptr ? (pSkin->*get)(key, nullptr) : nullptr;
}

CSize TextExtent(CDC* pDC, const CString& text)
{
  SIZE size = {0, 0};
  if (!text.IsEmpty())
    ::GetTextExtentPoint32W(pDC->GetSafeHdc(), text, text.GetLength(), &size);
  return CSize(size.cx, size.cy);
}

bool StrictlyInside(const CRect& rc, CPoint pt)
{
  return pt.x > rc.left && pt.x < rc.right && pt.y > rc.top && pt.y < rc.bottom;
}

// Selects a font for a scope; a null font leaves the DC's.
class CFontScope {
public:
  CFontScope(HDC hDC, HFONT hFont) : m_hDC(hDC), m_hOld(hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr) {}
  ~CFontScope()
  {
    if (m_hOld != nullptr)
      ::SelectObject(m_hDC, m_hOld);
  }
  CFontScope(const CFontScope&) = delete;
  CFontScope& operator=(const CFontScope&) = delete;

private:
  HDC m_hDC;
  HGDIOBJ m_hOld;
};

// Sets the text colour for a scope; a null colour leaves the DC's.
class CTextColorScope {
public:
  CTextColorScope(HDC hDC, const DWORD* pColor)
      : m_hDC(hDC), m_bSet(pColor != nullptr), m_old(pColor != nullptr ? ::SetTextColor(hDC, *pColor) : 0)
  {
  }
  ~CTextColorScope()
  {
    if (m_bSet)
      ::SetTextColor(m_hDC, m_old);
  }
  CTextColorScope(const CTextColorScope&) = delete;
  CTextColorScope& operator=(const CTextColorScope&) = delete;

private:
  HDC m_hDC;
  bool m_bSet;
  COLORREF m_old;
};

// The two link patterns, compiled once (case-insensitive).
struct CLinkPatterns {
  CAtlRegExp<> mail;
  CAtlRegExp<> web;
  CLinkPatterns()
  {
    mail.Parse(L"[A-Za-z0-9_.]+@+[A-Za-z0-9]+.[A-Za-z]+", FALSE);
    web.Parse(L"(((h|H?)(t|T?)(t|T?)(p|P?)(s|S?))\\://)?([a-zA-Z0-9]+)\\.([a-zA-Z0-9]+)\\.([a-zA-Z0-9/]+)", FALSE);
  }
};

const CLinkPatterns& LinkPatterns()
{
  static const CLinkPatterns patterns;
  return patterns;
}

// The system's hand cursor, looked up once: a lookup costs tens of
// microseconds under Wine, and a button list makes its buttons by the
// thousand. A shared system cursor is never destroyed.
HCURSOR SystemHandCursor()
{
  static const HCURSOR s_hHand = ::LoadCursorW(nullptr, IDC_HAND);
  return s_hHand;
}

} // namespace

// ---- Construction ------------------------------------------------------------

CSkinnableButton::CSkinnableButton()
{
  InitMembers(BTYPE_STANDARD, ICONSIZE_16, CSize(0, 0));
}

CSkinnableButton::CSkinnableButton(tagBUTTON_TYPE type, tagBUTTONICON_SIZE size)
{
  InitMembers(type, size, type == BTYPE_CUSTOMSIZE ? CSize(-1, -1) : GetIconSizeForType(size));
}

CSkinnableButton::CSkinnableButton(tagBUTTON_TYPE type, CSize size)
{
  InitMembers(type, ICONSIZE_CUSTOM, size);
}

void CSkinnableButton::InitMembers(tagBUTTON_TYPE type, tagBUTTONICON_SIZE size, CSize iconSize)
{
  m_pToolbarHandler = nullptr;
  m_sizePreferred = CSize(0, 0);
  m_sizeIcon = iconSize;
  m_eType = type;
  m_eIconSize = size;
  m_bSubclassed = FALSE;
  m_hBackground = nullptr;
  for (HBITMAP& hImage : m_hDefaultImages)
    hImage = nullptr;
  m_hImage = nullptr;
  m_hBgImage = nullptr;
  m_hIcon = nullptr;
  m_pSkinData = nullptr;
  for (int i = 0; i < 4; ++i) {
    m_pFonts[i] = nullptr;
    m_pColors[i] = nullptr;
    m_crOwnColors[i] = 0;
    m_rcImages[i].SetRectEmpty();
    m_rcBgImages[i].SetRectEmpty();
  }
  m_pTransColor = nullptr;
  m_nHoverTimer = static_cast<UINT_PTR>(-1);
  m_eState = BSTATE_NORMAL;
  m_bChecked = FALSE;
  m_dwInitialStyle = 0;
  m_crHoverBorder = kDefaultHoverBorder;
  m_crNormalBorder = kDefaultNormalBorder;
  m_crDropArrow = kDefaultDropArrow;
  m_nCustomControlID = 0;
  m_bShowPopupArrow = FALSE;
  m_bHoverBorder = FALSE;
  m_bAlphaBlend = FALSE;
  m_nDefaultImage = -1;
  m_dwData = 0;
  m_bLinkEnabled = FALSE;
  m_hPrevCursor = nullptr;
  m_bAllowUpdate = TRUE;
  m_bImageFromSkin = FALSE;
  m_bBgImageFromSkin = FALSE;
  m_bSpacePressed = FALSE;
  m_bFamilyChanged = FALSE;
  m_bOwnHandCursor = FALSE;
  m_hHandCursor = SystemHandCursor();
  if (m_hHandCursor == nullptr) {
    // Systems without a hand cursor have one in the help program.
    WCHAR folder[MAX_PATH] = {};
    UINT n = ::GetWindowsDirectoryW(folder, MAX_PATH);
    if (n > 0 && n < MAX_PATH - 16) {
      CString path(folder);
      path += L"\\winhlp32.exe";
      HMODULE hModule = ::LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
      if (hModule != nullptr) {
        HCURSOR hCursor = ::LoadCursorW(hModule, MAKEINTRESOURCEW(106));
        if (hCursor != nullptr) {
          m_hHandCursor = static_cast<HCURSOR>(::CopyIcon(hCursor));
          m_bOwnHandCursor = m_hHandCursor != nullptr;
        }
        ::FreeLibrary(hModule);
      }
    }
  }
}

CSkinnableButton::~CSkinnableButton()
{
  // A button whose window was let go of (UnsubclassWindow) never saw its
  // WM_DESTROY: it must not stay on the manager's list.
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  if (m_hBackground != nullptr)
    ::DeleteObject(m_hBackground);
  if (m_bOwnHandCursor && m_hHandCursor != nullptr)
    ::DestroyCursor(m_hHandCursor);
}

// ---- Window life -------------------------------------------------------------

void CSkinnableButton::PreSubclassWindow()
{
  CButton::PreSubclassWindow();
  LogWrite(LOGLEVEL_INFO, L"RegisterSkinObject Button!");
  const DWORD style = GetStyle();
  m_dwInitialStyle = style & 0xFFFF;
  // A control that starts disabled looks disabled (WM_ENABLE comes only
  // with a change).
  if (style & WS_DISABLED)
    m_eState = BSTATE_DISABLED;
  int applied = 0;
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    applied = pManager->RegisterSkinObject(this);
  if (!applied && m_pSkinData != nullptr)
    UpdateData(m_pSkinData);
  // Only the type bits become owner-drawn: OR-ing BS_OWNERDRAW into a
  // radio button or a three-state box would make another type of it. The
  // type it was stays in the initial style.
  ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>((GetStyle() & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW));
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  m_bSubclassed = TRUE;
}

int CSkinnableButton::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  const int result = CButton::OnCreate(lpCreateStruct);
  GetWindowText(m_strTooltip);
  if (m_pSkinData != nullptr)
    UpdateData(m_pSkinData);
  return result;
}

void CSkinnableButton::OnDestroy()
{
  LogWrite(LOGLEVEL_INFO, L"UnRegisterSkinObject Button!");
  if (m_nHoverTimer != static_cast<UINT_PTR>(-1)) {
    KillTimer(m_nHoverTimer);
    m_nHoverTimer = static_cast<UINT_PTR>(-1);
  }
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
  CButton::OnDestroy();
}

void CSkinnableButton::OnEnable(BOOL bEnable)
{
  Default();
  m_eState = bEnable ? BSTATE_NORMAL : BSTATE_DISABLED;
  Redraw();
}

void CSkinnableButton::Redraw()
{
  if (m_hWnd != nullptr)
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- Configuration -----------------------------------------------------------

void CSkinnableButton::SetBackground(HBITMAP hBackground)
{
  if (m_hBackground != nullptr && m_hBackground != hBackground)
    ::DeleteObject(m_hBackground);
  m_hBackground = hBackground;
}

int CSkinnableButton::SetType(tagBUTTON_TYPE type, tagBUTTONICON_SIZE size, CSize custom, BUTTON_DEFAULT_IMAGES image)
{
  m_eIconSize = size;
  m_eType = type;
  m_sizeIcon = type != BTYPE_CUSTOMSIZE ? GetIconSizeForType(size) : custom;
  m_sizePreferred = CSize(0, 0);
  m_nDefaultImage = image;
  if (image >= 0 && image < DEFIMG_COUNT && m_hDefaultImages[image] != nullptr) {
    m_eType = BTYPE_DEFAULTIMAGE;
    HBITMAP hImage = m_hDefaultImages[image];
    const CRect cell(0, 0, 16, 16);
    SetImages(&hImage, cell, cell, cell, cell, FALSE);
    m_bImageFromSkin = TRUE;
    if (m_pSkinData != nullptr) {
      CRect rects[4];
      for (int i = 0; i < 4; ++i) {
        CRect* pRect = Lookup(m_pSkinData, &CSkinData::GetRect, CString(L"BUTTON") + kStateRectSuffixes[i]);
        rects[i] = pRect != nullptr ? *pRect : CRect(0, 0, 0, 0);
      }
      HBITMAP* pBackground = Lookup(m_pSkinData, &CSkinData::GetImage, CString(BUTTON_IMAGE));
      if (SetBackgroundImages(pBackground, rects[0], rects[1], rects[2], rects[3], FALSE))
        m_bBgImageFromSkin = TRUE;
    }
    // Shown once both layers are set.
    Redraw();
  }
  return 1;
}

int CSkinnableButton::SetImages(HBITMAP* pImage, CRect normal, CRect hover, CRect press, CRect disabled, BOOL bRedraw)
{
  if (pImage == nullptr)
    return 0;
  const CRect rects[4] = {normal, hover, press, disabled};
  StoreStrip(*pImage, rects, m_hImage, m_rcImages);
  m_bImageFromSkin = FALSE;
  if (bRedraw)
    Redraw();
  return 1;
}

int CSkinnableButton::SetBackgroundImages(HBITMAP* pImage, CRect normal, CRect hover, CRect press, CRect disabled,
                                          BOOL bRedraw)
{
  if (pImage == nullptr)
    return 0;
  const CRect rects[4] = {normal, hover, press, disabled};
  StoreStrip(*pImage, rects, m_hBgImage, m_rcBgImages);
  m_bBgImageFromSkin = FALSE;
  if (bRedraw)
    Redraw();
  return 1;
}

void CSkinnableButton::StoreStrip(HBITMAP hImage, const CRect* pRects, HBITMAP& hStrip, CRect* pStripRects)
{
  hStrip = hImage;
  for (int i = 0; i < 4; ++i)
    pStripRects[i] = pRects[i];
}

int CSkinnableButton::SetIcon(HICON* pIcon, BOOL)
{
  if (pIcon == nullptr)
    return 0;
  m_hIcon = *pIcon;
  return 1;
}

void CSkinnableButton::SetFont(CFont* pNormal, CFont* pHover, CFont* pPress, CFont* pDisabled)
{
  m_pFonts[BSTATE_NORMAL] = pNormal;
  m_pFonts[BSTATE_HOVER] = pHover;
  m_pFonts[BSTATE_PRESS] = pPress;
  m_pFonts[BSTATE_DISABLED] = pDisabled;
}

void CSkinnableButton::SetFontColor(COLORREF normal, COLORREF hover, COLORREF press, COLORREF disabled)
{
  m_crOwnColors[BSTATE_NORMAL] = normal;
  m_crOwnColors[BSTATE_HOVER] = hover;
  m_crOwnColors[BSTATE_PRESS] = press;
  m_crOwnColors[BSTATE_DISABLED] = disabled;
  for (int i = 0; i < 4; ++i)
    m_pColors[i] = &m_crOwnColors[i];
}

CSize CSkinnableButton::GetPreferredSize()
{
  if (m_sizePreferred.cx == 0 && m_sizePreferred.cy == 0) {
    CRect rcWindow(0, 0, 0, 0);
    if (m_hWnd != nullptr)
      GetWindowRect(&rcWindow);
    switch (m_eType) {
    case BTYPE_ICONOVERTEXT:
      m_sizePreferred = CSize(m_sizeIcon.cy + 19, m_sizeIcon.cy + 19);
      break;
    case BTYPE_ICONONLY:
      m_sizePreferred = CSize(m_sizeIcon.cx + 2, m_sizeIcon.cy + 2);
      break;
    case BTYPE_HYPERLINK:
      m_sizePreferred = CSize(rcWindow.Width() + 2, 18);
      break;
    default:
      m_sizePreferred = CSize(rcWindow.Width(), rcWindow.Height());
      break;
    }
  }
  return m_sizePreferred;
}

CRect CSkinnableButton::GetImageRect(BUTTONSTATE state)
{
  if (state < BSTATE_NORMAL || state > BSTATE_DISABLED)
    return CRect(0, 0, 0, 0);
  return m_rcImages[state];
}

COLORREF* CSkinnableButton::GetLabelColor(BUTTONSTATE state) const
{
  return state >= BSTATE_NORMAL && state <= BSTATE_DISABLED ? m_pColors[state] : nullptr;
}

CFont* CSkinnableButton::GetLabelFont(BUTTONSTATE state) const
{
  return state >= BSTATE_NORMAL && state <= BSTATE_DISABLED ? m_pFonts[state] : nullptr;
}

HBITMAP CSkinnableButton::GetDefaultImage(BUTTON_DEFAULT_IMAGES image) const
{
  return image >= 0 && image < DEFIMG_COUNT ? m_hDefaultImages[image] : nullptr;
}

// ---- Types -------------------------------------------------------------------

BOOL CSkinnableButton::IsCheckBoxStyle() const
{
  return IsCheckBoxType(m_dwInitialStyle);
}

BOOL CSkinnableButton::IsRadioStyle() const
{
  return IsRadioType(m_dwInitialStyle);
}

BOOL CSkinnableButton::IsRadioButtonWindow(HWND hWnd)
{
  if (hWnd == nullptr || !::IsWindow(hWnd))
    return FALSE;
  if (auto* pButton = dynamic_cast<CSkinnableButton*>(CWnd::FromHandlePermanent(hWnd)))
    return pButton->IsRadioStyle();
  return IsButtonClass(hWnd) && IsRadioType(static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE)));
}

int CSkinnableButton::GetCheck() const
{
  return (IsRadioStyle() || IsCheckBoxStyle()) && m_bChecked ? 1 : 0;
}

void CSkinnableButton::SetCheck(int nCheck)
{
  if (m_hWnd == nullptr)
    return;
  SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
  Redraw();
}

// ---- Skin values -------------------------------------------------------------

UINT CSkinnableButton::SkinControlID() const
{
  if (m_nCustomControlID != 0)
    return m_nCustomControlID;
  return m_hWnd != nullptr ? static_cast<UINT>(::GetDlgCtrlID(m_hWnd)) : 0;
}

CString CSkinnableButton::FamilyKey(LPCWSTR suffix) const
{
  static const wchar_t* const kFamilies[3] = {L"BUTTON", L"CHECKBOX", L"RADIOBUTTON"};
  return CString(kFamilies[Family(m_dwInitialStyle)]) + suffix;
}

void CSkinnableButton::UpdateData(CSkinData* pSkin)
{
  CSkinRedrawGuard redraw(m_hWnd, m_bSubclassed != FALSE);
  m_pSkinData = pSkin;
  ApplySkinValues(pSkin);
  redraw.Resume();
  if (m_bSubclassed && m_hWnd != nullptr)
    Invalidate(TRUE);
}

void CSkinnableButton::ApplySkinValues(CSkinData* pSkin)
{
  const int family = Family(m_dwInitialStyle);
  const bool update = family != 0 || (m_bAllowUpdate && m_eType != BTYPE_LISTITEM);
  const int id = static_cast<int>(SkinControlID());
  auto prefixed = [id](const CString& key) { return SkinControlKey(id, key); };
  // Prefixed first, the plain key when the prefixed one is absent.
  auto both = [&](auto get, const CString& key) {
    auto* p = Lookup(pSkin, get, prefixed(key));
    return p != nullptr ? p : Lookup(pSkin, get, key);
  };

  COLORREF* pHoverBorderColor = nullptr;
  COLORREF* pNormalBorderColor = nullptr;
  UINT* pPopupArrow = nullptr;
  UINT* pHoverBorder = nullptr;
  UINT* pAlphaBlend = nullptr;
  if (update) {
    if (family == 0) {
      // Default images belong to the skin: one it lacks is none, not the
      // previous skin's (which may be gone).
      for (int i = 0; i < DEFIMG_COUNT; ++i) {
        HBITMAP* pImage = Lookup(pSkin, &CSkinData::GetImage, CString(kDefaultImageKeys[i]));
        m_hDefaultImages[i] = pImage != nullptr ? *pImage : nullptr;
      }
    }
    // An image and its four rectangles are read together, all prefixed
    // when the prefixed image exists, else all plain.
    auto readGroup = [&](LPCWSTR imageSuffix, LPCWSTR rectPrefix, HBITMAP& hStrip, CRect* pRects, BOOL& bFromSkin) {
      const CString imageKey = FamilyKey(imageSuffix);
      HBITMAP* pImage = Lookup(pSkin, &CSkinData::GetImage, prefixed(imageKey));
      const bool usePrefix = pImage != nullptr;
      if (!usePrefix)
        pImage = Lookup(pSkin, &CSkinData::GetImage, imageKey);
      CRect rects[4];
      for (int i = 0; i < 4; ++i) {
        const CString rectKey = FamilyKey(rectPrefix) + kStateRectSuffixes[i];
        CRect* pRect = Lookup(pSkin, &CSkinData::GetRect, usePrefix ? prefixed(rectKey) : rectKey);
        rects[i] = pRect != nullptr ? *pRect : CRect(0, 0, 0, 0);
      }
      if (pImage != nullptr && *pImage != nullptr) {
        StoreStrip(*pImage, rects, hStrip, pRects);
        bFromSkin = TRUE;
      } else if (bFromSkin) {
        // The last skin's image: gone with a skin that lacks it. An image
        // the creator set stays.
        StoreStrip(nullptr, rects, hStrip, pRects);
        bFromSkin = FALSE;
      }
    };
    readGroup(L"_IMAGE", L"", m_hImage, m_rcImages, m_bImageFromSkin);

    if (family == 0) {
      if (CSize* pSize = Lookup(pSkin, &CSkinData::GetSize, prefixed(FamilyKey(L"_ICON_SIZE"))))
        m_sizeIcon = *pSize;
    } else if (family == 1) {
      CSize* pSize = Lookup(pSkin, &CSkinData::GetSize, FamilyKey(L"_ICON_SIZE"));
      m_sizeIcon = pSize != nullptr ? *pSize : CSize(13, 13);
    } else {
      CSize* pSize = both(&CSkinData::GetSize, FamilyKey(L"_ICON_SIZE"));
      m_sizeIcon = pSize != nullptr ? *pSize : CSize(12, 12);
    }
    if (family != 0)
      m_eType = BTYPE_IMAGELEFT;

    readGroup(L"_BG_IMAGE", L"_BG", m_hBgImage, m_rcBgImages, m_bBgImageFromSkin);

    pHoverBorderColor = Lookup(pSkin, &CSkinData::GetColor, prefixed(FamilyKey(L"_HOVERBORDER_COLOR")));
    pPopupArrow = Lookup(pSkin, &CSkinData::GetNumber, prefixed(FamilyKey(L"_SHOWPOPUP_ARROW_NUM")));
    pHoverBorder = Lookup(pSkin, &CSkinData::GetNumber, prefixed(FamilyKey(L"_ENABLE_HOVER_BORDER")));
    pAlphaBlend = both(&CSkinData::GetNumber, FamilyKey(L"_ENABLE_ALPHABLEND_NUM"));
    if (family == 0)
      pNormalBorderColor = Lookup(pSkin, &CSkinData::GetColor, prefixed(CString(BUTTON_NORMALBORDER_COLOR)));

    for (int i = 0; i < 4; ++i) {
      m_pFonts[i] = both(&CSkinData::GetFont, FamilyKey(kLabelFontSuffixes[i]));
      m_pColors[i] = both(&CSkinData::GetColor, FamilyKey(kLabelColorSuffixes[i]));
    }
    m_pTransColor = both(&CSkinData::GetColor, FamilyKey(L"_TRANS_COLOR"));
  }

  m_crHoverBorder = pHoverBorderColor != nullptr ? *pHoverBorderColor : kDefaultHoverBorder;
  m_crNormalBorder = pNormalBorderColor != nullptr ? *pNormalBorderColor : kDefaultNormalBorder;
  m_bShowPopupArrow = pPopupArrow != nullptr && *pPopupArrow != 0;
  m_bHoverBorder = pHoverBorder != nullptr && *pHoverBorder != 0;
  m_bAlphaBlend = pAlphaBlend != nullptr && *pAlphaBlend != 0;

  COLORREF* pDropArrow = both(&CSkinData::GetColor, CString(DEFAULT_DROPARROW_COLOR));
  m_crDropArrow = pDropArrow != nullptr ? *pDropArrow : kDefaultDropArrow;
}

// ---- Messages ----------------------------------------------------------------

BOOL CSkinnableButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  LRESULT result = 0;
  const bool disabled = m_eState == BSTATE_DISABLED || !IsWindowEnabled();
  switch (message) {
  case WM_MOUSEMOVE:
    if (disabled)
      break;
    OnMouseMoveMsg(wParam, lParam);
    *pResult = 0;
    return TRUE;
  case WM_TIMER:
    if (wParam != HOVER_TIMER_ID)
      break;
    OnHoverTimer();
    *pResult = 0;
    return TRUE;
  case WM_LBUTTONDOWN:
    if (disabled)
      break;
    OnLButtonDownMsg(wParam, lParam);
    *pResult = 0;
    return TRUE;
  case WM_LBUTTONUP:
    if (disabled)
      break;
    OnLButtonUpMsg(wParam, lParam);
    *pResult = 0;
    return TRUE;
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN: {
    if (disabled)
      break;
    HWND hWnd = m_hWnd;
    if (message == WM_LBUTTONDBLCLK)
      DefWindowProc(message, wParam, lParam);
    if (::IsWindow(hWnd))
      NotifyParent(message, 0);
    if (message == WM_RBUTTONDOWN && ::IsWindow(hWnd))
      DefWindowProc(message, wParam, lParam);
    *pResult = 0;
    return TRUE;
  }
  case WM_KEYDOWN:
    // Space presses the button as the mouse does; its release checks a
    // check box or radio button, as a click does.
    if (wParam == VK_SPACE && !(lParam & (1 << 30)))
      m_bSpacePressed = TRUE;
    break;
  case WM_KEYUP:
    if (wParam == VK_SPACE && m_bSpacePressed) {
      m_bSpacePressed = FALSE;
      if (!disabled)
        ReleaseCheck(TRUE, TRUE);
    }
    break;
  case WM_KILLFOCUS:
    m_bSpacePressed = FALSE;
    break;
  case BM_SETCHECK:
    *pResult = OnSetCheck(wParam, lParam);
    return TRUE;
  case BM_GETCHECK:
    if (!IsCheckBoxStyle() && !IsRadioStyle())
      break;
    *pResult = m_bChecked ? BST_CHECKED : BST_UNCHECKED;
    return TRUE;
  case BM_SETSTYLE:
    *pResult = OnSetStyle(wParam, lParam);
    return TRUE;
  case WM_STYLECHANGING:
    OnStyleChanging(wParam, lParam);
    break;
  case WM_STYLECHANGED:
    result = DefWindowProc(message, wParam, lParam);
    if (m_bFamilyChanged) {
      m_bFamilyChanged = FALSE;
      if (m_pSkinData != nullptr)
        UpdateData(m_pSkinData);
    }
    *pResult = result;
    return TRUE;
  case WM_GETDLGCODE:
    *pResult = DialogCode(wParam, lParam);
    return TRUE;
  default:
    break;
  }
  return CButton::OnWndMsg(message, wParam, lParam, pResult);
}

void CSkinnableButton::NotifyParent(UINT message, LPARAM lParam)
{
  HWND hParent = ::GetParent(m_hWnd);
  if (hParent != nullptr)
    ::SendMessageW(hParent, message, m_nCustomControlID, lParam);
}

void CSkinnableButton::OnMouseMoveMsg(WPARAM wParam, LPARAM lParam)
{
  HWND hWnd = m_hWnd;
  DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
  if (!::IsWindow(hWnd))
    return;
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  CRect client;
  GetClientRect(&client);
  if (client.PtInRect(point) && m_eState == BSTATE_NORMAL) {
    m_eState = BSTATE_HOVER;
    NotifyParent(WM_SKINBUTTON_HOVER, MAKELPARAM(point.x, point.y));
    if (!::IsWindow(hWnd))
      return;
    if (m_nHoverTimer != static_cast<UINT_PTR>(-1))
      KillTimer(m_nHoverTimer);
    m_nHoverTimer = SetTimer(HOVER_TIMER_ID, HOVER_POLL_MS, nullptr);
    Invalidate(TRUE);
  }
  if (m_bLinkEnabled) {
    for (INT_PTR i = 0; i < m_arrLinkRects.GetSize(); ++i) {
      if (StrictlyInside(m_arrLinkRects[i], point)) {
        HCURSOR hPrevious = ::SetCursor(m_hHandCursor);
        if (m_hPrevCursor == nullptr)
          m_hPrevCursor = hPrevious;
        break;
      }
    }
  }
}

void CSkinnableButton::OnHoverTimer()
{
  if (m_nHoverTimer != static_cast<UINT_PTR>(-1))
    KillTimer(m_nHoverTimer);
  m_nHoverTimer = static_cast<UINT_PTR>(-1);
  if (m_eState == BSTATE_DISABLED)
    return;
  POINT cursor = {0, 0};
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  CRect client;
  GetClientRect(&client);
  if (client.PtInRect(cursor)) {
    m_nHoverTimer = SetTimer(HOVER_TIMER_ID, HOVER_POLL_MS, nullptr);
  } else {
    m_eState = BSTATE_NORMAL;
    Invalidate(TRUE);
  }
}

void CSkinnableButton::OnLButtonDownMsg(WPARAM wParam, LPARAM lParam)
{
  HWND hWnd = m_hWnd;
  DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
  if (!::IsWindow(hWnd))
    return;
  m_eState = BSTATE_PRESS;
  if (m_pToolbarHandler != nullptr) {
    m_pToolbarHandler->OnToolbarButtonClick(static_cast<UINT>(::GetDlgCtrlID(hWnd)));
    if (!::IsWindow(hWnd))
      return;
  }
  Invalidate(TRUE);
  NotifyParent(WM_LBUTTONDOWN, 0);
  if (!::IsWindow(hWnd))
    return;
  if (m_bLinkEnabled)
    OpenLinkAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
}

BOOL CSkinnableButton::OpenLinkAt(CPoint point)
{
  for (INT_PTR i = 0; i < m_arrLinkRects.GetSize() && i < m_arrLinkTexts.GetSize(); ++i) {
    if (!StrictlyInside(m_arrLinkRects[i], point))
      continue;
    CString address = m_arrLinkTexts[i];
    if (address.Find(L'@') > 0)
      address = L"mailto:" + address;
    return OpenLinkAddress(nullptr, address);
  }
  return FALSE;
}

void CSkinnableButton::OnLButtonUpMsg(WPARAM wParam, LPARAM lParam)
{
  HWND hWnd = m_hWnd;
  if (m_eState == BSTATE_PRESS) {
    m_eState = BSTATE_NORMAL;
    CRect client;
    GetClientRect(&client);
    ReleaseCheck(client.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))), FALSE);
    if (!::IsWindow(hWnd))
      return;
  }
  Invalidate(TRUE);
  DefWindowProc(WM_LBUTTONUP, wParam, lParam);
  if (::IsWindow(hWnd))
    NotifyParent(WM_LBUTTONUP, 0);
}

void CSkinnableButton::ReleaseCheck(BOOL bInside, BOOL bKeyboard)
{
  const DWORD type = m_dwInitialStyle & BS_TYPEMASK;
  const bool radio = IsRadioType(type);
  bool toggle = false;
  if (IsCheckBoxType(type)) {
    // A box the program checks itself (BS_CHECKBOX, BS_3STATE) changes
    // only when released over it; the automatic kinds on every release
    // that follows a press on them.
    const bool manual = type == BS_CHECKBOX || type == BS_3STATE;
    toggle = bInside || bKeyboard || !manual;
  } else if (radio) {
    toggle = true;
  }
  if (!toggle)
    return;
  // A radio button is chosen, never unchosen, by a click on it: a group
  // with nothing chosen is not a state a dialog offers.
  const BOOL bNewCheck = radio ? TRUE : !m_bChecked;
  HWND hWnd = m_hWnd;
  SendMessage(BM_SETCHECK, bNewCheck ? BST_CHECKED : BST_UNCHECKED, 0);
  if (!::IsWindow(hWnd))
    return;
  Redraw();
  if (radio)
    ClearRadioGroup();
  if (::IsWindow(hWnd))
    Invalidate(TRUE);
}

void CSkinnableButton::ClearRadioGroup()
{
  HWND hParent = ::GetParent(m_hWnd);
  if (hParent == nullptr)
    return;
  // From the control before this one, forward through the group until the
  // walk is back where it started. Only radio buttons are cleared, by the
  // type they were made with (a skinned one is owner-drawn now).
  HWND hFirst = ::GetNextDlgGroupItem(hParent, m_hWnd, TRUE);
  HWND hItem = hFirst;
  for (int guard = 0; hItem != nullptr && guard < 4096; ++guard) {
    if (hItem != m_hWnd && IsRadioButtonWindow(hItem))
      ::SendMessageW(hItem, BM_SETCHECK, BST_UNCHECKED, 0);
    if (!::IsWindow(hParent) || !::IsWindow(hItem))
      return;
    hItem = ::GetNextDlgGroupItem(hParent, hItem, FALSE);
    if (hItem == hFirst)
      break;
  }
}

LRESULT CSkinnableButton::OnSetCheck(WPARAM wParam, LPARAM lParam)
{
  const LRESULT result = DefWindowProc(BM_SETCHECK, wParam, lParam);
  m_bChecked = wParam == BST_CHECKED || wParam == BST_INDETERMINATE;
  if (IsRadioStyle()) {
    // As a radio button does: the chosen one of a group is the tab stop.
    const DWORD style = GetStyle();
    const DWORD wanted = m_bChecked ? (style | WS_TABSTOP) : (style & ~static_cast<DWORD>(WS_TABSTOP));
    if (wanted != style)
      ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(wanted));
  }
  Invalidate(TRUE);
  return result;
}

LRESULT CSkinnableButton::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
  // The dialog manager moves the default-button look with BM_SETSTYLE; the
  // button stays owner-drawn and takes the new type as the one it answers for.
  const DWORD oldStyle = m_dwInitialStyle;
  const DWORD type = static_cast<DWORD>(wParam) & BS_TYPEMASK;
  if (type != BS_OWNERDRAW)
    m_dwInitialStyle = (m_dwInitialStyle & ~static_cast<DWORD>(BS_TYPEMASK)) | type;
  const LRESULT result =
      DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW, lParam);
  if (Family(oldStyle) != Family(m_dwInitialStyle) && m_pSkinData != nullptr)
    UpdateData(m_pSkinData);
  return result;
}

void CSkinnableButton::OnStyleChanging(WPARAM wParam, LPARAM lParam)
{
  auto* pStyles = reinterpret_cast<STYLESTRUCT*>(lParam);
  if (!m_bSubclassed || static_cast<int>(wParam) != GWL_STYLE || pStyles == nullptr)
    return;
  const DWORD type = pStyles->styleNew & BS_TYPEMASK;
  if (type == BS_OWNERDRAW)
    return;
  // A new button type set on the window becomes the type the button
  // answers for; the window stays owner-drawn.
  const DWORD oldStyle = m_dwInitialStyle;
  m_dwInitialStyle = (m_dwInitialStyle & ~static_cast<DWORD>(BS_TYPEMASK)) | type;
  pStyles->styleNew = (pStyles->styleNew & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
  // Another family reads other skin values, once the change is done.
  if (Family(oldStyle) != Family(m_dwInitialStyle))
    m_bFamilyChanged = TRUE;
}

UINT CSkinnableButton::DialogCode(WPARAM wParam, LPARAM lParam)
{
  switch (m_dwInitialStyle & BS_TYPEMASK) {
  case BS_PUSHBUTTON:
    return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  case BS_DEFPUSHBUTTON:
    return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  case BS_RADIOBUTTON:
  case BS_AUTORADIOBUTTON:
    return DLGC_BUTTON | DLGC_RADIOBUTTON;
  default:
    return static_cast<UINT>(DefWindowProc(WM_GETDLGCODE, wParam, lParam));
  }
}

// ---- Painting ----------------------------------------------------------------

void CSkinnableButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  if (lpDrawItemStruct == nullptr || m_hWnd == nullptr || !IsWindowVisible())
    return;
  CRect rcWindow;
  GetWindowRect(&rcWindow);
  const CRect window(0, 0, rcWindow.Width(), rcWindow.Height());
  const CRect item(lpDrawItemStruct->rcItem);
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  if (pDC == nullptr || window.IsRectEmpty())
    return;
  // A press by the keyboard (Space) shows as a press too.
  BUTTONSTATE state = m_eState;
  if (state != BSTATE_DISABLED && (lpDrawItemStruct->itemState & ODS_SELECTED))
    state = BSTATE_PRESS;

  CSkinMemDC memDC(pDC, &window);
  memDC.SetBkMode(TRANSPARENT);
  CRect background;
  CRect image;
  CFont* pFont = nullptr;
  DWORD* pColor = nullptr;
  GetPaintResources(state, background, image, &pFont, &pColor);
  DrawParentBackground(GetParent(), this, &memDC);
  PaintButtonBackground(&memDC, window, item, background);
  PaintButton(&memDC, m_eType, window, item, image, pFont, pColor);
  if (m_bShowPopupArrow)
    PaintButtonArrow(&memDC, item);
  if (m_bHoverBorder)
    PaintHoverBorder(&memDC, item);
  if ((lpDrawItemStruct->itemState & ODS_FOCUS) && !(lpDrawItemStruct->itemState & ODS_NOFOCUSRECT)) {
    CRect focus(item);
    focus.DeflateRect(2, 2);
    memDC.SetTextColor(RGB(0, 0, 0));
    memDC.SetBkColor(RGB(255, 255, 255));
    memDC.DrawFocusRect(&focus);
  }
}

int CSkinnableButton::GetPaintResources(BUTTONSTATE state, CRect& background, CRect& image, CFont** ppFont,
                                        DWORD** ppColor)
{
  if (state < BSTATE_NORMAL || state > BSTATE_DISABLED)
    return 0;
  background = m_rcBgImages[state];
  image = m_rcImages[state];
  if (ppFont != nullptr)
    *ppFont = m_pFonts[state];
  if (ppColor != nullptr)
    *ppColor = m_pColors[state];
  // The strip of a check box holds three cells per state (unchecked,
  // checked, mixed), that of a radio button two.
  const int cx = m_sizeIcon.cx;
  if (IsCheckBoxStyle()) {
    if (m_bChecked) {
      image.left += cx;
      image.right -= cx;
    } else {
      image.right -= 2 * cx;
    }
  } else if (IsRadioStyle()) {
    if (m_bChecked)
      image.left += cx;
    else
      image.right -= cx;
  }
  return 1;
}

void CSkinnableButton::PaintStripCell(CDC* pDC, CRect source, CRect dest)
{
  if (m_hImage == nullptr)
    return;
  tagDRAWIMAGEPARAMS params;
  InitDrawImageParams(&params);
  params.rcImage = source;
  params.rcDest = dest;
  params.nPieces = 3;
  params.hBitmap = m_hImage;
  params.pDC = pDC;
  params.crTransparent = m_pTransColor != nullptr ? *m_pTransColor : kMagenta;
  params.nMode = DRAWIMAGE_HORZ_THREESLICE;
  params.bAlpha = m_bAlphaBlend;
  DrawSkinImage(&params);
}

void CSkinnableButton::BlendStripCell(CDC* pDC, CPoint source, CPoint dest, CSize cell)
{
  if (m_hImage == nullptr || cell.cx <= 0 || cell.cy <= 0)
    return;
  HDC hSource = ::CreateCompatibleDC(pDC->GetSafeHdc());
  if (hSource == nullptr)
    return;
  HGDIOBJ hOld = ::SelectObject(hSource, m_hImage);
  if (m_bAlphaBlend || CSkinData::IsAlphaBitmap(m_hImage)) {
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(pDC->GetSafeHdc(), dest.x, dest.y, cell.cx, cell.cy, hSource, source.x, source.y, cell.cx,
                    cell.cy, blend);
  } else {
    ::GdiTransparentBlt(pDC->GetSafeHdc(), dest.x, dest.y, cell.cx, cell.cy, hSource, source.x, source.y, cell.cx,
                        cell.cy, m_pTransColor != nullptr ? *m_pTransColor : kMagenta);
  }
  ::SelectObject(hSource, hOld);
  ::DeleteDC(hSource);
}

void CSkinnableButton::PaintIcon(CDC* pDC, int x, int y, CSize cell)
{
  if (m_hIcon != nullptr)
    ::DrawIconEx(pDC->GetSafeHdc(), x, y, m_hIcon, cell.cx > 0 ? cell.cx : 0, cell.cy > 0 ? cell.cy : 0, 0, nullptr,
                 DI_NORMAL);
}

void CSkinnableButton::PaintLabel(CDC* pDC, CRect rect, CString text, BYTE anchor)
{
  if (!text.IsEmpty())
    DrawAnchoredText(pDC, nullptr, rect, text, anchor, 0);
}

void CSkinnableButton::PaintButtonBackground(CDC* pDC, CRect window, CRect, CRect source)
{
  if (m_hBgImage == nullptr)
    return;
  tagDRAWIMAGEPARAMS params;
  InitDrawImageParams(&params);
  params.rcImage = source;
  params.rcDest = CRect(0, 0, window.Width(), window.Height());
  params.nPieces = 3;
  params.hBitmap = m_hBgImage;
  params.pDC = pDC;
  params.crTransparent = m_pTransColor != nullptr ? *m_pTransColor : kMagenta;
  params.nMode = DRAWIMAGE_HORZ_THREESLICE;
  params.bAlpha = m_bAlphaBlend;
  DrawSkinImage(&params);
}

void CSkinnableButton::PaintButton(CDC* pDC, tagBUTTON_TYPE type, CRect window, CRect item, CRect source,
                                   CFont* pFont, DWORD* pColor)
{
  const HDC hDC = pDC->GetSafeHdc();
  CString label;
  GetWindowText(label);
  CTextColorScope color(hDC, pColor);
  HFONT hFont = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle())
                                 : reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
  CFontScope font(hDC, hFont);

  const int W = window.Width();
  const int H = window.Height();
  const int iw = source.Width();
  const int ih = source.Height();
  CSize cell(iw, ih);
  if (type == BTYPE_ICONONLY || type == BTYPE_ICONOVERTEXT || type == BTYPE_ICONLEFT)
    cell = GetIconSizeForType(m_eIconSize);
  else if (type == BTYPE_ICON)
    cell = m_sizeIcon;
  const bool checkOrRadio = IsCheckBoxStyle() || IsRadioStyle();

  switch (type) {
  case BTYPE_ICONONLY:
    PaintIcon(pDC, W / 2 - cell.cx / 2, H / 2 - cell.cy / 2, cell);
    break;
  case BTYPE_ICONOVERTEXT: {
    const int x = W / 2 - cell.cx / 2;
    const int y = H / 2 - cell.cy / 2;
    if (m_hIcon != nullptr) {
      PaintIcon(pDC, x, y, cell);
      PaintLabel(pDC, CRect(x, y + cell.cy, x + W, y + cell.cy + H), label, kAnchorCenter);
    }
    break;
  }
  case BTYPE_HYPERLINK: {
    CRect rect(item);
    rect.right -= ::GetSystemMetrics(SM_CXHSCROLL);
    COLORREF* pLink = Lookup(m_pSkinData, &CSkinData::GetColor, CString(BUTTON_LABEL_LINK_COLOR));
    DrawWithHyperlink(pDC, label, rect, nullptr, pColor, pLink);
    break;
  }
  case BTYPE_ICON:
    if (m_hImage != nullptr)
      BlendStripCell(pDC, source.TopLeft(), CPoint(W / 2 - cell.cx / 2, H / 2 - cell.cy / 2), cell);
    break;
  case BTYPE_DEFAULTIMAGE: {
    const int y = H / 2 - ih / 2;
    const int x = item.Width() / 2 - 2 * label.GetLength() - iw;
    int labelLeft = x + iw + 3;
    if (m_hImage != nullptr) {
      if (m_bAlphaBlend) {
        BlendStripCell(pDC, source.TopLeft(), CPoint(x, y), m_sizeIcon);
        labelLeft = x + iw + 2;
      } else {
        PaintStripCell(pDC, source, CRect(x + 1, y, x + 1 + iw, y + ih));
      }
    }
    PaintLabel(pDC, CRect(labelLeft, item.top, item.right, item.bottom), label, kAnchorLeftVCenter);
    break;
  }
  case BTYPE_ICONLEFT: {
    const int y = H / 2 - cell.cy / 2;
    int left = 5;
    if (m_hIcon != nullptr) {
      PaintIcon(pDC, 5, y, cell);
      left = cell.cy + 7;
    }
    PaintLabel(pDC, CRect(left, 0, left + W, H), label, kAnchorLeftVCenter);
    break;
  }
  case BTYPE_IMAGELEFT:
  case BTYPE_LISTITEM: {
    const int y = H / 2 - ih / 2;
    int labelLeft = item.left + iw + (type == BTYPE_IMAGELEFT && checkOrRadio ? 7 : 4);
    bool blended = false;
    if (m_hImage != nullptr) {
      if (m_bAlphaBlend) {
        BlendStripCell(pDC, source.TopLeft(), CPoint(1, y), m_sizeIcon);
        labelLeft = item.left + iw + 3;
        blended = true;
      } else {
        PaintStripCell(pDC, source, CRect(2, y, 2 + iw, y + ih));
      }
    }
    const CRect labelRect(labelLeft, item.top, item.right, item.bottom);
    PaintLabel(pDC, labelRect, label, kAnchorLeftVCenter);
    if (type == BTYPE_LISTITEM && !m_strStatusText.IsEmpty()) {
      const int statusLeft = labelLeft + TextExtent(pDC, label).cx + 2;
      const CRect statusRect(statusLeft, item.top, item.right, item.bottom);
      CFont* pStatusFont =
          Lookup(m_pSkinData, &CSkinData::GetFont, CString(LISTBTNCTRL_BUDDYLISTITEM_STATUS_LABEL_FONT));
      COLORREF* pStatusColor =
          Lookup(m_pSkinData, &CSkinData::GetColor, CString(LISTBTNCTRL_BUDDYLISTITEM_STATUS_LABEL_COLOR));
      if (blended) {
        COLORREF* pLink = Lookup(m_pSkinData, &CSkinData::GetColor, CString(BUTTON_LABEL_LINK_COLOR));
        DrawWithHyperlink(pDC, m_strStatusText, statusRect, pStatusFont, pStatusColor, pLink);
      } else {
        CTextColorScope statusColor(hDC, pStatusColor);
        CString status;
        status.Format(L"  %s", static_cast<LPCWSTR>(m_strStatusText));
        DrawAnchoredText(pDC, pStatusFont, statusRect, status, kAnchorLeftVCenter, 0);
      }
    }
    break;
  }
  default:
    if (m_hImage != nullptr)
      PaintStripCell(pDC, source, CRect(0, 0, W, H));
    PaintLabel(pDC, item, label, kAnchorCenter);
    break;
  }
}

void CSkinnableButton::PaintButtonArrow(CDC* pDC, CRect item)
{
  const int cx = ::GetSystemMetrics(SM_CXHSCROLL);
  const int cy = ::GetSystemMetrics(SM_CXVSCROLL);
  if (cx <= 0 || cy <= 0)
    return;
  HDC hCell = ::CreateCompatibleDC(pDC->GetSafeHdc());
  HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), cx, cy);
  if (hCell != nullptr && hBitmap != nullptr) {
    HGDIOBJ hOld = ::SelectObject(hCell, hBitmap);
    RECT rc = {0, 0, cx, cy};
    ::FillRect(hCell, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::DrawFrameControl(hCell, &rc, DFC_MENU, DFCS_MENUARROW);
    // Its bottom-right pixel one pixel inside the item's corner.
    ::BitBlt(pDC->GetSafeHdc(), item.right - 1 - cx, item.bottom - 1 - cy, cx, cy, hCell, 0, 0, SRCAND);
    ::SelectObject(hCell, hOld);
  }
  if (hBitmap != nullptr)
    ::DeleteObject(hBitmap);
  if (hCell != nullptr)
    ::DeleteDC(hCell);
}

void CSkinnableButton::PaintHoverBorder(CDC* pDC, CRect item)
{
  const int w = item.right > 0 ? item.right : 0;
  const int h = item.bottom > 0 ? item.bottom : 0;
  if (w == 0 || h == 0)
    return;
  HDC hFrame = ::CreateCompatibleDC(pDC->GetSafeHdc());
  HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), w, h);
  if (hFrame != nullptr && hBitmap != nullptr) {
    HGDIOBJ hOldBitmap = ::SelectObject(hFrame, hBitmap);
    RECT all = {0, 0, w, h};
    HBRUSH hMagenta = ::CreateSolidBrush(kMagenta);
    ::FillRect(hFrame, &all, hMagenta);
    ::DeleteObject(hMagenta);
    HPEN hPen = ::CreatePen(PS_SOLID, 1, m_eState == BSTATE_HOVER ? m_crHoverBorder : m_crNormalBorder);
    HGDIOBJ hOldPen = ::SelectObject(hFrame, hPen);
    HGDIOBJ hOldBrush = ::SelectObject(hFrame, ::GetStockObject(NULL_BRUSH));
    ::RoundRect(hFrame, item.left, item.top, item.right, item.bottom, 10, 10);
    ::SelectObject(hFrame, hOldBrush);
    ::SelectObject(hFrame, hOldPen);
    ::DeleteObject(hPen);
    ::GdiTransparentBlt(pDC->GetSafeHdc(), 0, 0, w, h, hFrame, 0, 0, w, h, kMagenta);
    ::SelectObject(hFrame, hOldBitmap);
  }
  if (hBitmap != nullptr)
    ::DeleteObject(hBitmap);
  if (hFrame != nullptr)
    ::DeleteDC(hFrame);
}

void CSkinnableButton::DrawWithHyperlink(CDC* pDC, CString text, CRect rect, CFont* pFont, DWORD* pTextColor,
                                         DWORD* pLinkColor)
{
  m_arrLinkRects.RemoveAll();
  m_arrLinkTexts.RemoveAll();
  if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
    return;
  const HDC hDC = pDC->GetSafeHdc();
  CFontScope font(hDC, pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr);
  auto drawPiece = [&](const CString& piece, int x, DWORD* pColor) {
    CTextColorScope color(hDC, pColor);
    DrawAnchoredText(pDC, nullptr, CRect(x, rect.top, rect.right, rect.bottom), piece, kAnchorLeftVCenter, 0);
  };
  const CLinkPatterns& patterns = LinkPatterns();
  int x = rect.left;
  CString rest = text;
  while (!rest.IsEmpty()) {
    CAtlREMatchContext<> mailMatch;
    CAtlREMatchContext<> webMatch;
    const BOOL mail = patterns.mail.Match(rest, &mailMatch);
    const BOOL web = !mail && patterns.web.Match(rest, &webMatch);
    const CAtlREMatchContext<>& match = mail ? mailMatch : webMatch;
    const LPCWSTR base = rest;
    const int start = (mail || web) ? static_cast<int>(match.m_Match.szStart - base) : -1;
    const int end = (mail || web) ? static_cast<int>(match.m_Match.szEnd - base) : -1;
    if (start < 0 || end <= start || end > rest.GetLength()) {
      drawPiece(rest, x, pTextColor);
      break;
    }
    const CString before = rest.Left(start);
    const CString link = rest.Mid(start, end - start);
    drawPiece(before, x, pTextColor);
    x += TextExtent(pDC, before).cx + 2;
    drawPiece(link, x, pLinkColor);
    const int width = TextExtent(pDC, link).cx;
    CRect linkRect(x, rect.top, x + width, rect.bottom);
    m_arrLinkRects.Add(linkRect);
    m_arrLinkTexts.Add(link);
    x += width + 2;
    rest = rest.Mid(end);
  }
}
