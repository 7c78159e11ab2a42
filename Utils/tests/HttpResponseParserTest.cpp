// The reply parser: every framing fed in pieces split at every place, header
// names in any letter case, bodies with zero bytes and CR LF inside, and
// replies that break off or carry bad chunk sizes.
#include "Commons/libraries/httplib/CHttpResponseParser.h"
#include <cstdio>
#include "TavuroGTest.h"

namespace {

const char kBodyBytes[] = "line one\r\n\0\0zero\r\n0\r\n\r\nend of the body";
const std::string kBody(kBodyBytes, sizeof(kBodyBytes) - 1);

std::string Hex(size_t value, bool upper)
{
  char text[32];
  std::snprintf(text, sizeof(text), upper ? "%zX" : "%zx", value);
  return text;
}

struct FramingCase {
  std::string reply;
  bool closeAtEnd;  // the peer closes after the bytes
  int status;
  std::string body;
  const char* what;
};

// Feeds the reply with a cut after every length from 1 up, then in single
// bytes, and checks each run ends the same.
void CheckAllSplits(const FramingCase& c)
{
  for (size_t cut = 0; cut <= c.reply.size(); ++cut) {
    for (size_t step : {static_cast<size_t>(0), static_cast<size_t>(1)}) {
      CHttpResponseParser parser;
      std::string body;
      size_t at = 0;
      while (at < c.reply.size()) {
        const size_t size = step == 1 ? 1 : (at == 0 && cut > 0 ? cut : c.reply.size() - at);
        parser.Feed(c.reply.data() + at, std::min(size, c.reply.size() - at));
        at += size;
        body += parser.TakeBody();
      }
      if (c.closeAtEnd)
        parser.PeerClosed();
      body += parser.TakeBody();
      ASSERT_EQ(parser.State(), CHttpResponseParser::STATE_DONE) << c.what << " cut " << cut << " step " << step;
      ASSERT_EQ(parser.StatusCode(), c.status) << c.what;
      ASSERT_TRUE(body == c.body) << c.what << " cut " << cut << " step " << step;
      if (step == 1)
        break;
    }
  }
}

TEST(HttpResponseParser, EveryFramingGivesTheBodyBytesWhereverTheyAreSplit)
{
  const std::string chunked = "HTTP/1.1 200 OK\r\nTRANSFER-ENCODING: chunked\r\n\r\n"
                              "a;ext=1\r\n" + kBody.substr(0, 10) + "\r\n" +
                              Hex(15, true) + "\r\n" + kBody.substr(10, 15) + "\r\n" +
                              Hex(kBody.size() - 25, false) + "\r\n" + kBody.substr(25) + "\r\n"
                              "0\r\nX-Trailer: 1\r\n\r\n";
  const std::string length = std::to_string(kBody.size());
  const FramingCase cases[] = {
    {"HTTP/1.1 200 OK\r\nContent-Length: " + length + "\r\n\r\n" + kBody, false, 200, kBody, "length"},
    {"HTTP/1.1 200 OK\r\ncontent-length:" + length + "\r\n\r\n" + kBody, false, 200, kBody, "length in lower case"},
    {chunked, false, 200, kBody, "chunks with an extension, upper-case hex and a trailer"},
    {"HTTP/1.1 200 OK\r\nConnection: keep-alive\r\n\r\n" + kBody, true, 200, kBody, "until the peer closes"},
    {"HTTP/1.0 404 Not Found\r\nContent-Length: 3\r\n\r\nnot", false, 404, "not", "an error status"},
    {"HTTP/1.1 204 No Content\r\n\r\n", false, 204, "", "no body"},
    {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, 200, "", "an empty body"},
  };
  for (const FramingCase& c : cases)
    CheckAllSplits(c);
}

TEST(HttpResponseParser, FieldsAndBytesAfterTheReply)
{
  CHttpResponseParser parser;
  const std::string replies = "HTTP/1.1 200 OK\r\nX-Name:  value \r\nContent-Length: 2\r\n\r\nokHTTP/1.1 200 OK\r\n";
  EXPECT_EQ(parser.Feed(replies.data(), replies.size()), CHttpResponseParser::STATE_DONE);
  EXPECT_EQ(parser.Field("x-name"), "value");
  EXPECT_EQ(parser.Field("Missing"), "");
  EXPECT_EQ(parser.ContentLength(), 2);
  EXPECT_EQ(parser.Head(), "HTTP/1.1 200 OK\r\nX-Name:  value \r\nContent-Length: 2");
  EXPECT_EQ(parser.TakeBody(), "ok");
  EXPECT_EQ(parser.TakeRest(), "HTTP/1.1 200 OK\r\n") << "the next reply's bytes are kept";
}

TEST(HttpResponseParser, BytesAfterAReplyWithoutBodyAreKeptForTheNext)
{
  const std::string next = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
  const struct {
    const char* head;
    const char* what;
  } cases[] = {
    {"HTTP/1.1 204 No Content\r\n\r\n", "no content"},
    {"HTTP/1.1 304 Not Modified\r\n\r\n", "not modified"},
    {"HTTP/1.1 100 Continue\r\n\r\n", "continue before the real reply"},
    {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", "an empty body"},
  };
  for (const auto& c : cases) {
    // In one piece, as the two replies come in one packet.
    const std::string bytes = c.head + next;
    CHttpResponseParser parser;
    EXPECT_EQ(parser.Feed(bytes.data(), bytes.size()), CHttpResponseParser::STATE_DONE) << c.what;
    EXPECT_EQ(parser.TakeBody(), "") << c.what;
    std::string rest = parser.TakeRest();
    EXPECT_EQ(rest, next) << c.what;
    CHttpResponseParser second;
    EXPECT_EQ(second.Feed(rest.data(), rest.size()), CHttpResponseParser::STATE_DONE) << c.what;
    EXPECT_EQ(second.TakeBody(), "ok") << c.what;
  }
}

struct BrokenCase {
  std::string reply;
  bool close;
  const char* what;
};

TEST(HttpResponseParser, RepliesThatBreakOffOrLieAreErrors)
{
  const BrokenCase cases[] = {
    {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", true, "closed before the length"},
    {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabc", true, "closed inside a chunk"},
    {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, "a size that is not hexadecimal"},
    {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabX\r\n", false, "a chunk longer than its size"},
    {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, "a negative length"},
    {"HTTP/1.1 200 OK\r\nContent-", true, "closed inside the head"},
    {"SSH-2.0-server\r\n\r\n", false, "not an HTTP reply"},
    {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", false, "a length that overflows"},
    {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-5\r\n", false, "a negative chunk size"},
    {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000000000000001\r\n", false,
     "a chunk size that overflows"},
    {"HTTP/1.1 200 OK\r\nX-Pad: " + std::string(100000, 'a'), false, "a head without end"},
    {"HTTP/1.1 200 OK\r\nX-Pad: " + std::string(100000, 'a') + "\r\n\r\n", false, "a head beyond all measure"},
  };
  for (const BrokenCase& c : cases) {
    CHttpResponseParser parser;
    parser.Feed(c.reply.data(), c.reply.size());
    if (c.close)
      parser.PeerClosed();
    EXPECT_EQ(parser.State(), CHttpResponseParser::STATE_ERROR) << c.what;
  }
}

} // namespace
