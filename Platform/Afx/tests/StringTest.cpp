// CString and CStringA: construction, sharing, searching, editing, trimming,
// tokenizing, case and buffers.
#include <thread>
#include <vector>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxStringPrint.h"
#include "Platform/Afx/tests/AfxTestHelpers.h"

namespace {

TEST(CStringValue, ConstructsFromEachSource)
{
  struct Case {
    CString actual;
    LPCWSTR expected;
    const char* what;
  };
  const WCHAR chars[] = {'a', 'b', 'c', 'd'};
  const Case cases[] = {
    {CString(), L"", "default"},
    {CString(L"wide"), L"wide", "wide text"},
    {CString(static_cast<LPCWSTR>(nullptr)), L"", "null wide pointer"},
    {CString(chars, 3), L"abc", "wide text with a length"},
    {CString("narrow"), L"narrow", "ANSI text"},
    {CString("narrow", 3), L"nar", "ANSI text with a length"},
    {CString(L'x', 3), L"xxx", "wide character repeated"},
    {CString('y', 2), L"yy", "narrow character repeated"},
    {CString(L'z', 0), L"", "zero repeats"},
    {CString::FromUtf8("caf\xC3\xA9"), L"caf\x00E9", "UTF-8"},
    {CString(L"a") + L"b" + CString(L"c") + L'd' + "e", L"abcde", "concatenation of every kind"},
    {L"x" + CString(L"y"), L"xy", "text before a string"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.actual, CString(c.expected)) << c.what;
    EXPECT_EQ(c.actual.GetLength(), CString::Length(c.expected)) << c.what;
  }
}

TEST(CStringValue, CopiesShareUntilOneWrites)
{
  CString original(L"shared text");
  CString copy = original;
  EXPECT_EQ(copy.GetString(), original.GetString()) << "a copy shares the characters";

  copy.SetAt(0, L'S');
  copy += L"!";
  EXPECT_EQ(original, CString(L"shared text"));
  EXPECT_EQ(copy, CString(L"Shared text!"));

  CString buffered = original;
  LPWSTR p = buffered.GetBuffer(20);
  p[0] = L'X';
  buffered.ReleaseBuffer();
  EXPECT_EQ(original, CString(L"shared text")) << "GetBuffer writes a private copy";
  EXPECT_EQ(buffered, CString(L"Xhared text"));
}

TEST(CStringValue, CopiesHeldByManyThreadsStayIntact)
{
  const CString source(L"text that every thread copies");
  std::vector<std::thread> threads;
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&source, &failures, t] {
      for (int i = 0; i < 20000; ++i) {
        CString copy = source;
        CString other = copy;
        if (i % 3 == 0)
          other += L'x';
        if (copy != source || other.Left(source.GetLength()) != source)
          ++failures[t];
      }
    });
  for (std::thread& th : threads)
    th.join();
  for (int t = 0; t < 8; ++t)
    EXPECT_EQ(failures[t], 0) << "thread " << t;
  EXPECT_EQ(source, CString(L"text that every thread copies"));
}

TEST(CStringValue, OperationsOnItsOwnText)
{
  CString s(L"abcdef");
  s = s.Mid(2);
  EXPECT_EQ(s, CString(L"cdef"));
  s = s.GetString() + 1;
  EXPECT_EQ(s, CString(L"def"));
  s += s;
  EXPECT_EQ(s, CString(L"defdef"));
  s.Append(s.GetString() + 3);
  EXPECT_EQ(s, CString(L"defdefdef"));
  s.Format(L"[%s|%s]", s.Left(3), s);
  EXPECT_EQ(s, CString(L"[def|defdefdef]"));
  CString pairs(L"abab");
  EXPECT_EQ(pairs.Replace(pairs.GetString() + 2, pairs.GetString() + 3), 2);
  EXPECT_EQ(pairs, CString(L"bb")) << "pattern and replacement point into the string";

  CString grown;
  for (int i = 0; i < 1000; ++i)
    grown += static_cast<WCHAR>(L'a' + i % 26);
  EXPECT_EQ(grown.GetLength(), 1000);
  EXPECT_EQ(grown.GetAt(999), static_cast<WCHAR>(L'a' + 999 % 26));
}

TEST(CStringValue, ComparisonsAreOrdinalAndNoCaseFoldsLetters)
{
  struct Case {
    LPCWSTR a;
    LPCWSTR b;
    int compare;
    int noCase;
  };
  const Case cases[] = {
    {L"abc", L"abc", 0, 0},
    {L"abc", L"ABC", 1, 0},
    {L"ab", L"abc", -1, -1},
    {L"abd", L"abc", 1, 1},
    {L"", L"", 0, 0},
    {L"", L"a", -1, -1},
    {L"\x00C4rger", L"\x00E4RGER", -1, 0},
    {L"Z", L"a", -1, 1},
    {L"\xFF21", L"a", 1, 1},
  };
  auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
  for (const Case& c : cases) {
    CString a(c.a);
    EXPECT_EQ(sign(a.Compare(c.b)), c.compare) << ToUtf8String(a) << " / " << ToUtf8String(c.b);
    EXPECT_EQ(sign(a.CompareNoCase(c.b)), c.noCase) << ToUtf8String(a) << " / " << ToUtf8String(c.b);
    EXPECT_EQ(a == c.b, c.compare == 0);
    EXPECT_EQ(a != CString(c.b), c.compare != 0);
    EXPECT_EQ(a < c.b, c.compare < 0);
    EXPECT_EQ(c.b < a, c.compare > 0);
    EXPECT_EQ(a >= CString(c.b), c.compare >= 0);
  }
  EXPECT_EQ(CString(L"a"), L'a');
  EXPECT_NE(CString(L"ab"), L'a');
}

TEST(CStringSearch, Find)
{
  struct Case {
    LPCWSTR text;
    LPCWSTR sub;
    int start;
    int expected;
  };
  const Case cases[] = {
    {L"hello world", L"o", 0, 4},
    {L"hello world", L"o", 5, 7},
    {L"hello world", L"world", 0, 6},
    {L"hello world", L"worlds", 0, -1},
    {L"hello world", L"", 3, 3},
    {L"hello world", L"d", 11, -1},
    {L"hello world", L"h", 12, -1},
    {L"hello world", L"h", -1, -1},
    {L"aaab", L"aab", 0, 1},
    {L"", L"", 0, 0},
    {L"", L"a", 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CString(c.text).Find(c.sub, c.start), c.expected)
        << ToUtf8String(c.text) << " / " << ToUtf8String(c.sub) << " from " << c.start;

  struct CharCase {
    LPCWSTR text;
    WCHAR ch;
    int start;
    int find;
    int reverse;
  };
  const CharCase charCases[] = {
    {L"a,b,c", L',', 0, 1, 3},
    {L"a,b,c", L',', 2, 3, 3},
    {L"a,b,c", L',', 4, -1, 3},
    {L"a,b,c", L';', 0, -1, -1},
    {L"", L',', 0, -1, -1},
  };
  for (const CharCase& c : charCases) {
    EXPECT_EQ(CString(c.text).Find(c.ch, c.start), c.find) << ToUtf8String(c.text);
    EXPECT_EQ(CString(c.text).ReverseFind(c.ch), c.reverse) << ToUtf8String(c.text);
  }
  EXPECT_EQ(CString(L"key=value;x").FindOneOf(L";="), 3);
  EXPECT_EQ(CString(L"plain").FindOneOf(L";="), -1);
  EXPECT_EQ(CString(L"plain").FindOneOf(L""), -1);
}

TEST(CStringPieces, LeftMidRightClampToTheText)
{
  struct Case {
    CString actual;
    LPCWSTR expected;
    const char* what;
  };
  const CString s(L"abcdef");
  const Case cases[] = {
    {s.Left(2), L"ab", "Left"},
    {s.Left(10), L"abcdef", "Left beyond the end"},
    {s.Left(-1), L"", "Left negative"},
    {s.Mid(2), L"cdef", "Mid to the end"},
    {s.Mid(2, 3), L"cde", "Mid with a count"},
    {s.Mid(4, 10), L"ef", "Mid count beyond the end"},
    {s.Mid(-2, 3), L"abc", "Mid negative start"},
    {s.Mid(6), L"", "Mid at the end"},
    {s.Mid(9, 2), L"", "Mid beyond the end"},
    {s.Mid(1, -1), L"", "Mid negative count"},
    {s.Right(2), L"ef", "Right"},
    {s.Right(10), L"abcdef", "Right beyond the start"},
    {s.Right(0), L"", "Right zero"},
    {CString(L"abc123def").SpanIncluding(L"abc"), L"abc", "SpanIncluding"},
    {CString(L"abc123def").SpanIncluding(L"123"), L"", "SpanIncluding, no leading match"},
    {CString(L"abc123def").SpanExcluding(L"0123456789"), L"abc", "SpanExcluding"},
    {CString(L"abc").SpanExcluding(L"xyz"), L"abc", "SpanExcluding, none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, CString(c.expected)) << c.what;
}

TEST(CStringPieces, TokenizeSkipsDelimitersAndEndsWithMinusOne)
{
  struct Case {
    LPCWSTR text;
    LPCWSTR delimiters;
    std::vector<CString> tokens;
  };
  const Case cases[] = {
    {L"a,b,c", L",", {L"a", L"b", L"c"}},
    {L",,a,,b,,", L",", {L"a", L"b"}},
    {L"one two;three", L" ;", {L"one", L"two", L"three"}},
    {L",,,", L",", {}},
    {L"", L",", {}},
    {L"whole", L",", {L"whole"}},
    {L"no delimiters", L"", {L"no delimiters"}},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    std::vector<CString> tokens;
    int pos = 0;
    for (int guard = 0; guard < 20; ++guard) {
      CString token = text.Tokenize(c.delimiters, pos);
      if (pos == -1) {
        EXPECT_TRUE(token.IsEmpty());
        break;
      }
      tokens.push_back(token);
    }
    EXPECT_EQ(pos, -1) << ToUtf8String(text);
    EXPECT_EQ(tokens, c.tokens) << ToUtf8String(text);
  }
}

TEST(CStringEdit, Trim)
{
  enum tagSIDE { BOTH, LEFT, RIGHT };
  struct Case {
    LPCWSTR text;
    tagSIDE side;
    int kind;  // 0 white space, 1 one character, 2 a set
    LPCWSTR expected;
  };
  const Case cases[] = {
    {L" \t\r\n text \r\n", BOTH, 0, L"text"},
    {L"  text  ", LEFT, 0, L"text  "},
    {L"  text  ", RIGHT, 0, L"  text"},
    {L"\x3000text\x00A0", BOTH, 0, L"text"},
    {L"   ", BOTH, 0, L""},
    {L"xxtextxx", BOTH, 1, L"text"},
    {L"xxtextxx", LEFT, 1, L"textxx"},
    {L"xxtextxx", RIGHT, 1, L"xxtext"},
    {L"<[text]>", BOTH, 2, L"text"},
    {L"<[te[x]t]>", LEFT, 2, L"te[x]t]>"},
    {L"<[text]>", RIGHT, 2, L"<[text"},
    {L"[]<>", BOTH, 2, L""},
    {L"text", BOTH, 2, L"text"},
  };
  for (const Case& c : cases) {
    CString s(c.text);
    if (c.kind == 0)
      c.side == BOTH ? s.Trim() : c.side == LEFT ? s.TrimLeft() : s.TrimRight();
    else if (c.kind == 1)
      c.side == BOTH ? s.Trim(L'x') : c.side == LEFT ? s.TrimLeft(L'x') : s.TrimRight(L'x');
    else
      c.side == BOTH ? s.Trim(L"<>[]") : c.side == LEFT ? s.TrimLeft(L"<>[]") : s.TrimRight(L"<>[]");
    EXPECT_EQ(s, CString(c.expected)) << ToUtf8String(c.text) << " side " << c.side << " kind " << c.kind;
  }
}

TEST(CStringEdit, Replace)
{
  struct Case {
    LPCWSTR text;
    LPCWSTR from;
    LPCWSTR to;
    LPCWSTR expected;
    int count;
  };
  const Case cases[] = {
    {L"a-b-c", L"-", L"+", L"a+b+c", 2},
    {L"a-b-c", L"-", L"", L"abc", 2},
    {L"a-b-c", L"", L"+", L"a-b-c", 0},
    {L"aaa", L"aa", L"b", L"ba", 1},
    {L"aaaa", L"aa", L"a", L"aa", 2},
    {L"abab", L"ab", L"abab", L"abababab", 2},
    {L"x", L"x", L"x", L"x", 1},
    {L"none", L"zz", L"y", L"none", 0},
    {L"<p>&</p>", L"&", L"&amp;", L"<p>&amp;</p>", 1},
    {L"", L"a", L"b", L"", 0},
  };
  for (const Case& c : cases) {
    CString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count) << ToUtf8String(c.text);
    EXPECT_EQ(s, CString(c.expected)) << ToUtf8String(c.text);
  }
  CString chars(L"a.b.c");
  EXPECT_EQ(chars.Replace(L'.', L'/'), 2);
  EXPECT_EQ(chars, CString(L"a/b/c"));
  EXPECT_EQ(chars.Replace(L'/', L'/'), 0);
}

TEST(CStringEdit, RemoveInsertDelete)
{
  struct Case {
    CString actual;
    int result;
    LPCWSTR expected;
    int expectedResult;
    const char* what;
  };
  auto remove = [](LPCWSTR t, WCHAR ch) { CString s(t); int r = s.Remove(ch); return std::make_pair(s, r); };
  auto insert = [](LPCWSTR t, int at, LPCWSTR what) { CString s(t); int r = s.Insert(at, what); return std::make_pair(s, r); };
  auto insertChar = [](LPCWSTR t, int at, WCHAR ch) { CString s(t); int r = s.Insert(at, ch); return std::make_pair(s, r); };
  auto erase = [](LPCWSTR t, int at, int n) { CString s(t); int r = s.Delete(at, n); return std::make_pair(s, r); };
  const std::pair<CString, int> results[] = {
    remove(L"a b c ", L' '), remove(L"abc", L'x'),
    insert(L"ace", 1, L"b"), insert(L"abc", 99, L"d"), insert(L"bc", -5, L"a"), insertChar(L"ac", 1, L'b'),
    erase(L"abcdef", 1, 2), erase(L"abcdef", 4, 10), erase(L"abcdef", 9, 1), erase(L"abcdef", 2, -1), erase(L"abc", 0, 1),
  };
  const std::pair<LPCWSTR, int> expected[] = {
    {L"abc", 3}, {L"abc", 0},
    {L"abce", 4}, {L"abcd", 4}, {L"abc", 3}, {L"abc", 3},
    {L"adef", 4}, {L"abcd", 4}, {L"abcdef", 6}, {L"abcdef", 6}, {L"bc", 2},
  };
  for (size_t i = 0; i < sizeof(results) / sizeof(results[0]); ++i) {
    EXPECT_EQ(results[i].first, CString(expected[i].first)) << "case " << i;
    EXPECT_EQ(results[i].second, expected[i].second) << "case " << i;
  }
}

TEST(CStringEdit, CaseAndReverse)
{
  CString mixed(L"Gr\x00FC\x00DF Gott \x00C4\x00D6\x0130");
  CString lower = mixed;
  lower.MakeLower();
  EXPECT_EQ(lower.Left(9), CString(L"gr\x00FC\x00DF gott"));
  EXPECT_EQ(lower.Mid(10, 2), CString(L"\x00E4\x00F6"));
  CString upper = mixed;
  upper.MakeUpper();
  EXPECT_EQ(upper.Left(4), CString(L"GR\x00DC\x00DF")) << "sharp s has no single upper-case letter";
  EXPECT_EQ(mixed, CString(L"Gr\x00FC\x00DF Gott \x00C4\x00D6\x0130")) << "copies keep their case";

  CString reversed(L"ab\xD83D\xDE00" L"c");
  reversed.MakeReverse();
  EXPECT_EQ(reversed, CString(L"c\xD83D\xDE00" L"ba")) << "a surrogate pair stays in order";

  CStringA narrow("MiXeD \xC3\x84");
  EXPECT_EQ(CStringA(narrow).MakeLower(), CStringA("mixed \xC3\x84")) << "narrow text maps ASCII only";
  EXPECT_EQ(CStringA(narrow).MakeUpper(), CStringA("MIXED \xC3\x84"));
}

TEST(CStringAccess, IndexesOutsideTheTextThrow)
{
  CString s(L"abc");
  EXPECT_EQ(s.GetAt(0), L'a');
  EXPECT_EQ(s[2], L'c');
  EXPECT_EQ(s.GetAt(3), 0) << "the terminating zero may be read";
  const std::string invalidArg = "CInvalidArgException";
  EXPECT_EQ(afx_test::ThrownClass([&] { s.GetAt(4); }), invalidArg);
  EXPECT_EQ(afx_test::ThrownClass([&] { (void)s[-1]; }), invalidArg);
  EXPECT_EQ(afx_test::ThrownClass([&] { s.SetAt(3, L'x'); }), invalidArg);
  EXPECT_EQ(afx_test::ThrownClass([&] { s.ReleaseBuffer(s.GetAllocLength() + 1); }), invalidArg);
  s.SetAt(1, L'B');
  EXPECT_EQ(s, CString(L"aBc"));
}

TEST(CStringAccess, Buffers)
{
  CString s;
  LPWSTR p = s.GetBuffer(10);
  const WCHAR text[] = L"written";
  for (int i = 0; i < 8; ++i)
    p[i] = text[i];
  EXPECT_EQ(s.GetLength(), 0) << "the length changes at ReleaseBuffer";
  s.ReleaseBuffer();
  EXPECT_EQ(s, CString(L"written"));

  p = s.GetBuffer();
  s.ReleaseBuffer(3);
  EXPECT_EQ(s, CString(L"wri"));

  p = s.GetBufferSetLength(5);
  EXPECT_EQ(s.GetLength(), 5);
  p[3] = L'x';
  p[4] = L'y';
  s.ReleaseBuffer(5);
  EXPECT_EQ(s, CString(L"wrixy"));

  s.Empty();
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.GetString()[0], 0);

  CStringA a;
  char* q = a.GetBufferSetLength(2);
  q[0] = 'o';
  q[1] = 'k';
  a.ReleaseBuffer(2);
  EXPECT_EQ(a, CStringA("ok"));
}

// The narrow instantiation shares the code; a few of its members through
// the same cases show that the narrow character type is handled throughout.
TEST(CStringANarrow, CoreMembers)
{
  CStringA s("  GET /path HTTP/1.1\r\n");
  s.Trim();
  EXPECT_EQ(s, CStringA("GET /path HTTP/1.1"));
  EXPECT_EQ(s.Find("/path"), 4);
  EXPECT_EQ(s.Mid(4, 5), CStringA("/path"));
  EXPECT_EQ(s.Replace("HTTP/1.1", "HTTP/1.0"), 1);
  EXPECT_EQ(s.Right(3), CStringA("1.0"));
  s.Format("%s %d %S", "n", -5, L"wide");
  EXPECT_EQ(s, CStringA("n -5 wide"));
  EXPECT_EQ(CStringA("abc") + "def" + 'g', CStringA("abcdefg"));
  EXPECT_TRUE(CStringA("abc") < "abd");
  EXPECT_EQ(CStringA("ABC").CompareNoCase("abc"), 0);
  const CStringA held("x");
  const char* raw = held;
  EXPECT_EQ(raw[0], 'x');
  int pos = 0;
  EXPECT_EQ(CStringA("k=v").Tokenize("=", pos), CStringA("k"));
}

TEST(CStringNumbers, ParseIntReadsTheLeadingDecimalAsTheRuntimeDoes)
{
  struct Case {
    LPCWSTR text;
    int expected;
  };
  const Case cases[] = {
    {L"42", 42},
    {L"  \t-17 apples", -17},
    {L"+8", 8},
    {L"15min", 15},
    {L"abc", 0},
    {L"", 0},
    {nullptr, 0},
    {L"- 3", 0},
    {L"007", 7},
    {L"2147483647", 2147483647},
    {L"2147483648", 2147483647},
    {L"-2147483648", -2147483647 - 1},
    {L"-99999999999999999999", -2147483647 - 1},
    {L"99999999999999999999", 2147483647},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AfxParseInt(c.text), c.expected) << (c.text != nullptr ? ToUtf8String(c.text) : "null");
}

}  // namespace
