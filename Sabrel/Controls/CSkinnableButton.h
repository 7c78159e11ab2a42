// The owner-drawn button of every skinned window: push button, check box,
// radio button, icon button, hyperlink label and button-list item. It paints
// itself from the current skin's images, fonts and colours in four states
// (normal, hover, press, disabled), follows the mouse with a 50 ms poll of
// the cursor, and reports presses, releases, double and right clicks to its
// parent (wParam the custom control id) besides the usual BN_CLICKED.
//
// The button keeps the type it had before it became owner-drawn (check box,
// radio button, push button) and answers for that type: its skin family,
// its check state (BM_GETCHECK, BM_SETCHECK), its dialog code (Enter clicks
// a focused push button, arrow keys move in a radio group) and the
// clearing of the other radio buttons of its group.
//
// Images, fonts and colours from the skin are borrowed and never freed; the
// background bitmap a container hands over is owned. UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/ISkinnableToolbarHandler.h"
#include "Sabrel/Controls/IToolbarControl.h"
#include "Sabrel/Controls/SkinButtonTypes.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

class CSkinnableButton : public CButton, public ISkinnableObject, public IToolbarControl {
  DECLARE_DYNAMIC(CSkinnableButton)
public:
  // Type 0, size class 0, icon size 0 x 0.
  CSkinnableButton();
  // The icon size is the class's square size, or (-1, -1) for type 9.
  CSkinnableButton(tagBUTTON_TYPE type, tagBUTTONICON_SIZE size);
  // Size class 9 with an explicit icon size.
  CSkinnableButton(tagBUTTON_TYPE type, CSize size);
  virtual ~CSkinnableButton();
  CSkinnableButton(const CSkinnableButton&) = delete;
  CSkinnableButton& operator=(const CSkinnableButton&) = delete;

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return L"BUTTON"; }
  void UpdateData(CSkinData* pSkin) override;
  // The button owns the bitmap; the one stored before is deleted.
  void SetBackground(HBITMAP hBackground) override;
  HBITMAP GetBackground() override { return m_hBackground; }

  // ---- IToolbarControl -------------------------------------------------------
  CSize GetPreferredSize() override;
  CRect GetImageRect(BUTTONSTATE state) override;
  HBITMAP GetImage() override { return m_hImage; }

  // ---- Configuration ---------------------------------------------------------
  // With a default image that the skin has, the button becomes type 5
  // showing it in a 16 x 16 cell over the skin's button background. Always 1.
  int SetType(tagBUTTON_TYPE type, tagBUTTONICON_SIZE size, CSize custom, BUTTON_DEFAULT_IMAGES image);
  // The image strip (foreground) and its rectangle per state; 0 and no
  // change for a null pointer.
  int SetImages(HBITMAP* pImage, CRect normal, CRect hover, CRect press, CRect disabled, BOOL bRedraw);
  int SetBackgroundImages(HBITMAP* pImage, CRect normal, CRect hover, CRect press, CRect disabled, BOOL bRedraw);
  // The icon of the icon types; 0 for a null pointer. Nothing is redrawn.
  int SetIcon(HICON* pIcon, BOOL bUnused);
  // The label fonts per state; borrowed.
  void SetFont(CFont* pNormal, CFont* pHover, CFont* pPress, CFont* pDisabled);
  // The label colours per state, held by the button (until the next skin
  // update points them at the skin's again).
  void SetFontColor(COLORREF normal, COLORREF hover, COLORREF press, COLORREF disabled);
  void SetTooltip(CString text) { m_strTooltip = text; }
  CString GetTooltip() const { return m_strTooltip; }
  void SetStatusText(CString text) { m_strStatusText = text; }
  // The id the parent's notifications carry and the skin keys use, when
  // nonzero (else the dialog control id).
  void SetCustomControlID(UINT nID) { m_nCustomControlID = nID; }
  UINT GetCustomControlID() const { return m_nCustomControlID; }
  void SetToolbarHandler(ISkinnableToolbarHandler* pHandler) { m_pToolbarHandler = pHandler; }
  void ShowPopupArrow(BOOL bShow) { m_bShowPopupArrow = bShow; }
  void EnableHoverBorder(BOOL bEnable) { m_bHoverBorder = bEnable; }
  void EnableAlphaBlend(BOOL bEnable) { m_bAlphaBlend = bEnable; }
  void SetLinkEnabled(BOOL bEnable) { m_bLinkEnabled = bEnable; }
  BOOL IsLinkEnabled() const { return m_bLinkEnabled; }
  // FALSE: skin updates leave a push button's images, fonts and colours alone.
  void AllowUpdate(BOOL bAllow) { m_bAllowUpdate = bAllow; }
  HBITMAP GetBackgroundImage() const { return m_hBgImage; }
  DWORD GetButtonData() const { return m_dwData; }
  void SetButtonData(DWORD dwData) { m_dwData = dwData; }

  // ---- State -----------------------------------------------------------------
  // The check mark of a check box or radio button (0 or 1); 0 for others.
  int GetCheck() const;
  // BM_SETCHECK to the button itself, then an immediate redraw.
  void SetCheck(int nCheck);
  BUTTONSTATE GetButtonState() const { return m_eState; }
  tagBUTTON_TYPE GetButtonType() const { return m_eType; }
  CSize GetIconSize() const { return m_sizeIcon; }
  // The low 16 bits of the window style before the button became
  // owner-drawn; the BS_ type the button answers for.
  DWORD GetInitialStyle() const { return m_dwInitialStyle; }
  BOOL IsCheckBoxStyle() const;
  BOOL IsRadioStyle() const;
  // Where the last painting put each link of the label, and its text.
  const CArray<CRect, CRect&>& GetLinkRects() const { return m_arrLinkRects; }
  const CStringArray& GetLinkTexts() const { return m_arrLinkTexts; }
  // The label colours and fonts in use (null: none), by state.
  COLORREF* GetLabelColor(BUTTONSTATE state) const;
  CFont* GetLabelFont(BUTTONSTATE state) const;
  HBITMAP GetDefaultImage(BUTTON_DEFAULT_IMAGES image) const;
  COLORREF GetHoverBorderColor() const { return m_crHoverBorder; }
  COLORREF GetNormalBorderColor() const { return m_crNormalBorder; }
  COLORREF GetDropArrowColor() const { return m_crDropArrow; }
  BOOL IsPopupArrowShown() const { return m_bShowPopupArrow; }
  BOOL IsHoverBorderEnabled() const { return m_bHoverBorder; }
  BOOL IsAlphaBlendEnabled() const { return m_bAlphaBlend; }

  // Whether a button window is a radio button by the type it was made
  // with: a skinned button by its initial style, a plain one by its window
  // style.
  static BOOL IsRadioButtonWindow(HWND hWnd);

  // ---- Painting --------------------------------------------------------------
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  // The paint resources of a state; 0 for a state outside 0 to 3.
  int GetPaintResources(BUTTONSTATE state, CRect& background, CRect& image, CFont** ppFont, DWORD** ppColor);
  void PaintButtonBackground(CDC* pDC, CRect window, CRect item, CRect source);
  void PaintButton(CDC* pDC, tagBUTTON_TYPE type, CRect window, CRect item, CRect source, CFont* pFont,
                   DWORD* pColor);
  void PaintButtonArrow(CDC* pDC, CRect item);
  void PaintHoverBorder(CDC* pDC, CRect item);
  // Draws the text with its e-mail and web addresses in the link colour and
  // records where each one went.
  void DrawWithHyperlink(CDC* pDC, CString text, CRect rect, CFont* pFont, DWORD* pTextColor, DWORD* pLinkColor);

protected:
  void PreSubclassWindow() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnEnable(BOOL bEnable);

  DECLARE_MESSAGE_MAP()

private:
  enum { HOVER_TIMER_ID = 1, HOVER_POLL_MS = 50 };

  void InitMembers(tagBUTTON_TYPE type, tagBUTTONICON_SIZE size, CSize iconSize);
  void Redraw();
  UINT SkinControlID() const;
  CString FamilyKey(LPCWSTR suffix) const;
  void ApplySkinValues(CSkinData* pSkin);
  // Stores a strip without refusing null (a skin without the image).
  void StoreStrip(HBITMAP hImage, const CRect* pRects, HBITMAP& hStrip, CRect* pStripRects);

  void OnMouseMoveMsg(WPARAM wParam, LPARAM lParam);
  void OnHoverTimer();
  void OnLButtonDownMsg(WPARAM wParam, LPARAM lParam);
  void OnLButtonUpMsg(WPARAM wParam, LPARAM lParam);
  // The check handling of a release (mouse or Space): toggles and, for a
  // radio button, clears the rest of its group.
  void ReleaseCheck(BOOL bInside, BOOL bKeyboard);
  void ClearRadioGroup();
  LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
  void OnStyleChanging(WPARAM wParam, LPARAM lParam);
  UINT DialogCode(WPARAM wParam, LPARAM lParam);
  void NotifyParent(UINT message, LPARAM lParam);
  BOOL OpenLinkAt(CPoint point);

  void PaintIcon(CDC* pDC, int x, int y, CSize cell);
  void PaintStripCell(CDC* pDC, CRect source, CRect dest);
  void BlendStripCell(CDC* pDC, CPoint source, CPoint dest, CSize cell);
  void PaintLabel(CDC* pDC, CRect rect, CString text, BYTE anchor);

  ISkinnableToolbarHandler* m_pToolbarHandler;
  CSize m_sizePreferred;
  CSize m_sizeIcon;
  tagBUTTON_TYPE m_eType;
  tagBUTTONICON_SIZE m_eIconSize;
  BOOL m_bSubclassed;
  HBITMAP m_hBackground;
  HBITMAP m_hDefaultImages[DEFIMG_COUNT];
  HBITMAP m_hImage;
  CRect m_rcImages[4];
  HBITMAP m_hBgImage;
  CRect m_rcBgImages[4];
  HICON m_hIcon;
  CSkinData* m_pSkinData;
  CFont* m_pFonts[4];
  COLORREF* m_pColors[4];
  COLORREF m_crOwnColors[4];  // what SetFontColor gave
  COLORREF* m_pTransColor;
  CString m_strTooltip;
  UINT_PTR m_nHoverTimer;
  BUTTONSTATE m_eState;
  BOOL m_bChecked;
  DWORD m_dwInitialStyle;
  COLORREF m_crHoverBorder;
  COLORREF m_crNormalBorder;
  COLORREF m_crDropArrow;
  UINT m_nCustomControlID;
  BOOL m_bShowPopupArrow;
  BOOL m_bHoverBorder;
  BOOL m_bAlphaBlend;
  int m_nDefaultImage;
  DWORD m_dwData;
  CString m_strStatusText;
  CArray<CRect, CRect&> m_arrLinkRects;
  CStringArray m_arrLinkTexts;
  BOOL m_bLinkEnabled;
  HCURSOR m_hHandCursor;
  BOOL m_bOwnHandCursor;  // copied from another module: destroyed with the button
  HCURSOR m_hPrevCursor;
  BOOL m_bAllowUpdate;
  // Which strips came from the skin: a later skin without them drops them
  // rather than keep values of a skin that may be gone.
  BOOL m_bImageFromSkin;
  BOOL m_bBgImageFromSkin;
  BOOL m_bSpacePressed;  // a Space press the button saw, for its release
  BOOL m_bFamilyChanged;  // a style change made it another kind of button
};
