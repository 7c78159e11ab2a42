// The popup-menu skinning and the menu delegates.
#include "Sabrel/Controls/CSkinnableMenu.h"
#include <cstdlib>
#include <map>
#include <unordered_set>
#include <vector>
#include "Logging/Log.h"
#include "Sabrel/Core/CSkinData.h"
#include "Sabrel/Core/CSkinManager.h"

IMPLEMENT_DYNAMIC(CSkinnableMenu, CMenu)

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

// The records of every menu's items, by the menu whose items carry them;
// a menu's records go when the menu does.
std::map<HMENU, std::vector<tagMENUITEMDATA*>>& MenuRecords()
{
  static std::map<HMENU, std::vector<tagMENUITEMDATA*>> records;
  return records;
}

void AdoptRecord(HMENU hMenu, tagMENUITEMDATA* pRecord)
{
  MenuRecords()[hMenu].push_back(pRecord);
}

// Frees one record of the menu (an item that goes).
void ReleaseRecord(HMENU hMenu, tagMENUITEMDATA* pRecord)
{
  auto it = MenuRecords().find(hMenu);
  if (it != MenuRecords().end()) {
    auto& list = it->second;
    for (auto at = list.begin(); at != list.end(); ++at) {
      if (*at == pRecord) {
        list.erase(at);
        break;
      }
    }
    if (list.empty())
      MenuRecords().erase(it);
  }
  CSkinnableMenu::FreeItemRecord(pRecord);
}

// Frees the records of a menu that is about to be destroyed, and of its
// submenus, which go with it.
void ReleaseMenuTree(HMENU hMenu, int depth = 0)
{
  if (hMenu == nullptr || depth > 64)
    return;
  if (::IsMenu(hMenu)) {
    const int count = ::GetMenuItemCount(hMenu);
    for (int pos = 0; pos < count; ++pos)
      ReleaseMenuTree(::GetSubMenu(hMenu, pos), depth + 1);
  }
  auto it = MenuRecords().find(hMenu);
  if (it == MenuRecords().end())
    return;
  for (tagMENUITEMDATA* pRecord : it->second)
    CSkinnableMenu::FreeItemRecord(pRecord);
  MenuRecords().erase(it);
}

// Frees the records of menus that no longer exist (destroyed by their
// owners without this code knowing).
void FreeRecordsOfDestroyedMenus()
{
  auto& byMenu = MenuRecords();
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

// The record an item carries, or null.
tagMENUITEMDATA* RecordOfItem(HMENU hMenu, UINT nPosition)
{
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_DATA;
  if (!::GetMenuItemInfoW(hMenu, nPosition, TRUE, &info) || !CSkinnableMenu::IsItemRecord(info.dwItemData))
    return nullptr;
  return reinterpret_cast<tagMENUITEMDATA*>(info.dwItemData);
}

bool ReadItem(HMENU hMenu, int pos, MENUITEMINFOW& info)
{
  info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STATE | MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
  return ::GetMenuItemInfoW(hMenu, static_cast<UINT>(pos), TRUE, &info) != FALSE;
}

// Gives a plain item a new record of its state, type, text, id and
// position and makes it owner-drawn with it, keeping state, id, submenu and
// the other type bits as they are; null when that fails.
tagMENUITEMDATA* OwnerDrawItem(HMENU hMenu, int pos, const MENUITEMINFOW& info)
{
  tagMENUITEMDATA* pRecord = CSkinnableMenu::AllocItemRecord();
  if (pRecord == nullptr)
    return nullptr;
  // The state's high byte of a popup item is its submenu's item count, not
  // flags.
  pRecord->nState = LOBYTE(::GetMenuState(hMenu, static_cast<UINT>(pos), MF_BYPOSITION));
  pRecord->nFlags = info.fType;
  ::GetMenuStringW(hMenu, static_cast<UINT>(pos), pRecord->szText, 256, MF_BYPOSITION);
  pRecord->szText[255] = 0;
  pRecord->nID = info.wID;
  pRecord->nPosition = static_cast<UINT>(pos);
  MENUITEMINFOW change = {};
  change.cbSize = sizeof(change);
  change.fMask = MIIM_FTYPE | MIIM_DATA;
  change.fType = info.fType | MFT_OWNERDRAW;
  change.dwItemData = reinterpret_cast<ULONG_PTR>(pRecord);
  if (!::SetMenuItemInfoW(hMenu, static_cast<UINT>(pos), TRUE, &change)) {
    CSkinnableMenu::FreeItemRecord(pRecord);
    return nullptr;
  }
  AdoptRecord(hMenu, pRecord);
  return pRecord;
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

// ---- Menus of this object ---------------------------------------------------------

CSkinnableMenu::CSkinnableMenu() : CSkinnableMenu(CSize(16, 16), 0)
{
}

CSkinnableMenu::CSkinnableMenu(CSize iconSize, DWORD dwStyle)
    : m_dwStyle(dwStyle), m_sizeIcon(iconSize), m_nWidestText(0), m_hMarkBitmaps{nullptr, nullptr},
      m_bRegistered(FALSE)
{
  Register();
}

CSkinnableMenu::~CSkinnableMenu()
{
  DestroyMenu();
  for (HBITMAP& hMark : m_hMarkBitmaps) {
    if (hMark != nullptr)
      ::DeleteObject(hMark);
    hMark = nullptr;
  }
  // Records of a menu handed on with Detach keep their width, not a
  // pointer into this object.
  for (tagMENUITEMDATA* pRecord : LiveRecords()) {
    if (pRecord->pWidthSource == &m_nWidestText) {
      pRecord->pWidthSource = nullptr;
      pRecord->bHasWidthSource = FALSE;
    }
  }
}

void CSkinnableMenu::Register()
{
  if (CSkinManager* pManager = CSkinManager::GetInstance()) {
    pManager->RegisterSkinObject(this);
    m_bRegistered = TRUE;
  }
}

void CSkinnableMenu::Unregister()
{
  if (!m_bRegistered)
    return;
  m_bRegistered = FALSE;
  if (CSkinManager* pManager = CSkinManager::GetInstance())
    pManager->UnRegisterSkinObject(this);
}

void CSkinnableMenu::Widen(LPCWSTR lpszText)
{
  HDC hDC = ::CreateCompatibleDC(nullptr);
  if (hDC == nullptr)
    return;
  const UINT width = static_cast<UINT>(TextWidth(hDC, lpszText != nullptr ? lpszText : L""));
  ::DeleteDC(hDC);
  if (width > m_nWidestText)
    m_nWidestText = width;
}

void CSkinnableMenu::FillRecord(tagMENUITEMDATA* pRecord, UINT nFlags, UINT_PTR nID, UINT nPosition,
                                LPCWSTR lpszText, CBitmap* pBitmap, BOOL bAlpha)
{
  pRecord->szText[0] = 0;
  if (lpszText != nullptr)
    ::lstrcpynW(pRecord->szText, lpszText, 256);
  pRecord->nFlags = nFlags;
  pRecord->nID = static_cast<UINT>(nID);
  pRecord->nPosition = nPosition;
  pRecord->hBitmap = pBitmap != nullptr ? static_cast<HBITMAP>(pBitmap->GetSafeHandle()) : nullptr;
  pRecord->bAlpha = bAlpha;
  pRecord->nIconWidth = m_sizeIcon.cx;
  pRecord->nIconHeight = m_sizeIcon.cy;
  pRecord->dwStyle = m_dwStyle;
  pRecord->pWidthSource = &m_nWidestText;
  pRecord->bHasWidthSource = TRUE;
  Widen(pRecord->szText);
}

tagMENUITEMDATA* CSkinnableMenu::NewRecord(UINT nFlags, UINT_PTR nID, UINT nPosition, LPCWSTR lpszText,
                                           CBitmap* pBitmap, BOOL bAlpha)
{
  tagMENUITEMDATA* pRecord = AllocItemRecord();
  if (pRecord != nullptr)
    FillRecord(pRecord, nFlags, nID, nPosition, lpszText, pBitmap, bAlpha);
  return pRecord;
}

BOOL CSkinnableMenu::AppendCustomMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszText, CBitmap* pBitmap,
                                      BOOL bAlpha)
{
  if (m_hMenu == nullptr)
    return FALSE;
  tagMENUITEMDATA* pRecord =
      NewRecord(nFlags, nIDNewItem, static_cast<UINT>(::GetMenuItemCount(m_hMenu)), lpszText, pBitmap, bAlpha);
  if (pRecord == nullptr)
    return FALSE;
  if (!::AppendMenuW(m_hMenu, nFlags | MF_OWNERDRAW, nIDNewItem, reinterpret_cast<LPCWSTR>(pRecord))) {
    FreeItemRecord(pRecord);
    return FALSE;
  }
  AdoptRecord(m_hMenu, pRecord);
  return TRUE;
}

BOOL CSkinnableMenu::InsertCustomMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszText,
                                      CBitmap* pBitmap, BOOL bAlpha, BOOL)
{
  if (m_hMenu == nullptr)
    return FALSE;
  tagMENUITEMDATA* pRecord = NewRecord(nFlags, nIDNewItem, nPosition, lpszText, pBitmap, bAlpha);
  if (pRecord == nullptr)
    return FALSE;
  if (!::InsertMenuW(m_hMenu, nPosition, nFlags | MF_OWNERDRAW, nIDNewItem, reinterpret_cast<LPCWSTR>(pRecord))) {
    FreeItemRecord(pRecord);
    return FALSE;
  }
  AdoptRecord(m_hMenu, pRecord);
  return TRUE;
}

namespace {

// The menu and position of an item named by id (searched through the
// submenus, as the platform does) or, with MF_BYPOSITION, by position in
// hMenu itself.
bool FindItem(HMENU hMenu, UINT nItem, UINT nFlags, HMENU& hOwner, int& nPos, int depth = 0)
{
  if (hMenu == nullptr || depth > 64)
    return false;
  const int count = ::GetMenuItemCount(hMenu);
  if (nFlags & MF_BYPOSITION) {
    if (static_cast<int>(nItem) >= count)
      return false;
    hOwner = hMenu;
    nPos = static_cast<int>(nItem);
    return true;
  }
  for (int pos = 0; pos < count; ++pos) {
    HMENU hSub = ::GetSubMenu(hMenu, pos);
    if (hSub == nullptr && ::GetMenuItemID(hMenu, pos) == nItem) {
      hOwner = hMenu;
      nPos = pos;
      return true;
    }
  }
  for (int pos = 0; pos < count; ++pos) {
    if (FindItem(::GetSubMenu(hMenu, pos), nItem, nFlags, hOwner, nPos, depth + 1))
      return true;
  }
  return false;
}

} // namespace

int CSkinnableMenu::PositionOf(UINT nItem, UINT nFlags) const
{
  HMENU hOwner = nullptr;
  int pos = -1;
  if (!FindItem(m_hMenu, nItem, nFlags, hOwner, pos) || hOwner != m_hMenu)
    return -1;
  return pos;
}

BOOL CSkinnableMenu::ModifyCustomMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszText,
                                      CBitmap* pBitmap, BOOL bAlpha)
{
  const int pos = PositionOf(nPosition, nFlags);
  tagMENUITEMDATA* pRecord = pos >= 0 ? RecordOfItem(m_hMenu, static_cast<UINT>(pos)) : nullptr;
  if (pRecord == nullptr)
    return FALSE;
  FillRecord(pRecord, nFlags, nIDNewItem, static_cast<UINT>(pos), lpszText, pBitmap, bAlpha);
  return ::ModifyMenuW(m_hMenu, nPosition, nFlags | MF_OWNERDRAW, nIDNewItem, reinterpret_cast<LPCWSTR>(pRecord));
}

BOOL CSkinnableMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
  HMENU hOwner = nullptr;
  int pos = -1;
  if (FindItem(m_hMenu, nPosition, nFlags, hOwner, pos)) {
    ReleaseMenuTree(::GetSubMenu(hOwner, pos));
    if (tagMENUITEMDATA* pRecord = RecordOfItem(hOwner, static_cast<UINT>(pos)))
      ReleaseRecord(hOwner, pRecord);
  }
  return CMenu::DeleteMenu(nPosition, nFlags);
}

BOOL CSkinnableMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
  if (m_hMenu == nullptr)
    return FALSE;
  const bool byPosition = (nFlags & MF_BYPOSITION) != 0;
  const int count = ::GetMenuItemCount(m_hMenu);
  for (int pos = 0; pos < count; ++pos) {
    const UINT key = byPosition ? static_cast<UINT>(pos) : ::GetMenuItemID(m_hMenu, pos);
    tagMENUITEMDATA* pRecord = RecordOfItem(m_hMenu, static_cast<UINT>(pos));
    if (pRecord == nullptr || key < nIDFirst || key > nIDLast)
      continue;
    if (key == nIDItem)
      pRecord->nState |= MF_CHECKED;
    else
      pRecord->nState &= ~static_cast<UINT>(MF_CHECKED);
  }
  return CMenu::CheckMenuRadioItem(nIDFirst, nIDLast, nIDItem, nFlags);
}

BOOL CSkinnableMenu::DestroyMenu()
{
  m_nWidestText = 0;
  Unregister();
  if (m_hMenu == nullptr)
    return FALSE;
  ReleaseMenuTree(m_hMenu);
  return CMenu::DestroyMenu();
}

BOOL CSkinnableMenu::LoadMenu(UINT nIDResource)
{
  if (!CMenu::LoadMenu(nIDResource))
    return FALSE;
  m_nWidestText = 150;
  SetOwnerDrawn(this);
  return TRUE;
}

void CSkinnableMenu::SetOwnerDrawn(CMenu* pMenu)
{
  struct Walker {
    CSkinnableMenu* pOwner;
    void Walk(HMENU hMenu, int depth)
    {
      if (hMenu == nullptr || depth > 64)
        return;
      const int count = ::GetMenuItemCount(hMenu);
      for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFOW info;
        if (!ReadItem(hMenu, pos, info))
          continue;
        if (info.hSubMenu != nullptr)
          Walk(info.hSubMenu, depth + 1);
        if (info.dwItemData != 0)
          continue;  // a record already, or someone else's data
        tagMENUITEMDATA* pRecord = OwnerDrawItem(hMenu, pos, info);
        if (pRecord == nullptr)
          continue;
        WCHAR text[256];
        ::lstrcpynW(text, pRecord->szText, 256);
        pOwner->FillRecord(pRecord, pRecord->nFlags | pRecord->nState, pRecord->nID, pRecord->nPosition, text,
                           nullptr, FALSE);
      }
    }
  };
  if (pMenu == nullptr)
    return;
  Walker walker{this};
  walker.Walk(pMenu->GetSafeHmenu(), 0);
}

void CSkinnableMenu::SetMarkBitmap(HBITMAP hBitmap, BOOL bChecked)
{
  HBITMAP& hSlot = m_hMarkBitmaps[bChecked ? 1 : 0];
  if (hSlot != nullptr && hSlot != hBitmap)
    ::DeleteObject(hSlot);
  hSlot = hBitmap;
}

void CSkinnableMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  PaintMenuItem(lpDrawItemStruct);
}

void CSkinnableMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
  DelegateMeasureItem(0, lpMeasureItemStruct);
}

// ---- Spare tables ----------------------------------------------------------------

namespace {

std::map<UINT, CFont*>& FontTable()
{
  static std::map<UINT, CFont*> table;
  return table;
}

std::map<UINT, COLORREF>& ColorTable()
{
  static std::map<UINT, COLORREF> table;
  return table;
}

} // namespace

void CSkinnableMenu::SetFont(UINT nKey, CFont* pFont)
{
  FontTable()[nKey] = pFont;
}

CFont* CSkinnableMenu::GetFont(UINT nKey)
{
  auto it = FontTable().find(nKey);
  return it != FontTable().end() ? it->second : nullptr;
}

void CSkinnableMenu::SetColor(UINT a, UINT b, COLORREF color)
{
  ColorTable()[a * 1000 + b] = color;
}

BOOL CSkinnableMenu::GetColor(UINT a, UINT b, COLORREF* pColor)
{
  auto it = ColorTable().find(a * 1000 + b);
  if (it == ColorTable().end())
    return FALSE;
  if (pColor != nullptr)
    *pColor = it->second;
  return TRUE;
}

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
    MENUITEMINFOW info;
    if (!ReadItem(hMenu, pos, info))
      continue;
    tagMENUITEMDATA* pRecord = nullptr;
    if (info.dwItemData != 0) {
      // Someone else's owner-drawn item keeps its own drawing.
      if (!IsItemRecord(info.dwItemData))
        continue;
      pRecord = reinterpret_cast<tagMENUITEMDATA*>(info.dwItemData);
    } else {
      pRecord = OwnerDrawItem(hMenu, pos, info);
      if (pRecord == nullptr)
        continue;
      pRecord->dwStyle = 2;
      pRecord->nIconWidth = Look().iconSize.cx;
      pRecord->nIconHeight = Look().iconSize.cy;
      m_mapDelegatePopupMenu.SetAt(info.wID, pRecord);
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
