// Drawing passes of the XHTML static text into memory DCs: snippets against
// each other and against plain GDI text (fonts, colours, entities, nested
// and broken markup, absurd sizes), the line layout, rules, and the
// rectangles of link runs against the pixels drawn in the link colour.
#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include "Sabrel/Controls/CXHTMLDrawPass.h"
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "WindowTestHelpers.h"

using tavuro_test::CMemoryCanvas;
using tavuro_test::W;
using tavuro_test::Widen;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kLink = RGB(0, 0, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);

CString C(const std::string& utf8)
{
  return CString(W(Widen(utf8)));
}

// Crisp glyphs: every pixel of text is the text colour itself.
LOGFONTW TestFont(LONG height = -14, LPCWSTR face = L"Arial")
{
  LOGFONTW lf = {};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  ::lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
  return lf;
}

XHTML_DRAW_SETUP DrawSetup(int width, int height)
{
  XHTML_DRAW_SETUP setup;
  setup.rcClient = CRect(0, 0, width, height);
  setup.lfStart = TestFont();
  setup.crText = kBlack;
  setup.crLink = kLink;
  return setup;
}

// The pixels that are not the background: where and how many.
struct INK {
  int count = 0;
  CRect box = CRect(0, 0, 0, 0);
};

INK InkOf(const CMemoryCanvas& canvas, COLORREF background = kWhite, const RECT* pArea = nullptr)
{
  INK ink;
  CRect area = pArea != nullptr ? CRect(*pArea) : CRect(0, 0, canvas.Width(), canvas.Height());
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (canvas.At(x, y) == background)
        continue;
      if (ink.count++ == 0)
        ink.box = CRect(x, y, x + 1, y + 1);
      ink.box.left = std::min<int>(ink.box.left, x);
      ink.box.right = std::max<int>(ink.box.right, x + 1);
      ink.box.top = std::min<int>(ink.box.top, y);
      ink.box.bottom = std::max<int>(ink.box.bottom, y + 1);
    }
  }
  return ink;
}

int CountColour(const CMemoryCanvas& canvas, COLORREF colour, const RECT* pArea = nullptr)
{
  CRect area = pArea != nullptr ? CRect(*pArea) : CRect(0, 0, canvas.Width(), canvas.Height());
  return tavuro_test::CountNear(canvas, area, colour, 0);
}

// A pass drawn on a fresh white canvas.
struct DRAWN {
  std::unique_ptr<CMemoryCanvas> canvas;
  std::vector<XHTML_LINK_AREA> links;
};

DRAWN Draw(const CString& markup, const XHTML_DRAW_SETUP& setup)
{
  DRAWN drawn;
  drawn.canvas = std::make_unique<CMemoryCanvas>(setup.rcClient.Width(), setup.rcClient.Height());
  CXHTMLDrawPass pass(drawn.canvas->Dc(), setup);
  pass.Draw(markup);
  drawn.links = pass.Links();
  return drawn;
}

DRAWN Draw(const std::string& markup, int width = 240, int height = 60)
{
  return Draw(C(markup), DrawSetup(width, height));
}

bool SamePixels(const CMemoryCanvas& a, const CMemoryCanvas& b)
{
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.RawAt(x, y) != b.RawAt(x, y))
        return false;
  return true;
}

// Text drawn at the advances GDI measures for it (the pass places
// characters so).
void MeasuredTextOut(HDC hDC, int x, int y, LPCWSTR text)
{
  const int n = ::lstrlenW(text);
  std::vector<INT> advances(n);
  SIZE size = {};
  ::GetTextExtentExPointW(hDC, text, n, 0, nullptr, advances.data(), &size);
  for (int i = n - 1; i > 0; --i)
    advances[i] -= advances[i - 1];
  ::ExtTextOutW(hDC, x, y, 0, nullptr, text, n, advances.data());
}

// Plain GDI text in the test font at the pass's first text position.
std::unique_ptr<CMemoryCanvas> Reference(LPCWSTR text, int width = 240, int height = 60, int x = 1, int y = 1)
{
  auto canvas = std::make_unique<CMemoryCanvas>(width, height);
  LOGFONTW lf = TestFont();
  HFONT hFont = ::CreateFontIndirectW(&lf);
  HGDIOBJ hOld = ::SelectObject(canvas->Dc(), hFont);
  ::SetBkMode(canvas->Dc(), TRANSPARENT);
  ::SetTextColor(canvas->Dc(), kBlack);
  MeasuredTextOut(canvas->Dc(), x, y, text);
  ::SelectObject(canvas->Dc(), hOld);
  ::DeleteObject(hFont);
  return canvas;
}

TEST(XHTMLDraw, EntitiesDrawTheirCharacters)
{
  // Bullet, euro and trade mark included: they are drawn as the Unicode
  // characters, not as C1 control codes (which draw nothing or a box).
  struct Case {
    const char* markup;
    const wchar_t* text;
  } cases[] = {
      {"&bull; item", L"\x2022 item"},
      {"&euro;100", L"\x20AC" L"100"},
      {"Brand&trade;", L"Brand\x2122"},
      {"&lt;B&gt;x&lt;/B&gt;", L"<B>x</B>"},
      {"&copy; &reg; &deg; &plusmn; &times;", L"\x00A9 \x00AE \x00B0 \x00B1 \x00D7"},
      {"a&amp;b &quot;q&quot;", L"a&b \"q\""},
      {"&amp;lt;", L"&lt;"},
      {"&unknown; &", L"&unknown; &"},
  };
  for (const Case& c : cases) {
    DRAWN drawn = Draw(c.markup);
    auto reference = Reference(c.text);
    EXPECT_TRUE(SamePixels(*drawn.canvas, *reference)) << c.markup;
    EXPECT_GT(InkOf(*drawn.canvas).count, 0) << c.markup;
  }
  // A C1 code drawn instead would not look like the character.
  auto euro = Reference(L"\x20AC");
  auto control = Reference(L"\x0080");
  EXPECT_FALSE(SamePixels(*euro, *control)) << "the fixture tells the two apart";
}

TEST(XHTMLDraw, SnippetsThatMustDrawAlike)
{
  struct Case {
    const char* what;
    const char* a;
    const char* b;
    bool alike;
  } cases[] = {
      {"tags in any case", "<B>bold</B> x", "<b>bold</b> x", true},
      {"bold differs", "a <B>bold</B> c", "a bold c", false},
      {"text after </B> is regular", "<B>a</B>b", "<B>a</B><B></B>b", true},
      {"a second </B> never goes below 0", "</B></B><B>a</B>b", "<B>a</B>b", true},
      {"nested bold is bold", "<B><B>a</B></B>", "<B>a</B>", true},
      {"italic differs", "<I>slant</I>", "slant", false},
      {"underline differs", "<U>under</U>", "under", false},
      {"strike-out differs", "<STRIKE>struck</STRIKE>", "struck", false},
      {"big differs", "<BIG><BIG><BIG>big</BIG></BIG></BIG>", "big", false},
      {"big then small cancel", "<BIG></BIG>word", "word", true},
      {"</SMALL> grows as <BIG> does", "</SMALL>word", "<BIG>word", true},
      {"code differs", "<CODE>iiii</CODE>", "iiii", false},
      {"</CODE> returns to the start font", "<CODE>x</CODE>word", "<CODE>x<FONT FACE=\"Arial\">word", true},
      {"</FONT> returns to the start font", "<FONT FACE=\"Courier New\">x</FONT>word",
       "<CODE>x</CODE>word", true},
      {"line feed breaks as <BR>", "one\r\ntwo", "one<BR>two", true},
      {"a lone carriage return is skipped", "one\rtwo", "onetwo", true},
      {"&nbsp; is a space", "a&nbsp;b", "a b", true},
      {"an unquoted colour is not read", "<FONT COLOR=red>x", "x", true},
      {"bgcolor has no effect", "<FONT BGCOLOR=\"red\">x", "x", true},
      {"unknown tags are text", "<P>x</P>", "&lt;P&gt;x&lt;/P&gt;", true},
      {"an unclosed tag is text", "<FONT COLOR=\"red\"", "&lt;FONT COLOR=\"red\"", true},
      {"an unclosed link is text", "<A HREF=\"x\"", "&lt;A HREF=\"x\"", true},
      {"leading spaces of a line are dropped", "   word", "word", true},
  };
  for (const Case& c : cases) {
    DRAWN a = Draw(c.a);
    DRAWN b = Draw(c.b);
    EXPECT_EQ(c.alike, SamePixels(*a.canvas, *b.canvas)) << c.what << ": " << c.a << " | " << c.b;
    EXPECT_GT(InkOf(*a.canvas).count, 0) << c.what;
  }
}

TEST(XHTMLDraw, ColoursOfTextLinksAndRules)
{
  struct Case {
    const char* what;
    const char* markup;
    COLORREF present;
    COLORREF absent;
  } cases[] = {
      {"a named colour", "<FONT COLOR=\"red\">red</FONT>", kRed, kBlack},
      {"a hex colour", "<FONT COLOR=\"#00FF00\">green", kGreen, kBlack},
      {"a decimal colour", "<FONT COLOR=\"255,0,0\">red", kRed, kBlack},
      {"an unknown name is black", "<FONT COLOR=\"nothing\">x", kBlack, kRed},
      {"a link in the link colour", "<A HREF=\"http://a/\">link</A>", kLink, kBlack},
      {"text after </A> keeps the link colour", "<A HREF=\"http://a/\">a</A>after", kLink, kBlack},
      {"a rule in the text colour", "<FONT COLOR=\"red\"><HR>", kRed, kBlack},
      {"deep fonts", "<FONT COLOR=\"red\"><FONT COLOR=\"red\"><FONT COLOR=\"red\">x", kRed, kBlack},
  };
  for (const Case& c : cases) {
    DRAWN drawn = Draw(c.markup);
    EXPECT_GT(CountColour(*drawn.canvas, c.present), 0) << c.what;
    EXPECT_EQ(0, CountColour(*drawn.canvas, c.absent)) << c.what;
  }

  // </FONT> ends the colour; a link colour too.
  for (const char* markup : {"<FONT COLOR=\"red\">red</FONT> black", "<A HREF=\"x\">a</A><FONT></FONT> black"}) {
    DRAWN drawn = Draw(markup);
    EXPECT_GT(CountColour(*drawn.canvas, kBlack), 0) << markup;
    EXPECT_GT(CountColour(*drawn.canvas, kRed) + CountColour(*drawn.canvas, kLink), 0) << markup;
  }
}

TEST(XHTMLDraw, PlacesOfRunsOnTheirLine)
{
  const INK plain = InkOf(*Draw("word").canvas);
  ASSERT_GT(plain.count, 0);
  struct Case {
    const char* what;
    const char* markup;
    int dxMin, dxMax;  // ink box left against the plain word's
    int dyMin, dyMax;  // ink box top
  } cases[] = {
      {"subscript is lower", "<SUB>word</SUB>", 0, 0, 4, 12},
      {"superscript is higher (clipped at the top)", "<SUP>word</SUP>", 0, 0, -12, -1},
      {"both cancel", "<SUB><SUP>word</SUP></SUB>", 0, 0, 0, 0},
      {"centred", "<CENTER>word</CENTER>", 60, 140, 0, 0},
      {"after a line break", "<BR>word", 0, 0, 12, 20},
  };
  for (const Case& c : cases) {
    const INK ink = InkOf(*Draw(c.markup).canvas);
    ASSERT_GT(ink.count, 0) << c.what;
    const int dx = ink.box.left - plain.box.left;
    const int dy = ink.box.top - plain.box.top;
    EXPECT_TRUE(dx >= c.dxMin && dx <= c.dxMax) << c.what << ": dx " << dx;
    EXPECT_TRUE(dy >= c.dyMin && dy <= c.dyMax) << c.what << ": dy " << dy;
  }
  // Centring puts the word's middle at the area's middle.
  const INK centred = InkOf(*Draw("<CENTER>word</CENTER>").canvas);
  EXPECT_NEAR(120, (centred.box.left + centred.box.right) / 2, 3);
}

TEST(XHTMLDraw, RunsMeetWhereTheLayoutPutThem)
{
  // The platform draws some faces narrower than it measures them (Tahoma
  // at 8 points): runs one after another still meet without a gap.
  CFont tahoma;
  LOGFONTW points = {};
  points.lfHeight = 80;
  ::lstrcpynW(points.lfFaceName, L"Tahoma", LF_FACESIZE);
  ASSERT_TRUE(tahoma.CreatePointFontIndirect(&points));
  XHTML_DRAW_SETUP setup = DrawSetup(300, 30);
  tahoma.GetLogFont(&setup.lfStart);
  DRAWN runs = Draw(C("Read the <B></B>news, see <U></U>the credits"), setup);
  DRAWN whole = Draw(C("Read the news, see the credits"), setup);
  EXPECT_TRUE(SamePixels(*runs.canvas, *whole.canvas));
}

TEST(XHTMLDraw, ALineIsAsTallAsItsTallestText)
{
  // After a line holding bigger text, the next line starts below it.
  DRAWN drawn = Draw("small <FONT SIZE=\"12\">jumpy</FONT> small<BR>next", 240, 80);
  DRAWN first = Draw("small <FONT SIZE=\"12\">jumpy</FONT> small", 240, 80);
  const INK line = InkOf(*first.canvas);
  CRect below(0, line.box.bottom, 240, 80);
  const INK next = InkOf(*drawn.canvas, kWhite, &below);
  EXPECT_GT(next.count, 0) << "the second line lies wholly below the first";
  CRect beside(0, 0, 240, line.box.bottom);
  EXPECT_EQ(line.count, InkOf(*drawn.canvas, kWhite, &beside).count) << "nothing of it over the first";
}

TEST(XHTMLDraw, ACentredLineIsCentredAsAWhole)
{
  // Several runs on a centred line, and a centred run over several lines:
  // each line is centred, and no run is drawn over another.
  struct Case {
    const char* what;
    const char* centred;
    const char* plain;
  } cases[] = {
      {"runs of one line", "<CENTER><B>Tavuro</B> <I>messenger</I> <A HREF=\"x\">link</A></CENTER>",
       "<B>Tavuro</B> <I>messenger</I> <A HREF=\"x\">link</A>"},
      {"a run of three lines", "<CENTER>alpha beta gamma delta epsilon zeta eta theta iota</CENTER>",
       "alpha beta gamma delta epsilon zeta eta theta iota"},
  };
  for (const Case& c : cases) {
    DRAWN centred = Draw(c.centred, 200, 80);
    DRAWN plain = Draw(c.plain, 200, 80);
    EXPECT_EQ(InkOf(*plain.canvas).count, InkOf(*centred.canvas).count) << c.what << ": nothing drawn over";
    // Lines are the pass's: 1 pixel of inset, then one line height each.
    const int lineHeight = InkOf(*Draw("<BR>x", 200, 80).canvas).box.top - InkOf(*Draw("x", 200, 80).canvas).box.top;
    ASSERT_GT(lineHeight, 8);
    int lines = 0;
    for (int top = 1; top + lineHeight <= 80; top += lineHeight) {
      CRect band(0, top, 200, top + lineHeight);
      const INK line = InkOf(*centred.canvas, kWhite, &band);
      if (line.count == 0)
        continue;
      ++lines;
      EXPECT_NEAR(100, (line.box.left + line.box.right) / 2, 3) << c.what << ": line at " << top;
    }
    EXPECT_GE(lines, 1) << c.what;
  }
  // The link rectangle moves with its line.
  DRAWN link = Draw("<CENTER>see <A HREF=\"http://a/\">this</A></CENTER>", 200, 40);
  ASSERT_EQ(1u, link.links.size());
  EXPECT_EQ(CountColour(*link.canvas, kLink), CountColour(*link.canvas, kLink, &link.links[0].rect));
}

TEST(XHTMLDraw, LineLayout)
{
  // Words wrap at the right edge; a word too long for a line is drawn alone
  // on a line of its own; nothing is drawn past the right edge.
  const std::string longWord(60, 'W');
  struct Case {
    const char* what;
    std::string markup;
    int minBands, maxBands;  // bands of rows with ink: text lines and rules
  } cases[] = {
      {"one line", "short text", 1, 1},
      {"words wrap", "alpha beta gamma delta epsilon zeta eta theta iota kappa", 2, 3},
      {"a long word alone on its line", "a " + longWord + " b", 3, 3},
      {"line breaks", "a<BR>b<BR>c", 3, 3},
      {"an empty line between", "a<BR><BR>c", 2, 2},
      {"a rule breaks the line and is a band", "a<HR>b", 3, 3},
  };
  for (const Case& c : cases) {
    DRAWN drawn = Draw(c.markup, 200, 120);
    // Count bands of rows with ink.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < 120; ++y) {
      CRect row(0, y, 200, y + 1);
      const bool ink = InkOf(*drawn.canvas, kWhite, &row).count > 0;
      if (ink && !inBand)
        ++bands;
      inBand = ink;
    }
    EXPECT_TRUE(bands >= c.minBands && bands <= c.maxBands) << c.what << ": " << bands << " bands";
    if (c.markup.find(longWord) == std::string::npos) {
      CRect edge(199, 0, 200, 120);
      EXPECT_EQ(0, InkOf(*drawn.canvas, kWhite, &edge).count) << c.what << ": ink at the right edge";
    }
  }
}

TEST(XHTMLDraw, MarginsShiftTextAndKeepItInside)
{
  XHTML_DRAW_SETUP setup = DrawSetup(200, 120);
  setup.nLeftMargin = 30;
  setup.nRightMargin = 30;
  DRAWN drawn = Draw(C("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda"), setup);
  const INK ink = InkOf(*drawn.canvas);
  ASSERT_GT(ink.count, 0);
  EXPECT_GE(ink.box.left, 31);
  EXPECT_LE(ink.box.right, 170) << "no line runs into the right margin";

  // A run after another on the same line starts where the first ended, the
  // margin counted once: with a margin the same runs are drawn shifted by
  // it, and only by it.
  XHTML_DRAW_SETUP plain = DrawSetup(200, 40);
  XHTML_DRAW_SETUP shifted = DrawSetup(200, 40);
  shifted.nLeftMargin = 30;
  DRAWN a = Draw(C("ab<B>cd</B>ef"), plain);
  DRAWN b = Draw(C("ab<B>cd</B>ef"), shifted);
  const INK inkA = InkOf(*a.canvas);
  const INK inkB = InkOf(*b.canvas);
  EXPECT_EQ(inkA.box.left + 30, inkB.box.left);
  EXPECT_EQ(inkA.box.right + 30, inkB.box.right);
  int differing = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x + 30 < 200; ++x)
      differing += a.canvas->At(x, y) != b.canvas->At(x + 30, y);
  EXPECT_EQ(0, differing);
}

TEST(XHTMLDraw, RulesSpanTheMargins)
{
  struct Case {
    const char* what;
    const char* markup;
    int thickness;  // rows of rule in all; -1: to the bottom of the area
  } cases[] = {
      {"default thickness", "<HR>", 2},
      {"SIZE=4", "<HR SIZE=4>", 4},
      {"quoted size", "<HR SIZE=\"6\">", 6},
      {"the size stays for the next rule", "<HR SIZE=5><HR>", 10},
      {"zero", "<HR SIZE=0>", 0},
      {"absurd", "<HR SIZE=99999999999>", -1},
  };
  for (const Case& c : cases) {
    XHTML_DRAW_SETUP setup = DrawSetup(100, 200);
    setup.nLeftMargin = 10;
    setup.nRightMargin = 10;
    DRAWN drawn = Draw(C(c.markup), setup);
    const INK ink = InkOf(*drawn.canvas);
    const int rows = c.thickness >= 0 ? c.thickness : 200 - ink.box.top;
    EXPECT_EQ(rows * 98, ink.count) << c.what << ": solid, from inset to inset";
    if (c.thickness < 0) {
      EXPECT_EQ(200, ink.box.bottom) << c.what;
    }
    if (c.thickness != 0) {
      EXPECT_EQ(1, ink.box.left) << c.what;
      EXPECT_EQ(99, ink.box.right) << c.what;
    }
  }
}

TEST(XHTMLDraw, LinkRectanglesHoldTheLinkPixels)
{
  // </FONT> after </A> ends the link colour, so every link-coloured pixel
  // belongs to a link run.
  struct Case {
    const char* what;
    const char* markup;
    std::vector<const char*> addresses;
  } cases[] = {
      {"one link", "see <A HREF=\"http://example.com/\">the site</A></FONT> now", {"http://example.com/"}},
      {"two links", "<A HREF=\"http://a/\">a</A></FONT> and <A HREF=\"mailto:b@c\">b</A>",
       {"http://a/", "mailto:b@c"}},
      {"a link of three runs", "<A HREF=\"http://a/\">a <B>bold</B> link</A>", {"http://a/", "http://a/", "http://a/"}},
      {"an app link", "<A HREF=\"APP:WM_POS_SHOWCREDITS\">Credits</A>", {"APP:WM_POS_SHOWCREDITS"}},
      {"a link inside a link", "<A HREF=\"http://a/\">a<A HREF=\"http://b/\">b</A>", {"http://a/", "http://b/"}},
      {"an empty link text adds nothing", "<A HREF=\"http://a/\"></A></FONT>x", {}},
  };
  for (const Case& c : cases) {
    DRAWN drawn = Draw(c.markup, 300, 40);
    ASSERT_EQ(c.addresses.size(), drawn.links.size()) << c.what;
    for (size_t i = 0; i < drawn.links.size(); ++i)
      EXPECT_EQ(c.addresses[i], tavuro_test::Narrow(drawn.links[i].address)) << c.what << " #" << i;
    int inside = 0;
    for (const XHTML_LINK_AREA& link : drawn.links) {
      const int n = CountColour(*drawn.canvas, kLink, &link.rect);
      EXPECT_GT(n, 0) << c.what;
      EXPECT_EQ(n, InkOf(*drawn.canvas, kWhite, &link.rect).count) << c.what << ": nothing else inside";
      inside += n;
    }
    EXPECT_EQ(CountColour(*drawn.canvas, kLink), inside) << c.what;
  }
  // Text after </A> keeps the link colour but is no link.
  DRAWN after = Draw("<A HREF=\"http://a/\">a</A> plain", 300, 40);
  ASSERT_EQ(1u, after.links.size());
  EXPECT_LT(CountColour(*after.canvas, kLink, &after.links[0].rect), CountColour(*after.canvas, kLink));
}

TEST(XHTMLDraw, AWrappedLinkIsClickableOnItsLastLine)
{
  DRAWN drawn = Draw("<A HREF=\"http://a/\">alpha beta gamma delta epsilon zeta</A>", 120, 100);
  ASSERT_EQ(1u, drawn.links.size());
  const CRect rect = drawn.links[0].rect;
  const INK ink = InkOf(*drawn.canvas);
  EXPECT_GT(rect.top, ink.box.top + 10) << "the last line, not the first";
  EXPECT_GE(rect.left, 1);
  EXPECT_LE(rect.right, 120);
  // The rectangle holds all of its line's text.
  const CRect line(0, rect.top, 120, rect.bottom);
  EXPECT_EQ(CountColour(*drawn.canvas, kLink, &line), CountColour(*drawn.canvas, kLink, &rect));
}

// Outside input: absurd sizes and deep nesting draw within bounds and the
// pass ends; huge texts end the pass once the area is full.
TEST(XHTMLDraw, HostileMarkupDrawsWithinBounds)
{
  auto repeat = [](const std::string& unit, int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
      text += unit;
    return text;
  };
  struct Case {
    const char* what;
    std::string markup;
  } cases[] = {
      {"an absurd font size", "<FONT SIZE=\"-2147483647\">x</FONT><FONT SIZE=\"2147483647\">y"},
      {"8,000 BIG", repeat("<BIG>", 8000) + "x"},
      {"8,000 SMALL", repeat("<SMALL>", 8000) + "x"},
      {"8,000-deep nesting", repeat("<B><I><U><FONT COLOR=\"red\" SIZE=\"1\"><SUB>", 8000) + "x"},
      {"a long face name", "<FONT FACE=\"" + std::string(5000, 'F') + "\">x"},
      {"many rules", repeat("<HR SIZE=300>", 100000)},
      {"many line breaks", repeat("<BR>", 200000) + "x"},
      {"a huge word", std::string(1000000, 'w')},
      {"huge text", repeat("word ", 400000)},
      {"many empty links", repeat("<A HREF=\"http://a/\"></A>", 100000)},
      {"many zero-width links", repeat("<A HREF=\"http://a/\">\xE2\x80\x8B</A>", 20000)},
  };
  for (const Case& c : cases) {
    DRAWN drawn = Draw(c.markup, 200, 80);
    EXPECT_LE(drawn.links.size(), CXHTMLDrawPass::kMaxLinks) << c.what;
    for (const XHTML_LINK_AREA& link : drawn.links)
      EXPECT_TRUE(link.rect.top >= 0 && link.rect.top < 80) << c.what;
  }
  // Font sizes stay within bounds: a huge size draws no taller than the
  // bound.
  DRAWN big = Draw("<FONT SIZE=\"100000\">H", 400, 400);
  EXPECT_LE(InkOf(*big.canvas).box.Height(), CXHTMLDrawPass::kMaxFontHeight);
  EXPECT_GT(InkOf(*big.canvas).box.Height(), 100);
}

} // namespace

namespace {

// A seeded run of random markup made of the format's own pieces (tags cut
// short, quotes, entities and their halves, line breaks, markers, lone
// surrogates, huge numbers): every pass ends, keeps its links inside the
// area and within the bound, and draws only inside the area.
TEST(XHTMLDraw, SeededRandomMarkupDrawsWithinBounds)
{
  const char* const pieces[] = {
      "<B>", "</B>", "<I>", "</U>", "<STRIKE>", "</CENTER>", "<CENTER>", "<SUB>", "</SUP>", "<BIG>", "</SMALL>",
      "<FONT", "<FONT COLOR=\"", "red\"", " SIZE=\"", "-99999\"", "2147483647", " FACE=\"", "Courier New\"",
      "</FONT>", "<CODE>", "</CODE>", "<A HREF=\"", "http://a/\"", "APP:x", "</A>", "<HR", " SIZE=", "<BR>",
      ">", "<", "\"", "&", "&amp", ";", "&nbsp;", "&euro;", "&lt;B&gt;", "\x01", "\x01\x19", "\r", "\n", " ",
      "word ", "longwordwithoutspaces", "\xED\xA0\x80", "\xF0\x9F\x98\x80", "\xE2\x80\x8B",
  };
  const int pieceCount = sizeof(pieces) / sizeof(pieces[0]);
  std::mt19937 random(20261228);
  for (int round = 0; round < 300; ++round) {
    std::string markup;
    const int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i)
      markup += pieces[random() % pieceCount];
    XHTML_DRAW_SETUP setup = DrawSetup(160, 60);
    setup.nLeftMargin = static_cast<int>(random() % 20);
    setup.nRightMargin = static_cast<int>(random() % 20);
    // The pass draws into the middle of a larger canvas; nothing may land
    // outside its area.
    CMemoryCanvas canvas(200, 100);
    setup.rcClient = CRect(20, 20, 180, 80);
    std::vector<XHTML_LINK_AREA> links;
    {
      CXHTMLDrawPass pass(canvas.Dc(), setup);
      pass.Draw(C(markup));
      links = pass.Links();
    }
    ASSERT_LE(links.size(), CXHTMLDrawPass::kMaxLinks) << "round " << round;
    for (const XHTML_LINK_AREA& link : links) {
      // A raised run's rectangle may start above the area; none below it.
      EXPECT_GE(link.rect.top, 20 - 60) << "round " << round;
      EXPECT_LT(link.rect.top, 80) << "round " << round;
    }
    const CRect outside[] = {CRect(0, 0, 200, 20), CRect(0, 80, 200, 100), CRect(0, 20, 20, 80),
                             CRect(180, 20, 200, 80)};
    for (const CRect& area : outside)
      EXPECT_EQ(0, InkOf(canvas, kWhite, &area).count) << "round " << round << ": " << markup;
  }
}

} // namespace
