// The window-test helpers against real windows on the runner's display:
// input lands where it is aimed, drags run the platform's move loop,
// screenshots show overlapping windows and menus as composed, canvas
// probes read what GDI drew, and the faces windows name are installed.
#include <cstdio>
#include <string>
#include <vector>
#include "WindowTestHelpers.h"
#include "TestPaths.h"

using namespace tavuro_test;

namespace {

// What the test window's procedure saw.
struct WINDOW_LOG {
  std::vector<std::string> events;
  int timerTicks = 0;
  std::function<void()> onTimer;
};

WINDOW_LOG* g_log = nullptr;
HBRUSH g_brushes[4];

// "<window title> <event> x,y".
std::string At(HWND hWnd, const char* what, LPARAM lParam)
{
  WCHAR title[64] = {};
  GetWindowTextW(hWnd, title, 64);
  char text[128];
  std::snprintf(text, sizeof text, "%s %s %d,%d", Narrow(title).c_str(), what, static_cast<short>(LOWORD(lParam)),
                static_cast<short>(HIWORD(lParam)));
  return text;
}

LRESULT CALLBACK LoggingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  if (g_log != nullptr) {
    switch (msg) {
      case WM_LBUTTONDOWN: g_log->events.push_back(At(hWnd, "ldown", lParam)); break;
      case WM_LBUTTONUP: g_log->events.push_back(At(hWnd, "lup", lParam)); break;
      case WM_LBUTTONDBLCLK: g_log->events.push_back(At(hWnd, "ldbl", lParam)); break;
      case WM_RBUTTONUP: g_log->events.push_back(At(hWnd, "rup", lParam)); break;
      case WM_TIMER:
        ++g_log->timerTicks;
        if (g_log->onTimer)
          g_log->onTimer();
        return 0;
      default: break;
    }
  }
  if (msg == WM_NCHITTEST && GetWindowLongPtrW(hWnd, GWLP_USERDATA) == 1)
    return HTCAPTION;  // the whole window drags, as a self-drawn frame's caption does
  return DefWindowProcW(hWnd, msg, wParam, lParam);
}

// Window classes with solid backgrounds: red, blue, green, white.
const COLORREF kColours[4] = {RGB(220, 30, 30), RGB(30, 40, 210), RGB(20, 170, 60), RGB(255, 255, 255)};
const wchar_t* const kClasses[4] = {L"HelperRed", L"HelperBlue", L"HelperGreen", L"HelperWhite"};

void RegisterClasses()
{
  static bool done = false;
  if (done)
    return;
  done = true;
  for (int i = 0; i < 4; ++i) {
    g_brushes[i] = CreateSolidBrush(kColours[i]);
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LoggingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = g_brushes[i];
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClasses[i];
    RegisterClassW(&wc);
  }
}

// A frameless top-level window of one colour; destroyed with the object.
class CSolidWindow {
public:
  CSolidWindow(int colour, int x, int y, int cx, int cy, LPCWSTR title = L"", bool drags = false)
  {
    RegisterClasses();
    m_hWnd = CreateWindowExW(WS_EX_TOPMOST, kClasses[colour], title, WS_POPUP | WS_VISIBLE, x, y, cx, cy, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    if (drags)
      SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 1);
    UpdateWindow(m_hWnd);
  }
  ~CSolidWindow() { DestroyWindow(m_hWnd); }
  CSolidWindow(const CSolidWindow&) = delete;
  CSolidWindow& operator=(const CSolidWindow&) = delete;
  HWND Hwnd() const { return m_hWnd; }

private:
  HWND m_hWnd = nullptr;
};

class CLogScope {
public:
  CLogScope() { g_log = &log; }
  ~CLogScope() { g_log = nullptr; }
  WINDOW_LOG log;
};

TEST(WindowTestInput, MouseMovesLandOnThePixelAimedAt)
{
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  const POINT points[] = {{0, 0}, {1, 1}, {100, 37}, {cx / 2, cy / 2}, {cx - 2, cy - 3}, {cx - 1, cy - 1}};
  for (POINT aim : points) {
    MoveMouse(aim);
    POINT seen = {};
    GetCursorPos(&seen);
    EXPECT_EQ(aim.x, seen.x) << "aimed at " << aim.x << "," << aim.y;
    EXPECT_EQ(aim.y, seen.y) << "aimed at " << aim.x << "," << aim.y;
  }
}

TEST(WindowTestInput, ClicksReachTheWindowUnderThePointAtThatClientPoint)
{
  CLogScope scope;
  CSolidWindow back(0, 100, 100, 300, 200, L"back");
  CSolidWindow front(1, 250, 150, 100, 100, L"front");
  SetForegroundWindow(back.Hwnd());
  PumpFor(100);

  ClickClient(back.Hwnd(), 20, 30);
  Click(ClientToScreenPoint(back.Hwnd(), 40, 10), MOUSE_RIGHT);
  DoubleClick(ClientToScreenPoint(back.Hwnd(), 60, 70));
  // Over the front window: the back one sees nothing of it.
  ClickClient(front.Hwnd(), 5, 6);
  PumpFor(100);
  const std::vector<std::string> expected = {"back ldown 20,30", "back lup 20,30",  "back rup 40,10",
                                             "back ldown 60,70", "back lup 60,70",  "back ldbl 60,70",
                                             "back lup 60,70",   "front ldown 5,6", "front lup 5,6"};
  EXPECT_EQ(expected, scope.log.events);
}

TEST(WindowTestInput, DragMovesAWindowThroughThePlatformsMoveLoop)
{
  CSolidWindow window(2, 300, 300, 200, 120, L"", true);
  SetForegroundWindow(window.Hwnd());
  PumpFor(100);
  RECT before = {};
  GetWindowRect(window.Hwnd(), &before);
  Drag({before.left + 50, before.top + 20}, {before.left + 50 + 120, before.top + 20 + 70});
  RECT after = {};
  GetWindowRect(window.Hwnd(), &after);
  EXPECT_EQ(before.left + 120, after.left);
  EXPECT_EQ(before.top + 70, after.top);
  EXPECT_EQ(before.right - before.left, after.right - after.left) << "moved, not sized";
}

TEST(WindowTestInput, TypedTextAndKeyChordsReachTheFocusedEdit)
{
  CSolidWindow host(3, 100, 100, 400, 100);
  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 380, 24,
                              host.Hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(nullptr, edit);
  SetForegroundWindow(host.Hwnd());
  SetFocus(edit);
  ASSERT_EQ(edit, GetFocus());

  struct Step {
    const char* what;
    std::function<void()> input;
    const char* text;
  } steps[] = {
      {"plain and non-ASCII text", [] { TypeText(u8"Grüße, 東京 €5"); }, u8"Grüße, 東京 €5"},
      {"Backspace", [] { PressKey(VK_BACK); }, u8"Grüße, 東京 €"},
      {"Shift+Home selects to the start, typing replaces it", [] {
         KeyChord({VK_SHIFT, VK_HOME});
         TypeText("ab");
       }, "ab"},
      {"Left, Left (extended keys) then typing inserts at the start", [] {
         PressKeys({VK_LEFT, VK_LEFT});
         TypeText("x");
       }, "xab"},
  };
  for (const Step& step : steps) {
    step.input();
    PumpFor(50);
    WCHAR text[128] = {};
    GetWindowTextW(edit, text, 128);
    EXPECT_EQ(step.text, Narrow(text)) << step.what;
  }
}

TEST(WindowTestFinder, WaitingFindsAWindowMadeLaterAndChildrenByClassAndText)
{
  CLogScope scope;
  CSolidWindow host(3, 500, 100, 200, 100, L"finder host");
  HWND inner = CreateWindowExW(0, L"STATIC", L"panel", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, host.Hwnd(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  HWND button = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, inner, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  EXPECT_EQ(host.Hwnd(), FindTopWindow(L"HelperWhite", L"finder host"));
  EXPECT_EQ(host.Hwnd(), FindTopWindow(nullptr, L"finder host"));
  EXPECT_EQ(nullptr, FindTopWindow(L"HelperWhite", L"no such title"));
  EXPECT_EQ(button, FindChildWindow(host.Hwnd(), L"Button", L"OK")) << "a grandchild, class without regard to case";
  EXPECT_EQ(inner, FindChildWindow(host.Hwnd(), nullptr, L"panel"));
  EXPECT_EQ(nullptr, FindChildWindow(host.Hwnd(), L"Button", L"Cancel"));
  EXPECT_EQ("finder host", WindowText(host.Hwnd()));

  // A window that a timer makes a little later, while the test waits.
  HWND late = nullptr;
  scope.log.onTimer = [&] {
    KillTimer(host.Hwnd(), 1);
    late = CreateWindowExW(0, L"HelperGreen", L"made later", WS_POPUP | WS_VISIBLE, 600, 300, 50, 50, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  };
  SetTimer(host.Hwnd(), 1, 200, nullptr);
  EXPECT_EQ(nullptr, FindTopWindow(L"HelperGreen", L"made later"));
  HWND found = WaitForTopWindow(L"HelperGreen", L"made later", 3000);
  EXPECT_NE(nullptr, found);
  EXPECT_EQ(late, found);
  DestroyWindow(late);
  EXPECT_EQ(nullptr, WaitForTopWindow(L"HelperGreen", L"never made", 200));
}

TEST(WindowTestPump, PumpRunsPostedMessagesThroughTheFilterAndGivesUpInTime)
{
  CLogScope scope;
  CSolidWindow window(3, 700, 600, 50, 50);
  static std::vector<UINT> filtered;
  filtered.clear();
  PUMP_FILTER previous = SetPumpFilter([](MSG* msg) -> BOOL {
    if (msg->message == WM_APP + 1) {
      filtered.push_back(msg->message);
      return TRUE;  // handled: never dispatched
    }
    return FALSE;
  });
  PostMessageW(window.Hwnd(), WM_APP + 1, 0, 0);
  PostMessageW(window.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
  EXPECT_TRUE(PumpUntil([&] { return !scope.log.events.empty(); }, 2000));
  SetPumpFilter(previous);
  EXPECT_EQ(std::vector<UINT>{WM_APP + 1}, filtered);
  EXPECT_EQ(std::vector<std::string>{" lup 3,4"}, scope.log.events);

  const DWORD start = GetTickCount();
  EXPECT_FALSE(PumpUntil([] { return false; }, 300));
  const DWORD spent = GetTickCount() - start;
  EXPECT_GE(spent, 290u);
  EXPECT_LT(spent, 2000u);
}

TEST(WindowTestScreenshot, OverlappingWindowsShowAsComposed)
{
  CSolidWindow back(0, 100, 100, 200, 200);
  CSolidWindow front(1, 200, 200, 200, 200);
  CScreenshot shot("helpers-overlapping-windows");
  ASSERT_TRUE(shot.Ok()) << shot.Error();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), shot.Width());
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), shot.Height());
  EXPECT_TRUE(ProbesMatch(shot, {
                                    {"back window alone", 150, 150, kColours[0]},
                                    {"where the front window covers the back one", 250, 250, kColours[1]},
                                    {"front window alone", 350, 350, kColours[1]},
                                }));
  RECT overlap = {200, 200, 300, 300};
  EXPECT_EQ(100 * 100, CountNear(shot, overlap, kColours[1])) << "the whole overlap is the front window's";
  EXPECT_EQ(CLR_INVALID, shot.At(-1, 5));
  EXPECT_FALSE(shot.KeptFile().empty());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES == GetFileAttributesW(W(DosPath(shot.KeptFile()))), false) << shot.KeptFile();
}

TEST(WindowTestScreenshot, APopupMenuOverItsOwnerIsSeen)
{
  CLogScope scope;
  CSolidWindow owner(2, 100, 100, 400, 300);
  SetForegroundWindow(owner.Hwnd());
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, L"First item");
  AppendMenuW(menu, MF_STRING, 2, L"Second item");
  RECT menuRect = {};
  COLORREF inside = CLR_INVALID, besideText = CLR_INVALID;
  std::string error;
  scope.log.onTimer = [&] {
    if (scope.log.timerTicks < 2)
      return;  // let the menu paint first
    KillTimer(owner.Hwnd(), 1);
    HWND popup = FindTopWindow(L"#32768");
    if (popup != nullptr) {
      GetWindowRect(popup, &menuRect);
      // Inside the menu's loop: no pumping of this thread's messages.
      CScreenshot shot("helpers-popup-menu", 0);
      error = shot.Error();
      inside = shot.At(menuRect.right - 6, (menuRect.top + menuRect.bottom) / 2);
      besideText = shot.At(menuRect.right - 6, menuRect.top + 6);
    }
    EndMenu();
  };
  SetTimer(owner.Hwnd(), 1, 150, nullptr);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, 200, 200, 0, owner.Hwnd(), nullptr);
  DestroyMenu(menu);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_LT(menuRect.left, menuRect.right) << "the menu was shown";
  // The menu's own background where it covers the owner: neither the owner's
  // green nor the black that a capture of the root window's own content
  // shows for an overlapping window.
  const COLORREF menuColour = GetSysColor(COLOR_MENU);
  EXPECT_TRUE(NearColour(inside, menuColour)) << Hex(inside) << " against " << Hex(menuColour);
  EXPECT_TRUE(NearColour(besideText, menuColour)) << Hex(besideText);
}

TEST(WindowTestCanvas, ProbesReadWhatGdiDrewAndNameWhatTheyMissed)
{
  CMemoryCanvas canvas(64, 48, RGB(255, 255, 255));
  ASSERT_NE(nullptr, canvas.Dc());
  RECT box = {10, 8, 30, 20};
  HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
  FillRect(canvas.Dc(), &box, red);
  DeleteObject(red);

  EXPECT_TRUE(ProbesMatch(canvas, {
                                      {"inside the box", 10, 8, RGB(200, 0, 0)},
                                      {"last pixel of the box", 29, 19, RGB(200, 0, 0)},
                                      {"just right of the box", 30, 19, RGB(255, 255, 255)},
                                      {"just below the box", 29, 20, RGB(255, 255, 255)},
                                  }));
  EXPECT_EQ(20 * 12, CountNear(canvas, RECT{0, 0, 64, 48}, RGB(200, 0, 0)));
  ::testing::AssertionResult missed = ProbesMatch(canvas, {{"wrong on purpose", 12, 10, RGB(0, 0, 200)}});
  EXPECT_FALSE(missed);
  EXPECT_NE(std::string::npos, std::string(missed.message()).find("wrong on purpose at (12, 10): expected #0000C8, seen #C80000"))
      << missed.message();
  EXPECT_EQ(CLR_INVALID, canvas.At(64, 0));

  // Per-pixel alpha as AlphaBlend leaves it in the bits.
  CMemoryCanvas source(4, 4, RGB(0, 0, 0));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      SetPixelV(source.Dc(), x, y, RGB(0, 0, 255));
  GdiFlush();
  BLENDFUNCTION constant = {AC_SRC_OVER, 0, 128, 0};
  AlphaBlend(canvas.Dc(), 40, 30, 4, 4, source.Dc(), 0, 0, 4, 4, constant);
  EXPECT_TRUE(NearColour(canvas.At(41, 31), RGB(127, 127, 255), 2)) << Hex(canvas.At(41, 31));

  const std::string saved = canvas.Save("helpers-canvas");
  ASSERT_FALSE(saved.empty());
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(W(DosPath(saved)))) << saved;
}

// The family of the font a DC has selected, as its file names it (a bitmap
// font has no outline metrics: its face name then).
std::string SelectedFamily(HDC dc)
{
  UINT size = GetOutlineTextMetricsW(dc, 0, nullptr);
  if (size == 0) {
    WCHAR face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    return Narrow(face);
  }
  std::vector<BYTE> buffer(size);
  OUTLINETEXTMETRICW* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
  GetOutlineTextMetricsW(dc, size, otm);
  return Narrow(reinterpret_cast<LPCWSTR>(buffer.data() + reinterpret_cast<UINT_PTR>(otm->otmpFamilyName)));
}

// A face selected into a DC for the object's life.
class CFaceScope {
public:
  CFaceScope(HDC dc, const wchar_t* face) : m_dc(dc)
  {
    LOGFONTW lf = {};
    lf.lfHeight = -13;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    m_font = CreateFontIndirectW(&lf);
    m_old = SelectObject(dc, m_font);
  }
  ~CFaceScope()
  {
    SelectObject(m_dc, m_old);
    DeleteObject(m_font);
  }
  CFaceScope(const CFaceScope&) = delete;
  CFaceScope& operator=(const CFaceScope&) = delete;

private:
  HDC m_dc;
  HFONT m_font;
  HGDIOBJ m_old;
};

int TextWidth(HDC dc, const wchar_t* face)
{
  CFaceScope scope(dc, face);
  const wchar_t sample[] = L"The quick brown fox jumps over 13 lazy dogs: WWW iii";
  SIZE size = {};
  GetTextExtentPoint32W(dc, sample, lstrlenW(sample), &size);
  return size.cx;
}

TEST(WindowTestFonts, TheFacesWindowsNameAreInstalledOrReplacedByTheirMetricTwins)
{
  // Without the font packages (and the prefix's replacements) every one of
  // these falls back to one sans face, and every text width changes: a
  // face that is not there shows up under the fallback's family name.
  struct Case {
    const wchar_t* face;
    const wchar_t* twin;  // the installed face with the same metrics, if any
  } cases[] = {
      {L"Arial", L"Liberation Sans"},
      {L"Times New Roman", L"Liberation Serif"},
      {L"Courier New", L"Liberation Mono"},
      {L"Tahoma", nullptr},
      {L"MS Sans Serif", nullptr},
      {L"Marlett", nullptr},
  };
  HDC screen = GetDC(nullptr);
  for (const Case& c : cases) {
    {
      CFaceScope scope(screen, c.face);
      EXPECT_EQ(Narrow(c.face), SelectedFamily(screen)) << "the face is there under its own name";
    }
    if (c.twin != nullptr) {
      CFaceScope scope(screen, c.twin);
      EXPECT_EQ(Narrow(c.twin), SelectedFamily(screen));
      EXPECT_EQ(TextWidth(screen, c.twin), TextWidth(screen, c.face)) << Narrow(c.face) << " measures as its twin";
    }
  }
  EXPECT_NE(TextWidth(screen, L"Arial"), TextWidth(screen, L"DejaVu Sans")) << "not the fallback face";
  ReleaseDC(nullptr, screen);
}

} // namespace
