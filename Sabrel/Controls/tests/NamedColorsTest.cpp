// Colour texts to colours and back: names, hex, decimal triples, system
// colours and the buffer forms.
#include <set>
#include <string>
#include "Sabrel/Controls/CXNamedColors.h"
#include "TavuroGTest.h"
#include "TestPaths.h"

using tavuro_test::Narrow;
using tavuro_test::W;
using tavuro_test::Widen;

namespace {

std::string Hex(COLORREF c)
{
  char buf[16];
  snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c));
  return buf;
}

std::string NameOf(const CXNamedColors& colour)
{
  wchar_t buf[64];
  colour.GetName(buf, 64);
  return Narrow(buf);
}

TEST(NamedColors, ColourTextsAsATable)
{
  struct Case {
    const char* what;
    const char* text;
    COLORREF expected;
  } cases[] = {
      {"a name", "red", RGB(255, 0, 0)},
      {"a name in upper case", "RED", RGB(255, 0, 0)},
      {"a name as stored", "Red", RGB(255, 0, 0)},
      {"a name of mixed case", "lIgHtGoLdEnRoDyElLoW", RGB(0xFA, 0xFA, 0xD2)},
      {"the first row", "AliceBlue", RGB(0xF0, 0xF8, 0xFF)},
      {"the last HTML row", "YellowGreen", RGB(0x9A, 0xCD, 0x32)},
      {"hex red", "#FF0000", RGB(255, 0, 0)},
      {"hex in lower case", "#00ff7f", RGB(0x00, 0xFF, 0x7F)},
      {"hex of mixed digits", "#1a2B3c", RGB(0x1A, 0x2B, 0x3C)},
      {"three numbers", "255,0,0", RGB(255, 0, 0)},
      {"numbers with spaces", " 10, 20 , 30", RGB(10, 20, 30)},
      {"two numbers: blue 0", "1,2", RGB(1, 2, 0)},
      {"a component of 300", "300,0,0", RGB(44, 0, 0)},
      {"a negative component", "-1,0,0", RGB(255, 0, 0)},
      {"a component past the int range", "99999999999999999999,0,0", RGB(255, 0, 0)},
      {"a fourth number is not read", "1,2,3,4", RGB(1, 2, 3)},
      {"numbers that are not", "a,b,c", RGB(0, 0, 0)},
      {"a comma only", ",", RGB(0, 0, 0)},
      {"hex of five digits", "#12345", RGB(0, 0, 0)},
      {"hex of seven digits", "#1234567", RGB(0, 0, 0)},
      {"a # not at the start", "1#23456", RGB(0, 0, 0)},
      {"a pair that is not hex", "#GG0000", RGB(0, 0, 0)},
      {"a pair with a leading hex digit", "#Fx00A0", RGB(0x0F, 0x00, 0xA0)},
      {"an unknown name", "NotAColour", RGB(0, 0, 0)},
      {"an empty text", "", RGB(0, 0, 0)},
      {"a name with a space", " red", RGB(0, 0, 0)},
      {"a name prefix", "Re", RGB(0, 0, 0)},
      {"a name of non-ASCII letters", "R\xC3\xA9" "d", RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    const tavuro_test::WString text = Widen(c.text);
    CXNamedColors colour(W(text));
    EXPECT_EQ(Hex(c.expected), Hex(colour.GetRGB())) << c.what << ": " << c.text;
    EXPECT_FALSE(colour.IsSystemColor()) << c.what;
    CXNamedColors reset(RGB(1, 2, 3));
    reset.SetColorFromString(W(text));
    EXPECT_EQ(Hex(c.expected), Hex(reset.GetRGB())) << c.what << " (over an earlier colour)";
  }
}

TEST(NamedColors, SystemColoursAreReadWhenTheColourIs)
{
  struct Case {
    const char* name;
    int index;
  } cases[] = {
      {"Window", COLOR_WINDOW},         {"windowtext", COLOR_WINDOWTEXT},
      {"ScrollBar", COLOR_SCROLLBAR},   {"ControlDarkDark", COLOR_3DDKSHADOW},
      {"MenuBar", COLOR_MENUBAR},       {"HotTrack", COLOR_HOTLIGHT},
      {"InfoBk", COLOR_INFOBK},         {"GradientInactiveCaption", COLOR_GRADIENTINACTIVECAPTION},
  };
  for (const Case& c : cases) {
    CXNamedColors colour(W(Widen(c.name)));
    EXPECT_TRUE(colour.IsSystemColor()) << c.name;
    EXPECT_TRUE(colour.IsKnownColor()) << c.name;
    EXPECT_EQ(Hex(::GetSysColor(c.index)), Hex(colour.GetRGB())) << c.name;
    EXPECT_EQ(GetRValue(::GetSysColor(c.index)), colour.GetR()) << c.name;
  }

  // The colour follows the system: it is not copied when set.
  const int element = COLOR_WINDOW;
  const COLORREF before = ::GetSysColor(element);
  const COLORREF changed = before == RGB(1, 2, 3) ? RGB(4, 5, 6) : RGB(1, 2, 3);
  CXNamedColors window(L"Window");
  ASSERT_TRUE(::SetSysColors(1, &element, &changed));
  const COLORREF seen = window.GetRGB();
  ::SetSysColors(1, &element, &before);
  EXPECT_EQ(Hex(changed), Hex(seen));
}

TEST(NamedColors, SystemIndexesOutsideTheRange)
{
  CXNamedColors inRange(30);
  EXPECT_TRUE(inRange.IsSystemColor());
  for (int index : {-1, 31, 1000}) {
    CXNamedColors constructed(index);
    EXPECT_FALSE(constructed.IsSystemColor()) << index;
    EXPECT_EQ(0u, constructed.GetRGB()) << index;
    CXNamedColors kept(RGB(9, 9, 9));
    kept.SetSysColor(index);
    EXPECT_EQ(Hex(RGB(9, 9, 9)), Hex(kept.GetRGB())) << "SetSysColor(" << index << ") changes nothing";
  }
}

TEST(NamedColors, NamesOfValues)
{
  struct Case {
    COLORREF value;
    const char* name;
  } cases[] = {
      {RGB(0, 255, 255), "Aqua"},  // before Cyan
      {RGB(255, 0, 255), "Fuchsia"},  // before Magenta
      {RGB(255, 0, 0), "Red"},
      {RGB(0, 0, 0), "Black"},
      {RGB(1, 2, 3), ""},
      {0x80000000 | COLOR_BTNFACE, "BtnFace"},  // before Control
      {0x80000000 | COLOR_BTNHIGHLIGHT, "BtnHighlight"},
  };
  for (const Case& c : cases) {
    CXNamedColors colour;
    colour.SetRGB(c.value);
    EXPECT_EQ(c.name, NameOf(colour)) << Hex(c.value);
    EXPECT_EQ(*c.name != 0, colour.IsKnownColor() != FALSE) << Hex(c.value);
  }
  CXNamedColors aqua(RGB(0, 0, 0));
  aqua.SetRGB(0xFFFF00);
  EXPECT_EQ("Aqua", NameOf(aqua));
  EXPECT_EQ(2, aqua.GetColorIndex());
}

TEST(NamedColors, TheTableReadsBackRowByRow)
{
  std::set<std::string> names;
  for (int i = 0; i < CXNamedColors::kColorCount; ++i) {
    wchar_t buf[64];
    CXNamedColors::GetColorNameByIndex(i, buf, 64);
    const std::string name = Narrow(buf);
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_TRUE(names.insert(name).second) << "row " << i << " repeats " << name;
    // The name finds its row's colour, and the colour's first row has it.
    CXNamedColors colour(W(Widen(name)));
    EXPECT_EQ(Hex(CXNamedColors::GetColorByIndex(i)), Hex(colour.GetRGB())) << name;
    EXPECT_EQ(i >= 140, colour.IsSystemColor() != FALSE) << name;
    EXPECT_LE(colour.GetColorIndex(), i) << name;
  }
  EXPECT_EQ(179u, names.size());
  EXPECT_EQ(0xFFFFFFFFu, CXNamedColors::GetColorByIndex(179));
  EXPECT_EQ(0xFFFFFFFFu, CXNamedColors::GetColorByIndex(-1));
}

TEST(NamedColors, BufferFormsAreZeroFilledAndBounded)
{
  CXNamedColors colour(L"DarkSlateGray");
  struct Case {
    const char* what;
    DWORD size;
    const char* name;
    const char* hex;
    const char* triple;
  } cases[] = {
      {"room to spare", 32, "DarkSlateGray", "#2F4F4F", "47,79,79"},
      {"one character", 2, "D", "#", "4"},
      {"room for the terminator only", 1, "", "", ""},
      {"cut short", 5, "Dark", "#2F4", "47,7"},
  };
  for (const Case& c : cases) {
    wchar_t name[40];
    wchar_t hex[40];
    wchar_t triple[40];
    for (wchar_t* buf : {name, hex, triple})
      for (int i = 0; i < 40; ++i)
        buf[i] = L'x';
    colour.GetName(name, c.size);
    colour.GetHex(hex, c.size);
    colour.GetRGBString(triple, c.size);
    EXPECT_EQ(c.name, Narrow(name)) << c.what;
    EXPECT_EQ(c.hex, Narrow(hex)) << c.what;
    EXPECT_EQ(c.triple, Narrow(triple)) << c.what;
    for (wchar_t* buf : {name, hex, triple}) {
      for (DWORD i = ::lstrlenW(buf); i < c.size; ++i)
        EXPECT_EQ(0, buf[i]) << c.what << ": zero-filled at " << i;
      EXPECT_EQ(L'x', buf[c.size]) << c.what << ": nothing written past the size";
    }
  }
  // Size 0, a null buffer and an index outside the table write nothing.
  wchar_t untouched[4] = {L'x', L'x', L'x', 0};
  colour.GetName(untouched, 0);
  colour.GetHex(nullptr, 10);
  CXNamedColors::GetColorNameByIndex(179, untouched, 4);
  CXNamedColors::GetColorNameByIndex(0, nullptr, 4);
  EXPECT_EQ("xxx", Narrow(untouched));
}

TEST(NamedColors, SettersAndTheirNullTexts)
{
  CXNamedColors colour(RGB(7, 8, 9));
  colour.SetColorFromString(nullptr);
  colour.SetName(nullptr);
  colour.SetHex(nullptr);
  EXPECT_EQ(Hex(RGB(7, 8, 9)), Hex(colour.GetRGB())) << "null texts change nothing";
  CXNamedColors fromNull(static_cast<LPCWSTR>(nullptr));
  EXPECT_EQ(0u, fromNull.GetRGB());

  colour.SetName(L"nothing");
  EXPECT_EQ(0u, colour.GetRGB());
  colour.SetRGB(1, 2, 3);
  EXPECT_EQ(1u + 256u * 2u + 65536u * 3u, colour.GetRGB());
  EXPECT_EQ(1, colour.GetR());
  EXPECT_EQ(2, colour.GetG());
  EXPECT_EQ(3, colour.GetB());
  colour.SetHex(L"red");
  EXPECT_EQ(0u, colour.GetRGB()) << "SetHex reads hex only";
  colour.SetHex(L"#0000FF");
  EXPECT_EQ(Hex(RGB(0, 0, 255)), Hex(colour.GetRGB()));

  CXNamedColors copy(colour);
  CXNamedColors assigned;
  assigned = CXNamedColors(L"Menu");
  EXPECT_EQ(Hex(colour.GetRGB()), Hex(copy.GetRGB()));
  EXPECT_TRUE(assigned.IsSystemColor()) << "assignment keeps a system colour one";
}

} // namespace
