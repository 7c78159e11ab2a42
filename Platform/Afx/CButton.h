// CButton: the class library's push button, check box, radio button and
// group box. An owner-drawn button (BS_OWNERDRAW) paints itself in
// DrawItem, reached through the WM_DRAWITEM its parent reflects to it.
#pragma once
#include "Platform/Afx/CWnd.h"

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
public:
  CButton() = default;

  virtual BOOL Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCheck() const;
  void SetCheck(int nCheck);
  UINT GetState() const;
  void SetState(BOOL bHighlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const;
  HICON SetIcon(HICON hIcon);
  HICON GetIcon() const;

  // Paints an owner-drawn button; the default does nothing.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};
