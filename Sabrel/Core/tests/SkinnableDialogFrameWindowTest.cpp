// The skinned dialog's frame: the pieces, caption, icon and caption buttons
// at their pixels in the active and inactive state, the window region, hit
// testing, real drags that move and size the window, the caption buttons
// that minimize, maximize, restore and close it, and printing.
#include <algorithm>
#include "Sabrel/Core/tests/DialogTestHelpers.h"

using namespace dialog_test;
using tavuro_test::CMemoryCanvas;
using tavuro_test::CScreenshot;
using tavuro_test::PIXEL_PROBE;
using tavuro_test::PumpFor;
using tavuro_test::PumpUntil;

namespace {

namespace a = dialog_skin::a;

const int kX = 100;
const int kY = 100;
const int kW = 400;
const int kH = 300;

// The caption buttons' hit places for a window w wide: 16 x 16 cells at the
// caption's right, one border pixel apart, from the top border down.
RECT ButtonHitRect(int w, int index)  // 0 close, 1 maximize, 2 minimize
{
  const int right = w - XBorder() - 1 - index * 17;
  return RECT{right - 16, YBorder(), right, YBorder() + 16};
}

// Where the button's image is drawn: centred on the caption's height.
POINT ButtonCentre(int w, int index, int captionHeight = a::kCaptionHeight)
{
  const RECT hit = ButtonHitRect(w, index);
  const int capH = captionHeight - YBorder();
  const int top = hit.top + capH / 2 - 8;
  return POINT{hit.left + 8, top + 8};
}

// The probes of the frame in one state, window-relative, for a 400 x 300
// window: every frame piece, the inner pieces and centre, the layer, the
// caption buttons and the caption icon.
std::vector<PIXEL_PROBE> FrameProbes(bool bActive)
{
  const int L = XBorder();
  const int B = kH - YBorder();
  const POINT close = ButtonCentre(kW, 0), max = ButtonCentre(kW, 1), min = ButtonCentre(kW, 2);
  return {
      {"top-left piece", 6, 24, bActive ? a::ATL : a::ITL},
      {"top-centre piece", kW / 2, 2, bActive ? a::ATC : a::ITC},
      {"top-right piece", kW - 3, 5, bActive ? a::ATR : a::ITR},
      {"left side", 1, kH / 2, bActive ? a::ASL : a::ISL},
      {"left side just below the caption", 1, a::kCaptionHeight + 2, bActive ? a::ASL : a::ISL},
      {"right side just below the caption", kW - 2, a::kCaptionHeight + 2, bActive ? a::ASR : a::ISR},
      {"right side", kW - 2, kH / 2, bActive ? a::ASR : a::ISR},
      {"bottom-left piece", 2, kH - 2, bActive ? a::ABL : a::IBL},
      {"bottom-centre piece", kW / 2, kH - 2, bActive ? a::ABC : a::IBC},
      {"bottom-right piece", kW - 3, kH - 2, bActive ? a::ABR : a::IBR},
      {"inner top-left", L + 1, a::kCaptionHeight + 1, a::INNER_TL},
      {"inner centre", L + 20, B - 20, a::INNER_C},
      {"inner bottom-right", kW - L - 2, B - 2, a::INNER_BR},
      {"layer, left cap", L + 202, a::kCaptionHeight + 15, a::LAYER_LEFT},
      {"layer, right cap", L + 218, a::kCaptionHeight + 15, a::LAYER_RIGHT},
      {"close button", close.x, close.y, a::BTN_CLOSE_0},
      {"maximize button", max.x, max.y, a::BTN_MAX_0},
      {"minimize button", min.x, min.y, a::BTN_MIN_0},
      {"caption icon", L + 6, YBorder() + 6, a::ICON},
  };
}

// Probes moved from window to screen coordinates.
std::vector<PIXEL_PROBE> OnScreen(std::vector<PIXEL_PROBE> probes, HWND hWnd)
{
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  for (PIXEL_PROBE& probe : probes) {
    probe.x += rc.left;
    probe.y += rc.top;
  }
  return probes;
}

// The caption's title area, on the screen.
RECT TitleArea(HWND hWnd)
{
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  return RECT{rc.left + 30, rc.top + YBorder(), rc.left + 200, rc.top + a::kCaptionHeight};
}

class SkinnableDialogFrame : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_EQ(2, m_skins.Skins());
    ASSERT_TRUE(m_dialog.Make(kX, kY, kW, kH));
    m_dialog.SetIcon(::LoadIconW(nullptr, IDI_APPLICATION), FALSE);
    m_dialog.ShowWindow(SW_SHOW);
    m_dialog.SetForegroundWindow();
    PumpFor(300);
  }

  CBackdrop m_backdrop{RGB(0, 255, 255), RECT{0, 0, 1280, 1024}};
  CSkinScope m_skins;
  CTestDialog m_dialog;
};

TEST_F(SkinnableDialogFrame, ActiveAndInactiveFramesShowTheirPieces)
{
  // The resizer grip covers the inner bottom-right piece.
  ::ShowWindow(::GetDlgItem(m_dialog.m_hWnd, SKINDLG_GRIP_ID), SW_HIDE);
  CScreenshot active("frame-active");
  ASSERT_TRUE(active.Ok()) << active.Error();
  EXPECT_TRUE(ProbesMatch(active, OnScreen(FrameProbes(true), m_dialog.m_hWnd)));
  EXPECT_GT(CountNear(active, TitleArea(m_dialog.m_hWnd), a::CAPTION_ACTIVE, 24), 10);
  EXPECT_EQ(0, CountNear(active, TitleArea(m_dialog.m_hWnd), a::CAPTION_INACTIVE, 8));

  CTestDialog other(IDD_PLAIN_FRAME);
  ASSERT_TRUE(other.Make(700, 600, 300, 200));
  other.ShowWindow(SW_SHOW);
  other.SetForegroundWindow();
  ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == other.m_hWnd; }));
  CScreenshot inactive("frame-inactive");
  ASSERT_TRUE(inactive.Ok()) << inactive.Error();
  EXPECT_TRUE(ProbesMatch(inactive, OnScreen(FrameProbes(false), m_dialog.m_hWnd)));
  EXPECT_GT(CountNear(inactive, TitleArea(m_dialog.m_hWnd), a::CAPTION_INACTIVE, 24), 10);
  EXPECT_EQ(0, CountNear(inactive, TitleArea(m_dialog.m_hWnd), a::CAPTION_ACTIVE, 8));
}

TEST_F(SkinnableDialogFrame, RegionCutsTheMagentaCorners)
{
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, ::GetWindowRgn(m_dialog.m_hWnd, hRgn));
  const struct {
    const char* what;
    int x, y;
    bool inside;
  } cases[] = {
      {"top-left corner", 1, 1, false},
      {"top-right corner", kW - 2, 1, false},
      {"below the top-left corner", 1, 4, true},
      {"beside the top-right corner", kW - 4, 1, true},
      {"bottom-left corner", 0, kH - 1, true},
      {"bottom-right corner", kW - 1, kH - 1, true},
      {"client", kW / 2, kH / 2, true},
  };
  CScreenshot shot("frame-region");
  ASSERT_TRUE(shot.Ok()) << shot.Error();
  for (const auto& c : cases) {
    EXPECT_EQ(c.inside, ::PtInRegion(hRgn, c.x, c.y) != FALSE) << c.what;
    // Outside the region the backdrop shows.
    const COLORREF seen = shot.At(kX + c.x, kY + c.y);
    EXPECT_EQ(!c.inside, tavuro_test::NearColour(seen, RGB(0, 255, 255))) << c.what << ": " << tavuro_test::Hex(seen);
  }
  ::DeleteObject(hRgn);
}

TEST_F(SkinnableDialogFrame, HitTestsOverATableOfPoints)
{
  const POINT close = ButtonCentre(kW, 0), max = ButtonCentre(kW, 1), min = ButtonCentre(kW, 2);
  const struct {
    const char* what;
    int x, y;
    LRESULT expected;
  } cases[] = {
      {"close button", ButtonHitRect(kW, 0).left + 2, ButtonHitRect(kW, 0).top + 2, HTCLOSE},
      {"close button, drawn part", close.x, close.y, HTCLOSE},
      {"maximize button", max.x, max.y, HTMAXBUTTON},
      {"minimize button", min.x, min.y, HTMINBUTTON},
      {"caption icon", XBorder() + 8, YBorder() + 8, HTSYSMENU},
      {"caption", kW / 2, 15, HTCAPTION},
      {"client", kW / 2, kH / 2, HTCLIENT},
      {"top border", kW / 2, 1, HTTOP},
      {"left border", 1, kH / 2, HTLEFT},
      {"right border", kW - 2, kH / 2, HTRIGHT},
      {"bottom border", kW / 2, kH - 2, HTBOTTOM},
      {"bottom-right corner", kW - 1, kH - 1, HTBOTTOMRIGHT},
  };
  for (const auto& c : cases) {
    const LRESULT hit = m_dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(kX + c.x, kY + c.y));
    EXPECT_EQ(c.expected, hit) << c.what;
  }
}

TEST(SkinnableDialogFrameStyles, ButtonsFollowTheStyle)
{
  CSkinScope skins;
  struct {
    UINT nTemplate;
    const char* what;
    LRESULT atClose, atMax, atMin;
  } cases[] = {
      {IDD_SKINNED, "all three buttons", HTCLOSE, HTMAXBUTTON, HTMINBUTTON},
      {IDD_PLAIN_FRAME, "system menu only: close", HTCLOSE, HTCAPTION, HTCAPTION},
      {IDD_MINIMIZE_ONLY, "minimize in the maximize button's place", HTCLOSE, HTMINBUTTON, HTCAPTION},
  };
  for (const auto& c : cases) {
    CTestDialog dialog(c.nTemplate);
    ASSERT_TRUE(dialog.Make(kX, kY, kW, kH)) << c.what;
    dialog.ShowWindow(SW_SHOW);
    PumpFor(100);
    const POINT close = ButtonCentre(kW, 0), max = ButtonCentre(kW, 1), min = ButtonCentre(kW, 2);
    EXPECT_EQ(c.atClose, dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(kX + close.x, kY + close.y))) << c.what;
    EXPECT_EQ(c.atMax, dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(kX + max.x, kY + max.y))) << c.what;
    EXPECT_EQ(c.atMin, dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(kX + min.x, kY + min.y))) << c.what;
    if (c.nTemplate == IDD_MINIMIZE_ONLY) {
      CScreenshot shot("frame-minimize-only");
      ASSERT_TRUE(shot.Ok());
      EXPECT_TRUE(tavuro_test::NearColour(shot.At(kX + max.x, kY + max.y), a::BTN_MIN_0))
          << "the minimize button is drawn in the maximize button's place";
    }
    dialog.DestroyWindow();
  }
}

TEST_F(SkinnableDialogFrame, CaptionButtonShowsHoverAndPressAndClosesOnlyWhereReleased)
{
  const POINT close = WindowPoint(m_dialog.m_hWnd, ButtonCentre(kW, 0).x, ButtonCentre(kW, 0).y);
  const POINT caption = WindowPoint(m_dialog.m_hWnd, kW / 2, 15);
  tavuro_test::MoveMouse(close, 200);
  {
    CScreenshot hover("frame-close-hover");
    EXPECT_TRUE(tavuro_test::NearColour(hover.At(close), a::BTN_CLOSE_1)) << tavuro_test::Hex(hover.At(close));
  }
  tavuro_test::MouseButton(tavuro_test::MOUSE_LEFT, true, 200);
  {
    CScreenshot pressed("frame-close-pressed");
    EXPECT_TRUE(tavuro_test::NearColour(pressed.At(close), a::BTN_CLOSE_2)) << tavuro_test::Hex(pressed.At(close));
  }
  // Leaving for the caption and letting go there closes nothing.
  tavuro_test::MoveMouse(caption, 200);
  tavuro_test::MouseButton(tavuro_test::MOUSE_LEFT, false, 200);
  EXPECT_TRUE(::IsWindow(m_dialog.m_hWnd));
  EXPECT_EQ(0, m_dialog.m_nClose);
  CScreenshot after("frame-close-left");
  EXPECT_TRUE(tavuro_test::NearColour(after.At(close), a::BTN_CLOSE_0)) << tavuro_test::Hex(after.At(close));
}

TEST_F(SkinnableDialogFrame, CloseButtonAsksToCloseOnce)
{
  const HWND hWnd = m_dialog.m_hWnd;
  tavuro_test::Click(WindowPoint(hWnd, ButtonCentre(kW, 0).x, ButtonCentre(kW, 0).y), tavuro_test::MOUSE_LEFT, 200);
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hWnd); }));
  EXPECT_EQ(1, m_dialog.m_nSysClose);
  EXPECT_EQ(1, m_dialog.m_nClose);
}

TEST_F(SkinnableDialogFrame, MaximizeRestoreAndMinimizeThroughTheCaptionButtons)
{
  const HWND hWnd = m_dialog.m_hWnd;
  tavuro_test::Click(WindowPoint(hWnd, ButtonCentre(kW, 1).x, ButtonCentre(kW, 1).y), tavuro_test::MOUSE_LEFT, 300);
  ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(hWnd) != FALSE; }));
  // The whole screen, not the layout's maximum (that bounds sizing only).
  RECT zoomed;
  ::GetWindowRect(hWnd, &zoomed);
  EXPECT_LE(zoomed.left, 0);
  EXPECT_GE(zoomed.right, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_GE(zoomed.bottom, ::GetSystemMetrics(SM_CYSCREEN) - 40);
  // While maximized the button shows the restore picture.
  const int w = zoomed.right - zoomed.left;
  const POINT restore = WindowPoint(hWnd, ButtonCentre(w, 1).x, ButtonCentre(w, 1).y);
  {
    CScreenshot shot("frame-maximized");
    EXPECT_TRUE(tavuro_test::NearColour(shot.At(restore), a::BTN_RESTORE_0)) << tavuro_test::Hex(shot.At(restore));
  }
  tavuro_test::Click(restore, tavuro_test::MOUSE_LEFT, 300);
  ASSERT_TRUE(PumpUntil([&] { return !::IsZoomed(hWnd); }));
  RECT normal;
  ::GetWindowRect(hWnd, &normal);
  EXPECT_EQ(kX, normal.left);
  EXPECT_EQ(kW, normal.right - normal.left);
  EXPECT_EQ(kH, normal.bottom - normal.top);

  tavuro_test::Click(WindowPoint(hWnd, ButtonCentre(kW, 2).x, ButtonCentre(kW, 2).y), tavuro_test::MOUSE_LEFT, 300);
  ASSERT_TRUE(PumpUntil([&] { return ::IsIconic(hWnd) != FALSE; }));
  EXPECT_TRUE(::IsWindow(hWnd));
}

TEST_F(SkinnableDialogFrame, CaptionDragMovesTheWindow)
{
  const POINT from = WindowPoint(m_dialog.m_hWnd, kW / 2, 15);
  tavuro_test::Drag(from, POINT{from.x + 60, from.y + 40}, 8, 300);
  RECT rc;
  ::GetWindowRect(m_dialog.m_hWnd, &rc);
  EXPECT_EQ(kX + 60, rc.left);
  EXPECT_EQ(kY + 40, rc.top);
  EXPECT_EQ(kW, rc.right - rc.left);
  EXPECT_EQ(kH, rc.bottom - rc.top);
}

TEST_F(SkinnableDialogFrame, PrintShowsTheComposedWindow)
{
  CMemoryCanvas canvas(kW, kH, RGB(0, 0, 0));
  m_dialog.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_NONCLIENT | PRF_CLIENT);
  canvas.Save("frame-print");
  EXPECT_TRUE(ProbesMatch(canvas, FrameProbes(true), 8));
  EXPECT_FALSE(tavuro_test::NearColour(canvas.At(50, 50), RGB(255, 0, 0), 0));
}

} // namespace

namespace {

TEST(SkinnableDialogFrameMouse, DoubleClickOnTheCaptionTogglesMaximize)
{
  CSkinScope skins;
  const struct {
    UINT nTemplate;
    const char* what;
    bool bToggles;
  } cases[] = {
      {IDD_SKINNED, "with a maximize box", true},
      {IDD_PLAIN_FRAME, "without one", false},
  };
  for (const auto& c : cases) {
    CTestDialog dialog(c.nTemplate);
    ASSERT_TRUE(dialog.Make(kX, kY, kW, kH));
    dialog.ShowWindow(SW_SHOW);
    dialog.SetForegroundWindow();
    PumpFor(200);
    tavuro_test::DoubleClick(WindowPoint(dialog.m_hWnd, kW / 2, 15), 300);
    EXPECT_EQ(c.bToggles, ::IsZoomed(dialog.m_hWnd) != FALSE) << c.what;
    if (c.bToggles) {
      tavuro_test::DoubleClick(WindowPoint(dialog.m_hWnd, 200, 15), 300);
      EXPECT_FALSE(::IsZoomed(dialog.m_hWnd)) << c.what;
      RECT rc;
      ::GetWindowRect(dialog.m_hWnd, &rc);
      EXPECT_EQ(kW, rc.right - rc.left) << c.what;
    }
    dialog.DestroyWindow();
  }
}

TEST(SkinnableDialogFrameMouse, CaptionIconOpensTheDialogsOwnSystemMenuOnly)
{
  CSkinScope skins;
  CTestDialog dialog;
  ASSERT_TRUE(dialog.Make(kX, kY, kW, kH));
  dialog.SetIcon(::LoadIconW(nullptr, IDI_APPLICATION), FALSE);
  CMenu own;
  ASSERT_TRUE(own.CreatePopupMenu());
  own.AppendMenu(MF_STRING, ID_FILE_EXIT, L"E&xit");
  dialog.SetSystemMenu(&own);
  dialog.ShowWindow(SW_SHOW);
  dialog.SetForegroundWindow();
  PumpFor(200);
  const HWND hWnd = dialog.m_hWnd;
  HMENU opened = nullptr;
  HMENU afterwards = nullptr;
  ASSERT_TRUE(RunScript([&] {
    tavuro_test::Click(WindowPoint(hWnd, XBorder() + 8, YBorder() + 8));
    WaitFor([&] { return OpenPopupMenu() != nullptr; });
    opened = OpenPopupMenu();
    tavuro_test::PressKey(VK_ESCAPE);
    WaitFor([&] { return OpenPopupMenu() == nullptr; });
    ::Sleep(300);
    afterwards = OpenPopupMenu();
    if (afterwards != nullptr)
      tavuro_test::PressKey(VK_ESCAPE);
  }));
  EXPECT_EQ(own.GetSafeHmenu(), opened);
  EXPECT_EQ(nullptr, afterwards) << "the platform's system menu does not follow";
  dialog.DestroyWindow();
}

TEST(SkinnableDialogFrameMouse, HoverTimerClearsTheButtonOnceTheCursorLeaves)
{
  CSkinScope skins;
  CTestDialog dialog;
  ASSERT_TRUE(dialog.Make(kX, kY, kW, kH));
  dialog.ShowWindow(SW_SHOW);
  dialog.SetForegroundWindow();
  PumpFor(200);
  const POINT close = WindowPoint(dialog.m_hWnd, ButtonCentre(kW, 0).x, ButtonCentre(kW, 0).y);
  tavuro_test::MoveMouse(close, 200);
  {
    CScreenshot hover("frame-close-hover-timer");
    EXPECT_TRUE(tavuro_test::NearColour(hover.At(close), a::BTN_CLOSE_1)) << tavuro_test::Hex(hover.At(close));
  }
  // Straight out of the window, with no mouse message on the way.
  tavuro_test::MoveMouse(POINT{900, 800}, 500);
  CScreenshot left("frame-close-timer-left");
  EXPECT_TRUE(tavuro_test::NearColour(left.At(close), a::BTN_CLOSE_0)) << tavuro_test::Hex(left.At(close));
  dialog.DestroyWindow();
}

} // namespace
