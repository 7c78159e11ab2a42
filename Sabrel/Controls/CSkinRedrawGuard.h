// Turns a window's drawing off while it changes and on again afterwards,
// but only for a window that is shown: the platform's WM_SETREDRAW TRUE
// also makes a hidden window visible.
#pragma once
#include <windows.h>

class CSkinRedrawGuard {
public:
  explicit CSkinRedrawGuard(HWND hWnd, bool bActive = true)
      : m_hWnd(hWnd),
        m_bSuspended(bActive && hWnd != nullptr && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_VISIBLE) != 0)
  {
    if (m_bSuspended)
      ::SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
  }
  ~CSkinRedrawGuard() { Resume(); }
  CSkinRedrawGuard(const CSkinRedrawGuard&) = delete;
  CSkinRedrawGuard& operator=(const CSkinRedrawGuard&) = delete;

  // Turns drawing on again (once); later calls do nothing.
  void Resume()
  {
    if (m_bSuspended && ::IsWindow(m_hWnd))
      ::SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
    m_bSuspended = false;
  }

private:
  HWND m_hWnd;
  bool m_bSuspended;
};
