// What window tests share: a message pump, finding and waiting for windows,
// real input through SendInput, screenshots from the X server and pixel
// probes on them and on memory DCs. Built once as the static library of
// testing/ui; a test program links it with the UI_HELPERS option of
// tavuro_test. Everything here runs on the test's own thread, the thread
// that owns the windows under test.
#pragma once
#include <windows.h>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include "TavuroGTest.h"

namespace tavuro_test {

// ---- Message pump -------------------------------------------------------

// Handles a message before TranslateMessage/DispatchMessage; TRUE when it
// was handled (a PreTranslateMessage walk). Programs that link the class
// layer get its walk (AfxInternalPreTranslateMessage) set at start, so the
// pump behaves like the layer's own loops.
typedef BOOL (*PUMP_FILTER)(MSG* pMsg);
// Sets the filter (null: none); returns the one set before.
PUMP_FILTER SetPumpFilter(PUMP_FILTER filter);

// Runs the calling thread's messages until pred holds or timeoutMs passes;
// returns pred(). Sleeps in MsgWaitForMultipleObjects between messages.
bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs = 5000);
// Runs the calling thread's messages for ms milliseconds: lets what is
// queued, and what it causes (paints, posted messages, timers), happen.
void PumpFor(DWORD ms);

// Runs script on a thread of its own while this thread pumps its messages
// (and sits in whatever menu or move loop the script's input starts);
// false when the script did not finish in time. A script that overruns is
// still waited for, pumping.
bool RunScript(const std::function<void()>& script, DWORD timeoutMs = 20000);
// Polls pred from a script's thread (no pumping there) until it holds.
bool WaitFor(const std::function<bool()>& pred, DWORD timeoutMs = 3000);

// ---- Finding windows ----------------------------------------------------

// The first visible top-level window (of any process) whose class and
// title equal the given ones; a null class or title matches any. Null when
// there is none.
HWND FindTopWindow(LPCWSTR className, LPCWSTR title = nullptr);
// The same, pumping this thread's messages until the window appears.
HWND WaitForTopWindow(LPCWSTR className, LPCWSTR title = nullptr, DWORD timeoutMs = 5000);
// The first descendant of parent (depth first) with that class and text; a
// null class or text matches any.
HWND FindChildWindow(HWND parent, LPCWSTR className, LPCWSTR text = nullptr);
// The first visible top-level window for which match holds, pumping until
// one does.
HWND WaitForWindow(const std::function<bool(HWND)>& match, DWORD timeoutMs = 5000);
// The menu of the popup-menu window shown now, or null.
HMENU OpenPopupMenu();
// A window's class name and text as UTF-8, for messages.
std::string WindowClassName(HWND hWnd);
std::string WindowText(HWND hWnd);

// ---- Real input (SendInput) --------------------------------------------
// Mouse positions are screen coordinates. Each call pumps this thread's
// messages afterwards (settleMs), so windows of this thread see the input.

enum MOUSE_BUTTON { MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE };

// Moves the cursor there (absolute SendInput move; GetCursorPos follows).
void MoveMouse(POINT screen, DWORD settleMs = 30);
// Presses and releases a button there.
void Click(POINT screen, MOUSE_BUTTON button = MOUSE_LEFT, DWORD settleMs = 50);
void DoubleClick(POINT screen, DWORD settleMs = 50);
// Presses or releases a button where the cursor is.
void MouseButton(MOUSE_BUTTON button, bool down, DWORD settleMs = 30);
// Presses the left button at from, moves to to in steps (pumping between
// them, so the platform's move and size loops follow), releases it there.
void Drag(POINT from, POINT to, int steps = 8, DWORD settleMs = 50);
// Moves the cursor there and turns the wheel by delta (WHEEL_DELTA, 120, a
// notch away from the user; negative towards).
void MouseWheel(POINT screen, int delta, DWORD settleMs = 50);
// A point of a window's client area on the screen.
POINT ClientToScreenPoint(HWND hWnd, int x, int y);
// Clicks a point of a window's client area.
void ClickClient(HWND hWnd, int x, int y, MOUSE_BUTTON button = MOUSE_LEFT, DWORD settleMs = 50);

// Presses and releases one virtual key.
void PressKey(WORD vk, DWORD settleMs = 30);
// Presses and releases keys one after another.
void PressKeys(std::initializer_list<WORD> keys, DWORD settleMs = 30);
// Holds keys down in order and releases them in reverse: {VK_CONTROL, 'A'}.
void KeyChord(std::initializer_list<WORD> keys, DWORD settleMs = 30);
// Types text (UTF-8) as Unicode key input to the focused window; each
// character arrives as WM_CHAR, whatever the keyboard layout.
void TypeText(const std::string& utf8, DWORD settleMs = 30);

// ---- Screenshots --------------------------------------------------------

// The whole screen as the X server shows it, taken with ImageMagick's
// "import -window root" from the test runner's display (never "xwd -root",
// which shows a window black wherever it overlaps another one, menus and
// popups included). Messages are pumped for settleMs and GDI is flushed
// first, so what was just shown has painted. A screenshot with a name is
// kept as <name>.png in $TAVURO_SCREENSHOT_DIR, or else in
// <build>/screenshots, to be looked at.
class CScreenshot {
public:
  explicit CScreenshot(const std::string& name = std::string(), DWORD settleMs = 300);
  CScreenshot(const CScreenshot&) = delete;
  CScreenshot& operator=(const CScreenshot&) = delete;

  // Whether the screen could be read; Error() says why not.
  bool Ok() const { return !m_pixels.empty(); }
  const std::string& Error() const { return m_error; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The colour at a screen point; CLR_INVALID outside the screen.
  COLORREF At(int x, int y) const;
  COLORREF At(POINT pt) const { return At(pt.x, pt.y); }
  // Where the kept file is (empty without a name).
  const std::string& KeptFile() const { return m_kept; }

private:
  std::vector<COLORREF> m_pixels;
  int m_width = 0;
  int m_height = 0;
  std::string m_error;
  std::string m_kept;
};

// ---- Memory DCs ---------------------------------------------------------

// A top-down 32-bit DIB section selected into a memory DC, for drawing code
// under test; pixels are read straight from the bits. Save writes a PNG as
// CScreenshot keeps one, to be looked at.
class CMemoryCanvas {
public:
  CMemoryCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
  ~CMemoryCanvas();
  CMemoryCanvas(const CMemoryCanvas&) = delete;
  CMemoryCanvas& operator=(const CMemoryCanvas&) = delete;

  HDC Dc() const { return m_hDC; }
  HBITMAP Bitmap() const { return m_hBitmap; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Fills every pixel, alpha byte 0 (as GDI leaves it).
  void Fill(COLORREF colour);
  // The colour at a point; CLR_INVALID outside.
  COLORREF At(int x, int y) const;
  // The raw pixel, 0xAARRGGBB (alpha as drawn by AlphaBlend and the like).
  DWORD RawAt(int x, int y) const;
  // Saves as <name>.png beside the kept screenshots; returns the path, or
  // empty on failure.
  std::string Save(const std::string& name) const;

private:
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  DWORD* m_bits = nullptr;
  int m_width = 0;
  int m_height = 0;
};

// A device-compatible bitmap of one colour; the caller deletes it.
HBITMAP SolidBitmap(int width, int height, COLORREF colour);

// ---- Pixel probes -------------------------------------------------------

// Whether each channel differs by at most tolerance.
bool NearColour(COLORREF a, COLORREF b, int tolerance = 8);
// "#RRGGBB", for messages.
std::string Hex(COLORREF colour);

// One expected colour at one point, named for what it shows.
struct PIXEL_PROBE {
  const char* what;
  int x;
  int y;
  COLORREF colour;
};
// Every probe against a pixel source; the failure names each probe that
// missed, with the colour seen.
::testing::AssertionResult ProbesMatch(const CScreenshot& shot, const std::vector<PIXEL_PROBE>& probes,
                                       int tolerance = 8);
::testing::AssertionResult ProbesMatch(const CMemoryCanvas& canvas, const std::vector<PIXEL_PROBE>& probes,
                                       int tolerance = 0);
// How many pixels of rect are near colour.
int CountNear(const CScreenshot& shot, const RECT& rect, COLORREF colour, int tolerance = 8);
int CountNear(const CMemoryCanvas& canvas, const RECT& rect, COLORREF colour, int tolerance = 0);

} // namespace tavuro_test
