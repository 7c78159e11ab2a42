// CComboBox: the class library's combo box. Owner-drawn combo boxes
// (CBS_OWNERDRAWFIXED/VARIABLE) measure, paint, sort and free their items
// in the virtuals below, reached through the messages the parent reflects.
#pragma once
#include "Platform/Afx/CString.h"
#include "Platform/Afx/CWnd.h"

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
public:
  CComboBox() = default;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // ---- Strings (CB_ERR or CB_ERRSPACE on failure) ----------------------------
  int AddString(LPCWSTR lpszString);
  int InsertString(int nIndex, LPCWSTR lpszString);
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetCount() const;
  int GetLBText(int nIndex, LPWSTR lpszText) const;
  void GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const;
  // Prefix search (case-insensitive) and whole-text search, after nStartAfter
  // (-1: from the top), wrapping round.
  int FindString(int nStartAfter, LPCWSTR lpszString) const;
  int FindStringExact(int nIndexStart, LPCWSTR lpszFind) const;
  int SelectString(int nStartAfter, LPCWSTR lpszString);

  // ---- Item data --------------------------------------------------------------
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  void* GetItemDataPtr(int nIndex) const;
  int SetItemDataPtr(int nIndex, void* pData);

  // ---- Selection and the edit part --------------------------------------------
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  DWORD GetEditSel() const;
  BOOL SetEditSel(int nStartChar, int nEndChar);
  BOOL LimitText(int nMaxChars);

  // ---- The drop-down list -----------------------------------------------------
  void ShowDropDown(BOOL bShowIt = TRUE);
  BOOL GetDroppedState() const;
  void GetDroppedControlRect(LPRECT lprect) const;
  int GetDroppedWidth() const;
  int SetDroppedWidth(UINT nWidth);
  // nIndex -1 is the selection field, otherwise a list item.
  int GetItemHeight(int nIndex) const;
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  int GetTopIndex() const;
  int SetTopIndex(int nIndex);

  // ---- Owner draw ---------------------------------------------------------------
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  // <0, 0, >0 as item 1 sorts before, with, or after item 2.
  virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};
