// Text conversions: UTF-8 and ANSI helpers, the CW2A/CA2W family and BSTRs,
// with characters outside the code page and surrogate pairs.
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxStringPrint.h"

namespace {

struct Utf8Case {
  LPCWSTR wide;
  const char* utf8;
  const char* what;
};

const Utf8Case kUtf8Cases[] = {
  {L"", "", "empty"},
  {L"plain ASCII", "plain ASCII", "ASCII"},
  {L"caf\x00E9", "caf\xC3\xA9", "two-byte character"},
  {L"\x20AC 5", "\xE2\x82\xAC 5", "three-byte character"},
  {L"\x4E2D\x6587", "\xE4\xB8\xAD\xE6\x96\x87", "characters outside every Western code page"},
  {L"smile \xD83D\xDE00!", "smile \xF0\x9F\x98\x80!", "surrogate pair"},
};

TEST(TextConversion, Utf8RoundTrips)
{
  for (const Utf8Case& c : kUtf8Cases) {
    CString wide(c.wide);
    EXPECT_EQ(ToUtf8(wide), CStringA(c.utf8)) << c.what;
    EXPECT_EQ(ToUtf8(c.wide), CStringA(c.utf8)) << c.what;
    EXPECT_EQ(ToUtf8String(wide), std::string(c.utf8)) << c.what;
    EXPECT_EQ(FromUtf8(c.utf8), wide) << c.what;
    EXPECT_EQ(FromUtf8(std::string(c.utf8)), wide) << c.what;
    EXPECT_EQ(CString::FromUtf8(c.utf8), wide) << c.what;
    EXPECT_EQ(CString(CA2W(c.utf8, CP_UTF8)), wide) << c.what;
    EXPECT_EQ(CStringA(static_cast<LPSTR>(CW2A(c.wide, CP_UTF8))), CStringA(c.utf8)) << c.what;
  }
}

TEST(TextConversion, Utf8LengthsAndBadBytes)
{
  EXPECT_EQ(FromUtf8("abcdef", 3), CString(L"abc"));
  EXPECT_EQ(FromUtf8(std::string("a\0b", 3)), CString(L"a\0b", 3)) << "an embedded zero is kept";
  EXPECT_EQ(ToUtf8(L"abc", 2), CStringA("ab"));
  EXPECT_EQ(FromUtf8(static_cast<const char*>(nullptr)), CString());
  EXPECT_EQ(FromUtf8("a\xFF" "b"), CString(L"a\xFFFD" L"b")) << "a byte that is not UTF-8 becomes the replacement character";
  EXPECT_EQ(CStringA::FromUtf8("\xC3\xA9"), CStringA("\xC3\xA9")) << "narrow strings keep UTF-8 as it is";
}

TEST(TextConversion, AnsiCodePages)
{
  struct Case {
    LPCWSTR wide;
    const char* ansi;
    LPCWSTR back;
    const char* what;
  };
  const Case cases[] = {
    {L"abc", "abc", L"abc", "ASCII"},
    {L"caf\x00E9 \x20AC", "caf\xE9 \x80", L"caf\x00E9 \x20AC", "characters of the code page"},
    {L"x\x4E2Dy", "x?y", L"x?y", "a character outside the code page becomes ?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToAnsi(c.wide, 1252), CStringA(c.ansi)) << c.what;
    EXPECT_EQ(FromAnsi(c.ansi, -1, 1252), CString(c.back)) << c.what;
    EXPECT_EQ(CStringA(static_cast<LPSTR>(CW2A(c.wide, 1252))), CStringA(c.ansi)) << c.what;
    EXPECT_EQ(CString(CA2W(c.ansi, 1252)), CString(c.back)) << c.what;
  }
  // Without a code page the thread's ANSI code page applies, in the
  // constructors and assignments as in the helpers.
  const char* high = "\xE9\xE8";
  CString fromCtor(high);
  CString assigned;
  assigned = high;
  EXPECT_EQ(fromCtor, FromAnsi(high, -1, CP_THREAD_ACP));
  EXPECT_EQ(assigned, fromCtor);
  EXPECT_EQ(CString(CA2W(high)), fromCtor);
  EXPECT_EQ(CStringA(fromCtor.GetString()), CStringA(high));
  EXPECT_EQ(ToAnsi(fromCtor), CStringA(high));
  EXPECT_EQ(CStringA(static_cast<LPSTR>(CT2A(fromCtor))), CStringA(high));
  EXPECT_EQ(CString(CA2T(high)), fromCtor);
}

TEST(TextConversion, NullSourcesGiveNull)
{
  EXPECT_EQ(static_cast<LPSTR>(CW2A(nullptr)), nullptr);
  EXPECT_EQ(static_cast<LPWSTR>(CA2W(nullptr)), nullptr);
  EXPECT_EQ(static_cast<LPWSTR>(CW2T(nullptr)), nullptr);
  CT2W copy(L"copy");
  static_cast<LPWSTR>(copy)[0] = L'C';
  EXPECT_EQ(CString(static_cast<LPWSTR>(copy)), CString(L"Copy"));
}

TEST(TextConversion, BstrRoundTrips)
{
  for (const Utf8Case& c : kUtf8Cases) {
    CString text(c.wide);
    BSTR b = text.AllocSysString();
    ASSERT_NE(b, nullptr) << c.what;
    EXPECT_EQ(static_cast<int>(SysStringLen(b)), text.GetLength()) << c.what;
    EXPECT_EQ(CString(b), text) << c.what;
    SysFreeString(b);
  }

  BSTR held = SysAllocString(L"old");
  CString(L"a longer replacement").SetSysString(&held);
  EXPECT_EQ(CString(held, static_cast<int>(SysStringLen(held))), CString(L"a longer replacement"));
  SysFreeString(held);

  BSTR fromNarrow = CStringA("narrow \xE9").AllocSysString();
  EXPECT_EQ(CString(fromNarrow), CString("narrow \xE9")) << "narrow text is converted from ANSI";
  SysFreeString(fromNarrow);
}

}  // namespace
