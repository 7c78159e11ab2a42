// innerHTML as the host relies on it: the page event text round-trips from a
// click handler through "eventdata" back to the host, markup is serialised
// in the agreed form, appends equal a full parse, and removal, class changes
// and element handles behave as in the DOM.
#include "Platform/HtmlView/CHtmlLoader.h"
#include "Platform/HtmlView/CHtmlScript.h"
#include "Platform/HtmlView/CHtmlSerializer.h"
#include "HtmlViewTestPages.h"
#include <functional>

using namespace htmlview_test;

namespace {

std::string Get(IHtmlElement* element)
{
  BSTR text = nullptr;
  EXPECT_EQ(S_OK, element->get_innerHTML(&text));
  return ToString(text);
}

void Put(IHtmlElement* element, const std::string& html)
{
  std::u16string wide = htmlview::U16FromUtf8(html);
  EXPECT_EQ(S_OK, element->put_innerHTML(htmlview::WidePtr(wide)));
}

IHtmlElement* Find(CHtmlDocument& doc, const char* id)
{
  IHtmlElement* element = nullptr;
  std::u16string wide = htmlview::U16FromUtf8(id);
  EXPECT_EQ(S_OK, doc.FindElement(htmlview::WidePtr(wide), &element)) << id;
  return element;
}

}  // namespace

TEST(InnerHtml, PageEventTextRoundTripsThroughTheClickHandler)
{
  struct Case {
    const char* what;
    std::string value;
  };
  const Case cases[] = {
    {"less-than", "a<b"},
    {"greater-than and ampersand", "x > y & z"},
    {"apostrophe", "O'Brien's"},
    {"double quotes", "say \"hi\""},
    {"line breaks", "one\r\ntwo\r\n\r\nthree"},
    {"backslash", "C:\\skins\\blue"},
    {"equals signs", "1=2=3"},
    {"non-ASCII", "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"},
    {"everything", "<b>'x' & \"y\"</b>\r\n\\"},
  };
  for (const Case& c : cases) {
    // The transcript's markup for a name that carries this value.
    std::string formatted = "EVENTID=0\x01NAME=" + FormatValue(c.value) + "\x01";
    std::string body = "<div id=eventarea><div id=sender0 onClick=\"setEvent('sender0','" + InAttribute(formatted) +
                       "');\" class=sender>Me</div></div><div id=eventdata></div>";
    CHtmlDocument::Ptr doc = OwnPage("transcript", body);

    std::string handler = doc->FindById("sender0")->AttributeValue("onclick");
    EXPECT_EQ(S_OK, CHtmlScript::RunHandler(*doc, handler)) << c.what;

    IHtmlElement* data = Find(*doc, "eventdata");
    std::string stored = Get(data);
    EXPECT_EQ("EVENTID=0\x01NAME=" + c.value + "\x01", UnescapeValue(stored)) << c.what << ": " << stored;
    Put(data, "");
    EXPECT_EQ("", Get(data)) << c.what;
    data->Release();
  }
}

TEST(InnerHtml, SerialisesInTheAgreedForm)
{
  struct Case {
    const char* what;
    std::string set;
    std::string get;
  };
  const Case cases[] = {
    {"entities stay entities", "a &amp; b &lt; c &gt; d", "a &amp; b &lt; c &gt; d"},
    {"bare ampersand", "fish & chips", "fish &amp; chips"},
    {"no-break space", "x&nbsp;y\xC2\xA0z", "x&nbsp;y&nbsp;z"},
    {"line breaks in upper case", "a<br>b<BR/>c<br />d", "a<BR>b<BR>c<BR>d"},
    {"quotes in text unchanged", "it's \"quoted\"", "it's \"quoted\""},
    {"U+0001 and other controls", "K=V\x01L=W\x01\x02\x1F", "K=V\x01L=W\x01\x02\x1F"},
    {"C1 control", "a\xC2\x85z", "a\xC2\x85z"},
    {"references to private-use characters beside a control", "K\x01&#xF701;&#62977x",
     "K\x01\xEF\x9C\x81\xEF\x98\x81x"},
    {"attributes quoted", "<div class=a title='x\"y' data-x=1>t</div>",
     "<div class=\"a\" title=\"x&quot;y\" data-x=\"1\">t</div>"},
    {"handler attribute kept", "<div onClick=\"setEvent('a\\'b','\x01');\">n</div>",
     "<div onclick=\"setEvent('a\\'b','\x01');\">n</div>"},
    {"unclosed elements closed", "<p>x<b>y", "<p>x<b>y</b></p>"},
    {"void elements", "<img src=\"C:\\a.png\" border=0>", "<img src=\"C:\\a.png\" border=\"0\">"},
    {"comments", "a<!-- note -->b", "a<!-- note -->b"},
    {"tables get their body", "<table><tr><td>1</td></tr></table>",
     "<table><tbody><tr><td>1</td></tr></tbody></table>"},
    {"empty", "", ""},
  };
  CHtmlDocument::Ptr doc = OwnPage("", "<div id=target></div>");
  IHtmlElement* target = Find(*doc, "target");
  for (const Case& c : cases) {
    Put(target, c.set);
    EXPECT_EQ(c.get, Get(target)) << c.what;
    // What comes back reads back the same.
    Put(target, Get(target));
    EXPECT_EQ(c.get, Get(target)) << c.what << " (second round)";
  }
  target->Release();
}

TEST(InnerHtml, AppendingABlockEqualsParsingTheWhole)
{
  struct Case {
    const char* what;
    std::string before;
    std::string block;
  };
  const Case cases[] = {
    {"message block", "<div class=sender_bg><div id=sender0>Me</div></div>",
     "<div class=recipient_bg><div id=recipient0 onClick=\"setEvent('recipient0','EVENTID=2\x01');\">You</div>"
     "<div class=recipient_msg>hi &amp; bye<BR>next</div></div>"},
    {"into an empty transcript", "", "<div class=note_status>online</div>"},
    {"after text", "tail text", "<div>x</div>"},
    {"text block", "<div>a</div>", "more text<div>b</div>"},
    {"formatting after formatting", "<b>bold</b>", "<b>again</b> <i>it</i>"},
    {"stray end tags", "<div>a</div>", "<div>b</div></div></td>c"},
  };
  for (const Case& c : cases) {
    CHtmlDocument::Ptr appended = OwnPage("", "<div id=eventarea></div>");
    CHtmlDocument::Ptr whole = OwnPage("", "<div id=eventarea></div>");
    IHtmlElement* a = Find(*appended, "eventarea");
    IHtmlElement* w = Find(*whole, "eventarea");
    Put(a, c.before);
    Put(a, Get(a) + c.block);
    Put(w, c.before + c.block);
    EXPECT_EQ(Get(w), Get(a)) << c.what;
    a->Release();
    w->Release();
  }
}

namespace {

// Records what the layout would be told.
struct CRecordingObserver : IHtmlDocumentObserver {
  std::vector<std::string> calls;
  void OnChildrenReplaced(CHtmlNode* parent) override { calls.push_back("replaced " + parent->AttributeValue("id")); }
  void OnChildrenAppended(CHtmlNode* parent, size_t first) override
  {
    calls.push_back("appended " + parent->AttributeValue("id") + " from " + std::to_string(first));
  }
  void OnElementChanged(CHtmlNode* element) override { calls.push_back("changed " + element->AttributeValue("id")); }
  void OnNodeRemoved(CHtmlNode* parent, CHtmlNode* node) override
  {
    calls.push_back("removed " + node->AttributeValue("id") + " from " + parent->AttributeValue("id"));
  }
  void OnStyleSheetsChanged() override { calls.push_back("styles"); }
  bool GetOffsetSize(CHtmlNode*, SIZE* size) override
  {
    size->cx = 7;
    size->cy = 3;
    return true;
  }
};

}  // namespace

TEST(InnerHtml, TranscriptAppendsReachTheLayoutAsAppends)
{
  CHtmlDocument::Ptr doc = OwnPage("transcript", "<div id=eventarea></div><div id=eventdata></div>");
  CRecordingObserver observer;
  doc->SetObserver(&observer);
  IHtmlElement* area = Find(*doc, "eventarea");
  for (int i = 0; i < 3; ++i)
    Put(area, Get(area) + "<div class=sender_bg id=b" + std::to_string(i) + ">m</div>");
  // A click in between changes "eventdata", and the host reads and empties
  // it; the next append still appends.
  CHtmlScript::RunHandler(*doc, "setEvent('k','EVENTID=0\x01')");
  IHtmlElement* data = Find(*doc, "eventdata");
  EXPECT_EQ("EVENTID=0\x01", Get(data));
  Put(data, "");
  data->Release();
  Put(area, Get(area) + "<div id=b3>m</div>");
  // A different content replaces.
  Put(area, "<div id=only>x</div>");
  const std::vector<std::string> expected = {
    "appended eventarea from 0", "appended eventarea from 1", "appended eventarea from 2",
    "replaced eventdata", "replaced eventdata", "appended eventarea from 3", "replaced eventarea"};
  EXPECT_EQ(expected, observer.calls);
  area->Release();
  doc->SetObserver(nullptr);
}

TEST(InnerHtml, SharedMarkupIsReadWithoutCopiesAndStaysAsReadWhileHeld)
{
  CHtmlDocument::Ptr doc = OwnPage("transcript", "<div id=eventarea><div>first</div></div>");
  IHtmlElement* area = Find(*doc, "eventarea");
  IHtmlText* held = nullptr;
  ASSERT_EQ(S_OK, area->GetInnerHTML(&held));
  IHtmlText* again = nullptr;
  ASSERT_EQ(S_OK, area->GetInnerHTML(&again));
  EXPECT_EQ(held->Chars(), again->Chars()) << "the element's markup itself, not a copy";
  again->Release();

  // Written back longer while the host still holds what it read: the held
  // text keeps what it said, the element answers the new content.
  std::u16string before(reinterpret_cast<const char16_t*>(held->Chars()), held->Length());
  std::u16string longer = before + u"<div>second</div>";
  ASSERT_EQ(S_OK, area->SetInnerHTML(htmlview::WidePtr(longer), static_cast<UINT>(longer.size())));
  EXPECT_EQ(u"<div>first</div>", std::u16string(reinterpret_cast<const char16_t*>(held->Chars()), held->Length()));
  EXPECT_EQ(0, held->Chars()[held->Length()]) << "ended by a zero";
  held->Release();
  EXPECT_EQ("<div>first</div><div>second</div>", Get(area));

  // A counted text is read to its length, U+0000 included and what follows
  // the length left out.
  const wchar_t counted[] = L"a\0b<i>c</i>never";
  ASSERT_EQ(S_OK, area->SetInnerHTML(counted, 11));
  EXPECT_EQ("ab<i>c</i>", Get(area));
  EXPECT_EQ(S_OK, area->SetInnerHTML(nullptr, 0));
  EXPECT_EQ("", Get(area));
  EXPECT_EQ(E_POINTER, area->SetInnerHTML(nullptr, 3));
  area->Release();
}

TEST(InnerHtml, KeptMarkupFollowsEveryChangeBelowIt)
{
  // Each element keeps the markup last read from it; after any change every
  // element answers what a fresh serialisation of it gives.
  CHtmlDocument::Ptr doc = OwnPage(
    "transcript",
    "<div id=outer><div id=eventarea><div id=b0 class=itemNormal>zero <span id=s0>in</span></div></div>"
    "<div id=note_buddystate>away</div></div><div id=eventdata></div>");
  const char* const ids[] = {"outer", "eventarea", "b0", "s0", "eventdata"};
  auto readAll = [&]() {
    for (const char* id : ids)
      if (CHtmlNode* node = doc->FindById(id))
        doc->GetInnerHTML(node);
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
    {"text inside a block replaced", [&] { doc->SetInnerHTML(doc->FindById("s0"), u"new &amp; <b>bold</b>"); }},
    {"a block appended", [&] { doc->SetInnerHTML(doc->FindById("eventarea"), doc->GetInnerHTML(doc->FindById("eventarea")) + u"<div id=b1>one</div>"); }},
    {"a class changed", [&] { doc->SetClassName(doc->FindById("b0"), "itemHover"); }},
    {"a page function removes the state note", [&] { CHtmlScript::RunHandler(*doc, "deleteHTMLElement('x','y')"); }},
    {"a page function stores an event", [&] { CHtmlScript::RunHandler(*doc, "setEvent('k','EVENTID=3\x01')"); }},
    {"a nested element removed", [&] { doc->RemoveNode(doc->FindById("s0")); }},
    {"style sheets replaced", [&] { doc->SetStyleSheetsText("div { color: red }"); }},
    {"the whole content replaced", [&] { doc->SetInnerHTML(doc->FindById("outer"), u"<p id=b0>fresh</p>"); }},
  };
  for (const Step& step : steps) {
    readAll();
    step.change();
    for (const char* id : ids) {
      CHtmlNode* node = doc->FindById(id);
      if (node == nullptr)
        continue;
      EXPECT_EQ(CHtmlSerializer::InnerHTML(*node), htmlview::Utf8FromU16(doc->GetInnerHTML(node)))
        << step.what << ": " << id;
    }
  }
}

TEST(InnerHtml, ReplacedNodesLiveUntilTheLayoutIsTold)
{
  // The layout maps its boxes to nodes: when content is replaced, it must
  // still find the old nodes alive to let go of their boxes.
  struct CCheckingObserver : CRecordingObserver {
    std::vector<std::weak_ptr<CHtmlNode>> old;
    bool alive = false;
    void OnChildrenReplaced(CHtmlNode* parent) override
    {
      alive = !old.empty();
      for (const auto& n : old)
        alive = alive && !n.expired();
      CRecordingObserver::OnChildrenReplaced(parent);
    }
  } observer;
  CHtmlDocument::Ptr doc = OwnPage("", "<div id=area><div>one <b>two</b></div><p>three</p></div>");
  doc->SetObserver(&observer);
  CHtmlNode* area = doc->FindById("area");
  for (const auto& child : area->Children()) {
    observer.old.push_back(child);
    for (const auto& inner : child->Children())
      observer.old.push_back(inner);
  }
  doc->SetInnerHTML(area, u"<div>new</div>");
  EXPECT_TRUE(observer.alive);
  for (const auto& n : observer.old)
    EXPECT_TRUE(n.expired()) << "and are gone afterwards";
  doc->SetObserver(nullptr);
}

TEST(InnerHtml, RemovalClassChangesAndHandlesFollowTheDocument)
{
  CHtmlDocument::Ptr doc = OwnPage(
    "", "<div id=outer><span id=dup>deep first</span></div><div id=dup class=itemNormal>second</div>"
        "<div id=gone><b id=inside>x</b></div>");
  CRecordingObserver observer;
  doc->SetObserver(&observer);

  // The first element with an id in document order, however deep.
  IHtmlElement* dup = Find(*doc, "dup");
  EXPECT_EQ("deep first", Get(dup));
  EXPECT_EQ(S_OK, dup->removeNode());
  EXPECT_EQ("", Get(Find(*doc, "outer")));
  IHtmlElement* second = Find(*doc, "dup");
  EXPECT_EQ("second", Get(second));

  EXPECT_EQ(S_OK, second->put_className(L"itemHover"));
  BSTR name = nullptr;
  second->get_className(&name);
  EXPECT_EQ("itemHover", ToString(name));
  EXPECT_EQ("itemHover", ClassOf(*doc, "dup"));
  LONG width = 0, height = 0;
  second->get_offsetWidth(&width);
  second->get_offsetHeight(&height);
  EXPECT_EQ(7, width);
  EXPECT_EQ(3, height);

  // A removed element still reads its own content but is out of the page.
  IHtmlElement* inside = Find(*doc, "inside");
  IHtmlElement* gone = Find(*doc, "gone");
  gone->removeNode();
  IHtmlElement* missing = reinterpret_cast<IHtmlElement*>(1);
  EXPECT_EQ(S_FALSE, doc->FindElement(L"gone", &missing));
  EXPECT_EQ(nullptr, missing);
  EXPECT_EQ("<b id=\"inside\">x</b>", Get(gone));

  // Content replaced under a handle leaves it out of the page, and readable.
  Put(gone, "new");
  EXPECT_EQ("x", Get(inside));
  Put(inside, "y");
  EXPECT_EQ("y", Get(inside));
  EXPECT_EQ("new", Get(gone));
  // The whole document gone: E_FAIL.
  BSTR text = nullptr;
  doc->SetObserver(nullptr);
  doc.reset();
  EXPECT_EQ(E_FAIL, second->get_innerHTML(&text));
  EXPECT_EQ(E_FAIL, second->put_className(L"x"));
  EXPECT_EQ(E_FAIL, second->removeNode());

  const std::vector<std::string> expected = {"removed dup from outer", "changed dup", "removed gone from "};
  EXPECT_EQ(expected, observer.calls);
  for (IHtmlElement* e : {dup, second, inside, gone})
    e->Release();
}

TEST(InnerHtml, DeepNestingKeepsItsTextBelowTheDepthLimit)
{
  std::string page = "<html><body><div id=top>";
  for (int i = 0; i < 2000; ++i)
    page += "<span>";
  page += "deep &amp; down</body></html>";
  CHtmlDocument::Ptr doc = CHtmlDocument::Create(page, false, u"http://127.0.0.1/");
  int depth = 0;
  for (const CHtmlNode* n = doc->FindById("top"); n != nullptr && !n->Children().empty(); n = n->Children()[0].get())
    ++depth;
  EXPECT_LT(depth, 300);
  EXPECT_EQ("deep & down", doc->FindById("top")->TextContent());
}

TEST(InnerHtml, OutsidePagesTooDeepToParseAreToldApartFromDeepLookingOnes)
{
  auto repeat = [](const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
      out += unit;
    return out;
  };
  struct Case {
    const char* what;
    std::string body;
    bool reasonable;
  };
  const Case cases[] = {
    {"plain nesting", repeat("<div>", 1500), false},
    {"end tags that close nothing", repeat("<div></x>", 1500), false},
    {"end tags of longer names", repeat("<div></div-x>", 1500), false},
    {"end tags in comments", repeat("<div><!--</div>-->", 1500), false},
    {"end tags in attribute values", repeat("<div title='</div>'>", 1500), false},
    {"end tags in script text", repeat("<div><script>'</div>'</script>", 1500), false},
    {"end tags in escaped script text", repeat("<div><script><!--<script></script></div>--></script>", 1500), false},
    {"end tags in text areas", repeat("<div><textarea></div></textarea>", 1500), false},
    {"closed elements", repeat("<div><span>x</span></div>", 3000), true},
    {"comments, scripts and attributes", "<script>if (a < 2 && c > d) w('<div>' + '</div>');</script>" +
       repeat("<div class=\"a>b\" data-x='</div>'><!-- <div> --><p>p<br><a href=\"?q=1&amp;b=2\">l</a></p></div>"
              "<script><!--\nx = 1;\n//--></script><STYLE>p > a { }</STYLE>", 3000), true},
  };
  for (const Case& c : cases) {
    std::string page = "<!DOCTYPE html><html><head><title>t</title></head><body>" + c.body + "</body></html>";
    EXPECT_EQ(c.reasonable, CHtmlLoader::IsReasonablePage(page)) << c.what;
  }
}
