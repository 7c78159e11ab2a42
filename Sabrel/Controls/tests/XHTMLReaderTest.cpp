// The XHTML static text's markup reader: snippets to tokens as a table,
// entities, broken markup, and hostile texts (deep nesting, tags never
// closed, huge texts) that must be read once, in bounded time and memory.
#include <string>
#include "Sabrel/Controls/CXHTMLReader.h"
#include "TavuroGTest.h"
#include "TestPaths.h"

using tavuro_test::Narrow;
using tavuro_test::W;
using tavuro_test::Widen;

namespace {

CString C(const std::string& utf8)
{
  return CString(W(Widen(utf8)));
}

const char* CounterName(tagXHTML_COUNTER counter)
{
  switch (counter) {
  case XHTML_UNDERLINE: return "U";
  case XHTML_BOLD: return "B";
  case XHTML_ITALIC: return "I";
  case XHTML_CENTER: return "CENTER";
  case XHTML_STRIKE: return "STRIKE";
  case XHTML_SUB: return "SUB";
  case XHTML_SUP: return "SUP";
  default: return "?";
  }
}

// A run as text, each entity marker shown as {its character}.
std::string RunText(const CString& run)
{
  CString shown;
  for (int i = 0; i < run.GetLength(); ++i) {
    if (run[i] == CXHTMLReader::kMarker && i + 1 < run.GetLength()) {
      shown += L"{";
      shown.AppendChar(CXHTMLReader::MarkerCharacter(run[++i]));
      shown += L"}";
    } else {
      shown.AppendChar(run[i]);
    }
  }
  return Narrow(shown);
}

std::string Dump(const CString& markup)
{
  CXHTMLReader reader(markup);
  XHTML_TOKEN token;
  std::string out;
  int guard = 0;
  while (reader.Next(token) && ++guard < 10000) {
    std::string item;
    char buf[64];
    switch (token.type) {
    case XHTML_TEXT: item = "'" + RunText(token.text) + "'"; break;
    case XHTML_STYLE: item = std::string(CounterName(token.counter)) + (token.delta > 0 ? "+" : "-"); break;
    case XHTML_BIGGER: item = "BIGGER"; break;
    case XHTML_SMALLER: item = "SMALLER"; break;
    case XHTML_FONT:
      item = "FONT(";
      if (token.bHasColor) {
        snprintf(buf, sizeof buf, "color=%06X;", static_cast<unsigned>(token.color));
        item += buf;
      }
      if (token.bHasFace)
        item += "face=" + Narrow(token.face) + ";";
      if (token.bHasSize)
        item += "size=" + std::to_string(token.size) + ";";
      item += ")";
      break;
    case XHTML_FONT_END: item = "/FONT"; break;
    case XHTML_CODE: item = "CODE"; break;
    case XHTML_CODE_END: item = "/CODE"; break;
    case XHTML_LINK: item = "A(" + Narrow(token.text) + ")"; break;
    case XHTML_LINK_END: item = "/A"; break;
    case XHTML_RULE: item = "HR(" + std::to_string(token.size) + ")"; break;
    case XHTML_BREAK: item = "BR"; break;
    case XHTML_END: item = "END"; break;
    }
    out += (out.empty() ? "" : " ") + item;
  }
  EXPECT_EQ(XHTML_END, token.type) << "after the last token";
  return out;
}

TEST(XHTMLReader, SnippetsToTokens)
{
  struct Case {
    const char* what;
    const char* markup;
    const char* tokens;
  } cases[] = {
      {"plain text", "Hello world", "'Hello world'"},
      {"bold word", "a <B>bold</B> word", "'a ' B+ 'bold' B- ' word'"},
      {"tags in any case", "<b>x</B><i>y</I><u>z</u>", "B+ 'x' B- I+ 'y' I- U+ 'z' U-"},
      {"every style", "<STRIKE><CENTER><SUB><SUP></SUP></SUB></CENTER></STRIKE>",
       "STRIKE+ CENTER+ SUB+ SUP+ SUP- SUB- CENTER- STRIKE-"},
      {"sizes", "<BIG>a</BIG><SMALL>b</SMALL>", "BIGGER 'a' SMALLER SMALLER 'b' BIGGER"},
      {"font attributes", "<FONT COLOR=\"red\" FACE=\"Arial\" SIZE=\"2\">x</FONT>",
       "FONT(color=0000FF;face=Arial;size=2;) 'x' /FONT"},
      {"font colour forms", "<FONT COLOR=\"#00FF00\"><FONT COLOR=\"0,0,255\">",
       "FONT(color=00FF00;) FONT(color=FF0000;)"},
      {"bgcolor read, not used", "<FONT BGCOLOR=\"red\" COLOR=\"blue\">", "FONT(color=FF0000;)"},
      {"a word without a value is skipped", "<FONT BOLD COLOR=\"red\">", "FONT(color=0000FF;)"},
      {"an unquoted value ends the attributes", "<FONT COLOR=red SIZE=\"3\">", "FONT()"},
      {"an unclosed quote ends the attributes", "<FONT SIZE=\"3\" COLOR=\"red>x", "FONT(size=3;) 'x'"},
      {"a negative size", "<FONT SIZE=\"-4\">", "FONT(size=-4;)"},
      {"an absurd size is clamped", "<FONT SIZE=\"999999999999999\">", "FONT(size=2147483647;)"},
      {"a size that is not a number", "<FONT SIZE=\"big\">", "FONT(size=0;)"},
      {"code", "<CODE>x</CODE>", "CODE 'x' /CODE"},
      {"a link, quotes stripped", "<A HREF=\"http://example.com/\">site</A>",
       "A(http://example.com/) 'site' /A"},
      {"a link without quotes", "<A HREF=www.example.com>x</A>", "A(www.example.com) 'x' /A"},
      {"a link with more attributes", "<A HREF=\"http://a/\" TARGET=\"_blank\">x</A>", "A(http://a/) 'x' /A"},
      {"a link with an entity", "<A HREF=\"http://a/?x=1&amp;y=2\">", "A(http://a/?x=1&y=2)"},
      {"an app link", "<A HREF=\"APP:WM_POS_SHOWCREDITS\">Credits</A>", "A(APP:WM_POS_SHOWCREDITS) 'Credits' /A"},
      {"an empty link", "<A HREF=\"\">x</A>", "A() 'x' /A"},
      {"an unclosed link quote", "<A HREF=\"http://a/>x", "A(http://a/) 'x'"},
      {"rules", "<HR><HR SIZE=4><hr size=\"7\">", "HR(-1) HR(4) HR(7)"},
      {"line breaks", "a<BR>b<br>", "'a' BR 'b' BR"},
      {"text keeps its line feeds", "a\r\nb", "'a\r\nb'"},
      {"entities", "&lt;B&gt;", "'{<}B{>}'"},
      {"entities start no tag", "&lt;B&gt;x&lt;/B&gt;", "'{<}B{>}x{<}/B{>}'"},
      {"an entity once", "&amp;lt;", "'{&}lt;'"},
      {"entity names are case-sensitive", "&AMP; &Lt;", "'&AMP; &Lt;'"},
      {"an unknown entity", "&foo; &", "'&foo; &'"},
      {"a < that starts no tag", "a < b <c> d", "'a ' '< b ' '<c> d'"},
      {"a lone <", "<", "'<'"},
      {"a tag with no >", "<FONT COLOR=\"red\"", "'<FONT COLOR=\"red\"'"},
      {"an unclosed rule", "x<HR SIZE=4", "'x' '<HR SIZE=4'"},
      {"an unclosed link", "<A HREF=\"http://a/\"", "'<A HREF=\"http://a/\"'"},
      {"a tag ends at the next >, whatever it closes", "<FONT <B>x", "FONT() 'x'"},
      {"a > ends the first tag", "<FONT FACE=\"a>b\">", "FONT() 'b\">'"},
      {"a literal needs its >", "<B x>y", "'<B x>y'"},
      {"a leading literal is enough", "<HRULE>", "HR(-1)"},
      {"closing only", "</B></B>", "B- B-"},
      {"markers in the markup are dropped", "a\x01\x05" "b", "'a\x05" "b'"},
      {"a marker at the end", "a\x01", "'a'"},
      {"empty", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.tokens, Dump(C(c.markup))) << c.what << ": " << c.markup;
}

TEST(XHTMLReader, EveryEntityDrawsItsCharacter)
{
  struct Case {
    const char* entity;
    WCHAR drawn;
  } cases[] = {
      {"&amp;", 0x26},    {"&bull;", 0x2022}, {"&cent;", 0xA2},  {"&copy;", 0xA9},   {"&deg;", 0xB0},
      {"&euro;", 0x20AC}, {"&frac12;", 0xBD}, {"&frac14;", 0xBC}, {"&gt;", 0x3E},    {"&iquest;", 0xBF},
      {"&lt;", 0x3C},     {"&micro;", 0xB5},  {"&middot;", 0xB7}, {"&nbsp;", 0x20},  {"&para;", 0xB6},
      {"&plusmn;", 0xB1}, {"&pound;", 0xA3},  {"&quot;", 0x22},  {"&reg;", 0xAE},    {"&sect;", 0xA7},
      {"&sup1;", 0xB9},   {"&sup2;", 0xB2},   {"&times;", 0xD7}, {"&trade;", 0x2122},
  };
  WCHAR code = 2;
  for (const Case& c : cases) {
    const CString replaced = CXHTMLReader::ReplaceEntities(C(std::string("x") + c.entity + "y"));
    ASSERT_EQ(4, replaced.GetLength()) << c.entity;
    EXPECT_EQ(CXHTMLReader::kMarker, replaced[1]) << c.entity;
    EXPECT_EQ(code, replaced[2]) << c.entity << ": codes follow the table";
    EXPECT_EQ(c.drawn, CXHTMLReader::MarkerCharacter(replaced[2])) << c.entity;
    const CString decoded = CXHTMLReader::DecodeMarkers(replaced);
    EXPECT_EQ(c.drawn, decoded[1]) << c.entity;
    // No entity draws a C1 control code.
    EXPECT_FALSE(c.drawn >= 0x80 && c.drawn <= 0x9F) << c.entity;
    ++code;
  }
  EXPECT_EQ(L' ', CXHTMLReader::MarkerCharacter(1)) << "an unknown code draws a space";
  EXPECT_EQ(L' ', CXHTMLReader::MarkerCharacter(26));
  EXPECT_EQ(L' ', CXHTMLReader::MarkerCharacter(0xFFFF));
}

// Hostile texts: each is read to its end once. The guard in Dump stops a
// reader that loops; the sizes make a quadratic reader take minutes.
TEST(XHTMLReader, HostileTextsAreReadOnceToTheirEnd)
{
  struct Case {
    const char* what;
    std::string unit;
    int repeat;
  } cases[] = {
      {"8,000-deep bold", "<B>", 8000},
      {"8,000-deep fonts", "<FONT COLOR=\"red\" SIZE=\"9\">", 8000},
      {"tags never closed", "<FONT ", 200000},
      {"links never closed", "<A HREF=\"", 200000},
      {"rules never closed", "<HR SIZE=", 200000},
      {"lone <", "<", 500000},
      {"entity starts", "&", 500000},
      {"half entities", "&amp", 200000},
      {"entities", "&nbsp;", 200000},
  };
  for (const Case& c : cases) {
    std::string text;
    text.reserve(c.unit.size() * c.repeat);
    for (int i = 0; i < c.repeat; ++i)
      text += c.unit;
    CXHTMLReader reader(C(text));
    XHTML_TOKEN token;
    long long tokens = 0;
    long long textUnits = 0;
    while (reader.Next(token)) {
      ++tokens;
      if (token.type == XHTML_TEXT)
        textUnits += token.text.GetLength();
      ASSERT_LE(tokens, 1000000) << c.what << ": the reader does not come to an end";
    }
    EXPECT_GT(tokens, 0) << c.what;
    EXPECT_LE(textUnits, static_cast<long long>(text.size())) << c.what << ": no text read twice";
  }
}

} // namespace
