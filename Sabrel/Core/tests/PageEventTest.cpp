// The page event text: what GetFormattedData writes and ParseEventData
// reads, and values of every kind sent through a real click in the chat
// transcript's page (an attribute, a script string literal, the markup of
// "eventdata" and back), which must arrive exactly as they were set.
#include "Sabrel/Core/CSkinnableHTMLTextArea.h"
#include "Sabrel/Core/tests/HtmlViewsTestHelpers.h"

using namespace htmlviews_test;

namespace {

const WCHAR kSep = 0x0001;

CString Text(std::initializer_list<LPCWSTR> parts)
{
  CString text;
  for (LPCWSTR part : parts) {
    text += part;
    text += kSep;
  }
  return text;
}

} // namespace

TEST(PageEvent, FormattedValuesTakeTheFormThePageGivesBack)
{
  const struct {
    const char* what;
    CString value;
    CString formatted;
  } cases[] = {
    {"a less-than sign", L"a<b", L"V=a&amp;lt;b"},
    {"a greater-than sign", L"a>b", L"V=a&amp;gt;b"},
    {"an ampersand, that attribute and markup both decode", L"a&b", L"V=a&amp;amp;b"},
    {"a line break", L"a\r\nb", L"V=a<BR>b"},
    {"a backslash, doubled for the script literal", L"a\\b", L"V=a\\\\b"},
    {"U+0001, the separator, kept out of the text", L"a\x0001" L"b", L"V=a<!--#1-->b"},
    {"a lone CR, which markup would turn into LF", L"a\rb", L"V=a<!--#13-->b"},
    {"an empty value", L"", L"V="},
  };
  for (const auto& c : cases) {
    CSkinHTMLEvent event;
    event.SetData(L"V", c.value);
    EXPECT_TRUE(SameText(c.formatted + kSep, event.GetFormattedData(TRUE)))
      << c.what << ": " << Printable(event.GetFormattedData(TRUE));
    EXPECT_TRUE(SameText(L"V=" + c.value + kSep, event.GetFormattedData(FALSE))) << c.what;
  }
  CSkinHTMLEvent empty;
  EXPECT_TRUE(empty.GetFormattedData(TRUE).IsEmpty());
}

TEST(PageEvent, TextsParseIntoPairs)
{
  const struct {
    const char* what;
    CString text;
    int nEventID;
    int nCount;
    LPCWSTR key;
    CString value;
  } cases[] = {
    {"an event of the eventdata element", Text({L"EVENTID=7", L"NAME=a&lt;b"}), 7, 2, L"NAME", L"a<b"},
    {"no separator at all", L"EVENTID=5", -1, 0, nullptr, L""},
    {"text after the last separator", Text({L"A=1"}) + L"EVENTID=5", -1, 1, L"A", L"1"},
    {"a value holding '='", Text({L"X=1=2"}), -1, 1, L"X", L"1=2"},
    {"a segment without '='", Text({L"junk", L"K=v"}), -1, 1, L"K", L"v"},
    {"a repeated key keeps its last value", Text({L"K=1", L"K=2"}), -1, 1, L"K", L"2"},
    {"an event id that is no number", Text({L"EVENTID=abc"}), 0, 1, nullptr, L""},
    {"an event id with trailing text", Text({L"EVENTID=12x"}), 12, 1, nullptr, L""},
    {"markup of a line break", Text({L"K=a<BR>b"}), -1, 1, L"K", L"a\r\nb"},
    {"entities undone in one pass", Text({L"K=&amp;lt;&lt;BR&gt;"}), -1, 1, L"K", L"&lt;<BR>"},
    {"a space the markup wrote as an entity", Text({L"K=a&nbsp;b"}), -1, 1, L"K", L"a\x00A0" L"b"},
    {"a character kept out of the text", Text({L"K=<!--#1-->x<!--#13-->"}), -1, 1, L"K", L"\x0001x\r"},
    {"something only like such a comment", Text({L"K=<!--#x--><!--#70000-->"}), -1, 1, L"K",
     L"<!--#x--><!--#70000-->"},
    {"an unknown entity stays", Text({L"K=&copy;&"}), -1, 1, L"K", L"&copy;&"},
  };
  for (const auto& c : cases) {
    CSkinHTMLEvent event(c.text);
    EXPECT_EQ(c.nEventID, event.GetEventID()) << c.what;
    EXPECT_EQ(c.nCount, event.GetCount()) << c.what;
    if (c.key != nullptr) {
      CString value;
      EXPECT_TRUE(event.GetData(c.key, value)) << c.what;
      EXPECT_TRUE(SameText(c.value, value)) << c.what << ": " << Printable(value);
    }
  }
}

TEST(PageEvent, NumbersAreReadAndWrittenInDecimal)
{
  CSkinHTMLEvent event(Text({L"N=42", L"M=x"}));
  UINT n = 99;
  EXPECT_TRUE(event.GetData(L"N", n));
  EXPECT_EQ(42u, n);
  EXPECT_TRUE(event.GetData(L"M", n));
  EXPECT_EQ(0u, n);
  EXPECT_FALSE(event.GetData(L"absent", n));
  EXPECT_EQ(0u, n);
  event.SetData(L"EVENTID", 8u);
  EXPECT_EQ(8, event.GetEventID());
  CString text;
  EXPECT_TRUE(event.GetData(L"EVENTID", text));
  EXPECT_EQ(CString(L"8"), text);
}

// Each value is set in the record of a message block; a real click on the
// block's name delivers the record to the transcript's owner.
TEST(PageEvent, ValuesOfEveryKindSurviveARealClick)
{
  CString veryLong;
  for (int i = 0; i < 20000; ++i)
    veryLong += (i % 7 == 0) ? L"<&\r\n'\"\\" : L"abc";
  const struct {
    const char* what;
    CString value;
  } cases[] = {
    {"plain text", L"plain text"},
    {"markup characters", L"a<b>c&d"},
    {"entities written as text", L"&lt; &amp; &gt; &nbsp; &quot; &#1;"},
    {"a tag name as text", L"<BR> and <br/>"},
    {"closing markup and a script", L"</div><script>alert(1)</script>"},
    {"an attribute breaking out", L"\" onclick=\"x\" '"},
    {"apostrophes and backslashes", L"it's \\' \\\\ \\"},
    {"line breaks of every kind", L"a\r\nb\rc\nd\r\n\r\n"},
    {"U+0001 inside a value", L"x\x0001" L"EVENTID=9\x0001" L"y"},
    {"only the separator", L"\x0001"},
    {"the comment that carries such characters", L"<!--#1-->"},
    {"blanks and tabs", L"  two  spaces\tand a tab  "},
    {"a no-break space", L"a\x00A0" L"b"},
    {"characters beyond the first plane", L"smile \xD83D\xDE00 ok"},
    {"a lone surrogate", L"x\xD800" L"y"},
    {"an equals sign", L"k=v=w"},
    {"an empty value", L""},
    {"a very long value", veryLong},
  };

  CSkinScope skins(HtmlSkinsFolder(), L"Html A");
  CHostWindow host;
  ASSERT_TRUE(host.Make(40, 40, 420, 300));
  CSkinnableHTMLTextArea transcript;
  ASSERT_TRUE(transcript.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 280), &host, 1413));
  CEventRecorder recorder;
  transcript.RegisterEventHandler(&recorder);
  ASSERT_TRUE(WaitReady(transcript));

  for (const auto& c : cases) {
    transcript.ResetText();
    CSkinHTMLEvent event;
    event.SetData(L"V", c.value);
    event.SetData(L"NAME", L"n");
    ASSERT_EQ(1, transcript.AppendText(L"Me", L"hello", TRUE, &event, 0)) << c.what;
    tavuro_test::PumpFor(30);
    size_t before = recorder.m_events.size();
    tavuro_test::Click(OnScreen(transcript, 12, 10));
    ASSERT_TRUE(WaitEvents(recorder, before + 1)) << c.what;
    const CEventRecorder::CEvent& got = recorder.m_events.back();
    EXPECT_EQ(0, got.nEventID) << c.what;
    EXPECT_EQ(3, got.nCount) << c.what << ": no pair more, none less";
    EXPECT_TRUE(SameText(c.value, got.Get(L"V"))) << c.what << ": " << Printable(got.Get(L"V"));
    EXPECT_TRUE(InnerHTML(transcript, L"eventdata").IsEmpty()) << c.what << ": emptied for the next click";
  }
  transcript.UnregisterEventHandler();
}
