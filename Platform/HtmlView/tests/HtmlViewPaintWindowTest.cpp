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

  ASSERT_TRUE(window.Load("<html><body>no style element</body></html>"));
  EXPECT_EQ(S_FALSE, window.View()->SetStyleSheetsText(L"body { background-color: #00AA00; }"));
}
