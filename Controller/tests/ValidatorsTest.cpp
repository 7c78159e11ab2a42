// The configuration's validators: unanchored, case-insensitive patterns.
#include "Controller/tests/ConfigHost.h"

using namespace config_test;

namespace {

struct Case {
  const wchar_t* text;
  BOOL expected;
  const char* why;
};

TEST(Validators, UrlNeedsAHostOfThreeDotSeparatedRuns)
{
  CGlobalConfig config(L"Z:\\tmp\\");
  const Case cases[] = {
    {L"www.example.com", TRUE, "three runs"},
    {L"http://www.example.com/path", TRUE, "with a scheme"},
    {L"see a.b.c now", TRUE, "words around it: nothing anchors the pattern"},
    {L"HTTPS://WWW.EXAMPLE.COM", TRUE, "letters in either case"},
    {L"10.0.0.1", TRUE, "digits are runs too"},
    {L"a..b..c", TRUE, "several dots in a row"},
    {L"example.com", FALSE, "two runs"},
    {L"http://localhost", FALSE, "one run"},
    {L"", FALSE, "empty"},
    {L"a.b.", FALSE, "the third run is missing"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(config.IsValidUrl(c.text), c.expected) << c.why;
}

TEST(Validators, EmailNeedsANameAtSignsARunADotAndALetter)
{
  CGlobalConfig config(L"Z:\\tmp\\");
  const Case cases[] = {
    {L"john.doe@example.com", TRUE, "plain address"},
    {L"john@@example.com", TRUE, "two at signs"},
    {L"JOHN_X@EXAMPLE.C", TRUE, "a single letter after the dot"},
    {L"mail me at a@b.c please", TRUE, "unanchored"},
    {L"john@example", FALSE, "no dot after the run"},
    {L"john@.com", FALSE, "no run between the at sign and the dot"},
    {L"@example.com", FALSE, "no name"},
    {L"john@example.1", FALSE, "a digit after the dot"},
    {L"jo hn@ex-ample.com", FALSE, "the run after the at sign stops at the hyphen"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(config.IsValidEmail(c.text), c.expected) << c.why;
}

TEST(Validators, WideCharactersStartAtU0127)
{
  CGlobalConfig config(L"Z:\\tmp\\");
  const Case cases[] = {
    {L"plain ascii", FALSE, "ASCII"},
    {L"caf\x00E9", FALSE, "U+00E9 is in the ANSI range"},
    {L"\x00FF\x00B5", FALSE, "U+00FF and U+00B5, whose upper cases lie above U+0127"},
    {L"\x0126", FALSE, "just below"},
    {L"x\x0127", TRUE, "U+0127 itself"},
    {L"\x4E2D\x6587", TRUE, "CJK"},
    {L"\xFFFF", TRUE, "the last one"},
    {L"emoji \xD83D\xDE00", TRUE, "a surrogate pair"},
    {L"", FALSE, "empty"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(config.HasWideChars(c.text), c.expected) << c.why;
}

} // namespace
