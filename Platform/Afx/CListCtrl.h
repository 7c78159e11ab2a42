// CListCtrl: the class library's list-view control (report, list and icon
// views): columns, items with images, sub-item texts and item data, states
// and selection, sorting by the items' data, and the image lists and
// header of the control.
#pragma once
#include <memory>
#include "Platform/Afx/CHeaderCtrl.h"
#include "Platform/Afx/AfxPlex.h"
#include "Platform/Afx/CString.h"
#include "Platform/Afx/CWnd.h"

class CImageList;

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
public:
  CListCtrl();
  virtual ~CListCtrl();

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::CreateEx;

  // ---- Styles -----------------------------------------------------------------
  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD dwNewStyle);  // returns the previous styles
  COLORREF GetBkColor() const;
  BOOL SetBkColor(COLORREF cr);
  COLORREF GetTextColor() const;
  BOOL SetTextColor(COLORREF cr);
  COLORREF GetTextBkColor() const;
  BOOL SetTextBkColor(COLORREF cr);

  // ---- Image lists and header (objects of the handle maps) --------------------
  // nImageList: LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE; returns the one
  // set before.
  CImageList* SetImageList(CImageList* pImageList, int nImageList);
  CImageList* GetImageList(int nImageList) const;
  // The header's own object when it has one (a subclassed header), else a
  // wrapper that this control keeps; null without a header.
  CHeaderCtrl* GetHeaderCtrl();

  // ---- Columns ----------------------------------------------------------------
  int InsertColumn(int nCol, const LVCOLUMNW* pColumn);
  int InsertColumn(int nCol, LPCWSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  BOOL GetColumn(int nCol, LVCOLUMNW* pColumn) const;
  BOOL SetColumn(int nCol, const LVCOLUMNW* pColumn);
  int GetColumnWidth(int nCol) const;
  BOOL SetColumnWidth(int nCol, int cx);

  // ---- Items ------------------------------------------------------------------
  int GetItemCount() const;
  BOOL SetItemCount(int nItems);
  // The index of the new item, or -1.
  int InsertItem(const LVITEMW* pItem);
  int InsertItem(int nItem, LPCWSTR lpszItem);
  int InsertItem(int nItem, LPCWSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCWSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL GetItem(LVITEMW* pItem) const;
  BOOL SetItem(const LVITEMW* pItem);
  BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCWSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
               LPARAM lParam);
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPWSTR lpszText, int nLen) const;
  BOOL SetItemText(int nItem, int nSubItem, LPCWSTR lpszText);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  UINT GetItemState(int nItem, UINT nMask) const;
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  BOOL SetItemState(int nItem, LVITEMW* pItem);
  // Items by relation (LVNI_SELECTED, LVNI_FOCUSED, LVNI_BELOW, ...), after
  // nItem (-1: from the first).
  int GetNextItem(int nItem, int nFlags) const;
  int FindItem(LVFINDINFOW* pFindInfo, int nStart = -1) const;

  // ---- Selection --------------------------------------------------------------
  UINT GetSelectedCount() const;
  // A position before the first selected item, or null when none is.
  POSITION GetFirstSelectedItemPosition() const;
  // The selected item at pos; pos moves on to the next one (null at the end).
  int GetNextSelectedItem(POSITION& pos) const;
  int GetSelectionMark() const;
  int SetSelectionMark(int iIndex);
  int GetHotItem() const;
  int SetHotItem(int iIndex);

  // ---- Geometry and scrolling ---------------------------------------------------
  // nCode: LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL, LVIR_SELECTBOUNDS.
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
  BOOL GetItemPosition(int nItem, LPPOINT lpPoint) const;
  int HitTest(LVHITTESTINFO* pHitTestInfo) const;
  int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
  int SubItemHitTest(LVHITTESTINFO* pInfo);
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  BOOL Scroll(CSize size);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL RedrawItems(int nFirst, int nLast);
  BOOL Arrange(UINT nCode);

  // ---- Sorting ------------------------------------------------------------------
  // pfnCompare gets the items' data (lParam) and dwData.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
  // pfnCompare gets the items' indexes and dwData.
  BOOL SortItemsEx(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);

  // Paints an item of an owner-drawn report (LVS_OWNERDRAWFIXED).
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

private:
  std::unique_ptr<CHeaderCtrl> m_pHeaderWrap;
};
