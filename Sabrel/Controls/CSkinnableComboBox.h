// The combo box of the skinned dialogs: its own frame, background and
// drop-down arrow from the skin, a hover frame, items drawn with an icon or
// bitmap from a file, a typed-ahead list (the auto-complete function) and
// an input history saved to and loaded from a text file.
//
// Item records (functions 2 and 3, and items added with AddImage) are kept
// by the combo box itself: an item's data counts as a record only when the
// combo box made it, so items whose data a dialog uses for its own purposes
// are drawn as the plain strings they are.
//
// UI thread only.
#pragma once
#include <windows.h>
#include <map>
#include <memory>
#include "Platform/Afx/Afx.h"
#include "Sabrel/Controls/SkinButtonTypes.h"
#include "Sabrel/Core/ISkinnableObject.h"
#include "Sabrel/SabrelModuleLink.h"

class CSkinData;

enum tagCOMBOBOX_FUNCTION {
  CBFN_PLAIN = 0,         // plain strings
  CBFN_AUTOCOMPLETE = 1,  // a key press opens the list; the typed text stays selected behind the caret
  CBFN_IMAGELIST = 2,     // every item a record, drawn with its image
  CBFN_TEXTLIST = 3,      // every item a record, drawn as text
};

class CSkinnableComboBox : public CComboBox, public ISkinnableObject {
  DECLARE_DYNAMIC(CSkinnableComboBox)
public:
  // What the combo box keeps of an item it made.
  struct ITEM_RECORD {
    CString text;
    CString imagePath;  // empty: no image
    DWORD handle = 0;
    UINT itemState = 0;   // ODS_ bits of the item's last select or focus drawing
    UINT itemAction = 0;  // ODA_ bits of it
    CRect itemRect;
  };

  explicit CSkinnableComboBox(tagCOMBOBOX_FUNCTION function = CBFN_PLAIN);
  virtual ~CSkinnableComboBox();
  CSkinnableComboBox(const CSkinnableComboBox&) = delete;
  CSkinnableComboBox& operator=(const CSkinnableComboBox&) = delete;

  // ---- ISkinnableObject ------------------------------------------------------
  CString GetKey() override { return L"COMBOBOX"; }
  void UpdateData(CSkinData* pSkin) override;
  void SetBackground(HBITMAP) override {}
  HBITMAP GetBackground() override { return nullptr; }

  // Functions 0 to 3 make the combo box owner-drawn (for a window made
  // afterwards); other values are ignored.
  void UseFunction(tagCOMBOBOX_FUNCTION function);
  tagCOMBOBOX_FUNCTION GetFunction() const { return m_eFunction; }

  // Functions 2 and 3 give the new item a record. The index, or CB_ERR.
  int AddString(LPCWSTR lpszText);
  // An item with an image file ending in "ico" or "bmp" that can be
  // loaded at the image size; -1 (nothing added) otherwise.
  int AddImage(CString text, CString path);
  // Both components at least 1; 0 and no change otherwise.
  int SetImageSize(CSize size);
  CSize GetImageSize() const { return m_sizeImage; }
  void SetArrowBitmap(HBITMAP hBitmap) { m_hArrow = hBitmap; }
  HBITMAP GetArrowBitmap() const { return m_hArrow; }
  // The arrow's cell of a state in the arrow strip.
  CRect GetButtonImageRect(BUTTONSTATE state) const;
  // The text at the last Enter or Tab; before any, the selected item's
  // text or the window text.
  CString GetPreEnterText();
  // The history file: every item's text followed by a line feed, in the
  // thread's ANSI code page. A file that cannot be opened changes nothing.
  void SaveData(CString path);
  void LoadData(CString path);
  void PaintArrow(CDC* pDC, CRect rect);
  void OnDropDown();

  // The record of an item, or null when the combo box made none for it.
  ITEM_RECORD* GetItemRecord(int nIndex) const;
  // The text an item shows: its record's, else its string.
  CString GetItemText(int nIndex) const;
  BOOL IsAutoHighlight() const { return m_bAutoHighlight; }
  BOOL IsHovered() const { return m_bHovered; }
  BUTTONSTATE GetArrowState() const { return m_eArrowState; }
  COLORREF GetBackColor() const { return m_crBack; }
  COLORREF GetBorderColor(BOOL bEnabled) const { return bEnabled ? m_crEnabledBorder : m_crDisabledBorder; }

  // ---- Owner draw ----------------------------------------------------------------
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
  void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The history file's size limit: anything larger is not a history.
  static const DWORD kMaxHistoryBytes = 8u * 1024u * 1024u;

protected:
  void PreSubclassWindow() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnEditUpdate();
  afx_msg BOOL OnCloseUp();
  afx_msg BOOL OnDropDownReflect();

  DECLARE_MESSAGE_MAP()

private:
  enum { HOVER_TIMER_ID = 0xFF0011, HOVER_POLL_MS = 1000 };

  // The owner-draw style, with strings kept by the window unless every
  // item is a record (which holds the text, and sorts by CompareItem).
  DWORD OwnerDrawStyle() const;
  // Whether the window keeps the items' strings.
  bool HoldsStrings() const;
  bool UsesRecords() const { return m_eFunction == CBFN_IMAGELIST || m_eFunction == CBFN_TEXTLIST; }
  ITEM_RECORD* NewRecord(const CString& text, const CString& path);
  // Adds an item for the record (released when the item cannot be added).
  int AddRecordItem(ITEM_RECORD* pRecord);
  void ReleaseRecord(ITEM_RECORD* pRecord);
  void ReleaseRecords();
  ITEM_RECORD* RecordOf(DWORD_PTR data) const;
  void Redraw();
  HBRUSH CtlColor(HDC hDC);
  // Whether the image file loads at the image size; the image is released.
  bool CanLoadImage(const CString& path) const;
  void DrawItemImage(HDC hDC, const ITEM_RECORD& record, const CRect& rect) const;

  ITEM_RECORD* m_pCloseUpRecord;
  BOOL m_bArmed;
  tagCOMBOBOX_FUNCTION m_eFunction;
  CSize m_sizeImage;
  CString m_strPreEnterText;
  COLORREF m_crEnabledBorder;
  COLORREF m_crDisabledBorder;
  HBITMAP m_hArrow;
  CSize m_sizeArrow;
  BUTTONSTATE m_eArrowState;
  COLORREF m_crBack;
  CBrush* m_pBackBrush;
  BOOL m_bAutoHighlight;
  BOOL m_bHovered;

  // The records the combo box made, by address.
  std::map<const ITEM_RECORD*, std::unique_ptr<ITEM_RECORD>> m_records;
  bool m_bRegistered;
};
