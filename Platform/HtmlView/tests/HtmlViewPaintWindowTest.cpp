// What the view paints, read back from the X server: colours, borders,
// tiled background images and images of every format and address form; the
// host's double-buffered paint into its own memory context; and new style
// sheets replacing the page's.
#include "HtmlViewTestWindow.h"

using namespace htmlview_test;

namespace {

std::string StyledPage()
{
  // Image addresses in all the forms pages use: plain Windows paths,
  // file:/// with forward slashes and file:\ with backslashes.
  std::string windows = tavuro_test::Narrow(tavuro_test::W(tavuro_test::DosPath(FixtureUnix(""))));
  while (!windows.empty() && windows.back() == '\\')
    windows.pop_back();
  std::string url = windows;
  for (char& c : url)
    if (c == '\\')
      c = '/';
  std::string page = ReadFixture("styled.html");
  page = ReplaceAll(page, "[FIXTURES_URL]", url);
  return ReplaceAll(page, "[FIXTURES]", windows);
}

const COLORREF kPage = RGB(0x33, 0x66, 0x99);

const std::vector<tavuro_test::PIXEL_PROBE> kStyledProbes = {
  {"page background", 300, 250, kPage},
  {"border, top left", 22, 22, RGB(255, 0, 255)},
  {"border, bottom right", 20 + 6 + 100 + 3, 20 + 6 + 60 + 3, RGB(255, 0, 255)},
  {"inside the border", 70, 50, RGB(255, 255, 255)},
  {"tiled background, first copy, left half", 200 + 2, 20 + 5, RGB(0, 255, 255)},
  {"tiled background, first copy, right half", 200 + 7, 20 + 5, RGB(255, 0x88, 0)},
  {"tiled background, fifth copy down and across", 200 + 42, 20 + 45, RGB(0, 255, 255)},
  {"tiled background, fifth copy, right half", 200 + 47, 20 + 45, RGB(255, 0x88, 0)},
  {"PNG from a Windows path", 30, 130, RGB(255, 0, 0)},
  {"GIF from file:///, first frame", 70, 130, RGB(0, 255, 0)},
  {"JPEG from file:\\", 110, 130, RGB(0, 0, 255)},
  {"BMP stretched to its attributes", 140 + 35, 120 + 35, RGB(255, 255, 0)},
  {"missing image leaves the page", 210, 130, kPage},
};

}  // namespace

TEST(HtmlViewPaint, StyledPageShowsItsColoursBordersAndImages)
{
  CViewWindow window(400, 300);
  ASSERT_TRUE(window.Load(StyledPage()));
  CScreenshot screen("htmlview-styled-page");
  EXPECT_TRUE(tavuro_test::ProbesMatch(screen, kStyledProbes, 12));
}

TEST(HtmlViewPaint, HostsPaintTheViewIntoTheirOwnMemoryContext)
{
  CViewWindow window(400, 300);
  ASSERT_TRUE(window.Load(StyledPage()));
  HDC screen = GetDC(window.Window());
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SendMessageW(window.Window(), WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);
  for (const tavuro_test::PIXEL_PROBE& p : kStyledProbes) {
    COLORREF seen = GetPixel(memory, p.x, p.y);
    EXPECT_TRUE(NearColour(seen, p.colour, 12)) << p.what << ": " << Hex(seen);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window.Window(), screen);
  EXPECT_EQ(TRUE, SendMessageW(window.Window(), WM_ERASEBKGND, 0, 0)) << "the background is never erased";
}

TEST(HtmlViewPaint, NewStyleSheetsReplaceThePagesOwn)
{
  CViewWindow window(400, 300);
  ASSERT_TRUE(window.Load(StyledPage()));
  EXPECT_EQ(S_OK, window.View()->SetStyleSheetsText(L"body { margin: 0; background-color: #AA0000; }"));
  CScreenshot screen("htmlview-replaced-style-sheets");
  ASSERT_TRUE(screen.Ok()) << screen.Error();
  EXPECT_TRUE(NearColour(screen.At(300, 250), RGB(0xAA, 0, 0))) << Hex(screen.At(300, 250));
  // The old sheet is gone with its rules: no border, no tiles.
  EXPECT_TRUE(NearColour(screen.At(22, 22), RGB(0xAA, 0, 0))) << Hex(screen.At(22, 22));

  // Every sheet of the page gets the text: rules of a second sheet go too.
  ASSERT_TRUE(window.Load("<html><head><style>body { margin: 0; background-color: #AA0000; }</style></head><body>"
                          "<style>#box { width: 50px; height: 50px; background-color: #0000AA; }</style>"
                          "<div id=box></div></body></html>"));
  EXPECT_EQ(S_OK, window.View()->SetStyleSheetsText(L"body { margin: 0; background-color: #00AA00; }"));
  {
    CScreenshot screen("htmlview-every-sheet-replaced");
    ASSERT_TRUE(screen.Ok()) << screen.Error();
    EXPECT_TRUE(NearColour(screen.At(20, 20), RGB(0, 0xAA, 0))) << Hex(screen.At(20, 20));
    EXPECT_TRUE(NearColour(screen.At(300, 250), RGB(0, 0xAA, 0))) << Hex(screen.At(300, 250));
  }

  ASSERT_TRUE(window.Load("<html><body>no style element</body></html>"));
  EXPECT_EQ(S_FALSE, window.View()->SetStyleSheetsText(L"body { background-color: #00AA00; }"));
}

namespace {

// How many pixels of a rectangle of the view, painted into a bitmap of its
// own, lie near a colour.
int CountNear(HWND window, const RECT& area, COLORREF colour)
{
  RECT client;
  GetClientRect(window, &client);
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SendMessageW(window, WM_PAINT, reinterpret_cast<WPARAM>(memory), 0);
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      count += NearColour(GetPixel(memory, x, y), colour, 40) ? 1 : 0;
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return count;
}

}  // namespace

TEST(HtmlViewPaint, TextAfterAClippedBoxKeepsItsOwnFontAndColour)
{
  // The painter selects fonts and colours only when they change, so what
  // the end of a clipped box restores must be known to it: the text after
  // the box, in the box's font and colour or in others, is drawn in its own.
  CViewWindow window(400, 300);
  ASSERT_TRUE(window.Load(
    "<html><body style=\"margin:0; font-family: Arial\">"
    "<div style=\"height:20px; font-size:12px; color:#0000FF\">small blue</div>"
    "<div style=\"height:60px; overflow:hidden; font-size:48px; font-weight:bold; color:#FF0000\">BIG</div>"
    "<div style=\"height:60px; font-size:48px; font-weight:bold; color:#FF0000\">BIG</div>"
    "<div style=\"height:60px; overflow:hidden; font-size:48px; font-weight:bold; color:#FF0000\">BIG</div>"
    "<div style=\"height:20px; font-size:12px; color:#0000FF\">small blue</div></body></html>"));
  struct Case {
    const char* what;
    RECT area;
    COLORREF colour;
    bool present;
  };
  const Case cases[] = {
    {"first small text", {0, 0, 120, 20}, RGB(0, 0, 255), true},
    {"big text in the clipped box", {0, 20, 200, 80}, RGB(255, 0, 0), true},
    {"big text after it, in the same font and colour", {0, 80, 200, 140}, RGB(255, 0, 0), true},
    {"nothing blue there", {0, 80, 400, 140}, RGB(0, 0, 255), false},
    {"small text after the second clipped box", {0, 200, 120, 220}, RGB(0, 0, 255), true},
    {"nothing red there", {0, 200, 400, 220}, RGB(255, 0, 0), false},
    // In a 48-pixel font the small text's line would reach down here.
    {"small text in its own size", {0, 220, 400, 260}, RGB(0, 0, 255), false},
  };
  for (const Case& c : cases) {
    int count = CountNear(window.Window(), c.area, c.colour);
    if (c.present)
      EXPECT_GT(count, 10) << c.what;
    else
      EXPECT_EQ(0, count) << c.what;
  }
}
