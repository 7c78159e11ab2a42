// The page functions of the transcript, picker and theme-chooser pages,
// called as the handlers and the host call them.
#include "HtmlViewTestPages.h"

using namespace htmlview_test;

namespace {

HRESULT Call(CHtmlDocument& doc, const char* name, std::vector<std::string> args)
{
  return doc.Functions().Call(name, args);
}

}  // namespace

TEST(PageFunctions, TranscriptKeepsTheLastEventAndDeletesTheStateNote)
{
  CHtmlDocument::Ptr doc = OwnPage(
    "transcript",
    "<div id=eventarea><div class=note_status>n</div><div class=note_buddystate id=note_buddystate>first</div>"
    "<div id=note_buddystate>second</div></div><table id=Table1><tr><td><div id=eventdata></div></td></tr></table>");

  EXPECT_EQ(S_OK, Call(*doc, "setEvent", {"sender0", "EVENTID=0\x01"}));
  EXPECT_EQ(S_OK, Call(*doc, "setEvent", {"sender_msg0", "EVENTID=1\x01"}));
  EXPECT_EQ("EVENTID=1\x01", Inner(*doc, "eventdata")) << "the last event of a click wins";

  // Whatever its arguments, deleteHTMLElement removes the first state note.
  EXPECT_EQ(S_OK, Call(*doc, "deleteHTMLElement", {"note_buddystateID0", "Bob"}));
  EXPECT_EQ("<div class=\"note_status\">n</div><div id=\"note_buddystate\">second</div>", Inner(*doc, "eventarea"));
  EXPECT_EQ(S_OK, Call(*doc, "deleteHTMLElement", {}));
  EXPECT_EQ(S_FALSE, Call(*doc, "deleteHTMLElement", {})) << "no note left: the call fails quietly";
  EXPECT_EQ("<div class=\"note_status\">n</div>", Inner(*doc, "eventarea"));

  EXPECT_EQ(DISP_E_UNKNOWNNAME, Call(*doc, "iconMouseEvent", {"eventarea", "1"}));
  EXPECT_EQ(DISP_E_UNKNOWNNAME, Call(*doc, "setSelected", {"1"}));
}

TEST(PageFunctions, PickerKeepsTheFirstEventUntilTheHostTakesIt)
{
  CHtmlDocument::Ptr doc = OwnPage(
    "picker", "<div id=eventarea><table><tr><td id=\"0-0\" class=itemNormal>a</td></tr></table></div>"
              "<div id=eventdata style=\"visibility:hidden\"></div>");

  EXPECT_EQ(S_OK, Call(*doc, "setEvent", {"EVENTID=0\x01TAG=:)\x01"}));
  EXPECT_EQ(S_OK, Call(*doc, "setEvent", {"EVENTID=0\x01TAG=:(\x01"}));
  EXPECT_EQ("EVENTID=0\x01TAG=:)\x01", Inner(*doc, "eventdata"));
  doc->SetInnerHTML(doc->FindById("eventdata"), u"");
  EXPECT_EQ(S_OK, Call(*doc, "setEvent", {"EVENTID=0\x01TAG=:(\x01"}));
  EXPECT_EQ("EVENTID=0\x01TAG=:(\x01", Inner(*doc, "eventdata"));

  struct Case {
    const char* state;
    const char* expected;
  };
  const Case states[] = {{"1", "itemHover"}, {"2", "itemClick"}, {"0", "itemNormal"}, {"3", "itemNormal"},
                         {"x", "itemNormal"}};
  for (const Case& c : states) {
    EXPECT_EQ(S_OK, Call(*doc, "iconMouseEvent", {"0-0", c.state}));
    EXPECT_EQ(c.expected, ClassOf(*doc, "0-0")) << "state " << c.state;
  }
  EXPECT_EQ(S_OK, Call(*doc, "iconMouseEvent", {"browseLink", "1"})) << "no such element: nothing happens";
  EXPECT_EQ(DISP_E_UNKNOWNNAME, Call(*doc, "deleteHTMLElement", {}));
}

TEST(PageFunctions, ThemeChooserKeepsTheSelectedCellMarked)
{
  CHtmlDocument::Ptr doc = OwnPage(
    "themes noselect", "<table id=eventarea><tr><td id=1 class=itemNormal>a</td><td id=2 class=itemNormal>b</td>"
                       "<td id=3 class=itemNormal>c</td></tr></table><div id=eventdata></div>");
  EXPECT_FALSE(doc->SelectionAllowed());

  EXPECT_EQ(S_OK, Call(*doc, "setSelected", {"2"}));
  EXPECT_EQ("itemClick", ClassOf(*doc, "2"));
  // Hover leaves the selected cell alone, except for the click state.
  Call(*doc, "iconMouseEvent", {"2", "1"});
  Call(*doc, "iconMouseEvent", {"2", "0"});
  EXPECT_EQ("itemClick", ClassOf(*doc, "2"));
  Call(*doc, "iconMouseEvent", {"1", "1"});
  EXPECT_EQ("itemHover", ClassOf(*doc, "1"));

  // A click on cell 3 moves the mark and delivers its event.
  EXPECT_EQ(S_OK, Call(*doc, "setEvent", {"EVENTID=3\x01SKIN_NAME=Blue\x01", "3"}));
  EXPECT_EQ("EVENTID=3\x01SKIN_NAME=Blue\x01", Inner(*doc, "eventdata"));
  EXPECT_EQ("itemNormal", ClassOf(*doc, "2"));
  EXPECT_EQ("itemClick", ClassOf(*doc, "3"));

  // While the event waits for the host, a second click changes nothing.
  Call(*doc, "setEvent", {"EVENTID=1\x01", "1"});
  EXPECT_EQ("EVENTID=3\x01SKIN_NAME=Blue\x01", Inner(*doc, "eventdata"));
  EXPECT_EQ("itemClick", ClassOf(*doc, "3"));
  EXPECT_EQ("itemHover", ClassOf(*doc, "1"));

  // "0" is no cell: nothing is marked and nothing is unmarked later.
  doc->SetInnerHTML(doc->FindById("eventdata"), u"");
  Call(*doc, "setSelected", {"0"});
  Call(*doc, "setEvent", {"EVENTID=1\x01", "1"});
  EXPECT_EQ("itemClick", ClassOf(*doc, "1"));
  EXPECT_EQ("itemClick", ClassOf(*doc, "3")) << "the host reset the selection to 0, so cell 3 keeps its old mark";
}

TEST(PageFunctions, PagesWithoutADeclarationOfferNone)
{
  struct Case {
    const char* what;
    CHtmlDocument::Ptr doc;
  };
  const Case cases[] = {
    {"no meta element", CHtmlDocument::Create("<div id=eventdata></div>", true, u"about:blank")},
    {"unknown token", OwnPage("everything", "<div id=eventdata></div>")},
    {"outside page", CHtmlDocument::Create("<meta name=page-functions content=picker><div id=eventdata></div>",
                                           false, u"http://127.0.0.1/")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DISP_E_UNKNOWNNAME, Call(*c.doc, "setEvent", {"x"})) << c.what;
    EXPECT_EQ("", Inner(*c.doc, "eventdata")) << c.what;
    EXPECT_TRUE(c.doc->SelectionAllowed()) << c.what;
  }
}
