// The depth check of incoming XML: what counts as a level (elements of a
// stanza, empty ones too) and what does not (the stream element and its
// restarts, each HTTP reply's wrapper, attribute values, CDATA, comments,
// processing instructions, HTTP headers), fed whole and in pieces.
#include <vector>
#include "TavuroGTest.h"
#include "XMPP/CXmlDepthGuard.h"

namespace {

typedef std::vector<std::string> Chunks;

Chunks CharByChar(const std::string& text)
{
  Chunks chunks;
  for (char c : text)
    chunks.push_back(std::string(1, c));
  return chunks;
}

std::string Nested(const std::string& name, int depth)
{
  std::string xml;
  for (int i = 0; i < depth; ++i)
    xml += "<" + name + ">";
  for (int i = 0; i < depth; ++i)
    xml += "</" + name + ">";
  return xml;
}

const char kStream[] = "<?xml version='1.0' ?><stream:stream xmlns='jabber:client' "
                       "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";
const char kReply[] = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 99\r\n\r\n";

} // namespace

TEST(XmlDepthGuard, CountsTheLevelsOfEachStanzaAndNothingElse)
{
  const auto stream = CXmlDepthGuard::FRAMING_XMPP_STREAM;
  const auto http = CXmlDepthGuard::FRAMING_HTTP_REPLIES;
  struct Case {
    const char* what;
    CXmlDepthGuard::tagFRAMING framing;
    int limit;
    Chunks chunks;
    bool passes;
  } cases[] = {
    {"a stanza at the limit", stream, 3, {std::string(kStream) + "<message><a><b>x</b></a></message>"}, true},
    {"one level more", stream, 3, {std::string(kStream) + "<message><a><b><c>x</c></b></a></message>"}, false},
    {"an empty element is a level", stream, 3, {std::string(kStream) + "<message><a><b><c/></b></a></message>"},
     false},
    {"levels end with their elements", stream, 3,
     {std::string(kStream) + "<message><a><b/></a></message><iq><a><b/></a></iq><presence><a><b/></a></presence>"},
     true},
    {"markup in attribute values", stream, 2,
     {std::string(kStream) + "<message a='/>' b=\"><c><d>\"><x y='<z>'>t</x></message>"}, true},
    {"CDATA, comments and processing instructions", stream, 1,
     {std::string(kStream) + "<message><![CDATA[<a><b>]]><!-- <a><b> --><?pi <a><b>?></message>"}, true},
    {"stream restarts", stream, 2,
     {std::string(kStream) + "<stream:features/>" + kStream + "<stream:features/>" + kStream +
      "<message><a/></message>"},
     true},
    {"a stream element inside a stanza", stream, 2, {std::string(kStream) + "<message><stream:stream><a/>"}, false},
    {"split into single characters", stream, 3,
     CharByChar(std::string(kStream) + "<message a='<b><c>'><![CDATA[<d>]]><e><f>x</f></e></message>"), true},
    {"too deep, split into single characters", stream, 3, CharByChar(std::string(kStream) + Nested("a", 4)),
     false},
    {"thousands deep", stream, CXmlDepthGuard::kMaxStanzaDepth, {std::string(kStream) + Nested("a", 8000)}, false},
    {"as deep as real stanzas go", stream, CXmlDepthGuard::kMaxStanzaDepth,
     {std::string(kStream) + Nested("a", 40)}, true},
    {"HTTP: headers are stepped over", http, 2,
     {"HTTP/1.1 200 OK\r\nLink: <a><b><c>\r\n\r\n<body xmlns='http://jabber.org/protocol/httpbind'>"
      "<message><a/></message></body>"},
     true},
    {"HTTP: each reply body on its own", http, 2,
     {std::string(kReply) + "<body><message><a/></message></body>" + kReply + "<body><iq><a/></iq></body>"}, true},
    {"HTTP: an empty reply body", http, 1,
     {std::string(kReply) + "<body type='terminate'/>HTTP/1.1 200 OK\r\nLink: <a><b>\r\n\r\n<body><m/></body>"},
     true},
    {"HTTP: a body too deep, in pieces", http, CXmlDepthGuard::kMaxStanzaDepth,
     {kReply, "<body>", Nested("a", 100).substr(0, 300), Nested("a", 100).substr(300)}, false},
  };
  for (const Case& c : cases) {
    CXmlDepthGuard guard(c.framing, c.limit);
    bool passes = true;
    for (const std::string& chunk : c.chunks)
      passes = guard.Feed(chunk) && passes;
    EXPECT_EQ(passes, c.passes) << c.what;
    EXPECT_EQ(guard.Exceeded(), !c.passes) << c.what;
  }
}

TEST(XmlDepthGuard, StaysRefusedUntilReset)
{
  CXmlDepthGuard guard(CXmlDepthGuard::FRAMING_XMPP_STREAM, 2);
  EXPECT_FALSE(guard.Feed(std::string(kStream) + "<a><b><c>"));
  EXPECT_FALSE(guard.Feed("</c></b></a><message/>"));
  guard.Reset();
  EXPECT_TRUE(guard.Feed(std::string(kStream) + "<message><a/></message>"));
}
