// CString::Format, AppendFormat and FormatV: every conversion, flag, width,
// precision and size prefix against the texts the platform's printf gives.
#include <climits>
#include <cstdint>
#include <new>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxStringPrint.h"

namespace {

template <typename... Args>
CString F(LPCWSTR format, const Args&... args)
{
  CString s;
  s.Format(format, args...);
  return s;
}

template <typename... Args>
CStringA FA(const char* format, const Args&... args)
{
  CStringA s;
  s.Format(format, args...);
  return s;
}

struct Case {
  CString actual;
  LPCWSTR expected;
  const char* what;
};

void Check(const Case* cases, size_t count)
{
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(cases[i].actual, CString(cases[i].expected)) << cases[i].what;
}

TEST(CStringFormat, Integers)
{
  const Case cases[] = {
    {F(L"%d", 0), L"0", "zero"},
    {F(L"%d", -42), L"-42", "negative"},
    {F(L"%i", 2147483647), L"2147483647", "%i, largest int"},
    {F(L"%d", INT32_MIN), L"-2147483648", "smallest int"},
    {F(L"%u", 4294967295u), L"4294967295", "largest unsigned"},
    {F(L"%u", -1), L"4294967295", "%u of -1"},
    {F(L"%x", 0xBEEFu), L"beef", "%x"},
    {F(L"%X", 0xBEEFu), L"BEEF", "%X"},
    {F(L"%o", 8), L"10", "%o"},
    {F(L"%5d", 42), L"   42", "width"},
    {F(L"%-5d|", 42), L"42   |", "left-justified"},
    {F(L"%05d", -42), L"-0042", "zero padding after the sign"},
    {F(L"%02d:%02d", 7, 30), L"07:30", "two-digit fields"},
    {F(L"%08X", 0x1A2Bu), L"00001A2B", "%08X"},
    {F(L"%02X", 255), L"FF", "%02X"},
    {F(L"%04X", 0xABu), L"00AB", "%04X"},
    {F(L"%08x", 0xABCu), L"00000abc", "%08x"},
    {F(L"%0lX", 0xDEADu), L"DEAD", "%0lX"},
    {F(L"%+d %+d", 5, -5), L"+5 -5", "plus sign"},
    {F(L"% d|% d", 5, -5), L" 5|-5", "space sign"},
    {F(L"%#x %#X %#o", 255, 255, 8), L"0xff 0XFF 010", "alternate forms"},
    {F(L"%#x", 0), L"0", "no prefix for zero"},
    {F(L"%.3d", 7), L"007", "precision pads digits"},
    {F(L"%.0d", 0), L"", "precision zero prints no digit for zero"},
    {F(L"%06.3d", 7), L"   007", "precision turns zero padding off"},
    {F(L"%*d", 4, 1), L"   1", "width from an argument"},
    {F(L"%*d|", -4, 1), L"1   |", "negative width from an argument left-justifies"},
    {F(L"%.*d", 3, 1), L"001", "precision from an argument"},
    {F(L"%hd", 70000), L"4464", "h truncates to 16 bits"},
    {F(L"%hu", -1), L"65535", "hu"},
    {F(L"%ld", -7), L"-7", "l is 32 bits"},
    {F(L"%lu", 0xFFFFFFFFu), L"4294967295", "lu"},
    {F(L"%lld", -9000000000LL), L"-9000000000", "ll"},
    {F(L"%llu", 18446744073709551615ULL), L"18446744073709551615", "llu"},
    {F(L"%I64d", INT64_MIN), L"-9223372036854775808", "I64d, smallest"},
    {F(L"%I64X", 0x123456789ABCDEFULL), L"123456789ABCDEF", "I64X"},
    {F(L"%I32d", -3), L"-3", "I32d"},
    {F(L"%Iu", static_cast<size_t>(1) << 40), L"1099511627776", "I is pointer-sized"},
    {F(L"%d %d", true, static_cast<short>(-2)), L"1 -2", "promoted arguments"},
  };
  Check(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(CStringFormat, TextsAndCharacters)
{
  const CString name(L"Ann");
  const CStringA narrowName("Bob");
  const Case cases[] = {
    {F(L"%s", L"wide"), L"wide", "%s takes a wide string"},
    {F(L"%s and %s", name, CString(L"Eve")), L"Ann and Eve", "CString arguments as they are"},
    {F(L"%S", "narrow"), L"narrow", "%S takes a narrow string"},
    {F(L"%S", narrowName), L"Bob", "CStringA argument for %S"},
    {F(L"%hs|%ls", "n", L"w"), L"n|w", "h and l choose the width"},
    {F(L"%s", static_cast<LPCWSTR>(nullptr)), L"(null)", "null string"},
    {F(L"%S", static_cast<const char*>(nullptr)), L"(null)", "null narrow string"},
    {F(L"[%6s]", L"ab"), L"[    ab]", "width"},
    {F(L"[%-6s]", L"ab"), L"[ab    ]", "left-justified"},
    {F(L"[%.2s]", L"abcdef"), L"[ab]", "precision cuts"},
    {F(L"[%*.*s]", 5, 3, L"abcdef"), L"[  abc]", "width and precision from arguments"},
    {F(L"%s", L"\x00E9\xD83D\xDE00"), L"\x00E9\xD83D\xDE00", "characters beyond ASCII pass unchanged"},
    {F(L"%c%c", L'o', 'k'), L"ok", "%c of wide and narrow characters"},
    {F(L"%C", 'n'), L"n", "%C takes a narrow character"},
    {F(L"[%3c]", L'x'), L"[  x]", "character with a width"},
    {F(L"100%%"), L"100%", "%%"},
    {F(L"%%%02X", 0x26), L"%26", "escaped percent before a conversion"},
    {F(L"<div id=\"%s\" onClick=\"setEvent('%s','%s');\">%s</div>", L"s1", L"s1", L"d", L"t"),
     L"<div id=\"s1\" onClick=\"setEvent('s1','d');\">t</div>", "many conversions"},
    {F(L"%q|%"), L"%q|%", "unknown conversions stand as written"},
    {F(L"no conversions"), L"no conversions", "plain text"},
  };
  Check(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(CStringFormat, PointersAndFloats)
{
  void* p = reinterpret_cast<void*>(static_cast<uintptr_t>(0x12AB));
  const Case cases[] = {
    {F(L"%p", p), L"00000000000012AB", "pointer: every digit, upper case"},
    {F(L"%p", nullptr), L"0000000000000000", "null pointer"},
    {F(L"%f", 1.5), L"1.500000", "%f"},
    {F(L"%.2f", 2.345), L"2.35", "precision"},
    {F(L"%8.3f|", -1.0), L"  -1.000|", "width"},
    {F(L"%-8.1f|", 3.26), L"3.3     |", "left-justified"},
    {F(L"%+.1f", 2.0), L"+2.0", "plus sign"},
    {F(L"%e", 12345.678), L"1.234568e+04", "%e"},
    {F(L"%E", 0.5), L"5.000000E-01", "%E"},
    {F(L"%g %g", 0.0001, 1e10), L"0.0001 1e+10", "%g"},
    {F(L"%f", 3.0f), L"3.000000", "float promoted"},
  };
  Check(cases, sizeof(cases) / sizeof(cases[0]));
  CString big = F(L"%.0f", 1e300);
  EXPECT_EQ(big.GetLength(), 301) << "a number longer than the formatter's first buffer";
  EXPECT_EQ(big.Left(4), CString(L"1000"));
}

TEST(CStringFormat, AppendFormatAndFormatV)
{
  CString s(L"a");
  s.AppendFormat(L"-%d", 1);
  s.AppendFormat(L"-%s", s);
  EXPECT_EQ(s, CString(L"a-1-a-1"));

  auto viaV = [](LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    CString out;
    out.FormatV(format, args);
    va_end(args);
    return out;
  };
  EXPECT_EQ(viaV(L"%s=%d", L"x", 3), CString(L"x=3"));

  CString longText;
  longText.Format(L"%s%s%s", CString(L'a', 5000), CString(L'b', 5000), L"c");
  EXPECT_EQ(longText.GetLength(), 10001);
  EXPECT_EQ(longText.Right(2), CString(L"bc"));
}

TEST(CStringFormat, WidthBeyondAnyStringIsRefusedNotWrappedAround)
{
  // Text before the field plus the padding passes the int range.
  EXPECT_THROW(F(L"ab%*d", INT_MAX, 1), std::bad_alloc);
  EXPECT_THROW(F(L"ab%*s", INT_MIN, L"x"), std::bad_alloc);
  EXPECT_THROW(FA("ab%*s", INT_MAX, "x"), std::bad_alloc);
  EXPECT_EQ(F(L"%*d|", -4, 7), CString(L"7   |")) << "a negative width still left-justifies";
}

TEST(CStringFormat, NarrowFormatTakesNarrowStrings)
{
  EXPECT_EQ(FA("%s:%d", "host", 5222), CStringA("host:5222"));
  EXPECT_EQ(FA("%s|%S", CStringA("n"), CString(L"w")), CStringA("n|w"));
  EXPECT_EQ(FA("%c%C", 'a', L'b'), CStringA("ab"));
  EXPECT_EQ(FA("%s", static_cast<const char*>(nullptr)), CStringA("(null)"));
  EXPECT_EQ(FA("%%%02X", 0x7E), CStringA("%7E"));
  EXPECT_EQ(FA("%-4s|%04x", "ab", 0x1F), CStringA("ab  |001f"));
}

}  // namespace
