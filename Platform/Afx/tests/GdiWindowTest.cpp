// Drawing: CImage decoding through GDI+ (alpha kept as stored for 32-bit
// images, 24-bit otherwise), alpha blending and transparent blits into a
// memory DC checked pixel by pixel, the CDC drawing members, GDI objects
// and their handle map.
#include <cstdlib>
#include <string>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxWindowTestHelpers.h"
#include "Platform/Afx/tests/fixtures/AfxWindowFixtureIds.h"

using afx_test::FixtureImage;

namespace {

// A memory DC with a 24-bit bitmap, filled with one colour.
class CCanvas {
public:
  CCanvas(int cx, int cy, COLORREF fill)
  {
    CClientDC screen(nullptr);
    m_dc.CreateCompatibleDC(&screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    m_bitmap.Attach(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0));
    m_pOld = m_dc.SelectObject(&m_bitmap);
    m_dc.FillSolidRect(0, 0, cx, cy, fill);
  }
  ~CCanvas() { m_dc.SelectObject(m_pOld); }
  CDC& DC() { return m_dc; }

private:
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_pOld;
};

// Colour channels within a small tolerance (JPEG, blending rounding).
::testing::AssertionResult Near(COLORREF actual, COLORREF expected, int tolerance)
{
  int d = std::max({std::abs(GetRValue(actual) - GetRValue(expected)), std::abs(GetGValue(actual) - GetGValue(expected)),
                    std::abs(GetBValue(actual) - GetBValue(expected))});
  if (d <= tolerance)
    return ::testing::AssertionSuccess();
  char buf[96];
  snprintf(buf, sizeof buf, "got %06x, expected %06x", static_cast<unsigned>(actual), static_cast<unsigned>(expected));
  return ::testing::AssertionFailure() << buf;
}

// The stored (blue, green, red, alpha) of a 32-bit image's pixel.
DWORD RawPixel(const CImage& image, int x, int y)
{
  return *static_cast<const DWORD*>(image.GetPixelAddress(x, y));
}

TEST(Image, DecodesEachFormatToTheDepthItsAlphaNeeds)
{
  struct Case {
    const char* file;
    int bpp;
    int width;
    int height;
    CPoint probe;
    COLORREF colour;
    int tolerance;
  };
  const Case cases[] = {
    {"alpha32.png", 32, 4, 2, CPoint(0, 0), RGB(255, 0, 0), 0},
    {"opaque24.png", 24, 3, 2, CPoint(2, 0), RGB(0, 0, 255), 0},
    {"opaque.bmp", 24, 3, 2, CPoint(1, 0), RGB(0, 255, 0), 0},
    {"opaque.gif", 24, 3, 2, CPoint(2, 1), RGB(128, 128, 128), 0},
    {"solid.jpg", 24, 8, 8, CPoint(4, 4), RGB(255, 128, 0), 6},
    {"halfblue.ico", 32, 16, 16, CPoint(3, 3), RGB(0, 0, 255), 0},
  };
  for (const Case& c : cases) {
    CImage image;
    ASSERT_EQ(image.Load(FixtureImage(c.file)), S_OK) << c.file;
    EXPECT_EQ(image.GetBPP(), c.bpp) << c.file;
    EXPECT_EQ(image.GetWidth(), c.width) << c.file;
    EXPECT_EQ(image.GetHeight(), c.height) << c.file;
    EXPECT_EQ(image.HasAlphaChannel(), c.bpp == 32) << c.file;
    // Bottom-up rows: the bits start at the top row and the pitch is negative.
    EXPECT_EQ(image.GetPitch(), -(((c.width * c.bpp + 31) / 32) * 4)) << c.file;
    EXPECT_TRUE(Near(image.GetPixel(c.probe.x, c.probe.y), c.colour, c.tolerance)) << c.file;
  }
  CImage missing;
  EXPECT_EQ(missing.Load(FixtureImage("no-such-file.png")), E_FAIL);
  EXPECT_TRUE(missing.IsNull());
}

TEST(Image, KeepsAlphaAsStoredAndBlendsOncePremultiplied)
{
  CImage image;
  ASSERT_EQ(image.Load(FixtureImage("alpha32.png")), S_OK);
  // Stored as written: (B, G, R, A) with the colours not scaled by alpha.
  struct Raw {
    int x, y;
    DWORD bgra;
  };
  for (const Raw& r : {Raw{0, 0, 0xFFFF0000}, Raw{1, 0, 0x800000FF}, Raw{2, 0, 0x0000FF00}, Raw{3, 0, 0x40FFFFFF},
                       Raw{1, 1, 0xC800FFFF}, Raw{3, 1, 0x64FF00FF}})
    EXPECT_EQ(RawPixel(image, r.x, r.y), r.bgra) << "pixel " << r.x << "," << r.y;

  // Premultiplied as the skin engine does, then blended over white.
  for (int y = 0; y < image.GetHeight(); y++) {
    BYTE* p = static_cast<BYTE*>(image.GetPixelAddress(0, y));
    for (int x = 0; x < image.GetWidth(); x++, p += 4)
      for (int ch = 0; ch < 3; ch++)
        p[ch] = static_cast<BYTE>(p[ch] * p[3] / 255);
  }
  CCanvas canvas(4, 2, RGB(255, 255, 255));
  CDC imageDC;
  imageDC.Attach(image.GetDC());
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(canvas.DC().AlphaBlend(0, 0, 4, 2, &imageDC, 0, 0, 4, 2, blend));
  imageDC.Detach();
  image.ReleaseDC();
  struct Blended {
    int x, y;
    COLORREF colour;
  };
  const Blended expected[] = {
    {0, 0, RGB(255, 0, 0)},      // opaque red
    {1, 0, RGB(127, 127, 255)},  // half blue over white
    {2, 0, RGB(255, 255, 255)},  // transparent: white stays
    {1, 1, RGB(55, 255, 255)},   // 200/255 cyan over white
    {2, 1, RGB(0, 0, 0)},        // opaque black
    {3, 1, RGB(255, 155, 255)},  // 100/255 magenta over white
  };
  for (const Blended& b : expected)
    EXPECT_TRUE(Near(canvas.DC().GetPixel(b.x, b.y), b.colour, 2)) << "pixel " << b.x << "," << b.y;
}

TEST(Image, TransparentBlitLeavesTheKeyColourOut)
{
  CBitmap keyed;
  ASSERT_TRUE(keyed.LoadBitmap(IDB_KEYED)) << "from the resource chain";
  BITMAP bm = {};
  keyed.GetBitmap(&bm);
  EXPECT_EQ(bm.bmWidth, 4);
  CDC src;
  src.CreateCompatibleDC(nullptr);
  CBitmap* pOld = src.SelectObject(&keyed);
  CCanvas canvas(8, 2, RGB(0, 0, 255));
  // At its own size, then stretched twice as wide.
  ASSERT_TRUE(canvas.DC().TransparentBlt(0, 0, 4, 1, &src, 0, 0, 4, 1, RGB(255, 0, 255)));
  ASSERT_TRUE(canvas.DC().TransparentBlt(0, 1, 8, 1, &src, 0, 0, 4, 1, RGB(255, 0, 255)));
  src.SelectObject(pOld);
  struct Probe {
    int x, y;
    COLORREF colour;
  };
  const Probe probes[] = {
    {0, 0, RGB(0, 0, 255)}, {1, 0, RGB(255, 0, 0)}, {2, 0, RGB(0, 0, 255)}, {3, 0, RGB(0, 255, 0)},
    {1, 1, RGB(0, 0, 255)}, {2, 1, RGB(255, 0, 0)}, {5, 1, RGB(0, 0, 255)}, {7, 1, RGB(0, 255, 0)},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(canvas.DC().GetPixel(p.x, p.y), p.colour) << "pixel " << p.x << "," << p.y;

  CImage image;
  ASSERT_EQ(image.Load(FixtureImage("opaque24.png")), S_OK);
  image.SetTransparentColor(RGB(0, 255, 0));
  CCanvas drawn(3, 2, RGB(9, 9, 9));
  ASSERT_TRUE(image.Draw(drawn.DC(), 0, 0)) << "an image with a transparent colour draws with it left out";
  EXPECT_EQ(drawn.DC().GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(drawn.DC().GetPixel(1, 0), RGB(9, 9, 9));
}

TEST(DeviceContext, DrawingMembersPaintWhereTheyShould)
{
  CCanvas canvas(20, 20, RGB(255, 255, 255));
  CDC& dc = canvas.DC();
  dc.Draw3dRect(2, 2, 10, 8, RGB(255, 0, 0), RGB(0, 0, 255));
  CBrush green(RGB(0, 255, 0));
  CBrush* pOldBrush = dc.SelectObject(&green);
  CPen nullPen(PS_NULL, 0, RGB(0, 0, 0));
  CPen* pOldPen = dc.SelectObject(&nullPen);
  dc.RoundRect(14, 0, 20, 6, 2, 2);
  dc.SelectObject(pOldPen);
  dc.SelectObject(pOldBrush);
  // A closed frame, filled from inside up to its border.
  CBrush yellow(RGB(255, 255, 0));
  dc.SelectObject(&yellow);
  dc.ExtFloodFill(5, 5, RGB(255, 255, 255), FLOODFILLSURFACE);
  dc.SelectObject(pOldBrush);
  struct Probe {
    const char* what;
    int x, y;
    COLORREF colour;
  };
  const Probe probes[] = {
    {"3d frame top", 5, 2, RGB(255, 0, 0)},
    {"3d frame left", 2, 6, RGB(255, 0, 0)},
    {"3d frame right", 11, 5, RGB(0, 0, 255)},
    {"3d frame bottom", 5, 9, RGB(0, 0, 255)},
    {"bottom-right corner is the second colour", 11, 9, RGB(0, 0, 255)},
    {"top-right corner is the second colour", 11, 2, RGB(0, 0, 255)},
    {"flood fill inside the frame", 6, 5, RGB(255, 255, 0)},
    {"flood fill stops at the frame", 13, 5, RGB(255, 255, 255)},
    {"round rectangle body", 17, 3, RGB(0, 255, 0)},
    {"outside everything", 5, 15, RGB(255, 255, 255)},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(dc.GetPixel(p.x, p.y), p.colour) << p.what;

  // SaveDC and RestoreDC bring attributes back.
  dc.SetTextColor(RGB(1, 1, 1));
  int nSaved = dc.SaveDC();
  dc.SetTextColor(RGB(2, 2, 2));
  dc.SetBkMode(TRANSPARENT);
  EXPECT_TRUE(dc.RestoreDC(nSaved));
  EXPECT_EQ(dc.GetTextColor(), RGB(1, 1, 1));
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}

TEST(DeviceContext, ClippingAndMappingShapeWhereDrawingLands)
{
  CCanvas canvas(40, 40, RGB(255, 255, 255));
  CDC& dc = canvas.DC();
  // Logical units of half a pixel, the origin moved to (10, 10).
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(2, 2);
  dc.SetViewportExt(1, 1);
  dc.SetViewportOrg(10, 10);
  struct MapCase {
    POINT logical;
    POINT device;
  };
  for (const MapCase& c : {MapCase{{0, 0}, {10, 10}}, MapCase{{20, -8}, {20, 6}}}) {
    POINT pt = c.logical;
    dc.LPtoDP(&pt);
    EXPECT_EQ(pt.x, c.device.x);
    EXPECT_EQ(pt.y, c.device.y);
    dc.DPtoLP(&pt);
    EXPECT_EQ(pt.x, c.logical.x);
    EXPECT_EQ(pt.y, c.logical.y);
  }
  CSize size(10, 10);
  dc.LPtoDP(&size);
  EXPECT_EQ(size, CSize(5, 5)) << "a size does not move with the origin";
  dc.SetMapMode(MM_TEXT);
  dc.SetViewportOrg(0, 0);

  // Clipped to a rectangle less a hole: a fill lands only in what is left.
  dc.IntersectClipRect(5, 5, 30, 30);
  dc.ExcludeClipRect(10, 10, 20, 20);
  CRect clip;
  EXPECT_NE(dc.GetClipBox(&clip), ERROR);
  EXPECT_EQ(clip, CRect(5, 5, 30, 30));
  CBrush red(RGB(255, 0, 0));
  CRect all(0, 0, 40, 40);
  dc.FillRect(&all, &red);
  struct Probe {
    const char* what;
    int x, y;
    COLORREF colour;
  };
  const Probe probes[] = {
    {"outside the clip rectangle", 2, 2, RGB(255, 255, 255)},
    {"inside it", 7, 7, RGB(255, 0, 0)},
    {"in the excluded hole", 15, 15, RGB(255, 255, 255)},
    {"past its right edge", 32, 15, RGB(255, 255, 255)},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(dc.GetPixel(p.x, p.y), p.colour) << p.what;
  EXPECT_TRUE(dc.PtVisible(7, 7));
  EXPECT_FALSE(dc.PtVisible(15, 15));
  dc.SelectClipRgn(nullptr);
  EXPECT_TRUE(dc.PtVisible(15, 15)) << "a null region removes the clipping";
}

TEST(DeviceContext, TextIsMeasuredAndDrawnWithTheSelectedFont)
{
  CCanvas canvas(200, 40, RGB(255, 255, 255));
  CDC& dc = canvas.DC();
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(120, L"Arial", &dc));
  CFont* pOld = dc.SelectObject(&font);
  TEXTMETRICW tm = {};
  ASSERT_TRUE(dc.GetTextMetrics(&tm));
  CSize one = dc.GetTextExtent(CString(L"W"));
  CSize three = dc.GetTextExtent(L"WWW", 3);
  EXPECT_EQ(three.cx, 3 * one.cx);
  EXPECT_EQ(one.cy, tm.tmHeight);
  dc.SetTextColor(RGB(0, 0, 0));
  CRect rect(0, 0, 200, 40);
  EXPECT_GT(dc.DrawText(CString(L"WWW"), &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER), 0);
  // Centred text leaves the left edge blank and marks the middle.
  int dark = 0;
  for (int x = 0; x < 200; x++)
    if (dc.GetPixel(x, 20) != RGB(255, 255, 255))
      ++dark;
  EXPECT_GT(dark, 0);
  EXPECT_EQ(dc.GetPixel(2, 20), RGB(255, 255, 255));

  // Text drawn with an ellipsis that asks for the shortened text back
  // leaves the caller's strings (and copies that share their text) alone.
  const WCHAR original[] = L"A text far too long for a narrow box";
  for (UINT nEllipsis : {static_cast<UINT>(DT_END_ELLIPSIS), static_cast<UINT>(DT_WORD_ELLIPSIS)}) {
    CString text(original);
    CString shared(text);
    CRect narrow(0, 0, 40, 20);
    dc.DrawText(text, &narrow, DT_SINGLELINE | DT_MODIFYSTRING | nEllipsis);
    dc.DrawTextEx(shared, &narrow, DT_SINGLELINE | DT_MODIFYSTRING | nEllipsis, nullptr);
    EXPECT_EQ(text, CString(original)) << nEllipsis;
    EXPECT_EQ(shared, CString(original)) << nEllipsis;
  }
  dc.SelectObject(pOld);
}

TEST(GdiObjects, FontsPensRegionsAndTheirHandleMap)
{
  CClientDC screen(nullptr);
  int dpi = screen.GetDeviceCaps(LOGPIXELSY);
  struct FontCase {
    const char* what;
    int nPointSize;
    int height;
  };
  for (const FontCase& c : {FontCase{"9 points", 90, -::MulDiv(9, dpi, 72)}, FontCase{"12 points", 120, -::MulDiv(12, dpi, 72)}}) {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(c.nPointSize, L"Arial")) << c.what;
    LOGFONTW lf = {};
    ASSERT_EQ(font.GetLogFont(&lf), static_cast<int>(sizeof lf)) << c.what;
    EXPECT_EQ(lf.lfHeight, c.height) << c.what;
    EXPECT_EQ(CString(lf.lfFaceName), CString(L"Arial")) << c.what;
    LOGFONTW indirect = lf;
    indirect.lfHeight = c.nPointSize;
    CFont fromLogFont;
    ASSERT_TRUE(fromLogFont.CreatePointFontIndirect(&indirect)) << c.what;
    fromLogFont.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, c.height) << c.what;
  }

  LOGBRUSH lb = {BS_SOLID, RGB(0, 0, 255), 0};
  CPen geometric(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 5, &lb);
  EXTLOGPEN elp = {};
  ASSERT_GT(geometric.GetExtLogPen(&elp), 0);
  EXPECT_EQ(elp.elpWidth, 5u);
  EXPECT_EQ(elp.elpColor, RGB(0, 0, 255));
  CCanvas canvas(20, 20, RGB(255, 255, 255));
  CPen* pOldPen = canvas.DC().SelectObject(&geometric);
  canvas.DC().MoveTo(0, 10);
  canvas.DC().LineTo(20, 10);
  canvas.DC().SelectObject(pOldPen);
  int covered = 0;
  for (int y = 0; y < 20; y++)
    if (canvas.DC().GetPixel(10, y) == RGB(0, 0, 255))
      ++covered;
  EXPECT_EQ(covered, 5) << "the line is as wide as the pen";

  CRgn outer, inner, ring;
  outer.CreateRectRgn(0, 0, 10, 10);
  inner.CreateRectRgn(3, 3, 7, 7);
  ring.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(ring.CombineRgn(&outer, &inner, RGN_DIFF), COMPLEXREGION);
  struct Point {
    int x, y;
    BOOL inside;
  };
  for (const Point& p : {Point{1, 1, TRUE}, Point{5, 5, FALSE}, Point{9, 9, TRUE}, Point{10, 10, FALSE}})
    EXPECT_EQ(ring.PtInRegion(p.x, p.y), p.inside) << p.x << "," << p.y;
  CRect box;
  ring.GetRgnBox(&box);
  EXPECT_EQ(box, CRect(0, 0, 10, 10));

  // The handle map: a handle's own object, else a temporary one of the
  // class that fits the handle; selecting gives back the previous object.
  HBRUSH hForeign = ::CreateSolidBrush(RGB(1, 2, 3));
  CGdiObject* pTemp = CGdiObject::FromHandle(hForeign);
  EXPECT_TRUE(pTemp->IsKindOf(RUNTIME_CLASS(CBrush)));
  EXPECT_EQ(CBrush::FromHandle(hForeign), pTemp);
  CBrush owned(RGB(4, 5, 6));
  EXPECT_EQ(CBrush::FromHandle(owned), &owned);
  CBrush* pPrevious = canvas.DC().SelectObject(&owned);
  EXPECT_EQ(canvas.DC().SelectObject(pPrevious), &owned);
  CGdiObject::DeleteTempMap();
  ::DeleteObject(hForeign);
  CDC* pTempDC = CDC::FromHandle(screen.m_hDC);
  EXPECT_EQ(pTempDC, &screen) << "an attached DC is its handle's object";
}

} // namespace
