// The XML parser service's modes on replies like the web services send,
// through the real module and the platform's DOM document.
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "Utils/tests/UtilsModule.h"

namespace {

using StringMap = std::map<std::string, std::string>;

class CReply : public IXMLReplySource {
public:
  explicit CReply(std::string text) : m_text(std::move(text)) {}
  const char* GetReplyText() override { return m_text.c_str(); }

private:
  std::string m_text;
};

std::string Narrow(const CString& text)
{
  return tavuro_test::Narrow(text);
}

StringMap ToMap(const CMapStringToString& map)
{
  StringMap out;
  POSITION pos = map.GetStartPosition();
  while (pos != nullptr) {
    CString key;
    CString value;
    map.GetNextAssoc(pos, key, value);
    out[Narrow(key)] = Narrow(value);
  }
  return out;
}

std::vector<std::string> ToVector(const CStringArray& array)
{
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < array.GetSize(); ++i)
    out.push_back(Narrow(array.GetAt(i)));
  return out;
}

// Takes the pointer results over: each value, of type V, is converted and
// deleted.
template <class V, class Convert>
auto TakePtrResults(IXMLParserService* parser, Convert convert)
{
  CMapStringToPtr out;
  parser->GetPtrResults(out);
  std::map<std::string, decltype(convert(std::declval<const V&>()))> taken;
  POSITION pos = out.GetStartPosition();
  while (pos != nullptr) {
    CString key;
    void* value = nullptr;
    out.GetNextAssoc(pos, key, value);
    taken[Narrow(key)] = convert(*static_cast<V*>(value));
    delete static_cast<V*>(value);
  }
  return taken;
}

class XMLParserService : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_parser);
    ASSERT_EQ(m_parser->Initialize(), S_OK);
  }
  void TearDown() override
  {
    if (m_parser)
      m_parser->Uninitialize();
  }
  int Parse(const std::string& xml, int mode)
  {
    CReply reply(xml);
    return m_parser->Parse(&reply, mode);
  }
  StringMap Results()
  {
    CMapStringToString out;
    m_parser->GetResults(out);
    return ToMap(out);
  }
  // The text result, or "<none>".
  std::string TextResult()
  {
    CString out = L"<none>";
    m_parser->GetTextResult(out);
    return Narrow(out);
  }

  CUtilsModule m_utils;
  TReleaseRef<IXMLParserService> m_parser{m_utils.Service<IXMLParserService>(IID_IXMLParserService)};
};

TEST_F(XMLParserService, TextModesReadTheirElementUnlessTheReplyFailed)
{
  struct Case {
    std::string xml;
    int mode;
    std::string text;
    const char* what;
  };
  const Case cases[] = {
    {"<rsp><status>OK</status><sess_id>abc</sess_id></rsp>", 0, "abc", "a session id"},
    {"<rsp><status>__FAIL__</status><sess_id>abc</sess_id></rsp>", 0, "<none>", "a failed reply"},
    {"<rsp><sess_id>abc</sess_id></rsp>", 0, "<none>", "a root with one child is not walked"},
    {"<rsp><status>OK</status><sess_id/></rsp>", 0, "<none>", "an empty session id"},
    {"<rsp><a/><settings>dark=1</settings></rsp>", 5, "dark=1", "settings"},
    {"<rsp><status>__FAIL__</status><settings>x</settings></rsp>", 5, "<none>", "failed settings"},
    {"<rsp><a/><sess_id>abc</sess_id></rsp>", 5, "<none>", "the session id is not read as settings"},
    {"<rsp><a/><sess_id>caf\xE9</sess_id></rsp>", 0, "caf\xC3\xA9", "the reply is text of the ANSI code page"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.xml, c.mode), 0) << c.what;
    EXPECT_EQ(TextResult(), c.text) << c.what;
  }
}

TEST_F(XMLParserService, BuddiesBecomeFieldMapsByTheirFirstAttribute)
{
  EXPECT_EQ(Parse("<rsp><x/><buddy id=\"u1\" kind=\"k\"><name>Ann</name><mood/></buddy>"
                  "<buddy id=\"u2\"/><buddy><name>NoId</name></buddy>"
                  "<buddy id=\"u3\"><name>Bo</name></buddy></rsp>",
                  2),
            0);
  auto buddies = TakePtrResults<CMapStringToString>(m_parser.Get(), ToMap);
  const std::map<std::string, StringMap> expected = {
    {"u1", {{"name", "Ann"}, {"mood", ""}}},
    {"u3", {{"name", "Bo"}}},
  };
  EXPECT_EQ(buddies, expected) << "no entry for a buddy without children or without attributes";

  CMapStringToPtr again;
  EXPECT_EQ(m_parser->GetPtrResults(again), 0);
  EXPECT_EQ(again.GetCount(), 0);
}

TEST_F(XMLParserService, BuddyDataTakesTheNextSiblingsFilledChildren)
{
  Parse("<rsp><data/><buddy_id>u1</buddy_id><fields><f>a</f><g/><h>c</h></fields>"
        "<buddy_id>u2</buddy_id><fields><g/></fields><buddy_id>u3</buddy_id></rsp>",
        7);
  auto lists = TakePtrResults<CStringArray>(m_parser.Get(), ToVector);
  const std::map<std::string, std::vector<std::string>> expected = {{"u1", {"a", "c"}}};
  EXPECT_EQ(lists, expected);
}

TEST_F(XMLParserService, TagsMapNamesToWeightsAndCarriersBelongToTheLastCountry)
{
  struct Case {
    int mode;
    std::string xml;
    StringMap results;
    const char* what;
  };
  const Case cases[] = {
    {8, "<rsp><tags/><tag><name>sky</name><weight>3</weight></tag><tag><name>sea</name><weight>5</weight></tag></rsp>",
     {{"sky", "3"}, {"sea", "5"}}, "the example reply"},
    {8, "<rsp><tags/><tag><name>sky</name></tag><tag><name>sea</name><weight>5</weight></tag></rsp>",
     {{"sea", "5"}}, "a tag without weight adds nothing"},
    {8, "<rsp><tags/><tag><name>sky</name><weight>3</weight></tag><tag><name/><weight>1</weight></tag>"
        "<tag><name>sea</name><weight>5</weight></tag></rsp>",
     {}, "an empty child discards every tag"},
    {8, "<rsp><x/><tag><name>sky</name><weight>3</weight></tag></rsp>", {}, "no tags element, no results"},
    {9, "<rsp><country>IN</country><carrier>Alpha</carrier></rsp>", {{"country", "IN"}, {"IN", "Alpha"}},
     "one country"},
    {9, "<rsp><country>IN</country><carrier>Alpha</carrier><country>US</country><carrier>Beta</carrier></rsp>",
     {{"country", "US"}, {"US", "Beta"}}, "a second country starts afresh"},
    {9, "<rsp><carrier>Alpha</carrier><country>US</country></rsp>", {{"country", "US"}},
     "a carrier before any country"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.xml, c.mode), 0) << c.what;
    EXPECT_EQ(Results(), c.results) << c.what;
  }
}

TEST_F(XMLParserService, SoapRepliesGiveTheirFieldsAndTransactionStatus)
{
  const std::string reply =
      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
      "<SOAP-ENV:Header/><SOAP-ENV:Body><r transactionStatus=\"7\" id=\"9\"><balance>12</balance></r>"
      "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
  EXPECT_EQ(Parse(reply, 10), 7);
  EXPECT_EQ(m_parser->GetStatus(), 7);
  CString value;
  EXPECT_EQ(m_parser->Lookup(L"balance", value), TRUE);
  EXPECT_EQ(value, L"12");
  EXPECT_EQ(m_parser->Lookup(L"missing", value), FALSE);
  CMapStringToString out;
  EXPECT_EQ(m_parser->GetResults(out), 7);
  const StringMap expected = {{"actionName", "r"}, {"transactionStatus", "7"}, {"id", "9"}, {"balance", "12"}};
  EXPECT_EQ(ToMap(out), expected);
  EXPECT_EQ(m_parser->GetResults(out), 0) << "handed over once";
  EXPECT_EQ(m_parser->Lookup(L"balance", value), FALSE);

  // Mode 10 does not stop at a failure status.
  EXPECT_EQ(Parse("<rsp><status>__FAIL__</status><r transactionStatus=\"3\"/></rsp>", 10), 3);
}

TEST_F(XMLParserService, WsdlOperationsOfThePortTypeBecomeRequestNames)
{
  const std::string wsdl =
      "<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\">"
      "<message name=\"m\"/>"
      "<portType name=\"AccountPort\"><operation name=\"login\"/><operation name=\"logout\"/></portType>"
      "<binding name=\"b\"><operation name=\"bound\"/></binding></definitions>";
  EXPECT_EQ(Parse(wsdl, 11), 0);
  CStringArray list;
  m_parser->GetList(list);
  EXPECT_EQ(ToVector(list), (std::vector<std::string>{"loginRequest", "logoutRequest"}));
  CStringArray again;
  EXPECT_EQ(m_parser->GetList(again), 0);
  EXPECT_EQ(again.GetSize(), 0);
}

TEST_F(XMLParserService, BadXmlAndMissingDocumentLeaveEveryStoreEmpty)
{
  Parse("<rsp><status>OK</status><sess_id>abc</sess_id></rsp>", 0);
  EXPECT_EQ(Parse("<rsp><unclosed></rsp>", 0), 0);
  EXPECT_EQ(TextResult(), "<none>") << "each parse replaces the results";
  EXPECT_EQ(Parse("", 8), 0);
  EXPECT_TRUE(Results().empty());

  int count = -1;
  EXPECT_EQ(m_parser->GetCount(&count), 0);
  EXPECT_EQ(count, 0) << "no parse sets the count";
  EXPECT_EQ(m_parser->GetCount(nullptr), 0);
  EXPECT_EQ(m_parser->Parse(nullptr, 0), 0);

  m_parser->Uninitialize();
  EXPECT_EQ(Parse("<rsp><a/><sess_id>abc</sess_id></rsp>", 0), 0) << "no document after Uninitialize";
  EXPECT_EQ(TextResult(), "<none>");
  ASSERT_EQ(m_parser->Initialize(), S_OK);
  Parse("<rsp><a/><sess_id>abc</sess_id></rsp>", 0);
  EXPECT_EQ(TextResult(), "abc");
}

} // namespace
