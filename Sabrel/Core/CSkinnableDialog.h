// The skinned dialog every window of the client derives from. It draws its
// whole non-client area from the skin (frame, caption with icon and title,
// minimize, maximize and close buttons, and its own menu bar below the
// caption), shapes itself with a window region cut from the skin's
// transparent colour, lays its controls out by the skin's layout for its
// template id and moves them by the layout's resize rules, and can replace
// its plain child controls by skinnable ones.
//
// The frame and client background are composed once per size and
// activation state into two bitmaps (active and inactive); painting copies
// them. The menu bar's popups are tracked with TrackPopupMenu; switching
// from one open popup to the next ends the running menu loop with EndMenu.
//
// UI thread only. The dialog owns the wrapper controls, the composites and
// its brushes; skin images, fonts, the layout, the menu, the system menu
// and the command target belong to others.
#pragma once
#include <windows.h>
#include <vector>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/CSkinnableMenu.h"
#include "Sabrel/Controls/SkinButtonTypes.h"
#include "Sabrel/Core/CResizer.h"
#include "Sabrel/Core/CSkinWindowNC.h"
#include "Sabrel/Core/IReflectableObject.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/Core/SkinDrawing.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;
class CSkinLayoutData;

// The four skin images of the frame.
enum BITMAPELEM {
  BITMAPELEM_FRAME = 0,
  BITMAPELEM_INNER = 1,    // client background
  BITMAPELEM_MINMAX = 2,   // caption buttons
  BITMAPELEM_MENUBAR = 3,
  BITMAPELEM_COUNT = 4,
};

// Pieces of the frame image (0 to 7) and of the inner image (9 to 17).
enum WNDBGIMAGES {
  WNDBG_TL = 0,
  WNDBG_TR = 1,
  WNDBG_TC = 2,
  WNDBG_SL = 3,
  WNDBG_SR = 4,
  WNDBG_BL = 5,
  WNDBG_BR = 6,
  WNDBG_BC = 7,
  WNDBG_INNER_TL = 9,
  WNDBG_INNER_TR = 10,
  WNDBG_INNER_TC = 11,
  WNDBG_INNER_SL = 12,
  WNDBG_INNER_SR = 13,
  WNDBG_INNER_BL = 14,
  WNDBG_INNER_BR = 15,
  WNDBG_INNER_BC = 16,
  WNDBG_INNER_C = 17,
  WNDBG_COUNT = 18,
};

// Pieces of the menu-bar image.
enum MENUBARIMAGES {
  MENUBAR_NORMAL = 0,
  MENUBAR_HOVER = 1,
  MENUBAR_PRESS = 2,
  MENUBAR_BACK_LEFT = 3,
  MENUBAR_BACK_RIGHT = 4,
  MENUBAR_BACK_CENTER = 5,
  MENUBAR_COUNT = 6,
};

// The fonts the dialog keeps (0 to 7); the unnamed ones are not used.
enum FONTELEM {
  FONTELEM_CAPTION_ACTIVE = 0,
  FONTELEM_CAPTION_INACTIVE = 1,
  FONTELEM_MENUBAR = 2,
  FONTELEM_MENUBAR_HOT = 3,
  FONTELEM_COUNT = 8,
};

// A caption button, named by its hit-test code.
enum WNDBUTTONELEM {
  WNDBUTTON_NONE = 0,
  WNDBUTTON_MIN = HTMINBUTTON,
  WNDBUTTON_MAX = HTMAXBUTTON,
  WNDBUTTON_CLOSE = HTCLOSE,
};

// Window timers and the control id every skinned dialog reserves.
const UINT_PTR SKINDLG_TIMER_MENUBAR = 0xFF01;  // switching between menu-bar popups
const UINT_PTR SKINDLG_TIMER_HOVER = 0xFF02;    // clearing the hot caption button or bar item
const UINT SKINDLG_GRIP_ID = 6500;              // the resizer grip

class CSkinnableDialog : public CDialog, public ISkinnableObject, public IReflectableObject {
  DECLARE_DYNAMIC(CSkinnableDialog)
public:
  CSkinnableDialog();
  CSkinnableDialog(UINT nIDTemplate, CWnd* pParent);
  virtual ~CSkinnableDialog();

  // The class library's members of the same names stay reachable.
  using CDialog::Create;
  using CDialog::GetFont;
  using CDialog::SetFont;
  using CDialog::UpdateData;

  // Creates the dialog from the template nIDTemplate & 0xFFFF; the
  // template id the dialog was constructed with (its layout key) stays.
  BOOL Create(UINT nIDTemplate, CWnd* pParent = nullptr) override;
  BOOL OnInitDialog() override;
  // The command target sees every command first.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Alt+letter opens the menu-bar item whose text has that mnemonic.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void DoDataExchange(CDataExchange* pDX) override;

  // ISkinnableObject: takes every frame, caption, menu-bar and layout value
  // from the skin, lays the controls out and rebuilds the menu bar.
  CString GetKey() override;
  void UpdateData(CSkinData* pSkin) override;
  void SetBackground(HBITMAP hBackground) override;
  HBITMAP GetBackground() override;
  // IReflectableObject: the active composite under the child.
  HBITMAP GetControlBackgroundImage(CWnd* pChild, CDC* pDC) override;

  // ---- Frame and caption --------------------------------------------------
  HICON SetIcon(HICON hIcon, BOOL bBig);
  HICON GetIcon(BOOL bBig) const;
  // The popup shown for the caption icon instead of the system menu.
  void SetSystemMenu(CMenu* pMenu);
  void SetWindowTextW(LPCWSTR lpszString);
  BOOL SetBitmap(HBITMAP hBitmap, BITMAPELEM elem);
  HBITMAP GetBitmap(BITMAPELEM elem) const;
  // Frame (0) and inner (1) pieces only; SetBitmapRect returns 0.
  int SetBitmapRect(BITMAPELEM elem, WNDBGIMAGES piece, CRect rect, BOOL bActive);
  CRect GetBitmapRect(BITMAPELEM elem, WNDBGIMAGES piece, BOOL bActive) const;
  int SetMenubarBitmapRect(MENUBARIMAGES piece, CRect rect);
  CRect GetMenubarBitmapRect(MENUBARIMAGES piece) const;
  BOOL SetColor(COLORELEM elem, COLORREF color);
  COLORREF* GetColor(COLORELEM elem);
  CBrush* GetBrush(COLORELEM elem);
  int SetFont(FONTELEM elem, CFont* pFont);
  CFont* GetFont(FONTELEM elem) const;
  // Caption-button image: cell size, gap, and the button places (unset:
  // the default places).
  BOOL SetButtonImageInfo(CSize cell, UINT nGap, CRect minRect, CRect maxRect, CRect closeRect);
  BOOL SetCaptionFont(CFont* pActive, CFont* pInactive, DWORD* pActiveColor, DWORD* pInactiveColor);
  CSkinWindowNC GetRectInfo() const;

  // ---- Menu bar -----------------------------------------------------------
  // The first menu is only stored (the next UpdateData builds its bar); a
  // later one replaces the bar at once.
  BOOL SetMenu(CMenu* pMenu) override;
  CMenu* GetMenu() const;
  void InitializeMenubar();
  void ClearMenuBar();
  // Gives the top-level item at nPos a new text, keeping its popup.
  BOOL ModifyMenuItem(UINT nPos, CString text);
  void SetMenuItemState(tagMENUITEMDATA* pItem, BUTTONSTATE state, BOOL bPopup);
  void SetMenuItemState(UINT nPos, BUTTONSTATE state, BOOL bPopup);
  void RepaintMenu();
  void RedrawMenuBar();
  // Opens the item whose text holds "&" and the key's letter; TRUE when
  // one did.
  BOOL InterpretMenuAccelerator(UINT nKey, UINT nFlags);

  // ---- Layout and child controls ------------------------------------------
  void SetCmdTarget(CCmdTarget* pTarget);
  // Wraps the plain buttons, statics, combo boxes, list boxes and edits
  // that are the dialog's own children in skinnable controls.
  void SubclassChildControls();
  // The windows of the wrapped child controls, in the order wrapped.
  CList<HWND, HWND>& GetSubclassControls();
  BOOL RefreshResizer();
  void RepaintDialog(BOOL bRedraw);
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  HBITMAP GetBackgroundBitmap() const;
  CRect GetClientAreaScreenRect(CRect rect) const;
  UINT GetResID() const;

protected:
  void InitVars();
  void ClearVars();
  static BOOL CALLBACK EnumWindowsProc(HWND hWnd, LPARAM lParam);
  BOOL GetComputedUpdateRgn(CRgn* pRgnA, CRgn* pRgnB);

  // Non-client state and painting.
  CRect GetButtonImageRect(WNDBUTTONELEM elem, BUTTONSTATE state) const;
  void SetCaptionButtonState(WNDBUTTONELEM elem, BUTTONSTATE state);
  BOOL ClearCaptionButtonState();
  BOOL ResetNonClientState(BOOL bRepaint);
  void PaintNonClientBorders(CDC* pSrc, CDC* pDst, CRect wnd, BOOL bActive);
  void PaintCaptionButtons(CDC* pDst);
  void PaintCaptionButtonsState(CDC* pDC);
  void PaintCaptionIcon(CDC* pDC);
  void PaintCaptionTitle(CDC* pDC, BOOL bActive);
  void RefreshNCRect(CRect wnd);

  // Menu-bar state.
  BOOL ClearMenuBarState();
  tagMENUITEMDATA* GetHoveredMenu(BOOL bByState, CPoint pt) const;
  tagMENUITEMDATA* GetMenuItemData(tagMENUITEMDATA* pRef, DWORD dwFlags) const;
  BOOL ShowMenuItemPopup(tagMENUITEMDATA* pItem);
  void PaintMenuItemState(CDC* pDC, tagMENUITEMDATA* pItem);

  // Set by a derived class that keeps the platform's frame calculation.
  BOOL m_bKeepDefaultFrame = FALSE;
  // 0 until the window has been shown or found hidden once; until then a
  // size change does not rebuild the composites.
  int m_bAllowSkinRedraw = 0;

  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnNcPaint();
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnDialogSize();
  afx_msg void OnDialogMove();
  afx_msg void OnDialogMinimize();
  afx_msg void OnDialogMaximize();
  afx_msg void OnDialogClose();
  afx_msg void OnDialogRestore();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnEnterSizeMove();
  afx_msg void OnExitSizeMove();
  afx_msg void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
  afx_msg void OnInitMenu(CMenu* pMenu);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnNcDestroy();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnEndSession(BOOL bEnding);
  afx_msg BOOL OnQueryEndSession();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  DECLARE_MESSAGE_MAP()

private:
  // One top-level item of the bar's menu as first read, before it was made
  // owner-drawn: later builds take text and id from here.
  struct CMenuItemSource {
    CString text;
    UINT nID;
  };

  BOOL ProcessResize(BOOL bActive, BOOL bSetRegion);
  void PaintClientArea(CDC* pSrc, CDC* pDst, CRect wnd, BOOL bActive);
  BOOL IsWindowResized(BOOL bActive) const;
  void GetMenuItemRect(CDC* pDC, tagMENUITEMDATA* pItem);
  void RecalculateMenuItems(CRect wnd);
  void PaintMenubar(CDC* pSrc, CDC* pDst);
  void PaintMenuItems(CDC* pDC);
  // An item's text in the bar's font, in the given colour.
  void DrawMenuItemText(HDC hDC, const tagMENUITEMDATA* pItem, COLORREF color) const;

  // UpdateData's steps.
  void ReadFrameImages(CSkinData* pSkin);
  void ReadPieceRects(CSkinData* pSkin);
  void ReadFontsAndColors(CSkinData* pSkin);
  void ApplyLayout();
  // The whole non-client image (composite, icon, title, hot button, current
  // bar item) into dc at (0, 0); FALSE without a composite.
  BOOL PaintNonClientImage(HDC hDC);
  void PaintClientImage(HDC hDC, int x, int y);
  // The place a caption button is drawn at, from its hit rectangle.
  CRect CaptionButtonDrawRect(const CRect& rcHit, int nImageHeight) const;
  CRect CaptionButtonHitRect(WNDBUTTONELEM elem) const;
  void DrawCaptionButtonCell(CDC* pDst, const CRect& rcSource, const CRect& rcHit);
  void ReadMenuItemSources();
  // The current bar item's popup flag and state are cleared (it stays
  // current); whether its popup was open.
  BOOL ReleaseCurrentItem();
  void RestoreMenuItems();
  // The platform computes the client area again for the current frame and bar.
  void RecalcFrame();
  void MoveGrip();
  BOOL IsOverGrip(CPoint ptScreen) const;
  void CloseMenuLoop();
  // Lets go of the menu loop's message filter and of the tracking mark.
  void EndMenuTracking();
  void OnHoverTimer();
  void OnMenubarTimer();
  void OnMenubarMouseMove(CPoint point);
  void OnMenubarLButtonDown(CPoint point);
  void ClearNonClientHot();
  void PrintChildren(HDC hDC, int x, int y, UINT nFlags);
  // An arrow key in an open bar popup; TRUE when it moves to the next item.
  BOOL OnMenuArrowKey(UINT nKey);
  void ShowCaption(BOOL bShow);
  BOOL DrawCaption(CDC* pDC, const RECT* pRect, UINT nFlags);
  static LRESULT CALLBACK MenuFilterProc(int code, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK GripSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR uIdSubclass,
                                           DWORD_PTR dwRefData);

  // Template id (-1 for the default constructor), layout, command target.
  UINT m_nIDTemplate = 0xFFFFFFFF;
  CSkinLayoutData* m_pLayout = nullptr;
  CCmdTarget* m_pCmdTarget = nullptr;
  CSkinData* m_pSkin = nullptr;

  // Child controls.
  CList<CWnd*, CWnd*> m_wrappers;
  CList<HWND, HWND> m_subclassedHandles;
  CList<UINT, UINT> m_childIDs;

  // Geometry and composites.
  CSkinWindowNC m_nc;
  CString m_strCaption;
  HRGN m_hWindowRgn = nullptr;
  CRect m_rcLastUpdateClient;
  CRect m_rcLastBuilt[2];  // [inactive, active]
  CRect m_rcWindowCopy;
  CSize m_minSize;
  CSize m_maxSize;
  CResizer m_resizer;
  CWnd* m_pGrip = nullptr;
  HBITMAP m_hGripImage = nullptr;
  HBITMAP m_hComposite[2] = {nullptr, nullptr};  // [inactive, active]
  BOOL m_bActive;
  // While the platform's size loop runs the layout's maximum bounds the
  // window; maximizing is not bounded by it.
  BOOL m_bInSizeLoop = FALSE;

  // Skin images and their pieces.
  HBITMAP m_hBitmaps[BITMAPELEM_COUNT];
  HBITMAP m_hCaptionIconImage;
  CRect m_rcPieces[2][WNDBG_COUNT];  // [inactive, active]
  CRect m_rcMenubarPieces[MENUBAR_COUNT];

  // Caption.
  BOOL m_bShowCaption;
  BOOL m_bCenterCaption;
  CRect m_rcCaptionPad;
  CRect m_rcCaptionIcon;
  CSize m_buttonCell;
  UINT m_nButtonGap;
  CRect m_rcButtonMin;
  CRect m_rcButtonMax;
  CRect m_rcButtonClose;
  CRect m_rcCaption;
  CRect m_rcMenubar;
  CRect m_rcClient;
  CRect m_rcHitClose;
  CRect m_rcHitMin;
  CRect m_rcHitMax;
  WNDBUTTONELEM m_eHotButton;
  BUTTONSTATE m_eHotState;
  HICON m_hIconSmall;
  HICON m_hIconBig;
  CMenu* m_pSystemMenu;

  COLORREF m_colors[COLORELEM_COUNT];
  CBrush m_brushes[COLORELEM_COUNT];
  CFont* m_pFonts[FONTELEM_COUNT];

  // Menu bar.
  CMenu* m_pMenu = nullptr;
  std::vector<tagMENUITEMDATA*> m_menuItems;
  CMap<UINT, UINT, tagMENUITEMDATA*, tagMENUITEMDATA*> m_menuItemsByPos;
  std::vector<CMenuItemSource> m_menuItemSources;
  HMENU m_hMenuSources = nullptr;  // the menu m_menuItemSources were read from
  tagMENUITEMDATA* m_pCurrentItem = nullptr;
  CPoint m_ptLastSwitch;
  // While a bar popup is tracked: the menu whose item is selected, and
  // whether that item opens a submenu (for the arrow keys).
  HMENU m_hTrackedPopup = nullptr;
  HMENU m_hSelectedMenu = nullptr;
  BOOL m_bSelectedOpensPopup = FALSE;
  int m_nPendingMenuItem = -1;
  HHOOK m_hMenuFilter = nullptr;
};
