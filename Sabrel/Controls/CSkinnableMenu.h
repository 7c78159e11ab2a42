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
};

class CSkinnableMenu : public CMenu, public ISkinnableObject {
public:
  // The look is process-wide and comes from SetSkinData, so the object
  // takes nothing from a skin itself.
  CString GetKey() override { return L"MENU"; }
  void UpdateData(CSkinData*) override {}
  void SetBackground(HBITMAP) override {}
  HBITMAP GetBackground() override { return nullptr; }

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
  static LRESULT CALLBACK MenuWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
};
