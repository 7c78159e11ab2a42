// The inline-handler interpreter: exactly one page-function call with
// literal arguments runs; every other form is refused.
#include "Platform/HtmlView/CHtmlScript.h"
#include "HtmlViewTestPages.h"

using namespace htmlview_test;

TEST(HandlerScript, AcceptsOnlySingleCallsWithLiteralArguments)
{
  struct Case {
    const char* what;
    std::string text;
    bool accepted;
    std::string name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
    {"transcript form", "setEvent('sender0','EVENTID=0\x01NAME=a\x01');", true, "setEvent",
     {"sender0", "EVENTID=0\x01NAME=a\x01"}},
    {"integer argument, spaces, no semicolon", "  iconMouseEvent( 'c-r' , 1 )  ", true, "iconMouseEvent",
     {"c-r", "1"}},
    {"negative integer", "iconMouseEvent('1',-2)", true, "iconMouseEvent", {"1", "-2"}},
    {"escaped apostrophe and backslash", "setEvent('it\\'s','a\\\\b')", true, "setEvent", {"it's", "a\\b"}},
    {"no arguments", "setSelected()", true, "setSelected", {}},
    {"double quote inside the string", "setEvent('say \"hi\"')", true, "setEvent", {"say \"hi\""}},
    {"double-quoted string", "setEvent(\"a\")", false, "", {}},
    {"a second statement", "setEvent('a'); alert(1)", false, "", {}},
    {"two semicolons", "setEvent('a');;", false, "", {}},
    {"other escapes", "setEvent('a\\n')", false, "", {}},
    {"unterminated string", "setEvent('a", false, "", {}},
    {"missing parenthesis", "setEvent('a'", false, "", {}},
    {"member call", "document.write('x')", false, "", {}},
    {"identifier argument", "setEvent(location)", false, "", {}},
    {"trailing comma", "setEvent('a',)", false, "", {}},
    {"expression argument", "iconMouseEvent('a',1+1)", false, "", {}},
    {"script address", "javascript:setEvent('a')", false, "", {}},
    {"empty", "", false, "", {}},
  };
  for (const Case& c : cases) {
    CHtmlCall call;
    EXPECT_EQ(c.accepted, CHtmlScript::ParseHandler(c.text, &call)) << c.what;
    if (!c.accepted)
      continue;
    EXPECT_EQ(c.name, call.name) << c.what;
    EXPECT_EQ(c.args, call.args) << c.what;
  }
}

TEST(HandlerScript, RunsOnlyPageFunctionsOfOwnPages)
{
  const std::string body = "<div id=eventdata></div>";
  const std::string handler = "setEvent('k','text')";

  CHtmlDocument::Ptr own = OwnPage("transcript", body);
  EXPECT_EQ(S_OK, CHtmlScript::RunHandler(*own, handler));
  EXPECT_EQ("text", Inner(*own, "eventdata"));

  // The same page from outside: nothing runs, whatever it declares.
  CHtmlDocument::Ptr outside = CHtmlDocument::Create(
    "<html><head><meta name=page-functions content=transcript></head><body>" + body + "</body></html>", false,
    u"http://127.0.0.1/");
  EXPECT_EQ(S_FALSE, CHtmlScript::RunHandler(*outside, handler));
  EXPECT_EQ("", Inner(*outside, "eventdata"));

  // A function the page does not offer.
  EXPECT_EQ(DISP_E_UNKNOWNNAME, CHtmlScript::RunHandler(*own, "iconMouseEvent('eventdata',1)"));
  EXPECT_EQ(S_FALSE, CHtmlScript::RunHandler(*own, "setEvent('k','x'); setEvent('k','y')"));
  EXPECT_EQ("text", Inner(*own, "eventdata"));
}
