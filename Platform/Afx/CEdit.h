// CEdit: the class library's edit control.
#pragma once
#include "Platform/Afx/CWnd.h"

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
public:
  CEdit() = default;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetLimitText(UINT nMax);
  void LimitText(int nChars = 0) { SetLimitText(static_cast<UINT>(nChars)); }
  UINT GetLimitText() const;
  // Selection as start and end character positions (end is one past).
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  void GetSel(int& nStartChar, int& nEndChar) const;
  DWORD GetSel() const;
  void ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo = FALSE);
  // The formatting rectangle of a multi-line edit.
  void SetRect(LPCRECT lpRect);
  void SetRectNP(LPCRECT lpRect);
  void GetRect(LPRECT lpRect) const;
  void LineScroll(int nLines, int nChars = 0);
  int GetFirstVisibleLine() const;
  int GetLineCount() const;
  int LineFromChar(int nIndex = -1) const;
  int LineIndex(int nLine = -1) const;
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  void SetMargins(UINT nLeft, UINT nRight);
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);
  void Copy();
  void Cut();
  void Paste();
  void Clear();
  BOOL Undo();
};
