// The regular-expression matcher: the validator and link patterns of the
// system against words that must and must not match, the syntax piece by
// piece, match groups, and parse errors.
#include <string>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxStringPrint.h"

namespace {

// The match of pattern in text ("" when none), or "<no match>".
CString FirstMatch(LPCWSTR pattern, LPCWSTR text, BOOL caseSensitive = TRUE)
{
  CAtlRegExp<> re;
  EXPECT_EQ(re.Parse(pattern, caseSensitive), REPARSE_ERROR_OK) << ToUtf8String(pattern);
  CAtlREMatchContext<> context;
  if (!re.Match(text, &context))
    return L"<no match>";
  return CString(context.m_Match.szStart, static_cast<int>(context.m_Match.szEnd - context.m_Match.szStart));
}

struct Case {
  LPCWSTR text;
  LPCWSTR match;  // the first match, or "<no match>"
};

void CheckPattern(LPCWSTR pattern, const Case* cases, size_t count, BOOL caseSensitive)
{
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(FirstMatch(pattern, cases[i].text, caseSensitive), CString(cases[i].match))
        << "pattern " << ToUtf8String(pattern) << " on " << ToUtf8String(cases[i].text);
}

const WCHAR kUrlValidator[] = L"(((h|H?)(t|T?)(t|T?)(p|P?)(s|S?))://)?([a-zA-Z0-9]+[\\.]+[a-zA-Z0-9]+[\\.]+[a-zA-Z0-9])";
const WCHAR kEmailValidator[] = L"[A-Za-z0-9_.]+@+[A-Za-z0-9]+\\.[A-Za-z]";
const WCHAR kEmailLink[] = L"[A-Za-z0-9_.]+@+[A-Za-z0-9]+.[A-Za-z]+";
const WCHAR kWebLink[] =
  L"(((h|H?)(t|T?)(t|T?)(p|P?)(s|S?))\\://)?([a-zA-Z0-9]+)\\.([a-zA-Z0-9]+)\\.([a-zA-Z0-9/]+)";
const WCHAR kLinkText[] = L"(((h|H?)(t|T?)(t|T?)(p|P?)(s|S?))://)?([a-zA-Z0-9]+[\\.]+[a-zA-Z0-9])?([\\.]+[a-zA-Z0-9])";

TEST(RegExpPatterns, UrlValidatorNeedsThreeDottedRuns)
{
  const Case cases[] = {
    {L"www.example.com", L"www.example.c"},
    {L"http://www.example.com/path", L"http://www.example.c"},
    {L"HTTPS://mail.host.org", L"HTTPS://mail.host.o"},
    {L"see a.b.c here", L"a.b.c"},
    {L"a..b...c", L"a..b...c"},
    {L"example.com", L"<no match>"},
    {L"http://localhost", L"<no match>"},
    {L"no dots at all", L"<no match>"},
    {L"a.b.", L"<no match>"},
    {L"", L"<no match>"},
  };
  CheckPattern(kUrlValidator, cases, sizeof(cases) / sizeof(cases[0]), FALSE);
}

TEST(RegExpPatterns, EmailValidatorNeedsAtHostDotLetter)
{
  const Case cases[] = {
    {L"ann@example.com", L"ann@example.c"},
    {L"first.last_1@mail.org", L"first.last_1@mail.o"},
    {L"write to Bob@Host.De today", L"Bob@Host.D"},
    {L"two@@signs.net", L"two@@signs.n"},
    {L"ann@example", L"<no match>"},
    {L"@example.com", L"<no match>"},
    {L"ann@.com", L"<no match>"},
    {L"ann@example.123", L"<no match>"},
    {L"ann example.com", L"<no match>"},
  };
  // The same pattern decides whether a chat text becomes a mailto link.
  CheckPattern(kEmailValidator, cases, sizeof(cases) / sizeof(cases[0]), FALSE);
}

TEST(RegExpPatterns, ButtonLinkPatternsFindTheirWordsInText)
{
  const Case emails[] = {
    {L"mail ann@example.com now", L"ann@example.com"},
    {L"ann@examplexcom", L"ann@examplexcom"},  // the dot of this pattern is any character
    {L"ann@example", L"ann@example"},
    {L"ann@ex", L"<no match>"},
    {L"plain words", L"<no match>"},
  };
  CheckPattern(kEmailLink, emails, sizeof(emails) / sizeof(emails[0]), FALSE);

  const Case web[] = {
    {L"open www.example.com/a/b please", L"www.example.com/a/b"},
    {L"http://news.site.org", L"http://news.site.org"},
    {L"Https://A.B.C", L"Https://A.B.C"},
    {L"ftp://a.b.c", L"tp://a.b.c"},  // each letter of the scheme is optional
    {L"example.com", L"<no match>"},
    {L"one.two", L"<no match>"},
  };
  CheckPattern(kWebLink, web, sizeof(web) / sizeof(web[0]), FALSE);
}

// The pattern that turns a chat text into a link: any dot followed by a
// letter or digit, with the longer form when a dotted word leads up to it.
TEST(RegExpPatterns, ChatLinkPatternNeedsADotBeforeALetterOrDigit)
{
  const Case cases[] = {
    {L"a.b.c.d", L"a.b.c"},
    {L"http://x.y.z", L"http://x.y.z"},
    {L"www.example.com", L".e"},
    {L"example.com", L".c"},
    {L"end.", L"<no match>"},
    {L"nodots", L"<no match>"},
  };
  CheckPattern(kLinkText, cases, sizeof(cases) / sizeof(cases[0]), FALSE);
}

TEST(RegExpPatterns, WideCharacterClass)
{
  std::u16string pattern = u"[\u0127-\uFFFF]";
  LPCWSTR re = reinterpret_cast<LPCWSTR>(pattern.c_str());
  const Case cases[] = {
    {L"plain ASCII and \x00E9\x0126", L"<no match>"},
    {L"a\x0127", L"\x0127"},
    {L"caf\x4E2D", L"\x4E2D"},
    {L"\xFFFF", L"\xFFFF"},
  };
  CheckPattern(re, cases, sizeof(cases) / sizeof(cases[0]), TRUE);
}

TEST(RegExpSyntax, PiecesOfTheSyntax)
{
  struct SyntaxCase {
    LPCWSTR pattern;
    LPCWSTR text;
    LPCWSTR match;
    BOOL caseSensitive;
  };
  const SyntaxCase cases[] = {
    {L"abc", L"xxabcxx", L"abc", TRUE},
    {L"a.c", L"a\nc", L"a\nc", TRUE},
    {L"ab*c", L"ac abc abbbc", L"ac", TRUE},
    {L"ab+c", L"ac abbc", L"abbc", TRUE},
    {L"ab?c", L"abbc abc", L"abc", TRUE},
    {L"a.*b", L"a1b2b3", L"a1b2b", TRUE},
    {L"a.*?b", L"a1b2b3", L"a1b", TRUE},
    {L"a+?", L"aaa", L"a", TRUE},
    {L"cat|dog", L"hotdog", L"dog", TRUE},
    {L"(ab)+", L"xababab", L"ababab", TRUE},
    {L"gr(a|e)y", L"grey", L"grey", TRUE},
    {L"[a-c]+", L"xxbcaz", L"bca", TRUE},
    {L"[^a-c ]+", L"abc def", L"def", TRUE},
    {L"[\\]\\-]+", L"a]-]b", L"]-]", TRUE},
    {L"[-a]+", L"x-a-", L"-a-", TRUE},
    {L"\\.\\*\\:", L"a.*:b", L".*:", TRUE},
    {L"^ab", L"ab ab", L"ab", TRUE},
    {L"^b", L"ab", L"<no match>", TRUE},
    {L"b$", L"abab", L"b", TRUE},
    {L"a$", L"ab", L"<no match>", TRUE},
    {L"\\d+", L"abc 123 45", L"123", TRUE},
    {L"\\z", L"x42y", L"42", TRUE},
    {L"\\w", L"12 word 34", L"word", TRUE},
    {L"\\a\\a", L"-x9-", L"x9", TRUE},
    {L"\\c+", L"1ab2", L"ab", TRUE},
    {L"\\h+", L"xx0fA9g", L"0fA9", TRUE},
    {L"a\\bb", L"a\tb", L"a\tb", TRUE},
    {L"a\\sb", L"a\nb", L"a\nb", TRUE},
    {L"x\\ny", L"x\r\ny", L"x\r\ny", TRUE},
    {L"\\q", L"say 'hi' now", L"'hi'", TRUE},
    {L"\\q", L"say \"hi\"", L"\"hi\"", TRUE},
    {L"HELLO", L"say hello", L"<no match>", TRUE},
    {L"HELLO", L"say hello", L"hello", FALSE},
    {L"[A-C]+", L"xxbCaz", L"bCa", FALSE},
    {L"\x00C4rger", L"\x00E4RGER", L"\x00E4RGER", FALSE},
    {L"(a*)*b", L"aaab", L"aaab", TRUE},
    {L"(a|)+b", L"aab", L"aab", TRUE},
    {L"x*", L"", L"", TRUE},
  };
  for (const SyntaxCase& c : cases)
    EXPECT_EQ(FirstMatch(c.pattern, c.text, c.caseSensitive), CString(c.match))
        << "pattern " << ToUtf8String(c.pattern) << " on " << ToUtf8String(c.text);
}

TEST(RegExpSyntax, BracesAreTheMatchGroups)
{
  CAtlRegExp<> re;
  ASSERT_EQ(re.Parse(L"{[a-z]+}@{[a-z]+}(\\.{[a-z]+})?"), REPARSE_ERROR_OK);
  EXPECT_EQ(re.GetParenCount(), 3);
  CAtlREMatchContext<> context;
  LPCWSTR text = L"mail: ann@example.org!";
  const WCHAR* end = nullptr;
  ASSERT_TRUE(re.Match(text, &context, &end));
  EXPECT_EQ(context.m_uNumGroups, 3u);
  EXPECT_EQ(end, text + 21);
  const LPCWSTR expected[] = {L"ann", L"example", L"org"};
  for (UINT i = 0; i < 3; ++i) {
    const WCHAR* start = nullptr;
    const WCHAR* stop = nullptr;
    context.GetMatch(i, &start, &stop);
    ASSERT_NE(start, nullptr) << i;
    EXPECT_EQ(CString(start, static_cast<int>(stop - start)), CString(expected[i])) << i;
  }

  CAtlREMatchContext<>::MatchGroup group;
  ASSERT_TRUE(re.Match(L"bob@host", &context));
  context.GetMatch(2, &group);
  EXPECT_EQ(group.szStart, nullptr) << "a group outside the match";
  context.GetMatch(7, &group);
  EXPECT_EQ(group.szStart, nullptr) << "a group the pattern does not have";
}

TEST(RegExpSyntax, ParseErrors)
{
  struct ErrorCase {
    LPCWSTR pattern;
    REParseError error;
  };
  const ErrorCase cases[] = {
    {L"(ab", REPARSE_ERROR_PAREN_EXPECTED},
    {L"{ab", REPARSE_ERROR_BRACE_EXPECTED},
    {L"[ab", REPARSE_ERROR_BRACKET_EXPECTED},
    {L"ab)", REPARSE_ERROR_UNEXPECTED},
    {L"ab}", REPARSE_ERROR_UNEXPECTED},
    {L"*a", REPARSE_ERROR_EMPTY_REPEATOP},
    {L"a|+", REPARSE_ERROR_EMPTY_REPEATOP},
    {L"[]", REPARSE_ERROR_EMPTY_RANGE},
    {L"[z-a]", REPARSE_ERROR_INVALID_RANGE},
    {L"ab\\", REPARSE_ERROR_UNEXPECTED},
    {nullptr, REPARSE_ERROR_INVALID_INPUT},
  };
  for (const ErrorCase& c : cases) {
    CAtlRegExp<> re;
    EXPECT_EQ(re.Parse(c.pattern), c.error) << (c.pattern ? ToUtf8String(c.pattern) : std::string("null"));
    CAtlREMatchContext<> context;
    EXPECT_FALSE(re.Match(L"ab", &context)) << "a pattern that did not parse matches nothing";
  }
}

TEST(RegExpSyntax, LongTextsDoNotBlowUp)
{
  // Nested repetition over a long text that never matches: each state of
  // the machine is tried once, so this ends at once instead of never.
  CString text(L'a', 20000);
  CAtlRegExp<> re;
  ASSERT_EQ(re.Parse(L"(a*)*b"), REPARSE_ERROR_OK);
  CAtlREMatchContext<> context;
  EXPECT_FALSE(re.Match(text, &context));
  ASSERT_EQ(re.Parse(kUrlValidator, FALSE), REPARSE_ERROR_OK);
  CString words;
  for (int i = 0; i < 2000; ++i)
    words += L"word ";
  words += L"www.example.com";
  ASSERT_TRUE(re.Match(words, &context));
  EXPECT_EQ(CString(context.m_Match.szStart), CString(L"www.example.com"));
}

}  // namespace
