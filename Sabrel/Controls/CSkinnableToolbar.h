// The skinned toolbar of the main window, the chat windows and the plug-in
// buttons: a child window holding a row (or a column) of image buttons and
// embedded voice-call strips. Items that do not fit are hidden and listed
// in an owner-drawn overflow menu that opens from a 15-pixel strip at the
// far end of the bar. A click goes to the handlers in the order added, or
// is posted to the parent as WM_COMMAND when the item was added with a
// command id. The look comes from the skin's TOOLBAR_ keys, the place from
// the skin's layout of the parent dialog.
//
// Items are owned by the toolbar; handlers are borrowed. Child control ids
// run from 0xFF01 to 0xFFFF. UI thread only.
#pragma once
#include <windows.h>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CSkinBackBuffer.h"
#include "Sabrel/Controls/CSkinnableButton.h"
#include "Sabrel/Controls/CSkinnableMenu.h"
#include "Sabrel/Controls/ISkinnableToolbarHandler.h"
#include "Sabrel/Controls/IToolbarControl.h"
#include "Sabrel/Controls/IVOIPControlCommandHandler.h"
#include "Sabrel/Controls/SkinButtonTypes.h"
#include "Sabrel/Core/IReflectableObject.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

enum tagTOOLBAR_ORIENTATION {
  TBO_VERTICAL = 0,
  TBO_HORIZONTAL = 1,
};

// The image of a button to add, filled by the caller of AddButton: the
// bitmap (borrowed), four words the toolbar does not read, the source
// rectangle per state and whether the bitmap has per-pixel alpha.
struct tagTOOLBAR_BUTTONIMAGE {
  HBITMAP hImage;
  DWORD dwReserved[4];
  RECT rcNormal;
  RECT rcHover;
  RECT rcPress;
  RECT rcDisabled;
  BOOL bAlpha;
};

// One item of the bar; made zero-filled and owned by the toolbar.
struct tagTOOLBAR_BUTTON {
  UINT nControlID;            // the child window's id
  UINT nCommandID;            // WM_COMMAND id posted to the parent; 0 for none
  wchar_t szName[256];
  wchar_t szTooltip[256];
  RECT rcItem;                // (0, 0, menu icon size) at creation
  BOOL bEnabled;
  BOOL bVisible;
  HBITMAP hMenuImage;         // the overflow entry's image; null: the control's
  wchar_t szKey[256];         // FindButton's key
  BOOL bPostAsCommand;
  BOOL bAlpha;
  DWORD dwControlType;        // 0 image button, 1 voice-call strip
  IToolbarControl* pControl;
  // The caller's image, kept so a new skin can be laid under it again,
  // and the item's window object.
  BOOL bHasImage;
  tagTOOLBAR_BUTTONIMAGE image;
  CWnd* pWindow;
};

class CSkinnableToolbar : public CWnd,
                          public ISkinnableObject,
                          public IReflectableObject,
                          public IVOIPControlCommandHandler {
  DECLARE_DYNAMIC(CSkinnableToolbar)
public:
  // Width of the overflow strip at the far end of the bar.
  static constexpr int OVERFLOW_STRIP = 15;
  static constexpr UINT FIRST_CONTROL_ID = 0xFF00;
  static constexpr UINT LAST_CONTROL_ID = 0xFFFF;

  CSkinnableToolbar();
  virtual ~CSkinnableToolbar();
  CSkinnableToolbar(const CSkinnableToolbar&) = delete;
  CSkinnableToolbar& operator=(const CSkinnableToolbar&) = delete;

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return L"TOOLBAR"; }
  // Reads the TOOLBAR_ keys (the control-id-prefixed key first), lays the
  // new button background under the items already there and moves the bar
  // to the skin's layout of its parent dialog.
  void UpdateData(CSkinData* pSkin) override;
  // The bar's background (borrowed).
  void SetBackground(HBITMAP hBackground) override { m_hBackground = hBackground; }
  HBITMAP GetBackground() override { return m_hBackground; }

  // ---- IReflectableObject ----------------------------------------------------
  // Cut from the last painted image of the bar; null before the first paint.
  HBITMAP GetControlBackgroundImage(CWnd* pChild, CDC* pDC) override;

  // ---- IVOIPControlCommandHandler --------------------------------------------
  // A press inside an embedded strip, handed to the handlers.
  void OnCommand(UINT nCtrlID, UINT nButton, UINT nReserved, void* pData) override;
  using CWnd::OnCommand;

  // ---- Creation and items ----------------------------------------------------
  // Creates the bar as a child of pParent (style plus WS_CHILD) and
  // registers it with the skin manager; 0 on failure, with nothing else
  // done.
  BOOL Create(CWnd* pParent, const RECT& rect, DWORD dwStyle, tagBUTTONICON_SIZE size, tagBUTTON_TYPE type, UINT nID,
              tagTOOLBAR_ORIENTATION orientation, ISkinnableToolbarHandler* pHandler);
  // An image button at the end; its control id, -1 for an empty name, -2
  // when no id is free. With a command id a click is posted to the parent
  // and the button's skin keys are prefixed with that id; without one the
  // image (may be null) is shown.
  int AddButton(CString name, CString tooltip, UINT nCommandID, tagTOOLBAR_BUTTONIMAGE* pImage, CString key);
  // Type 1: a voice-call strip at the front, made from pResource (a
  // tagVOIPCONTROL_RESOURCE); its control id. -1 for another type or a
  // resource the strip refuses, -2 when no id is free.
  int AddControl(DWORD dwType, CString name, CString tooltip, UINT nUnused, void* pResource, CString key);
  // Removes the item and its window; 1, or 0 for an unknown id.
  int DeleteButton(UINT nID);
  int RemoveAll();
  int UpdateButton(UINT nID, CString name, CString tooltip);
  int EnableButton(UINT nID, BOOL bEnable);
  // Shown unless nCmdShow is SW_HIDE; a hidden item takes no room and is
  // not listed in the overflow menu. 1, or 0 for an unknown id.
  int ShowButton(UINT nID, UINT nCmdShow);
  // Hands a state to an embedded strip (tagVOIPTOOLBARSTATE) and relays out.
  void SetControlState(UINT nID, DWORD dwState, CString text);
  // The new selected id; the same id when already selected; -1 for an
  // unknown id.
  int SetSelected(UINT nID);
  UINT GetSelected() const { return m_nSelected; }
  // The first item whose key equals key; 0 when none.
  UINT FindButton(CString key);
  int SetButtonType(tagBUTTON_TYPE type);
  int SetOrientation(tagTOOLBAR_ORIENTATION orientation, BOOL bRelayout);
  tagTOOLBAR_ORIENTATION GetOrientation() const { return m_eOrientation; }
  // The inner margins (left, top, right, bottom); no relayout.
  int SetMarginSize(CRect margins);
  void SetButtonGap(UINT nGap) { m_nButtonGap = nGap; }
  // Nonzero: a clicked item becomes the selected item.
  void SetButtonStyle(int nStyle) { m_nButtonStyle = nStyle; }
  // The square size of the icon size class.
  CSize GetButtonSize() const;
  POSITION AddHandler(ISkinnableToolbarHandler* pHandler);
  int RemoveHandler(ISkinnableToolbarHandler* pHandler);
  ISkinnableToolbarHandler* GetHandler(POSITION pos);
  HBITMAP GetBackgroundImage() const { return nullptr; }
  int MoveButton(UINT, UINT) { return 0; }
  int DeleteControl(UINT) { return 0; }
  int GetControlState(UINT) { return 0; }

  // Lays the items out again (every change does).
  void RelayoutButtons();

  // ---- What the owner and tests can see -------------------------------------
  // Items in layout order.
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  const tagTOOLBAR_BUTTON* GetItem(int index) const;
  const tagTOOLBAR_BUTTON* FindItem(UINT nID) const;
  // The items the last layout could not place.
  int GetHiddenCount() const { return m_nHiddenCount; }
  CSkinnableMenu& GetOverflowMenu() { return m_overflowMenu; }
  // The overflow strip in client coordinates, and where its chevrons go.
  CRect GetStripRect() const { return m_rcStrip; }
  CRect GetArrowRect() const { return m_rcArrow; }
  int GetStripState() const { return m_nStripState; }
  CSize GetMenuIconSize() const { return m_sizeMenuIcon; }
  COLORREF GetDropArrowColor() const { return m_crDropArrow; }

protected:
  void PreSubclassWindow() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

private:
  // The next free control id, or 0 when every one is taken.
  UINT NextControlID();
  tagTOOLBAR_BUTTON* Item(UINT nID) const;
  CWnd* ItemWindow(const tagTOOLBAR_BUTTON& item) const;
  CSkinnableButton* ItemButton(const tagTOOLBAR_BUTTON& item) const;
  void ApplyButtonBackground(tagTOOLBAR_BUTTON& item, BOOL bSelected, BOOL bRedraw);
  void ApplyButtonImage(tagTOOLBAR_BUTTON& item);
  tagTOOLBAR_BUTTON* NewItem(CString name, CString tooltip, const CString& key) const;
  std::vector<ISkinnableToolbarHandler*> Handlers() const;
  void PostItemCommand(const tagTOOLBAR_BUTTON& item);
  void OnItemClicked(UINT nID);
  void ClearOverflowMenu();
  void PaintOverflowStrip(CDC* pDC);
  void MoveToSkinLayout(CSkinData* pSkin);
  void Redraw();

  UINT m_nButtonGap;
  int m_nButtonStyle;
  UINT m_nSelected;
  CMap<UINT, UINT, tagTOOLBAR_BUTTON*, tagTOOLBAR_BUTTON*> m_mapItems;
  std::vector<tagTOOLBAR_BUTTON*> m_items;
  CList<ISkinnableToolbarHandler*, ISkinnableToolbarHandler*> m_handlers;
  tagBUTTONICON_SIZE m_eIconSize;
  tagBUTTON_TYPE m_eButtonType;
  tagTOOLBAR_ORIENTATION m_eOrientation;
  CSkinBackBuffer m_backBuffer;
  UINT m_nIDCounter;
  CSize m_sizeMenuIcon;
  CRect m_rcMargins;  // left, top, right, bottom margins
  COLORREF m_crDropArrow;
  int m_nHiddenCount;
  int m_nStripState;
  BOOL m_bTrackingMouse;
  CRect m_rcStrip;
  CRect m_rcArrow;
  CBitmap m_bmpArrow;
  CRect m_rcArrowImage;
  HBITMAP m_hBackground;
  HBITMAP m_hButtonBackground;
  CRect m_rcButtonBackground[4];
  CSkinnableMenu m_overflowMenu;
  BOOL m_bRegistered;
};
