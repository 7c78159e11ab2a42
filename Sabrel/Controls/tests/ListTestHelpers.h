// What the tests of the list controls (button list, combo box, header and
// list control) share: an owner panel that logs the messages its controls
// send it, and the pixels of skin bitmaps.
#pragma once
#include <windows.h>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>
#include "Sabrel/Controls/CSkinnableBtnListCtrl.h"
#include "Sabrel/Controls/tests/ContainerTestHelpers.h"
#include "Sabrel/Controls/tests/ControlsTestHelpers.h"

namespace controls_test {

// One message a control sent its owner, with the texts of a button-list
// item copy when it carried one.
struct OWNER_NOTE {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::string label;
  std::string key;
  BOOL group;
  int row;
};

// A panel over the whole test host that owns the controls under test and
// logs the messages they send it.
class CTestOwner : public CHostPanel {
public:
  CTestOwner() : CHostPanel(RECT{0, 0, 760, 560}) {}

  // The messages it logs; others pass unlogged.
  std::vector<UINT> logged;
  // WM_USER + 1 comes from a button list, with an item copy.
  bool itemCopies = false;
  std::vector<OWNER_NOTE> notes;
  std::vector<OWNER_NOTE> Notes(UINT message) const
  {
    std::vector<OWNER_NOTE> out;
    std::copy_if(notes.begin(), notes.end(), std::back_inserter(out),
                 [message](const OWNER_NOTE& n) { return n.message == message; });
    return out;
  }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (std::find(logged.begin(), logged.end(), message) != logged.end()) {
      OWNER_NOTE note = {message, wParam, lParam, std::string(), std::string(), FALSE, -1};
      if (itemCopies && message == WM_BTNLIST_ITEMCLICKED && lParam != 0) {
        const auto* pCopy = reinterpret_cast<const CBtnListData*>(lParam);
        note.label = Narrow(pCopy->m_strLabel);
        note.key = Narrow(pCopy->m_strKey);
        note.group = pCopy->m_bGroup;
        note.row = pCopy->m_nRow;
      }
      notes.push_back(note);
    }
    // Commands go the class library's way, which offers them to the
    // control first (the combo box takes its own notifications so).
    if (message == WM_COMMAND)
      return CWnd::WindowProc(message, wParam, lParam);
    return CHostPanel::WindowProc(message, wParam, lParam);
  }
};

// The colour of a bitmap's pixel.
inline COLORREF BitmapPixel(HBITMAP hBitmap, int x, int y)
{
  HDC hMem = ::CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  const COLORREF colour = ::GetPixel(hMem, x, y);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  return colour;
}

// The colour a bitmap's pixel shows over white: a 32-bit bitmap carries
// premultiplied alpha.
inline COLORREF BitmapPixelOverWhite(HBITMAP hBitmap, int x, int y)
{
  BITMAP bm = {};
  ::GetObjectW(hBitmap, sizeof(bm), &bm);
  if (bm.bmBitsPixel != 32)
    return BitmapPixel(hBitmap, x, y);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = -bm.bmHeight;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> bits(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
  HDC hScreen = ::GetDC(nullptr);
  ::GetDIBits(hScreen, hBitmap, 0, static_cast<UINT>(bm.bmHeight), bits.data(), &info, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, hScreen);
  const DWORD p = bits[static_cast<size_t>(y) * static_cast<size_t>(bm.bmWidth) + static_cast<size_t>(x)];
  const int a = static_cast<int>(p >> 24);
  auto over = [a](int c) { return c + 255 - a > 255 ? 255 : c + 255 - a; };
  return RGB(over(static_cast<int>((p >> 16) & 0xFF)), over(static_cast<int>((p >> 8) & 0xFF)),
             over(static_cast<int>(p & 0xFF)));
}

// A window's rectangle in its parent's client coordinates.
inline RECT RectInParent(HWND hWnd)
{
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

} // namespace controls_test
