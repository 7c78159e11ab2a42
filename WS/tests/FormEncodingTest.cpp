// The form encoding: the reserved set, UTF-8 for everything beyond ASCII,
// form bodies without "null" values, and the decoding the readers use.
#include "TavuroGTest.h"
#include "TestPaths.h"
#include "WS/CFormParser.h"

namespace {

std::string Utf8(const CString& text)
{
  return ToUtf8String(text);
}

CString Wide(const char* utf8)
{
  return FromUtf8(utf8);
}

TEST(FormEncoding, EncodesTheReservedSetAndEveryByteBeyondAscii)
{
  struct Case {
    const char* what;
    const char* text;
    const char* encoded;
  } cases[] = {
    {"letters, digits and unreserved marks pass", "aZ09-._~*()", "aZ09-._%7E*()"},
    {"a space", "a b", "a%20b"},
    {"percent first, so nothing is encoded twice", "100%&more", "100%25%26more"},
    {"the marks of the set", "=\"<>\\^[]`+$,@:;/!#?&'", "%3D%22%3C%3E%5C%5E%5B%5D%60%2B%24%2C%40%3A%3B%2F%21%23%3F%26%27"},
    {"control characters", "a\tb\r\nc", "a%09b%0D%0Ac"},
    {"a bar and braces", "{|}", "{%7C%7D"},
    {"a Latin letter as its UTF-8 bytes", "D\xC3\xA9nes", "D%C3%A9nes"},
    {"a letter above 255", "\xE2\x82\xAC", "%E2%82%AC"},
    {"a character outside the basic plane", "\xF0\x9F\x98\x80", "%F0%9F%98%80"},
    {"empty", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(CFormParser::EncodeText(Wide(c.text))), c.encoded) << c.what;
}

TEST(FormEncoding, DecodesWhatItEncodesAndLeavesOtherTextAlone)
{
  struct Case {
    const char* what;
    const char* text;
    const char* decoded;
  } cases[] = {
    {"reserved marks", "a%20b%26c%25d", "a b&c%d"},
    {"UTF-8 bytes of a letter", "D%C3%A9nes", "D\xC3\xA9nes"},
    {"a byte that is no UTF-8 reads as Latin-1", "caf%E9", "caf\xC3\xA9"},
    {"a letter outside the set stays encoded", "%41%42", "%41%42"},
    {"lower-case hexadecimal is not decoded", "a%2fb", "a%2fb"},
    {"a lone percent sign", "50%", "50%"},
    {"a cut group", "x%2", "x%2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(CFormParser::DecodeText(Wide(c.text))), c.decoded) << c.what;
  for (const char* text : {"name=a b&x", "\xC3\xA9t\xC3\xA9 100%", "\xE2\x82\xAC/\xF0\x9F\x98\x80"})
    EXPECT_EQ(Utf8(CFormParser::DecodeText(CFormParser::EncodeText(Wide(text)))), text) << text;
}

TEST(FormEncoding, BodyJoinsEncodedPairsAndLeavesOutNullValues)
{
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> params;
    std::vector<std::string> pairs;  // the body's pairs, in any order
  } cases[] = {
    {"a space and a null value", {{"name", "a b"}, {"x", "null"}}, {"name=a%20b"}},
    {"a percent sign and an ampersand", {{"v", "5% & 6%"}}, {"v=5%25%20%26%206%25"}},
    {"null in any letter case", {{"a", "NULL"}, {"b", "Null"}, {"c", "nul"}}, {"c=nul"}},
    {"keys are encoded too", {{"first name", "\xC3\xA9"}}, {"first%20name=%C3%A9"}},
    {"only null values give an empty body", {{"a", "null"}}, {}},
    {"several pairs", {{"a", "1"}, {"b", "2"}, {"c", ""}}, {"a=1", "b=2", "c="}},
  };
  CFormParser parser;
  for (const Case& c : cases) {
    CMapStringToString params;
    for (const auto& param : c.params)
      params.SetAt(Wide(param.first), Wide(param.second));
    std::string body = Utf8(parser.BuildRequest(params));
    std::vector<std::string> pairs;
    for (size_t start = 0; !body.empty() && start <= body.size();) {
      size_t end = body.find('&', start);
      pairs.push_back(body.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
    EXPECT_THAT(pairs, ::testing::UnorderedElementsAreArray(c.pairs)) << c.what << ": " << body;
  }
  EXPECT_EQ(parser.GetType(), 8);
}

} // namespace
