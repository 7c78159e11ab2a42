// CMenu: menu creation and items, popups, the menu handle map and the
// owner-draw hand-off that the window classes use for ODT_MENU items.
#include "Platform/Afx/CMenu.h"
#include <vector>
#include "Platform/Afx/AfxGdiObjects.h"
#include "Platform/Afx/AfxHandleMap.h"
#include "Platform/Afx/AfxModule.h"
#include "Platform/Afx/CWnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

CObject* NewTempMenu(HANDLE h)
{
  CMenu* pMenu = new CMenu;
  pMenu->m_hMenu = static_cast<HMENU>(h);
  return pMenu;
}

void DeleteTempMenu(CObject* pObject)
{
  // The menu belongs to someone else: forget it before the destructor.
  static_cast<CMenu*>(pObject)->m_hMenu = nullptr;
  delete pObject;
}

CAfxHandleMap& MenuMap()
{
  static CAfxHandleMap map(NewTempMenu, DeleteTempMenu);
  return map;
}

// The popups that CMenu::TrackPopupMenu runs on this thread, innermost last:
// a measured item has only its id, so these are searched for it.
__attribute__((noinline)) std::vector<HMENU>& TrackedMenus()
{
  static thread_local std::vector<HMENU> tracked;
  return tracked;
}

class CTrackedMenu {
public:
  explicit CTrackedMenu(HMENU hMenu) { TrackedMenus().push_back(hMenu); }
  ~CTrackedMenu() { TrackedMenus().pop_back(); }
  CTrackedMenu(const CTrackedMenu&) = delete;
  CTrackedMenu& operator=(const CTrackedMenu&) = delete;
};

// The menu object that answers for the item with that id in hMenu or its
// sub-menus: the permanent object of the menu that holds the item, else
// that of the nearest menu above it that has one. pOwner is that for hMenu.
CMenu* FindMenuOfItem(HMENU hMenu, UINT nItemID, CMenu* pOwner, int nDepth)
{
  if (hMenu == nullptr || nDepth > 16)
    return nullptr;
  CMenu* pPerm = CMenu::FromHandlePermanent(hMenu);
  if (pPerm != nullptr)
    pOwner = pPerm;
  int nCount = ::GetMenuItemCount(hMenu);
  for (int i = 0; i < nCount; ++i) {
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU;
    if (!::GetMenuItemInfoW(hMenu, static_cast<UINT>(i), TRUE, &info))
      continue;
    if (info.hSubMenu == nullptr && info.wID == nItemID)
      return pOwner;
    if (info.hSubMenu != nullptr) {
      if (reinterpret_cast<UINT_PTR>(info.hSubMenu) == nItemID || info.wID == nItemID)
        return pOwner;
      CMenu* pFound = FindMenuOfItem(info.hSubMenu, nItemID, pOwner, nDepth + 1);
      if (pFound != nullptr)
        return pFound;
    }
  }
  return nullptr;
}

LPCWSTR BitmapItem(const CBitmap* pBmp)
{
  return reinterpret_cast<LPCWSTR>(pBmp->GetSafeHandle());
}

} // namespace

// ---- What the window classes call ---------------------------------------------

CMenu* AfxMenuFromHandle(HMENU hMenu)
{
  return CMenu::FromHandle(hMenu);
}

HMENU AfxMenuHandle(const CMenu* pMenu)
{
  return pMenu->GetSafeHmenu();
}

BOOL AfxMenuDrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  CMenu* pMenu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem));
  if (pMenu == nullptr)
    return FALSE;
  pMenu->DrawItem(lpDrawItemStruct);
  return TRUE;
}

BOOL AfxMenuMeasureItem(CWnd* pWnd, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
  UINT nItemID = lpMeasureItemStruct->itemID;
  CMenu* pMenu = nullptr;
  const std::vector<HMENU>& tracked = TrackedMenus();
  for (auto it = tracked.rbegin(); pMenu == nullptr && it != tracked.rend(); ++it)
    pMenu = FindMenuOfItem(*it, nItemID, nullptr, 0);
  if (pMenu == nullptr && pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
    pMenu = FindMenuOfItem(::GetMenu(pWnd->m_hWnd), nItemID, nullptr, 0);
    if (pMenu == nullptr)
      pMenu = FindMenuOfItem(::GetSystemMenu(pWnd->m_hWnd, FALSE), nItemID, nullptr, 0);
  }
  if (pMenu == nullptr)
    return FALSE;
  pMenu->MeasureItem(lpMeasureItemStruct);
  return TRUE;
}

// ---- CMenu --------------------------------------------------------------------

CMenu::CMenu() : m_hMenu(nullptr)
{
}

CMenu::~CMenu()
{
  DestroyMenu();
}

HMENU CMenu::GetSafeHmenu() const
{
  return this != nullptr ? m_hMenu : nullptr;
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
  return static_cast<CMenu*>(MenuMap().FromHandle(hMenu));
}

CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu)
{
  return static_cast<CMenu*>(MenuMap().LookupPermanent(hMenu));
}

void PASCAL CMenu::DeleteTempMap()
{
  MenuMap().DeleteTemp();
}

BOOL CMenu::Attach(HMENU hMenu)
{
  if (hMenu == nullptr || m_hMenu != nullptr)
    return FALSE;
  m_hMenu = hMenu;
  // A handle another object owns stays that object's in the map: a wrapper
  // attached for a moment must not take it over, nor remove it on Detach.
  if (MenuMap().LookupPermanent(hMenu) == nullptr)
    MenuMap().SetPermanent(hMenu, this);
  return TRUE;
}

HMENU CMenu::Detach()
{
  HMENU hMenu = m_hMenu;
  if (hMenu != nullptr && MenuMap().LookupPermanent(hMenu) == this)
    MenuMap().RemoveHandle(hMenu);
  m_hMenu = nullptr;
  return hMenu;
}

BOOL CMenu::CreateMenu()
{
  return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
  return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCWSTR lpszResourceName)
{
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, reinterpret_cast<LPCWSTR>(RT_MENU));
  return Attach(::LoadMenuW(hInst, lpszResourceName));
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
  return LoadMenu(MAKEINTRESOURCEW(nIDResource));
}

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate)
{
  return Attach(::LoadMenuIndirectW(lpMenuTemplate));
}

BOOL CMenu::DestroyMenu()
{
  HMENU hMenu = Detach();
  return hMenu != nullptr && ::DestroyMenu(hMenu);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem)
{
  return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
  return ::AppendMenuW(m_hMenu, nFlags | MF_BITMAP, nIDNewItem, BitmapItem(pBmp));
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem)
{
  return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
  return ::InsertMenuW(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem, BitmapItem(pBmp));
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem)
{
  return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
  return ::ModifyMenuW(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem, BitmapItem(pBmp));
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
  // A sub-menu with an object of its own is destroyed here: forget it first.
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_SUBMENU;
  if (::GetMenuItemInfoW(m_hMenu, nPosition, (nFlags & MF_BYPOSITION) != 0, &info) && info.hSubMenu != nullptr) {
    CMenu* pSub = FromHandlePermanent(info.hSubMenu);
    if (pSub != nullptr)
      pSub->Detach();
  }
  return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
  return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
  return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
  return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
  return ::SetMenuDefaultItem(m_hMenu, uItem, static_cast<UINT>(fByPos));
}

UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos)
{
  return ::GetMenuDefaultItem(m_hMenu, static_cast<UINT>(fByPos), gmdiFlags);
}

UINT CMenu::GetMenuItemCount() const
{
  return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const
{
  return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
  return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, LPWSTR lpString, int nMaxCount, UINT nFlags) const
{
  return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
  int nLen = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
  if (nLen <= 0) {
    rString.Empty();
    return 0;
  }
  nLen = ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBuffer(nLen), nLen + 1, nFlags);
  rString.ReleaseBuffer();
  return nLen;
}

BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFOW lpMenuItemInfo, BOOL fByPos)
{
  lpMenuItemInfo->cbSize = sizeof(MENUITEMINFOW);
  return ::GetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFOW lpMenuItemInfo, BOOL fByPos)
{
  lpMenuItemInfo->cbSize = sizeof(MENUITEMINFOW);
  return ::SetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
  HMENU hSub = ::GetSubMenu(m_hMenu, nPos);
  return hSub != nullptr ? FromHandle(hSub) : nullptr;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
  CTrackedMenu tracked(m_hMenu);
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm)
{
  CTrackedMenu tracked(m_hMenu);
  return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd->GetSafeHwnd(), lptpm);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT)
{
}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT)
{
}
