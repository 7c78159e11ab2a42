// CHeaderCtrl: the class library's header control (the column headings of
// a report list). Items with HDF_OWNERDRAW are painted in DrawItem.
#pragma once
#include "Platform/Afx/CWnd.h"

class CImageList;

class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)
public:
  CHeaderCtrl() = default;
  // A plain wrapper of a header that has no object of its own.
  explicit CHeaderCtrl(HWND hWnd) : CWnd(hWnd) {}

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetItemCount() const;
  int InsertItem(int nPos, HDITEMW* phdi);
  BOOL DeleteItem(int nPos);
  BOOL GetItem(int nPos, HDITEMW* pHeaderItem) const;
  BOOL SetItem(int nPos, HDITEMW* pHeaderItem);
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
  BOOL Layout(HDLAYOUT* pHeaderLayout);
  int HitTest(LPHDHITTESTINFO pHeaderHitTestInfo);
  BOOL GetOrderArray(LPINT piArray, int iCount) const;
  BOOL SetOrderArray(int iCount, LPINT piArray);
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;

  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};
