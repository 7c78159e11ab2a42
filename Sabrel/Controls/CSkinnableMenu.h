// The owner-drawn skinned menu and the process-wide popup-menu skinning.
//
// While the hook is installed, the popup-menu window class "#32768" is
// registered inside the process again (under the module the skin manager
// names) with a window procedure that paints a skinned border round every
// popup menu. Windows that show menus route WM_INITMENUPOPUP (after default
// handling), WM_MEASUREITEM and WM_DRAWITEM to the delegates, which turn
// plain items into owner-drawn ones and measure and paint them in the
// skin's menu look. The look (fonts, colours, icon size) is process-wide
// and set from the skin by SetSkinData. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/SkinButtonTypes.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

// One owner-drawn menu item, handed to the system as the item's data; the
// skinned popup menus and the skinned dialog's menu bar share it.
struct tagMENUITEMDATA {
  wchar_t szText[256];      // the label, 255 characters at most
  RECT rcTextExtent;
  RECT rcItem;
  UINT nState;              // MF_ state flags (MF_CHECKED, MF_GRAYED, ...), low byte only
  UINT nFlags;              // MF_/MFT_ type flags the item was added with (MFT_SEPARATOR, MFT_RADIOCHECK)
  UINT nID;
  UINT nPosition;
  BOOL bPopupOpen;
  BUTTONSTATE eButtonState;
  HBITMAP hBitmap;          // the item's image, or null
  BOOL bAlpha;              // the image has per-pixel alpha
  int nSourceX;             // where the image is taken from inside the bitmap
  int nSourceY;
  int nIconWidth;
  int nIconHeight;
  DWORD dwStyle;            // bit 0 icon column, bit 1 check-mark column
  UINT* pWidthSource;       // the owning menu's widest text, or null
  BOOL bHasWidthSource;
  int nDialogID;            // the dialog an item of the UI's menus opens (its dialog key), 0 for none
};

class CSkinnableMenu : public CMenu, public ISkinnableObject {
  DECLARE_DYNAMIC(CSkinnableMenu)
public:
  // No menu yet; icon size 16 x 16 and style 0 unless given. Registers with
  // the skin manager when one exists.
  CSkinnableMenu();
  CSkinnableMenu(CSize iconSize, DWORD dwStyle);
  // Unregisters, deletes the mark bitmaps and destroys the menu with the
  // records of its items.
  virtual ~CSkinnableMenu();
  CSkinnableMenu(const CSkinnableMenu&) = delete;
  CSkinnableMenu& operator=(const CSkinnableMenu&) = delete;

  // The look is process-wide and comes from SetSkinData, so the object
  // takes nothing from a skin itself.
  CString GetKey() override { return L"MENU"; }
  void UpdateData(CSkinData*) override {}
  void SetBackground(HBITMAP) override {}
  HBITMAP GetBackground() override { return nullptr; }

  // ---- Menus of this object --------------------------------------------------
  // Loads the menu resource through the resource chain and makes every
  // item, submenus included, owner-drawn with a record of its own; the
  // widest text starts at 150.
  BOOL LoadMenu(UINT nIDResource);
  // Owner-drawn items with a record holding the text (255 characters at
  // most; null: empty), the bitmap's handle (borrowed: the caller keeps the
  // bitmap alive while the item exists), its alpha flag and this menu's
  // icon size and style. The text widens every item of this menu. With
  // MF_POPUP the id is the submenu's handle.
  BOOL AppendCustomMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszText, CBitmap* pBitmap, BOOL bAlpha);
  BOOL InsertCustomMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszText, CBitmap* pBitmap,
                        BOOL bAlpha, BOOL bUnused = FALSE);
  // Rewrites an item that has a record (found by position with
  // MF_BYPOSITION in nFlags, else by command id); FALSE and no change for
  // an item without one.
  BOOL ModifyCustomMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszText, CBitmap* pBitmap,
                        BOOL bAlpha);
  // Frees the item's record (and those of its submenu, which goes with it),
  // then deletes the item.
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  // Keeps the records' checked bits with the radio check.
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
  // Resets the widest text, unregisters from the skin manager, frees the
  // records of the menu's items and destroys it.
  BOOL DestroyMenu();

  // They affect items added afterwards.
  void SetIconSize(CSize size) { m_sizeIcon = size; }
  CSize GetIconSize() const { return m_sizeIcon; }
  void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  DWORD GetStyle() const { return m_dwStyle; }
  // Kept and deleted with the menu (owned from now on); not drawn.
  void SetMarkBitmap(HBITMAP hBitmap, BOOL bChecked);
  // The width of the widest text of the items added through this object.
  UINT GetWidestText() const { return m_nWidestText; }

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

  // ---- The process-wide popup skinning ---------------------------------------
  // Registers "#32768" again under the skin manager's module with the
  // skinned procedure, keeping the system's; a second call first restores
  // the system's class. Creates the built-in fonts and takes the initial
  // colours from the system.
  static void InitializeHook();
  // Removes the process's own "#32768", so that popups created afterwards
  // are the system's again.
  static void UninitializeHook();
  // Takes the menus' fonts, colours and icon size from the skin; a value
  // the skin lacks (or a null skin) gives the built-in one.
  static void SetSkinData(CSkinData* pSkin);
  // Makes the items of a popup that is about to open owner-drawn, each with
  // a record of its own. Items whose data is not a menu record are left as
  // they are.
  static void DelegateInitMenuPopup(CMenu* pPopup, UINT nIndex, BOOL bSysMenu);
  // For a menu item with a record: fills its size (or paints it) and
  // returns TRUE; anything else gives FALSE, so the window's own handling
  // runs.
  static BOOL DelegateMeasureItem(int nCtlID, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  static BOOL DelegateDrawItem(int nCtlID, LPDRAWITEMSTRUCT lpDrawItemStruct);
  // The skinned border of a popup menu window, in its window coordinates.
  static void PaintBorder(HWND hWnd, CDC* pDC);
  static void PaintMenuItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

  // Two spare tables the drawing does not consult: fonts by a key, colours
  // by the pair (a, b). The getters' result is 1 when found.
  static void SetFont(UINT nKey, CFont* pFont);
  static CFont* GetFont(UINT nKey);
  static void SetColor(UINT a, UINT b, COLORREF color);
  static BOOL GetColor(UINT a, UINT b, COLORREF* pColor);

  // Item records: zero-filled, from the C heap; the registry of live
  // records tells them apart from other item data.
  static tagMENUITEMDATA* AllocItemRecord();
  static void FreeItemRecord(tagMENUITEMDATA* pRecord);
  static BOOL IsItemRecord(ULONG_PTR itemData);

  // The records DelegateInitMenuPopup made for the popup being prepared,
  // by command id. The records belong to their menus and are freed once
  // their menu is destroyed.
  static CMap<UINT, UINT, tagMENUITEMDATA*, tagMENUITEMDATA*> m_mapDelegatePopupMenu;

protected:
  // Gives every item of pMenu, recursively, a record with this menu's
  // widest text as its width source.
  void SetOwnerDrawn(CMenu* pMenu);
  static LRESULT CALLBACK MenuWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
  void Register();
  void Unregister();
  // A record for an item added through this object.
  tagMENUITEMDATA* NewRecord(UINT nFlags, UINT_PTR nID, UINT nPosition, LPCWSTR lpszText, CBitmap* pBitmap,
                             BOOL bAlpha);
  void FillRecord(tagMENUITEMDATA* pRecord, UINT nFlags, UINT_PTR nID, UINT nPosition, LPCWSTR lpszText,
                  CBitmap* pBitmap, BOOL bAlpha);
  void Widen(LPCWSTR lpszText);
  // The position of an item named by id or, with MF_BYPOSITION, position;
  // -1 when there is none.
  int PositionOf(UINT nItem, UINT nFlags) const;

  DWORD m_dwStyle;
  CSize m_sizeIcon;
  UINT m_nWidestText;
  HBITMAP m_hMarkBitmaps[2];  // unchecked, checked
  BOOL m_bRegistered;
};
