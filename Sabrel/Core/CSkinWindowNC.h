// The non-client geometry of a skinned window: borders, caption, menu bar,
// client area, icon and the default caption-button places, answered from
// the window style captured when the object was attached and from the
// window's current rectangle. Every rectangle is window-relative (origin at
// the window rectangle's top-left). UI thread only.
#pragma once
#include <windows.h>
#include "Platform/Afx/CRect.h"
#include "Sabrel/SabrelModuleLink.h"

class CRgn;
class CWnd;

// A side of a window rectangle.
enum tagWINDOWSIDE {
  WINDOWSIDE_TOP = 0,
  WINDOWSIDE_LEFT = 1,
  WINDOWSIDE_RIGHT = 2,
  WINDOWSIDE_BOTTOM = 3,
};

// All four members -1: a rectangle that was not given.
inline CRect UnsetRect() { return CRect(-1, -1, -1, -1); }
inline bool IsUnsetRect(const RECT& rc)
{
  return rc.left == -1 && rc.top == -1 && rc.right == -1 && rc.bottom == -1;
}

class CSkinWindowNC {
public:
  CSkinWindowNC();
  // Reads the window's current style; a null window gives style 0.
  explicit CSkinWindowNC(CWnd* pWnd);
  CSkinWindowNC(const CSkinWindowNC& other) = default;
  CSkinWindowNC& operator=(const CSkinWindowNC& other) = default;

  void Attach(CWnd* pWnd);
  DWORD GetStyle() const { return m_dwStyle; }
  CWnd* GetWindow() const { return m_pWnd; }

  DWORD HasSysMenu() const { return m_dwStyle & WS_SYSMENU; }
  DWORD HasBorder() const { return m_dwStyle & (WS_BORDER | WS_THICKFRAME); }
  DWORD HasCaption() const { return m_dwStyle & WS_CAPTION; }
  DWORD HasMaximize() const { return m_dwStyle & WS_MAXIMIZEBOX; }
  DWORD HasMinimize() const { return m_dwStyle & WS_MINIMIZEBOX; }

  // Frame thickness from the system metrics, at most 4 pixels.
  int GetXBorder() const;
  int GetYBorder() const;

  // The four borders of the current window rectangle; empty without a border.
  CRect GetLeftBorderRect() const;
  CRect GetRightBorderRect() const;
  CRect GetTopBorderRect() const;
  CRect GetBottomBorderRect() const;
  // One side of wnd (screen coordinates; unset: the current window
  // rectangle) moved to the origin, whether or not the style has a border;
  // another side gives an unset rectangle.
  CRect GetBorderRect(CRect wnd, int side) const;

  CRect GetCaptionRect() const;
  CRect GetCaptionRectNB() const;
  CRect GetMenubarRect() const;
  CRect GetClientAreaRect() const;
  CRect GetIconRect() const;
  // The default caption-button places for a button size s ((-1, -1): the
  // system's caption-button size); all zero without a system menu.
  CRect GetDefaultCloseRect(CSize s) const;
  CRect GetDefaultMaxRect(CSize s) const;
  CRect GetDefaultMinRect(CSize s) const;
  CRect GetCaptionTextRect(CSize s) const;
  // The union of the four borders, owned by the caller; null without a border.
  HRGN GetBorderRGN() const;

private:
  CRect WindowRect() const;
  CSize ButtonSize(CSize s) const;
  CRect DefaultButtonRect(CSize s, int index) const;

  DWORD m_dwStyle;
  CWnd* m_pWnd;
};
