// The drawing functions, probed pixel by pixel in memory DCs with the solid
// colours of the fixture skin.
#include <algorithm>
#include <cstring>
#include "Sabrel/Core/CCustomLogFont.h"
#include "Sabrel/Core/CSkinBmpDC.h"
#include "Sabrel/Core/CSkinMemDC.h"
#include "Sabrel/Core/CSkinMonoDC.h"
#include "Sabrel/Core/SkinDrawing.h"
#include "Sabrel/Core/tests/SkinTestHelpers.h"
#include "TavuroGTest.h"

using namespace sabrel_test;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kYellow = RGB(255, 255, 0);
const COLORREF kCyan = RGB(0, 255, 255);
const COLORREF kMaroon = RGB(128, 0, 0);
const COLORREF kDarkGreen = RGB(0, 128, 0);
const COLORREF kNavy = RGB(0, 0, 128);
const COLORREF kOlive = RGB(128, 128, 0);

// The fixture skin's pictures, loaded as skins load them.
class SkinDrawing : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    s_pSkin = new CSkinData(ToCString(tavuro_test::FixtureSkin("Solid")));
    s_pSkin->Load(1);
  }
  static void TearDownTestSuite()
  {
    s_pSkin->Unload();
    delete s_pSkin;
    s_pSkin = nullptr;
  }
  static HBITMAP Image(LPCWSTR key)
  {
    HBITMAP* pImage = s_pSkin->GetImage(key, nullptr);
    return pImage != nullptr ? *pImage : nullptr;
  }
  static tagDRAWIMAGEPARAMS Params(HBITMAP hBitmap, CDC* pDC, int mode, RECT dest)
  {
    tagDRAWIMAGEPARAMS params;
    InitDrawImageParams(&params);
    params.hBitmap = hBitmap;
    params.pDC = pDC;
    params.nMode = mode;
    params.nPieces = mode == DRAWIMAGE_NINESLICE ? 9 : 3;
    params.rcDest = dest;
    return params;
  }

  struct Probe {
    int x;
    int y;
    COLORREF color;
    const char* what;
  };
  static void ExpectPixels(const CMemoryCanvas& canvas, std::initializer_list<Probe> probes, const char* context)
  {
    for (const Probe& p : probes)
      EXPECT_EQ(Hex(canvas.At(p.x, p.y)), Hex(p.color)) << context << ": " << p.what << " at " << p.x
                                                                      << "," << p.y;
  }

  static CSkinData* s_pSkin;
};

CSkinData* SkinDrawing::s_pSkin = nullptr;

struct DesktopProbe {
  HDESK desktop;
  BOOL result;
};

DWORD WINAPI ProbeOtherDesktop(void* p)
{
  DesktopProbe* probe = static_cast<DesktopProbe*>(p);
  if (::SetThreadDesktop(probe->desktop))
    probe->result = IsInputDesktop();
  return 0;
}

bool Near(COLORREF a, COLORREF b)
{
  return tavuro_test::NearColour(a, b, 3);
}

} // namespace

TEST_F(SkinDrawing, InitLeavesEveryRectangleUnsetAndMagentaAsKey)
{
  tagDRAWIMAGEPARAMS params;
  memset(&params, 0x5A, sizeof(params));
  InitDrawImageParams(&params);
  for (const RECT& rc : params.rcPieces)
    EXPECT_EQ(CRect(rc), CRect(-1, -1, -1, -1));
  EXPECT_EQ(CRect(params.rcImage), CRect(-1, -1, -1, -1));
  EXPECT_EQ(CRect(params.rcDest), CRect(-1, -1, -1, -1));
  EXPECT_EQ(params.nPieces, 0);
  EXPECT_EQ(params.hBitmap, nullptr);
  EXPECT_EQ(params.pDC, nullptr);
  EXPECT_EQ(params.crTransparent, RGB(255, 0, 255));
  EXPECT_EQ(params.nMode, 0);
  EXPECT_EQ(params.nReserved1, 0);
  EXPECT_EQ(params.nReserved2, 0);
}

TEST_F(SkinDrawing, ModesOutsideTheTableDrawNothing)
{
  CMemoryCanvas canvas(40, 20);
  struct Case {
    int mode;
    int result;
  } cases[] = {{0, -2}, {7, -2}, {-1, -2}, {4, -1}, {5, -1}, {6, -1}};
  for (const Case& c : cases) {
    tagDRAWIMAGEPARAMS params = Params(Image(BUTTON_IMAGE), canvas.DC(), c.mode, CRect(0, 0, 40, 20));
    EXPECT_EQ(DrawSkinImage(&params), c.result) << c.mode;
    EXPECT_EQ(Hex(canvas.At(2, 2)), Hex(kWhite)) << c.mode;
  }
  EXPECT_EQ(DrawSkinImage(nullptr), -2);
  // A three-slice without bitmap, DC, destination or enough pieces.
  tagDRAWIMAGEPARAMS params = Params(nullptr, canvas.DC(), 1, CRect(0, 0, 40, 20));
  EXPECT_EQ(DrawSkinImage(&params), -1);
  params = Params(Image(BUTTON_IMAGE), nullptr, 1, CRect(0, 0, 40, 20));
  DrawSkinImage(&params);
  params = Params(Image(BUTTON_IMAGE), canvas.DC(), 1, CRect(-1, -1, -1, -1));
  DrawSkinImage(&params);
  params = Params(Image(BUTTON_IMAGE), canvas.DC(), 1, CRect(0, 0, 40, 20));
  params.nPieces = 2;
  DrawSkinImage(&params);
  EXPECT_EQ(Hex(canvas.At(2, 2)), Hex(kWhite));
}

TEST_F(SkinDrawing, AbsurdRectanglesFromASkinDrawNothingHarmful)
{
  CMemoryCanvas canvas(40, 20);
  const CRect huge(0, 0, 2147483647, 10);
  const CRect distant(2147483600, 0, 2147483647, 10);
  for (int mode = 1; mode <= 3; ++mode) {
    for (const CRect& rect : {huge, distant}) {
      tagDRAWIMAGEPARAMS params = Params(Image(BUTTON_IMAGE), canvas.DC(), mode, rect);
      for (RECT& piece : params.rcPieces)
        piece = rect;
      EXPECT_EQ(DrawSkinImage(&params), -1);
      params = Params(Image(BUTTON_IMAGE), canvas.DC(), mode, rect);
      EXPECT_EQ(DrawSkinImage(&params), -1);
    }
  }
  // Pieces of an absurd size are skipped; the sane ones still draw.
  tagDRAWIMAGEPARAMS params = Params(Image(BUTTON_IMAGE), canvas.DC(), 1, CRect(0, 0, 40, 10));
  params.rcPieces[0] = CRect(0, 0, 10, 10);
  params.rcPieces[1] = CRect(10, 0, 11, 10);
  params.rcPieces[2] = CRect(0, 0, 2147483647, 10);
  DrawSkinImage(&params);
  EXPECT_EQ(Hex(canvas.At(5, 5)), Hex(kRed));
}

TEST_F(SkinDrawing, ThreeSlicesStretchTheMiddleBetweenTheCaps)
{
  // hslice.bmp: red 10 columns, one green column, blue 10 columns, 10 high.
  CMemoryCanvas wide(80, 30);
  tagDRAWIMAGEPARAMS params = Params(Image(BUTTON_IMAGE), wide.DC(), DRAWIMAGE_HORZ_THREESLICE, CRect(5, 5, 65, 25));
  EXPECT_EQ(DrawSkinImage(&params), -1);
  EXPECT_FALSE(params.bAlpha);
  ExpectPixels(wide,
               {{5, 5, kRed, "first cap"}, {14, 14, kRed, "first cap"}, {15, 10, kGreen, "middle"},
                {54, 10, kGreen, "middle"}, {55, 10, kBlue, "last cap"}, {64, 14, kBlue, "last cap"},
                {65, 10, kWhite, "right of it"}, {4, 10, kWhite, "left of it"},
                {30, 15, kWhite, "below: pieces keep their own height"}},
               "horizontal");

  // Narrower than both caps: both drawn, overlapping, no middle.
  CMemoryCanvas narrow(40, 20);
  params = Params(Image(BUTTON_IMAGE), narrow.DC(), DRAWIMAGE_HORZ_THREESLICE, CRect(5, 5, 20, 15));
  DrawSkinImage(&params);
  ExpectPixels(narrow,
               {{5, 5, kRed, "first cap"}, {9, 5, kRed, "first cap"}, {10, 5, kBlue, "last cap over it"},
                {19, 5, kBlue, "last cap"}, {20, 5, kWhite, "beyond"}},
               "narrow");

  // vslice.bmp: the same downwards.
  CMemoryCanvas tall(30, 80);
  params = Params(Image(TOOLBAR_BACKGROUND_IMAGE), tall.DC(), DRAWIMAGE_VERT_THREESLICE, CRect(5, 5, 25, 65));
  DrawSkinImage(&params);
  ExpectPixels(tall,
               {{5, 5, kRed, "first cap"}, {14, 14, kRed, "first cap"}, {10, 15, kGreen, "middle"},
                {24, 54, kGreen, "middle, the destination's width"}, {10, 55, kBlue, "last cap"},
                {10, 64, kBlue, "last cap"}, {10, 65, kWhite, "below"},
                {20, 10, kWhite, "caps keep their own width"}},
               "vertical");
}

TEST_F(SkinDrawing, GivenPiecesAndAnImageRectangleAreUsed)
{
  // Only the blue right half of hslice.bmp, cut in three pieces of its own.
  CMemoryCanvas canvas(60, 20);
  tagDRAWIMAGEPARAMS params = Params(Image(BUTTON_IMAGE), canvas.DC(), DRAWIMAGE_HORZ_THREESLICE,
                                     CRect(0, 0, 50, 10));
  params.rcImage = CRect(10, 0, 21, 10);  // green column, then blue
  params.rcPieces[0] = CRect(0, 0, 1, 10);
  params.rcPieces[1] = CRect(1, 0, 2, 10);
  params.rcPieces[2] = CRect(2, 0, 4, 10);
  DrawSkinImage(&params);
  ExpectPixels(canvas,
               {{0, 5, kGreen, "first cap: the image's first column"}, {1, 5, kBlue, "middle"},
                {47, 5, kBlue, "middle"}, {48, 5, kBlue, "last cap"}, {50, 5, kWhite, "beyond"}},
               "pieces");

  // One piece not given: all of them come from the image size.
  CMemoryCanvas derived(60, 20);
  params = Params(Image(BUTTON_IMAGE), derived.DC(), DRAWIMAGE_HORZ_THREESLICE, CRect(0, 0, 50, 10));
  params.rcPieces[0] = CRect(0, 0, 1, 10);
  params.rcPieces[1] = CRect(1, 0, 2, 10);
  DrawSkinImage(&params);
  ExpectPixels(derived, {{9, 5, kRed, "derived first cap"}, {10, 5, kGreen, "derived middle"}}, "derived");
}

TEST_F(SkinDrawing, NineSlicesPutEveryPieceInItsPlace)
{
  CMemoryCanvas canvas(70, 50);
  tagDRAWIMAGEPARAMS params = Params(Image(WINDOW_IMAGE), canvas.DC(), DRAWIMAGE_NINESLICE, CRect(0, 0, 61, 41));
  params.bAlpha = TRUE;
  EXPECT_EQ(DrawSkinImage(&params), -1);
  EXPECT_FALSE(params.bAlpha);
  ExpectPixels(canvas,
               {{0, 0, kRed, "top-left"}, {9, 9, kRed, "top-left"}, {10, 0, kGreen, "top-centre"},
                {50, 9, kGreen, "top-centre"}, {51, 0, kBlue, "top-right"}, {60, 9, kBlue, "top-right"},
                {0, 10, kYellow, "middle-left"}, {9, 30, kYellow, "middle-left"}, {10, 10, kCyan, "centre"},
                {50, 30, kCyan, "centre"}, {51, 10, kMaroon, "middle-right"}, {60, 30, kMaroon, "middle-right"},
                {0, 31, kDarkGreen, "bottom-left"}, {9, 40, kDarkGreen, "bottom-left"},
                {10, 31, kNavy, "bottom-centre"}, {50, 40, kNavy, "bottom-centre"}, {51, 31, kOlive, "bottom-right"},
                {60, 40, kOlive, "bottom-right"}, {61, 20, kWhite, "right of it"}, {30, 41, kWhite, "below"}},
               "nine");
}

TEST_F(SkinDrawing, AlphaPicturesBlendAndOthersLeaveTheKeyColourOut)
{
  // halpha.png: opaque red, green at half alpha, blue at zero alpha.
  CMemoryCanvas canvas(40, 10);
  tagDRAWIMAGEPARAMS params = Params(Image(BUTTON_BG_IMAGE), canvas.DC(), DRAWIMAGE_HORZ_THREESLICE,
                                     CRect(0, 0, 40, 10));
  DrawSkinImage(&params);
  EXPECT_TRUE(params.bAlpha);
  EXPECT_EQ(Hex(canvas.At(5, 5)), Hex(kRed));
  EXPECT_TRUE(Near(canvas.At(20, 5), RGB(127, 255, 127))) << Hex(canvas.At(20, 5));
  EXPECT_EQ(Hex(canvas.At(35, 5)), Hex(kWhite)) << "fully transparent";

  // A 24-bit PNG is blitted with the key colour, not blended.
  CMemoryCanvas opaque(40, 10);
  params = Params(Image(BUTTON_DEFAULT_OK_IMAGE), opaque.DC(), DRAWIMAGE_HORZ_THREESLICE, CRect(0, 0, 40, 10));
  DrawSkinImage(&params);
  EXPECT_FALSE(params.bAlpha);
  EXPECT_EQ(Hex(opaque.At(5, 5)), Hex(kYellow));

  // keyed.bmp: magenta around a blue block; magenta is not drawn, nor is a
  // key colour of the caller's choice.
  CMemoryCanvas keyed(30, 10, kGreen);
  params = Params(Image(WINDOW_INNER_IMAGE), keyed.DC(), DRAWIMAGE_HORZ_THREESLICE, CRect(0, 0, 10, 8));
  params.rcPieces[0] = CRect(0, 0, 5, 8);
  params.rcPieces[1] = CRect(5, 0, 6, 8);
  params.rcPieces[2] = CRect(5, 0, 10, 8);
  DrawSkinImage(&params);
  ExpectPixels(keyed, {{1, 1, kGreen, "magenta left out"}, {0, 0, kRed, "the red pixel"}, {2, 2, kBlue, "block"}},
               "magenta key");
  CMemoryCanvas blueKey(30, 10, kGreen);
  params = Params(Image(WINDOW_INNER_IMAGE), blueKey.DC(), DRAWIMAGE_HORZ_THREESLICE, CRect(0, 0, 10, 8));
  params.crTransparent = kBlue;
  DrawSkinImage(&params);
  ExpectPixels(blueKey, {{2, 2, kGreen, "blue left out"}, {1, 1, RGB(255, 0, 255), "magenta drawn"}}, "blue key");
}

TEST_F(SkinDrawing, CascadeTilesTheSourceAcrossTheDestination)
{
  // A source whose first column is black, then grey; below its rectangle,
  // green rows.
  CMemoryCanvas source(10, 8, RGB(128, 128, 128));
  source.DC()->FillSolidRect(0, 0, 1, 4, RGB(0, 0, 0));
  source.DC()->FillSolidRect(0, 4, 10, 4, kGreen);
  CMemoryCanvas dest(40, 10);
  EXPECT_TRUE(DrawCascade(source.DC(), 0, 0, 10, 4, dest.DC(), 0, 0, 25, 8));
  for (int x : {0, 10, 20})
    EXPECT_EQ(Hex(dest.At(x, 1)), "#000000") << "a tile starts at " << x;
  EXPECT_EQ(Hex(dest.At(24, 1)), "#808080") << "the last tile, cut to 5 columns";
  EXPECT_EQ(Hex(dest.At(25, 1)), Hex(kWhite));
  EXPECT_EQ(Hex(dest.At(5, 6)), Hex(kGreen)) << "rows below the source rectangle";

  CMemoryCanvas reversed(40, 10);
  EXPECT_TRUE(DrawCascade(source.DC(), 10, 4, 0, 0, reversed.DC(), 25, 8, 0, 0)) << "rectangles are ordered";
  EXPECT_EQ(Hex(reversed.At(10, 1)), "#000000");

  CMemoryCanvas refused(40, 10);
  struct Case {
    const char* what;
    CRect src;
    CRect dst;
  } cases[] = {
      {"a destination 10001 wide", CRect(0, 0, 10, 4), CRect(0, 0, 10001, 4)},
      {"a source 10001 high", CRect(0, 0, 10, 10001), CRect(0, 0, 20, 4)},
      {"an empty source", CRect(0, 0, 0, 4), CRect(0, 0, 20, 4)},
      {"an empty destination", CRect(0, 0, 10, 4), CRect(3, 3, 3, 3)},
      {"extents past the int range", CRect(-2000000000, 0, 2000000000, 4), CRect(0, 0, 20, 4)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DrawCascade(source.DC(), c.src.left, c.src.top, c.src.right, c.src.bottom, refused.DC(),
                             c.dst.left, c.dst.top, c.dst.right, c.dst.bottom))
        << c.what;
    EXPECT_EQ(Hex(refused.At(0, 0)), Hex(kWhite)) << c.what;
  }
}

TEST_F(SkinDrawing, RegionsFromTheKeyColourOfABitmap)
{
  // keyed.bmp, 10 x 8: magenta, a blue block (2..7, 2..5) with a magenta
  // hole at (4, 3), a red pixel at (0, 0).
  HBITMAP hKeyed = Image(WINDOW_INNER_IMAGE);
  ASSERT_NE(hKeyed, nullptr);
  struct Case {
    const char* what;
    COLORREF key;
    BOOL exclude;
    std::vector<POINT> inside;
    std::vector<POINT> outside;
  } cases[] = {
      {"magenta left out", RGB(255, 0, 255), TRUE, {{2, 2}, {7, 5}, {0, 0}, {5, 3}}, {{4, 3}, {1, 1}, {8, 2}, {9, 7}}},
      {"pure red left out", RGB(255, 0, 0), TRUE, {{2, 2}, {1, 1}, {9, 7}, {4, 3}}, {{0, 0}}},
      {"only magenta", RGB(255, 0, 255), FALSE, {{4, 3}, {1, 1}, {9, 7}}, {{2, 2}, {0, 0}}},
  };
  for (const Case& c : cases) {
    HRGN hRegion = CreateRegionFromBitmap(hKeyed, c.key, c.exclude);
    ASSERT_NE(hRegion, nullptr) << c.what;
    for (POINT p : c.inside)
      EXPECT_TRUE(::PtInRegion(hRegion, p.x, p.y)) << c.what << " " << p.x << "," << p.y;
    for (POINT p : c.outside)
      EXPECT_FALSE(::PtInRegion(hRegion, p.x, p.y)) << c.what << " " << p.x << "," << p.y;
    ::DeleteObject(hRegion);
  }
  HRGN hMagenta = CreateRegionFromBitmap(hKeyed, RGB(255, 0, 255), TRUE);
  RECT box;
  EXPECT_EQ(::GetRgnBox(hMagenta, &box), COMPLEXREGION);
  EXPECT_EQ(CRect(box), CRect(0, 0, 8, 6));
  ::DeleteObject(hMagenta);
  EXPECT_EQ(CreateRegionFromBitmap(nullptr, 0, TRUE), nullptr);
}

TEST_F(SkinDrawing, RegionsOfManyRunsAndOfNoPixels)
{
  // A checkerboard of 100 x 100: 5000 one-pixel runs, more than one block
  // of rectangles.
  CBitmap board;
  {
    CMemoryCanvas canvas(1, 1);
    board.CreateCompatibleBitmap(canvas.DC(), 100, 100);
  }
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), board.GetSafeHandle());
  dc.FillSolidRect(0, 0, 100, 100, RGB(255, 0, 255));
  for (int y = 0; y < 100; ++y)
    for (int x = y % 2; x < 100; x += 2)
      dc.SetPixelV(x, y, kBlue);
  ::SelectObject(dc.GetSafeHdc(), hOld);
  HRGN hRegion = CreateRegionFromBitmap(board, RGB(255, 0, 255), TRUE);
  int inside = 0;
  int wrong = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool in = ::PtInRegion(hRegion, x, y) != FALSE;
      inside += in ? 1 : 0;
      wrong += in != ((x + y) % 2 == 0) ? 1 : 0;
    }
  EXPECT_EQ(inside, 5000);
  EXPECT_EQ(wrong, 0);
  ::DeleteObject(hRegion);

  // All magenta: an empty region; no magenta: the whole bitmap.
  ::SelectObject(dc.GetSafeHdc(), board.GetSafeHandle());
  dc.FillSolidRect(0, 0, 100, 100, RGB(255, 0, 255));
  ::SelectObject(dc.GetSafeHdc(), hOld);
  hRegion = CreateRegionFromBitmap(board, RGB(255, 0, 255), TRUE);
  RECT box;
  EXPECT_EQ(::GetRgnBox(hRegion, &box), NULLREGION);
  ::DeleteObject(hRegion);
  ::SelectObject(dc.GetSafeHdc(), board.GetSafeHandle());
  dc.FillSolidRect(0, 0, 100, 100, kBlue);
  ::SelectObject(dc.GetSafeHdc(), hOld);
  hRegion = CreateRegionFromBitmap(board, RGB(255, 0, 255), TRUE);
  EXPECT_EQ(::GetRgnBox(hRegion, &box), SIMPLEREGION);
  EXPECT_EQ(CRect(box), CRect(0, 0, 100, 100));
  ::DeleteObject(hRegion);
}

TEST_F(SkinDrawing, AnchoredTextFlags)
{
  struct Case {
    const char* what;
    BYTE anchor;
    int source;
    UINT format;
  } cases[] = {
      {"no bits: wrapped from the top left", 0, 0, DT_WORDBREAK},
      {"centred both ways", 48, 0, DT_WORDBREAK | DT_SINGLELINE | DT_CENTER | DT_VCENTER},
      {"LEFT makes one line", 4, 0, DT_SINGLELINE},
      {"RIGHT", 8, 0, DT_SINGLELINE | DT_RIGHT},
      {"BOTTOM", 2, 0, DT_WORDBREAK | DT_BOTTOM},
      {"TOP is the default", 1, 0, DT_WORDBREAK},
      {"a static's centre style", 1, -1, DT_WORDBREAK | DT_VCENTER | DT_CENTER},
      {"a static's right style", 2, -1, DT_WORDBREAK | DT_VCENTER | DT_RIGHT},
      {"skin bits are not styles", 48, -1, DT_WORDBREAK | DT_VCENTER},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnchoredTextFormat(c.anchor, c.source), c.format | DT_END_ELLIPSIS) << c.what;
}

TEST_F(SkinDrawing, AnchoredTextLandsWhereItsBitsSay)
{
  CFont* pFont = s_pSkin->GetFont(WINDOW_ACTIVE_FONT, nullptr);
  ASSERT_NE(pFont, nullptr);
  auto inkBox = [](const CMemoryCanvas& canvas, int w, int h) {
    CRect box(w, h, -1, -1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (canvas.At(x, y) != RGB(255, 255, 255)) {
          box.left = std::min<int>(box.left, x);
          box.top = std::min<int>(box.top, y);
          box.right = std::max<int>(box.right, x + 1);
          box.bottom = std::max<int>(box.bottom, y + 1);
        }
    return box;
  };
  CMemoryCanvas centred(200, 60);
  HDC hDC = centred.DC()->GetSafeHdc();
  ::SetTextColor(hDC, RGB(0, 0, 0));
  ::SetBkMode(hDC, OPAQUE);
  HGDIOBJ hFontBefore = ::GetCurrentObject(hDC, OBJ_FONT);
  EXPECT_EQ(DrawAnchoredText(centred.DC(), pFont, CRect(0, 0, 200, 60), L"Hello", 48, 0), -1);
  EXPECT_EQ(::GetBkMode(hDC), OPAQUE) << "the background mode is restored";
  EXPECT_EQ(::GetCurrentObject(hDC, OBJ_FONT), hFontBefore) << "and the font";
  CRect box = inkBox(centred, 200, 60);
  ASSERT_FALSE(box.IsRectEmpty());
  EXPECT_LE(abs((box.left + box.right) / 2 - 100), 3) << box.left << ".." << box.right;
  EXPECT_LE(abs((box.top + box.bottom) / 2 - 30), 4) << box.top << ".." << box.bottom;

  CMemoryCanvas topLeft(200, 60);
  DrawAnchoredText(topLeft.DC(), nullptr, CRect(0, 0, 200, 60), L"Hello", 0, 0);
  box = inkBox(topLeft, 200, 60);
  ASSERT_FALSE(box.IsRectEmpty());
  EXPECT_LT(box.left, 5);
  EXPECT_LT(box.top, 8);

  CMemoryCanvas right(200, 60);
  DrawAnchoredText(right.DC(), pFont, CRect(0, 0, 200, 60), L"Hello", 2, -1);
  box = inkBox(right, 200, 60);
  EXPECT_GT(box.right, 190);
  EXPECT_LT(box.top, 8) << "vertical centring needs a single line; a static's text wraps";
}

TEST_F(SkinDrawing, TheInputDesktopTest)
{
  struct Case {
    const wchar_t* thread;
    const wchar_t* input;
    BOOL result;
  } cases[] = {
      {L"Default", L"Default", TRUE},   {L"Default", L"Winlogon", FALSE}, {L"Default", L"default", FALSE},
      {L"", L"Default", TRUE},          {L"Default", L"", TRUE},          {L"", L"", TRUE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsInputDesktopName(c.thread, c.input), c.result) << Narrow(c.thread) << "/" << Narrow(c.input);
  EXPECT_TRUE(IsInputDesktop());

  // A thread on a desktop of its own is not on the input desktop.
  HDESK hOther = ::CreateDesktopW(L"TavuroOther", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  ASSERT_NE(hOther, nullptr);
  DesktopProbe args = {hOther, TRUE};
  HANDLE hThread = ::CreateThread(nullptr, 0, ProbeOtherDesktop, &args, 0, nullptr);
  ::WaitForSingleObject(hThread, 10000);
  ::CloseHandle(hThread);
  EXPECT_FALSE(args.result);
  ::CloseDesktop(hOther);
}

TEST_F(SkinDrawing, IconSizesByClass)
{
  struct Case {
    int type;
    int side;
  } cases[] = {{0, 16}, {1, 24}, {2, 25}, {3, 26}, {4, 32}, {5, 37}, {6, 39}, {7, 40}, {8, 96}, {9, 24}, {-1, 24}};
  for (const Case& c : cases)
    EXPECT_EQ(GetIconSizeForType(static_cast<tagBUTTONICON_SIZE>(c.type)), CSize(c.side, c.side)) << c.type;
}

TEST_F(SkinDrawing, TheLogFontWrapper)
{
  CCustomLogFont font;
  EXPECT_EQ(font.lfHeight, 80);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(font.lfItalic, 0);
  EXPECT_EQ(Narrow(font.lfFaceName), "MS Sans Serif");
  EXPECT_EQ(font.lfOutPrecision, OUT_STROKE_PRECIS);
  EXPECT_EQ(font.lfClipPrecision, CLIP_STROKE_PRECIS);
  EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
  EXPECT_EQ(font.lfPitchAndFamily, 0);
  EXPECT_EQ(font.lfCharSet, 0);
  EXPECT_EQ(font.SetFontAngle(900), 0);
  EXPECT_EQ(font.SetFontAngle(0), 900);
  EXPECT_EQ(font.SetUnderline(TRUE), FALSE);
  EXPECT_EQ(font.SetUnderline(FALSE), TRUE);
  EXPECT_EQ(font.SetStrikeOut(TRUE), FALSE);
  font.SetFaceName(nullptr);
  EXPECT_EQ(Narrow(font.lfFaceName), "MS Sans Serif");
  CCustomLogFont named(-12, 700, 1, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  EXPECT_EQ(Narrow(named.lfFaceName), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
  font = named;
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfItalic, 1);
}

TEST_F(SkinDrawing, OffScreenDCsCopyTheirRectangleBack)
{
  CMemoryCanvas target(40, 40, kBlue);
  {
    CSkinMemDC mem(target.DC(), CRect(10, 10, 30, 30));
    // Drawing uses the target's coordinates.
    mem->FillSolidRect(10, 10, 10, 20, kRed);
    EXPECT_EQ(Hex(target.At(12, 12)), Hex(kBlue)) << "nothing reaches the target before the end";
  }
  EXPECT_EQ(Hex(target.At(12, 12)), Hex(kRed));
  EXPECT_EQ(Hex(target.At(25, 12)), "#000000") << "the rest of the rectangle was not copied in";
  EXPECT_EQ(Hex(target.At(5, 5)), Hex(kBlue)) << "outside the rectangle";

  CMemoryCanvas kept(40, 40, kBlue);
  {
    CSkinMemDC mem(kept.DC(), CRect(10, 10, 30, 30), TRUE, TRUE);
    mem->FillSolidRect(10, 10, 5, 5, kRed);
  }
  EXPECT_EQ(Hex(kept.At(20, 20)), Hex(kBlue)) << "copied in and back";
  EXPECT_EQ(Hex(kept.At(11, 11)), Hex(kRed));

  CMemoryCanvas untouched(40, 40, kBlue);
  {
    CSkinMemDC mem(untouched.DC(), CRect(10, 10, 30, 30), FALSE);
    mem->FillSolidRect(10, 10, 20, 20, kRed);
  }
  EXPECT_EQ(Hex(untouched.At(12, 12)), Hex(kBlue));

  // While printing, drawing goes to the target itself.
  CMemoryCanvas printer(40, 40, kBlue);
  printer.DC()->m_bPrinting = TRUE;
  {
    CSkinMemDC mem(printer.DC(), CRect(10, 10, 30, 30));
    mem->FillSolidRect(0, 0, 5, 5, kRed);
    EXPECT_EQ(Hex(printer.At(1, 1)), Hex(kRed));
  }
  printer.DC()->m_bPrinting = FALSE;
  EXPECT_NE(printer.DC()->GetSafeHdc(), nullptr) << "the borrowed DC stays the target's";
}

TEST_F(SkinDrawing, AMonoDCMasksTheSourcesBackground)
{
  CMemoryCanvas source(20, 20, kGreen);
  source.DC()->FillSolidRect(5, 5, 5, 5, kRed);
  CSkinMonoDC mono(source.DC(), CRect(0, 0, 20, 20));
  mono.BitBlt(0, 0, 20, 20, source.DC(), 0, 0, SRCCOPY);
  EXPECT_EQ(Hex(mono.GetPixel(1, 1)), Hex(kWhite)) << "the background colour";
  EXPECT_EQ(Hex(mono.GetPixel(6, 6)), "#000000") << "anything else";
}

TEST_F(SkinDrawing, BitmapDCsShowTheBitmapOrACopyOfOnePart)
{
  CMemoryCanvas screen(1, 1);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(screen.DC(), 20, 20);
  {
    CSkinBmpDC dc(screen.DC(), &bitmap);
    dc.FillSolidRect(0, 0, 20, 20, kRed);
    dc.FillSolidRect(10, 10, 10, 10, kBlue);
  }
  {
    CSkinBmpDC dc(screen.DC(), &bitmap);
    EXPECT_EQ(Hex(dc.GetPixel(1, 1)), Hex(kRed));
  }
  CRect part(10, 10, 20, 20);
  CSkinBmpDC copy(screen.DC(), &bitmap, nullptr, &part);
  EXPECT_EQ(Hex(copy.GetPixel(15, 15)), Hex(kBlue)) << "the part, at its own place";
  EXPECT_EQ(Hex(copy.GetPixel(1, 1)), "#000000") << "nothing outside the part";
  copy.FillSolidRect(10, 10, 10, 10, kGreen);
  CSkinBmpDC original(screen.DC(), &bitmap);
  EXPECT_EQ(Hex(original.GetPixel(15, 15)), Hex(kBlue)) << "the copy is a bitmap of its own";
}
