// The chat transcript on its page: message blocks of both directions with
// their click events, notes, multimedia buttons, smiley images, text from
// outside that must show as the text it is, the skin's style sheet and a
// skin switch while the transcript is open, and how it looks in the two
// shipped skins.
#include "Sabrel/Core/CSkinnableHTMLTextArea.h"
#include "Sabrel/Core/tests/HtmlViewsTestHelpers.h"

using namespace htmlviews_test;
using tavuro_test::PumpFor;

namespace {

const CRect kControlRect(0, 0, 400, 280);
const int kBlockHeight = 40;  // the test skins' name and message lines, 20 pixels each

CString Img(const CString& path)
{
  return L"<img src=\"" + path + L"\" border=\"0\">";
}

// The markup the page gives back for escaped text: a double quote stands as
// itself in text.
CString AsServed(const CString& escaped)
{
  CString text = escaped;
  text.Replace(L"&quot;", L"\"");
  return text;
}

// A transcript on a host window, registered with a recorder, on the skin
// given.
struct CTranscriptFixture {
  CSkinScope skins;
  CHostWindow host;
  CSkinnableHTMLTextArea transcript;
  CEventRecorder recorder;

  explicit CTranscriptFixture(const CString& folder = HtmlSkinsFolder(), const CString& skin = L"Html A")
      : skins(folder, skin)
  {
  }
  bool Open(int x = 40, int y = 40, const CRect& rect = kControlRect)
  {
    if (!host.Make(x, y, rect.Width() + 20, rect.Height() + 20) ||
        !transcript.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, &host, 1413))
      return false;
    transcript.RegisterEventHandler(&recorder);
    return WaitReady(transcript);
  }
  POINT At(int x, int y) const { return OnScreen(transcript, x, y); }
};

} // namespace

TEST(Transcript, EscapeTextMakesPlainTextIntoTheMarkupThatShowsIt)
{
  const struct {
    CString text;
    CString escaped;
  } cases[] = {
    {L"plain", L"plain"},
    {L"a & b < c > d \"e\" 'f'", L"a &amp; b &lt; c &gt; d &quot;e&quot; 'f'"},
    {L"&lt; stays text", L"&amp;lt; stays text"},
    {L"one\r\ntwo\rthree\nfour", L"one<BR>two<BR>three<BR>four"},
    {L"", L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.escaped, CSkinnableHTMLTextArea::EscapeText(c.text)) << Printable(c.text);
}

TEST(Transcript, BlocksOfBothDirectionsDeliverTheirClicks)
{
  CTranscriptFixture f;
  CSkinnableHTMLTextArea early;
  EXPECT_EQ(0, early.AppendText(L"<b>x</b>")) << "no page, nothing kept";
  ASSERT_TRUE(f.Open());
  EXPECT_EQ(CString(L"TEXTAREA"), f.transcript.GetKey());
  EXPECT_EQ(0, f.transcript.AppendText(L"", L"text", TRUE, nullptr, 0)) << "no name";
  EXPECT_EQ(0, f.transcript.AppendText(L"Me", L"", TRUE, nullptr, 0)) << "no message";

  CSkinHTMLEvent sent;
  sent.SetData(L"URL", L"http://example.com/a?b=1&c=2");
  ASSERT_EQ(1, f.transcript.AppendText(L"Me:", L"first", TRUE, &sent, 0));
  CSkinHTMLEvent received;
  received.SetData(L"URL", L"http://example.com/it's");
  ASSERT_EQ(1, f.transcript.AppendText(L"Buddy: ", L"second", FALSE, &received, 0x20));
  EXPECT_EQ(32, received.GetEventID()) << "flags 0x20 set the record's event id";
  ASSERT_EQ(1, f.transcript.AppendText(L"Me:", L"without a record", TRUE, nullptr, 0));
  PumpFor(50);

  EXPECT_EQ(CString(L"first"), InnerHTML(f.transcript, L"sender_msg0"));
  EXPECT_EQ(CString(L"Buddy: "), InnerHTML(f.transcript, L"recipient0"));
  EXPECT_EQ(CString(L"without a record"), InnerHTML(f.transcript, L"sender_msg1"));

  const struct {
    const char* what;
    int y;
    int nEventID;
    LPCWSTR url;
  } clicks[] = {
    {"own name", 10, 0, L"http://example.com/a?b=1&c=2"},
    {"own text", 30, 1, L"http://example.com/a?b=1&c=2"},
    {"buddy's name", kBlockHeight + 10, 2, L"http://example.com/it's"},
    {"buddy's text", kBlockHeight + 30, 3, L"http://example.com/it's"},
  };
  for (const auto& c : clicks) {
    size_t before = f.recorder.m_events.size();
    tavuro_test::Click(f.At(200, c.y));
    ASSERT_TRUE(WaitEvents(f.recorder, before + 1)) << c.what;
    EXPECT_EQ(c.nEventID, f.recorder.m_events.back().nEventID) << c.what;
    EXPECT_EQ(2, f.recorder.m_events.back().nCount) << c.what;
    EXPECT_EQ(CString(c.url), f.recorder.m_events.back().Get(L"URL")) << c.what;
  }
  // A block appended without a record delivers nothing.
  size_t before = f.recorder.m_events.size();
  tavuro_test::Click(f.At(200, 2 * kBlockHeight + 10));
  PumpFor(200);
  EXPECT_EQ(before, f.recorder.m_events.size());

  // After clearing, the numbering goes on.
  f.transcript.ResetText();
  EXPECT_TRUE(InnerHTML(f.transcript, L"eventarea").IsEmpty());
  ASSERT_EQ(1, f.transcript.AppendText(L"Me:", L"again", TRUE, nullptr, 0));
  ASSERT_EQ(1, f.transcript.AppendText(L"Buddy:", L"again", FALSE, nullptr, 0));
  EXPECT_EQ(CString(L"again"), InnerHTML(f.transcript, L"sender_msg2"));
  EXPECT_EQ(CString(L"again"), InnerHTML(f.transcript, L"recipient_msg1"));
}

TEST(Transcript, MultimediaButtonDeliversOnlyItsImageAndMessage)
{
  CTranscriptFixture f;
  ASSERT_TRUE(f.Open());
  const struct {
    const char* what;
    BOOL bSender;
    LPCWSTR id;
  } cases[] = {{"sent", TRUE, L"sender_mms0"}, {"received", FALSE, L"recp_mms0"}};
  for (const auto& c : cases) {
    f.transcript.ResetText();
    CSkinHTMLEvent record;
    record.SetData(L"MMS_BUTTON", HtmlSkinFile("HtmlA", "mms.bmp"));
    record.SetData(L"MMS_IMAGE", L"C:\\mms\\it's \"a\" <pic>.jpg");
    record.SetData(L"MMS_MESSAGE", L"look & see");
    record.SetData(L"URL", L"http://x/");
    ASSERT_EQ(1, f.transcript.AppendText(L"Name", L"with a picture", c.bSender, &record, 0x10)) << c.what;
    PumpFor(50);
    SIZE button = OffsetSize(f.transcript, c.id);
    ASSERT_GE(button.cy, 16) << c.what << ": the button stands between name and text";
    size_t before = f.recorder.m_events.size();
    tavuro_test::Click(f.At(button.cx > 30 ? 12 : 4, 20 + button.cy / 2));
    ASSERT_TRUE(WaitEvents(f.recorder, before + 1)) << c.what;
    const CEventRecorder::CEvent& got = f.recorder.m_events.back();
    EXPECT_EQ(8, got.nEventID) << c.what;
    EXPECT_EQ(3, got.nCount) << c.what;
    EXPECT_EQ(CString(L"C:\\mms\\it's \"a\" <pic>.jpg"), got.Get(L"MMS_IMAGE")) << c.what;
    EXPECT_EQ(CString(L"look & see"), got.Get(L"MMS_MESSAGE")) << c.what;
    // The text after the button still delivers the whole record.
    tavuro_test::Click(f.At(200, 20 + button.cy + 10));
    ASSERT_TRUE(WaitEvents(f.recorder, before + 2)) << c.what;
    EXPECT_EQ(c.bSender ? 1 : 3, f.recorder.m_events.back().nEventID) << c.what;
    EXPECT_EQ(CString(L"http://x/"), f.recorder.m_events.back().Get(L"URL")) << c.what;
  }
}

TEST(Transcript, NotesTakeTheirTypesClassAndTheStateNoteCanBeRemoved)
{
  CTranscriptFixture f;
  ASSERT_TRUE(f.Open());
  const struct {
    int type;
    LPCWSTR markup;
  } notes[] = {
    {1, L"<div class=\"note_warning\">warn</div>"},
    {2, L"<div class=\"note_status\">status</div>"},
    {3, L"<div class=\"note_buddystate\" id=\"note_buddystate\">state</div>"},
    {7, L"<div class=\"note_alerts\">alert</div>"},
  };
  CString expected;
  for (const auto& n : notes) {
    CString text = CString(n.markup).Mid(CString(n.markup).Find(L'>') + 1);
    text = text.Left(text.Find(L'<'));
    EXPECT_EQ(1, f.transcript.AppendNote(static_cast<eMessageNoteType>(n.type), text, L"unused"));
    expected += n.markup;
  }
  EXPECT_EQ(expected, InnerHTML(f.transcript, L"eventarea"));
  // The page's own function takes the state note out, whatever its arguments.
  LPCWSTR args[] = {L"note_buddystateID1", L"buddy"};
  EXPECT_EQ(S_OK, f.transcript.get_Document()->CallFunction(L"deleteHTMLElement", args, 2));
  IHtmlElement* pNote = nullptr;
  EXPECT_FALSE(f.transcript.FindElement(L"note_buddystate", &pNote));
  EXPECT_EQ(-1, InnerHTML(f.transcript, L"eventarea").Find(L"state"));
}

TEST(Transcript, SmileysBecomeImagesInOnePassOverTheText)
{
  const CString smile = L"Z:\\skins\\a\\smile.png";
  const CString wink = L"Z:\\skins\\a\\wink.png";
  const CString other = L"Z:\\skins\\a\\other.png";
  const struct {
    const char* what;
    std::vector<std::pair<CString, CString>> map;
    CString text;
    CString expected;
  } cases[] = {
    {"overlapping codes: the longest at a place wins", {{L":)", smile}, {L":))", wink}}, L"a:)))b",
     L"a" + Img(wink) + L")b"},
    {"a code inside a longer one, whatever the map's order", {{L"y)", smile}, {L"(y)", wink}}, L"(y) y)",
     Img(wink) + L" " + Img(smile)},
    {"codes never match inside an image put in before", {{L":)", smile}, {L":\\", other}, {L"a\\", other}},
     L"hi :) there", L"hi " + Img(smile) + L" there"},
    {"codes in a link's address and text stay", {{L":)", smile}},
     L"<a href=\"http://x/:)\">http://x/:)</a> :)", L"<a href=\"http://x/:)\">http://x/:)</a> " + Img(smile)},
    {"codes in a tag's attribute stay", {{L":)", smile}}, L"<span title=\":)\">t</span>",
     L"<span title=\":)\">t</span>"},
    {"codes inside an entity stay", {{L";)", smile}, {L"t;", wink}}, L"a&lt;)b &gt;)", L"a&lt;)b &gt;)"},
    {"a code with markup characters matches its escaped form", {{L"<3", smile}}, L"I &lt;3 you <3",
     L"I " + Img(smile) + L" you &lt;3"},
    {"a code with an ampersand, in its escaped form only", {{L"&)", smile}}, L"&amp;) &)",
     Img(smile) + L" &amp;)"},
    {"a text made only of codes", {{L":)", smile}, {L":(", wink}}, L":):(:):(",
     Img(smile) + Img(wink) + Img(smile) + Img(wink)},
    {"a code right after a tag", {{L":)", smile}}, L"<b>x</b>:)", L"<b>x</b>" + Img(smile)},
    {"an image path is escaped for its attribute", {{L":)", L"Z:\\a\"b&c.png"}}, L":)",
     L"<img src=\"Z:\\a&quot;b&amp;c.png\" border=\"0\">"},
    {"no codes in the text", {{L":)", smile}}, L"nothing here", L"nothing here"},
  };
  CTranscriptFixture f;
  ASSERT_TRUE(f.Open());
  int n = 0;
  for (const auto& c : cases) {
    CMapStringToString map;
    for (const auto& entry : c.map)
      map.SetAt(entry.first, entry.second);
    f.transcript.SetIconsMap(&map);
    ASSERT_EQ(1, f.transcript.AppendText(L"Me", c.text, TRUE, nullptr, 0)) << c.what;
    CString id;
    id.Format(L"sender_msg%d", n++);
    EXPECT_EQ(c.expected, InnerHTML(f.transcript, id)) << c.what << ": " << Printable(InnerHTML(f.transcript, id));
  }
  f.transcript.SetIconsMap(nullptr);
  ASSERT_EQ(1, f.transcript.AppendText(L"Me", L":)", TRUE, nullptr, 0));
  CString id;
  id.Format(L"sender_msg%d", n);
  EXPECT_EQ(Img(smile), InnerHTML(f.transcript, id)) << "a null map changes nothing";
}

TEST(Transcript, TextFromOutsideShowsAsTheTextItIs)
{
  CString huge;
  huge.Preallocate(1 << 20);
  while (huge.GetLength() < (1 << 20))
    huge += L"<b>bold?</b> &amp; <img src=x> ";
  const struct {
    const char* what;
    CString text;
    bool copy;  // also read back as the text the user sees
  } cases[] = {
    {"an image with a handler", L"<img src=x onerror=alert(1)>", true},
    {"closing the block and a script", L"</div></div><script>alert(1)</script>", true},
    {"an entity written as text", L"&lt; is not <", true},
    {"quotes and a handler", L"\" onclick=\"setEvent('x','EVENTID=9\x0001')\" '", true},
    {"a megabyte of markup", huge, false},
  };
  CTranscriptFixture f;
  ASSERT_TRUE(f.Open());
  int n = 0;
  for (const auto& c : cases) {
    f.transcript.ResetText();
    CString name = CSkinnableHTMLTextArea::EscapeText(L"Mallory <b>");
    CString message = CSkinnableHTMLTextArea::EscapeText(c.text);
    DWORD start = ::GetTickCount();
    ASSERT_EQ(1, f.transcript.AppendText(name, message, FALSE, nullptr, 0)) << c.what;
    PumpFor(50);
    EXPECT_LT(::GetTickCount() - start, 20000u) << c.what;
    CString id;
    id.Format(L"recipient_msg%d", n++);
    CString area = InnerHTML(f.transcript, L"eventarea");
    EXPECT_TRUE(AsServed(message) == InnerHTML(f.transcript, id)) << c.what;
    for (LPCWSTR tag : {L"<img", L"<script", L"<b>"})
      EXPECT_EQ(-1, area.Find(tag)) << c.what << ": no " << tavuro_test::Narrow(tag) << " element";
    if (c.copy) {
      f.transcript.SelectAll();
      f.transcript.CopyToClipboard();
      std::string shown = ClipboardText();
      EXPECT_NE(std::string::npos, shown.find(tavuro_test::Narrow(CString(c.text).Left(20))))
        << c.what << ": " << shown;
      EXPECT_NE(std::string::npos, shown.find("Mallory <b>")) << c.what;
    }
  }
}

TEST(Transcript, SkinSwitchRestylesTheOpenTranscript)
{
  CTranscriptFixture f;
  ASSERT_TRUE(f.Open());
  ASSERT_EQ(1, f.transcript.AppendText(L"Me", L"a :)", TRUE, nullptr, 0));
  ASSERT_EQ(1, f.transcript.AppendText(L"Buddy", L"b", FALSE, nullptr, 0));
  PumpFor(100);
  EXPECT_NE(-1, InnerHTML(f.transcript, L"sender_msg0").Find(L"yellow.bmp"));
  auto probe = [&](const char* shotName, COLORREF senderName, COLORREF senderText, COLORREF recipientName,
                   COLORREF body) {
    tavuro_test::CScreenshot shot(shotName);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    POINT a = f.At(300, 10), b = f.At(300, 30), c = f.At(300, kBlockHeight + 10), d = f.At(300, 200);
    EXPECT_TRUE(tavuro_test::ProbesMatch(shot, {{"own name", a.x, a.y, senderName},
                                                {"own text", b.x, b.y, senderText},
                                                {"buddy's name", c.x, c.y, recipientName},
                                                {"page below the blocks", d.x, d.y, body}}));
  };
  probe("transcript-skin-a", RGB(0xC0, 0, 0), RGB(0xFF, 0xE0, 0xA0), RGB(0, 0x80, 0), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_NE(-1, f.transcript.GetStyleSheet().Find(L".sender {height: 20px;"));

  f.skins.Select(L"Html B");
  PumpFor(100);
  // The body's picture comes from the skin's folder through [SKIN_PATH].
  CString sheet = f.transcript.GetStyleSheet();
  EXPECT_NE(-1, sheet.Find(L"url('file:///" + HtmlSkinsFolder() + L"\\HtmlB\\cyan.bmp')")) << Printable(sheet);
  probe("transcript-skin-b", RGB(0, 0, 0xC0), RGB(0xA0, 0xE0, 0xFF), RGB(0x80, 0, 0x80), RGB(0, 0xFF, 0xFF));
  // Blocks already shown keep their smileys; new ones get the new skin's.
  ASSERT_EQ(1, f.transcript.AppendText(L"Me", L"c :)", TRUE, nullptr, 0));
  EXPECT_NE(-1, InnerHTML(f.transcript, L"sender_msg0").Find(L"yellow.bmp"));
  EXPECT_NE(-1, InnerHTML(f.transcript, L"sender_msg1").Find(L"green.bmp"));
  // A skin without note texts gives the built-in ones.
  EXPECT_NE(-1, sheet.Find(L".note_status {padding-left:2px;")) << Printable(sheet);
}

TEST(Transcript, ShippedSkinsShowTheConversationWithSmileys)
{
  const struct {
    LPCWSTR skin;
    const char* shot;
    COLORREF senderBackground;
  } skins[] = {{L"Default V.5 Tavuro Theme", "transcript-default", RGB(0xE6, 0xEF, 0xFC)},
               {L"Tavuro Graphite", "transcript-graphite", RGB(0xD9, 0xF2, 0xEE)}};
  for (const auto& s : skins) {
    CTranscriptFixture f(ShippedSkinsFolder(), s.skin);
    ASSERT_TRUE(f.Open(60, 60, CRect(0, 0, 420, 360)));
    CSkinHTMLEvent event;
    auto say = [&](LPCWSTR name, LPCWSTR text, BOOL own) {
      f.transcript.AppendText(CSkinnableHTMLTextArea::EscapeText(name), CSkinnableHTMLTextArea::EscapeText(text),
                              own, &event, 32);
    };
    say(L"Anna:", L"Hi Ben :) are you there?", TRUE);
    say(L"Ben: ", L"Yes! :D Just back from the lake (y)", FALSE);
    f.transcript.AppendNote(NOTE_STATUS, L"Ben is now away", L"");
    say(L"Anna:", L"Great ;) send me the photos <3", TRUE);
    say(L"Ben: ", L"Sure, a moment B) they are big :P", FALSE);
    f.transcript.AppendNote(NOTE_WARNING, L"The message could not be delivered to the phone.", L"");
    say(L"Anna:", L"No hurry :*\r\nsee you tomorrow XD", TRUE);
    PumpFor(500);
    tavuro_test::CScreenshot shot(s.shot);
    ASSERT_TRUE(shot.Ok()) << shot.Error();
    CRect rect;
    f.transcript.GetWindowRect(&rect);
    EXPECT_GT(tavuro_test::CountNear(shot, rect, s.senderBackground, 4), 2000) << s.shot;
    CString area = InnerHTML(f.transcript, L"eventarea");
    EXPECT_EQ(9, area.Replace(L"<img ", L"<img ")) << s.shot << ": every smiley became a picture";
  }
}

TEST(Transcript, LinksMadeOfWholeTexts)
{
  const struct {
    CString text;
    CString expected;
  } cases[] = {
    {L"someone@example.com", L"<a href=\"mailto:someone@example.com\">someone@example.com</a>"},
    {L"www.example.com", L"<a href=\"#\">www.example.com</a>"},
    {L"just words", L"just words"},
  };
  CSkinnableHTMLTextArea transcript;
  for (const auto& c : cases) {
    CString text = c.text;
    transcript.ReplaceHTTPPrefixTags(text);
    EXPECT_EQ(c.expected, text) << Printable(c.text);
  }
}
