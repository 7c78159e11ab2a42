// The popup-menu skinning and the menu delegates.
#include "Sabrel/Controls/CSkinnableMenu.h"
#include <cstdlib>
#include <map>
#include <unordered_set>
#include <vector>
#include "Logging/Log.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"

CMap<UINT, UINT, tagMENUITEMDATA*, tagMENUITEMDATA*> CSkinnableMenu::m_mapDelegatePopupMenu;

namespace {

constexpr WCHAR kPopupMenuClass[] = L"#32768";
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// The process-wide look.
struct CMenuLook {
  CFont* pNormalFont = nullptr;
  CFont* pHoverFont = nullptr;
  CFont* pDisabledFont = nullptr;
  COLORREF crNormalText = 0;
  COLORREF crHoverText = 0;
  COLORREF crDisabledText = 0;
  COLORREF crNormalBack = 0;
  COLORREF crHoverBack = 0;
  COLORREF crBorder = 0;
  CSize iconSize = CSize(16, 16);
  UINT nWidestPopupText = 0;
};

CMenuLook& Look()
{
  static CMenuLook look;
  return look;
}

// Three Arial 9 pt fonts that live as long as the process: the look falls
// back to them wherever a skin has no font.
CFont* BuiltInFont(int index)
{
  static CFont fonts[3];
  static bool created = false;
  if (!created) {
    created = true;
    for (CFont& font : fonts)
      font.CreatePointFont(90, L"Arial");
  }
  return &fonts[index];
}

void SetInitialLook()
{
  CMenuLook& look = Look();
  look.pNormalFont = BuiltInFont(0);
  look.pHoverFont = BuiltInFont(1);
  look.pDisabledFont = BuiltInFont(2);
  look.crNormalText = ::GetSysColor(COLOR_MENUTEXT);
  look.crHoverText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  look.crDisabledText = ::GetSysColor(COLOR_INACTIVECAPTIONTEXT);
  look.crNormalBack = ::GetSysColor(COLOR_MENU);
  look.crHoverBack = ::GetSysColor(COLOR_HIGHLIGHT);
  look.crBorder = RGB(0, 0, 0);
  look.iconSize = CSize(16, 16);
}

void EnsureLook()
{
  if (Look().pNormalFont == nullptr)
    SetInitialLook();
}

// The hook's state: the system's procedure (kept after the hook is gone,
// for popups that are still open) and the module the class was registered
// under.
WNDPROC g_pfnSystemMenuProc = nullptr;
HINSTANCE g_hHookInstance = nullptr;
bool g_bHookInstalled = false;

std::unordered_set<tagMENUITEMDATA*>& LiveRecords()
{
  static std::unordered_set<tagMENUITEMDATA*> records;
  return records;
}

// The records the delegate made, by the menu whose items carry them.
std::map<HMENU, std::vector<tagMENUITEMDATA*>>& DelegateRecords()
{
  static std::map<HMENU, std::vector<tagMENUITEMDATA*>> records;
  return records;
}

// Frees the records of menus that no longer exist.
void FreeRecordsOfDestroyedMenus()
{
  auto& byMenu = DelegateRecords();
  for (auto it = byMenu.begin(); it != byMenu.end();) {
    if (::IsMenu(it->first)) {
      ++it;
      continue;
    }
    for (tagMENUITEMDATA* pRecord : it->second)
      CSkinnableMenu::FreeItemRecord(pRecord);
    it = byMenu.erase(it);
  }
}

int TextWidth(HDC hDC, LPCWSTR text)
{
  RECT rc = {0, 0, 0, 0};
  ::DrawTextW(hDC, text, -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
  return rc.right - rc.left;
}

void RegisterPopupClass(WNDPROC pfnProc)
{
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  if (!::GetClassInfoExW(nullptr, kPopupMenuClass, &wc))
    return;
  g_pfnSystemMenuProc = wc.lpfnWndProc;
  // A class of the process under the module of the menus' owners; a global
  // class cannot take the system class's name.
  wc.hInstance = CSkinManager::GetInstanceHandle();
  wc.lpfnWndProc = pfnProc;
  wc.style &= ~CS_GLOBALCLASS;
  wc.lpszClassName = kPopupMenuClass;
  ::SetLastError(0);
  if (::RegisterClassExW(&wc) != 0) {
    g_hHookInstance = wc.hInstance;
    g_bHookInstalled = true;
  } else {
    LogWrite(LOGLEVEL_SEVERE, L"Unable to register the popup menu class, error %u", ::GetLastError());
  }
}

} // namespace

// ---- Records ---------------------------------------------------------------------

tagMENUITEMDATA* CSkinnableMenu::AllocItemRecord()
{
  auto* pRecord = static_cast<tagMENUITEMDATA*>(std::calloc(1, sizeof(tagMENUITEMDATA)));
  if (pRecord != nullptr)
    LiveRecords().insert(pRecord);
  return pRecord;
}

void CSkinnableMenu::FreeItemRecord(tagMENUITEMDATA* pRecord)
{
  if (pRecord == nullptr || LiveRecords().erase(pRecord) == 0)
    return;
  std::free(pRecord);
}

BOOL CSkinnableMenu::IsItemRecord(ULONG_PTR itemData)
{
  return itemData != 0 && LiveRecords().count(reinterpret_cast<tagMENUITEMDATA*>(itemData)) != 0;
}

// ---- Hook ------------------------------------------------------------------------

void CSkinnableMenu::InitializeHook()
{
  if (g_bHookInstalled)
    UninitializeHook();
  RegisterPopupClass(MenuWndProc);
  SetInitialLook();
}

void CSkinnableMenu::UninitializeHook()
{
  if (!g_bHookInstalled)
    return;
  // Unregistering the process's class brings the system's back; registering
  // the system's procedure under the same name again would fail (or leave
  // the process's class in place).
  if (!::UnregisterClassW(kPopupMenuClass, g_hHookInstance))
    LogWrite(LOGLEVEL_SEVERE, L"Unable to unregister the popup menu class, error %u", ::GetLastError());
  g_bHookInstalled = false;
}

LRESULT CALLBACK CSkinnableMenu::MenuWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
  WNDPROC pfnSystem = g_pfnSystemMenuProc;
  LRESULT result = pfnSystem != nullptr ? ::CallWindowProcW(pfnSystem, hWnd, message, wParam, lParam)
                                        : ::DefWindowProcW(hWnd, message, wParam, lParam);
  try {
    switch (message) {
    case WM_NCPAINT:
    case WM_PAINT: {
      // The platform paints a popup's frame inside WM_PAINT (the window has
      // no non-client area), so the border goes on after either.
      HDC hDC = ::GetWindowDC(hWnd);
      if (hDC != nullptr) {
        CDC dc;
        dc.Attach(hDC);
        PaintBorder(hWnd, &dc);
        dc.Detach();
        ::ReleaseDC(hWnd, hDC);
      }
      break;
    }
    case WM_PRINT: {
      CDC dc;
      dc.Attach(reinterpret_cast<HDC>(wParam));
      PaintBorder(hWnd, &dc);
      dc.Detach();
      break;
    }
    case WM_ERASEBKGND:
      result = 1;
      break;
    default:
      break;
    }
  } catch (...) {
    // Nothing may unwind into the menu loop.
  }
  return result;
}

void CSkinnableMenu::PaintBorder(HWND hWnd, CDC* pDC)
{
  if (hWnd == nullptr || pDC == nullptr || pDC->GetSafeHdc() == nullptr)
    return;
  EnsureLook();
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  rc.OffsetRect(-rc.left, -rc.top);
  CRect inner = rc;
  inner.DeflateRect(3, 3);
  int saved = pDC->SaveDC();
  pDC->ExcludeClipRect(&inner);
  pDC->FillSolidRect(&rc, Look().crBorder);
  rc.DeflateRect(1, 1);
  pDC->FillSolidRect(&rc, Look().crNormalBack);
  pDC->RestoreDC(saved);
}

// ---- Look ------------------------------------------------------------------------

void CSkinnableMenu::SetSkinData(CSkinData* pSkin)
{
  EnsureLook();
  CMenuLook& look = Look();
  auto font = [&](LPCWSTR key, int builtIn) {
    CFont* pFont = pSkin != nullptr ? pSkin->GetFont(key, nullptr) : nullptr;
    return pFont != nullptr ? pFont : BuiltInFont(builtIn);
  };
  auto color = [&](LPCWSTR key, COLORREF fallback) {
    COLORREF* pColor = pSkin != nullptr ? pSkin->GetColor(key, nullptr) : nullptr;
    return pColor != nullptr ? *pColor : fallback;
  };
  look.pNormalFont = font(DEFAULT_MENU_NORMAL_FONT, 0);
  look.pHoverFont = font(DEFAULT_MENU_HOVER_FONT, 1);
  look.pDisabledFont = font(DEFAULT_MENU_DISABLED_FONT, 2);
  look.crNormalText = color(MENU_NORMAL_FONT_COLOR, ::GetSysColor(COLOR_MENUTEXT));
  look.crHoverText = color(MENU_HOVER_FONT_COLOR, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
  look.crDisabledText = color(MENU_DISABLED_FONT_COLOR, ::GetSysColor(COLOR_INACTIVECAPTIONTEXT));
  look.crNormalBack = color(MENU_NORMALBG_COLOR, ::GetSysColor(COLOR_MENU));
  look.crHoverBack = color(MENU_HOVERBG_COLOR, ::GetSysColor(COLOR_HIGHLIGHT));
  look.crBorder = color(MENU_BORDER_COLOR, ::GetSysColor(COLOR_MENU));
  CSize* pIconSize = pSkin != nullptr ? pSkin->GetSize(MENU_ICON_SIZE, nullptr) : nullptr;
  look.iconSize = pIconSize != nullptr ? *pIconSize : CSize(16, 16);
}

// ---- Delegates -------------------------------------------------------------------

void CSkinnableMenu::DelegateInitMenuPopup(CMenu* pPopup, UINT, BOOL)
{
  EnsureLook();
  Look().nWidestPopupText = 0;
  m_mapDelegatePopupMenu.RemoveAll();
  FreeRecordsOfDestroyedMenus();
  HMENU hMenu = pPopup != nullptr ? pPopup->GetSafeHmenu() : nullptr;
  if (hMenu == nullptr)
    return;
  HDC hDC = ::CreateCompatibleDC(nullptr);
  const int count = ::GetMenuItemCount(hMenu);
  for (int pos = 0; pos < count; ++pos) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE | MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    if (!::GetMenuItemInfoW(hMenu, static_cast<UINT>(pos), TRUE, &info))
      continue;
    tagMENUITEMDATA* pRecord = nullptr;
    if (info.dwItemData != 0) {
      // Someone else's owner-drawn item keeps its own drawing.
      if (!IsItemRecord(info.dwItemData))
        continue;
      pRecord = reinterpret_cast<tagMENUITEMDATA*>(info.dwItemData);
    } else {
      pRecord = AllocItemRecord();
      if (pRecord == nullptr)
        continue;
      DelegateRecords()[hMenu].push_back(pRecord);
      // The state's high byte of a popup item is its submenu's item count,
      // not flags.
      pRecord->nState = LOBYTE(::GetMenuState(hMenu, static_cast<UINT>(pos), MF_BYPOSITION));
      pRecord->nFlags = info.fType;
      ::GetMenuStringW(hMenu, static_cast<UINT>(pos), pRecord->szText, 256, MF_BYPOSITION);
      pRecord->szText[255] = 0;
      pRecord->nID = info.wID;
      pRecord->nPosition = static_cast<UINT>(pos);
      pRecord->dwStyle = 2;
      pRecord->nIconWidth = Look().iconSize.cx;
      pRecord->nIconHeight = Look().iconSize.cy;
      m_mapDelegatePopupMenu.SetAt(info.wID, pRecord);
      // Owner-drawn with the record, keeping state, id, submenu and the
      // other type bits as they are.
      MENUITEMINFOW change = {};
      change.cbSize = sizeof(change);
      change.fMask = MIIM_FTYPE | MIIM_DATA;
      change.fType = info.fType | MFT_OWNERDRAW;
      change.dwItemData = reinterpret_cast<ULONG_PTR>(pRecord);
      ::SetMenuItemInfoW(hMenu, static_cast<UINT>(pos), TRUE, &change);
    }
    UINT width = static_cast<UINT>(TextWidth(hDC, pRecord->szText));
    if (width > Look().nWidestPopupText)
      Look().nWidestPopupText = width;
  }
  if (hDC != nullptr)
    ::DeleteDC(hDC);
}

BOOL CSkinnableMenu::DelegateMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
  if (lpMeasureItemStruct == nullptr || lpMeasureItemStruct->CtlType != ODT_MENU ||
      !IsItemRecord(lpMeasureItemStruct->itemData))
    return FALSE;
  const tagMENUITEMDATA* pRecord = reinterpret_cast<const tagMENUITEMDATA*>(lpMeasureItemStruct->itemData);
  const int cxBorder = ::GetSystemMetrics(SM_CXBORDER);
  const int cyBorder = ::GetSystemMetrics(SM_CYBORDER);
  if (pRecord->nFlags & MFT_SEPARATOR)
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(4 * cyBorder + 1);
  else
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(pRecord->nIconHeight + 4 * cyBorder);
  UINT width = pRecord->bHasWidthSource && pRecord->pWidthSource != nullptr ? *pRecord->pWidthSource
                                                                              : Look().nWidestPopupText;
  if (pRecord->dwStyle & 2)
    width += static_cast<UINT>(::GetSystemMetrics(SM_CXMENUCHECK) + cxBorder);
  if (pRecord->dwStyle & 1)
    width += static_cast<UINT>(cxBorder + pRecord->nIconWidth);
  width += static_cast<UINT>(2 * cxBorder);
  lpMeasureItemStruct->itemWidth = width;
  return TRUE;
}

BOOL CSkinnableMenu::DelegateDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  if (lpDrawItemStruct == nullptr || lpDrawItemStruct->CtlType != ODT_MENU ||
      !IsItemRecord(lpDrawItemStruct->itemData))
    return FALSE;
  PaintMenuItem(lpDrawItemStruct);
  return TRUE;
}

namespace {

// The check mark or bullet, black on white, combined into the item so that
// only its black part shows.
void PaintCheckMark(HDC hDC, int y, int iconWidth, int iconHeight, bool radio)
{
  const int cx = ::GetSystemMetrics(SM_CXMENUCHECK);
  const int cy = ::GetSystemMetrics(SM_CYMENUCHECK);
  HDC hMarkDC = ::CreateCompatibleDC(hDC);
  HBITMAP hMark = ::CreateCompatibleBitmap(hDC, cx, cy);
  if (hMarkDC != nullptr && hMark != nullptr) {
    HGDIOBJ hOld = ::SelectObject(hMarkDC, hMark);
    RECT rc = {0, 0, cx, cy};
    ::FillRect(hMarkDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::DrawFrameControl(hMarkDC, &rc, DFC_MENU, radio ? DFCS_MENUBULLET : DFCS_MENUCHECK);
    ::BitBlt(hDC, 0, y, iconWidth < cx ? iconWidth : cx, iconHeight < cy ? iconHeight : cy, hMarkDC, 0, 0, SRCAND);
    ::SelectObject(hMarkDC, hOld);
  }
  if (hMark != nullptr)
    ::DeleteObject(hMark);
  if (hMarkDC != nullptr)
    ::DeleteDC(hMarkDC);
}

void PaintIcon(HDC hDC, int x, int y, const tagMENUITEMDATA& record)
{
  if (record.hBitmap == nullptr)
    return;
  HDC hIconDC = ::CreateCompatibleDC(hDC);
  if (hIconDC == nullptr)
    return;
  HGDIOBJ hOld = ::SelectObject(hIconDC, record.hBitmap);
  if (record.bAlpha || CSkinData::IsAlphaBitmap(record.hBitmap)) {
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(hDC, x, y, record.nIconWidth, record.nIconHeight, hIconDC, record.nSourceX, record.nSourceY,
                    record.nIconWidth, record.nIconHeight, blend);
  } else {
    ::GdiTransparentBlt(hDC, x, y, record.nIconWidth, record.nIconHeight, hIconDC, record.nSourceX,
                        record.nSourceY, record.nIconWidth, record.nIconHeight, kMagenta);
  }
  ::SelectObject(hIconDC, hOld);
  ::DeleteDC(hIconDC);
}

} // namespace

void CSkinnableMenu::PaintMenuItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  if (lpDrawItemStruct == nullptr || !IsItemRecord(lpDrawItemStruct->itemData))
    return;
  EnsureLook();
  const CMenuLook& look = Look();
  const tagMENUITEMDATA& record = *reinterpret_cast<const tagMENUITEMDATA*>(lpDrawItemStruct->itemData);
  const CRect rcItem(lpDrawItemStruct->rcItem);
  const int width = rcItem.Width();
  const int height = rcItem.Height();
  if (width <= 0 || height <= 0)
    return;
  const bool separator = (record.nFlags & MFT_SEPARATOR) != 0;
  const UINT state = lpDrawItemStruct->itemState;

  // A selected item keeps the hover look however the item is asked to
  // draw, so a repaint of an open popup does not lose the highlight.
  CFont* pFont = look.pNormalFont;
  COLORREF crText = look.crNormalText;
  COLORREF crBack = look.crNormalBack;
  if (!separator && (state & ODS_DISABLED)) {
    pFont = look.pDisabledFont;
    crText = look.crDisabledText;
  } else if (!separator && (state & ODS_SELECTED)) {
    pFont = look.pHoverFont;
    crText = look.crHoverText;
    crBack = look.crHoverBack;
  }

  HDC hTarget = lpDrawItemStruct->hDC;
  HDC hDC = ::CreateCompatibleDC(hTarget);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hTarget, width, height);
  if (hDC == nullptr || hBitmap == nullptr) {
    if (hBitmap != nullptr)
      ::DeleteObject(hBitmap);
    if (hDC != nullptr)
      ::DeleteDC(hDC);
    return;
  }
  HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
  RECT rcAll = {0, 0, width, height};
  HBRUSH hBack = ::CreateSolidBrush(crBack);
  ::FillRect(hDC, &rcAll, hBack);
  ::FrameRect(hDC, &rcAll, hBack);

  const int cxBorder = ::GetSystemMetrics(SM_CXBORDER);
  int x = 0;
  int y = 0;
  if (record.dwStyle & 2) {
    y = height / 2 - record.nIconHeight / 2;
    if (state & ODS_CHECKED)
      PaintCheckMark(hDC, y, record.nIconWidth, record.nIconHeight, (record.nFlags & MFT_RADIOCHECK) != 0);
    x = ::GetSystemMetrics(SM_CXMENUCHECK);
  }
  if (record.dwStyle & 1) {
    x += cxBorder;
    PaintIcon(hDC, x, y, record);
    x = x + record.nIconWidth + 2 * cxBorder + 1;
  }

  HGDIOBJ hOldFont = pFont != nullptr ? ::SelectObject(hDC, pFont->GetSafeHandle()) : nullptr;
  ::SetTextColor(hDC, crText);
  ::SetBkMode(hDC, TRANSPARENT);
  RECT rcText = {x + 2 * cxBorder, 0, width, height};
  if (separator) {
    RECT rcLine = {0, height / 2, width, height / 2 + 1};
    HBRUSH hLine = ::CreateSolidBrush(look.crBorder);
    ::FillRect(hDC, &rcLine, hLine);
    ::DeleteObject(hLine);
  } else if (state & (ODS_GRAYED | ODS_DISABLED)) {
    SIZE extent = {0, 0};
    ::GetTextExtentPoint32W(hDC, record.szText, lstrlenW(record.szText), &extent);
    HBRUSH hTextBrush = ::CreateSolidBrush(crText);
    ::DrawStateW(hDC, hTextBrush, nullptr, reinterpret_cast<LPARAM>(record.szText), 0, rcText.left,
                 (height - extent.cy) / 2, 0, 0, DST_PREFIXTEXT | DSS_DISABLED | DSS_MONO);
    ::DeleteObject(hTextBrush);
  } else {
    ::DrawTextW(hDC, record.szText, -1, &rcText, DT_SINGLELINE | DT_VCENTER);
  }
  if (hOldFont != nullptr)
    ::SelectObject(hDC, hOldFont);

  ::FillRect(hTarget, &lpDrawItemStruct->rcItem, hBack);
  ::GdiTransparentBlt(hTarget, rcItem.left, rcItem.top, width, height, hDC, 0, 0, width, height, kMagenta);
  ::DeleteObject(hBack);
  ::SelectObject(hDC, hOldBitmap);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
}
