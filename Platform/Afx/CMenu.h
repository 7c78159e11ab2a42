// CMenu: the class library's menu over a menu handle, with a handle map.
// A menu object destroys the menu it holds when it goes. Owner-drawn items
// (MF_OWNERDRAW) are measured and painted by the MeasureItem and DrawItem
// of the menu object that holds them: the window that gets WM_MEASUREITEM
// or WM_DRAWITEM for ODT_MENU finds that object through the handle map
// (the item's menu handle, or its id in the window's menu, system menu and
// the popups being tracked).
#pragma once
#include <windows.h>
#include "Platform/Afx/CObject.h"
#include "Platform/Afx/CString.h"

class CBitmap;
class CWnd;

class CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)
public:
  CMenu();
  virtual ~CMenu();

  HMENU m_hMenu;

  HMENU GetSafeHmenu() const;
  operator HMENU() const { return GetSafeHmenu(); }
  BOOL operator==(const CMenu& menu) const { return m_hMenu == menu.m_hMenu; }
  BOOL operator!=(const CMenu& menu) const { return m_hMenu != menu.m_hMenu; }

  // ---- Handle map -------------------------------------------------------------
  static CMenu* PASCAL FromHandle(HMENU hMenu);
  static CMenu* PASCAL FromHandlePermanent(HMENU hMenu);
  static void PASCAL DeleteTempMap();
  BOOL Attach(HMENU hMenu);
  HMENU Detach();

  // ---- Creation ---------------------------------------------------------------
  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // A menu template found through the resource chain.
  BOOL LoadMenu(LPCWSTR lpszResourceName);
  BOOL LoadMenu(UINT nIDResource);
  BOOL LoadMenuIndirect(const void* lpMenuTemplate);
  BOOL DestroyMenu();

  // ---- Items: nPosition is an id or, with MF_BYPOSITION, a position -----------
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR lpszNewItem = nullptr);
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR lpszNewItem = nullptr);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCWSTR lpszNewItem = nullptr);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp);
  // Deletes the item and destroys its sub-menu; RemoveMenu keeps the sub-menu.
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  // The previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED, MF_CHECKED), or -1.
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
  BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
  UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE);

  // ---- Questions --------------------------------------------------------------
  UINT GetMenuItemCount() const;
  // The item's id, 0 for a separator, -1 for a sub-menu or a bad position.
  UINT GetMenuItemID(int nPos) const;
  UINT GetMenuState(UINT nID, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, LPWSTR lpString, int nMaxCount, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFOW lpMenuItemInfo, BOOL fByPos = FALSE);
  BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFOW lpMenuItemInfo, BOOL fByPos = FALSE);
  // The sub-menu at a position (a temporary object unless one is attached).
  CMenu* GetSubMenu(int nPos) const;

  // ---- Popups -----------------------------------------------------------------
  // Runs the popup at a screen point for pWnd (which gets its commands and
  // owner-draw messages); with TPM_RETURNCMD the chosen command, else TRUE
  // when it ran.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
  BOOL TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm);

  // ---- Owner draw -------------------------------------------------------------
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
};
