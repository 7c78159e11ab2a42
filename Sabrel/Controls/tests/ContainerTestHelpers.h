// What the tests of the skinned containers (toolbar, voice-call strip, buddy
// card) share: a plain panel to hold them that paints one colour (also under
// transparent children) and logs the commands posted to it, a recorder of
// toolbar handler calls, image strips of solid cells, and a way to act while
// a popup menu's loop runs.
#pragma once
#include <windows.h>
#include <functional>
#include <vector>
#include "Sabrel/Controls/ISkinnableToolbarHandler.h"
#include "Sabrel/Controls/tests/ControlsTestHelpers.h"

namespace controls_test {

// A child of the test host at a place of its own, one colour throughout.
class CHostPanel : public CWnd, public IReflectableObject {
public:
  explicit CHostPanel(const RECT& rc, COLORREF background = kDialogBackground) : m_crBackground(background)
  {
    LPCWSTR className = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
    CreateEx(WS_EX_CONTROLPARENT, className, L"panel", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc.left, rc.top,
             rc.right - rc.left, rc.bottom - rc.top, TestHost(), nullptr);
  }
  ~CHostPanel()
  {
    if (m_hWnd != nullptr)
      DestroyWindow();
  }

  // The WM_COMMAND messages that reached the panel: (wParam, lParam).
  std::vector<std::pair<WPARAM, LPARAM>> commands;

  HBITMAP GetControlBackgroundImage(CWnd* pChild, CDC* pDC) override
  {
    CRect rc;
    pChild->GetWindowRect(&rc);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), rc.Width(), rc.Height());
    HDC hMem = ::CreateCompatibleDC(pDC->GetSafeHdc());
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    RECT all = {0, 0, rc.Width(), rc.Height()};
    HBRUSH hBrush = ::CreateSolidBrush(m_crBackground);
    ::FillRect(hMem, &all, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    return hBitmap;
  }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == WM_COMMAND) {
      commands.emplace_back(wParam, lParam);
      return 0;
    }
    if (message == WM_ERASEBKGND) {
      RECT rc;
      ::GetClientRect(m_hWnd, &rc);
      HBRUSH hBrush = ::CreateSolidBrush(m_crBackground);
      ::FillRect(reinterpret_cast<HDC>(wParam), &rc, hBrush);
      ::DeleteObject(hBrush);
      return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

private:
  COLORREF m_crBackground;
};

// What a toolbar told its handler, in order.
class CHandlerRecorder : public ISkinnableToolbarHandler {
public:
  struct CALL {
    bool command;  // OnCommand, else OnToolbarButtonClick
    UINT id;
    UINT button;
  };
  void OnToolbarButtonClick(UINT nID) override { calls.push_back({false, nID, 0}); }
  void OnCommand(UINT nCtrlID, UINT nButton, UINT, void*) override { calls.push_back({true, nCtrlID, nButton}); }
  std::vector<CALL> calls;
};

// A 24-bit strip of square cells side by side, each magenta with a centred
// square of its colour (inner pixels a side); the caller deletes it.
inline HBITMAP CellStrip(std::initializer_list<COLORREF> colours, int cell, int inner)
{
  const int count = static_cast<int>(colours.size());
  HDC hScreen = ::GetDC(nullptr);
  HDC hMem = ::CreateCompatibleDC(hScreen);
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = cell * count;
  bmi.bmiHeader.biHeight = -cell;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  RECT all = {0, 0, cell * count, cell};
  HBRUSH hMagenta = ::CreateSolidBrush(RGB(255, 0, 255));
  ::FillRect(hMem, &all, hMagenta);
  ::DeleteObject(hMagenta);
  int i = 0;
  for (COLORREF colour : colours) {
    const int left = i * cell + (cell - inner) / 2;
    RECT block = {left, (cell - inner) / 2, left + inner, (cell - inner) / 2 + inner};
    HBRUSH hBrush = ::CreateSolidBrush(colour);
    ::FillRect(hMem, &block, hBrush);
    ::DeleteObject(hBrush);
    ++i;
  }
  ::GdiFlush();
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  ::ReleaseDC(nullptr, hScreen);
  return hBitmap;
}

// Runs step once, delayMs from now, from inside whatever loop runs this
// thread's messages then (a popup menu's, for one).
struct CRunSoon {
  static std::function<void()>& Step()
  {
    static std::function<void()> s_step;
    return s_step;
  }
  static UINT_PTR& Timer()
  {
    static UINT_PTR s_timer = 0;
    return s_timer;
  }
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
  {
    ::KillTimer(nullptr, id);
    if (id != Timer())
      return;
    Timer() = 0;
    auto run = std::move(Step());
    Step() = nullptr;
    try {
      if (run)
        run();
    } catch (...) {
      ADD_FAILURE() << "the step threw";
    }
  }
};

inline void RunSoon(DWORD delayMs, std::function<void()> step)
{
  CRunSoon::Step() = std::move(step);
  CRunSoon::Timer() = ::SetTimer(nullptr, 0, delayMs, &CRunSoon::OnTimer);
}

inline BOOL CALLBACK FindPopupMenu(HWND hWnd, LPARAM lParam)
{
  WCHAR name[16] = {0};
  ::GetClassNameW(hWnd, name, 16);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hWnd, &pid);
  if (lstrcmpW(name, L"#32768") == 0 && ::IsWindowVisible(hWnd) && pid == ::GetCurrentProcessId()) {
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
  }
  return TRUE;
}

// The visible popup menu window of this process, or null.
inline HWND VisiblePopupMenu()
{
  HWND hFound = nullptr;
  ::EnumWindows(&FindPopupMenu, reinterpret_cast<LPARAM>(&hFound));
  return hFound;
}

// A window's rectangle on the screen.
inline CRect ScreenRect(HWND hWnd)
{
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  return rc;
}

} // namespace controls_test
