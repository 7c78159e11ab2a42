// HTTP reply framing through the reply parser of the utilities' HTTP
// client: status lines, header fields in any letter case, bodies framed by
// Content-Length (right, short, long, past any range), by chunks (sizes in
// hex with extensions, huge, negative, missing line ends, trailers) or by
// the peer closing, and a second reply behind the first, with the shared
// damage. Each reply is fed whole and again in pieces of random sizes, as
// it comes off a socket: both must read the same reply.
#include "CFuzzInputs.h"
#include "Commons/libraries/httplib/CHttpResponseParser.h"
#include "FuzzHttp.h"

namespace tavuro_fuzz {

namespace {

struct CParsed {
  CHttpResponseParser::tagSTATE state = CHttpResponseParser::STATE_HEAD;
  int status = -1;
  std::string head;
  std::string body;
  std::string rest;
  long long length = -1;
  long long received = 0;
};

class CHttpFramingFuzz : public CFuzzInput {
public:
  std::string Generate(CFuzzRandom& random) override
  {
    std::string reply = HttpReply(random);
    if (random.OneIn(3))
      reply += HttpReply(random);
    if (random.OneIn(2))
      DamageSome(reply, FORMAT_HTTP, random);
    return reply;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    bool closes = random.OneIn(2);
    CParsed whole = Parse(input, closes, nullptr);
    CParsed pieces = Parse(input, closes, &random);
    // What follows a broken reply is nobody's.
    bool done = whole.state == CHttpResponseParser::STATE_DONE;
    if (whole.state != pieces.state || whole.status != pieces.status || whole.head != pieces.head ||
        whole.body != pieces.body || (done && whole.rest != pieces.rest) || whole.length != pieces.length)
      return "the reply read in pieces differs from the reply read whole: state " + std::to_string(pieces.state) +
             " for " + std::to_string(whole.state) + ", status " + std::to_string(pieces.status) + " for " +
             std::to_string(whole.status) + ", body of " + std::to_string(pieces.body.size()) + " bytes for " +
             std::to_string(whole.body.size()) + ", rest of " + std::to_string(pieces.rest.size()) + " for " +
             std::to_string(whole.rest.size());
    if (whole.head.find("\r\n\r\n") != std::string::npos)
      return "the head holds its blank line";
    if (whole.status != -1 && (whole.status < 100 || whole.status > 999))
      return "a status outside 100 to 999";
    if (whole.received != static_cast<long long>(whole.body.size()))
      return "the body received is not the body taken";
    if (whole.state == CHttpResponseParser::STATE_DONE && whole.length >= 0 &&
        static_cast<long long>(whole.body.size()) != whole.length && whole.status / 100 != 1 && whole.status != 204 &&
        whole.status != 304)
      return "a finished body is not its Content-Length";
    if (whole.body.size() > input.size())
      return "a body longer than the bytes received";
    return std::string();
  }

private:
  // Feeds the bytes at once or in pieces of random sizes; the replies after
  // the first are read from what the first left, as a kept-alive
  // connection's next reply is.
  static CParsed Parse(const std::string& bytes, bool closes, CFuzzRandom* random)
  {
    CHttpResponseParser parser;
    CParsed out;
    size_t at = 0;
    while (at < bytes.size()) {
      size_t n = random == nullptr ? bytes.size() - at
                 : random->OneIn(3)  ? 1
                                     : static_cast<size_t>(random->Between(1, 3000));
      n = std::min(n, bytes.size() - at);
      parser.Feed(bytes.data() + at, n);
      at += n;
      out.body += parser.TakeBody();
    }
    if (closes)
      parser.PeerClosed();
    out.body += parser.TakeBody();
    out.state = parser.State();
    out.status = parser.StatusCode();
    out.head = parser.Head();
    out.length = parser.ContentLength();
    out.received = parser.BodyReceived();
    out.rest = parser.TakeRest();
    if (out.state == CHttpResponseParser::STATE_DONE && !out.rest.empty()) {
      // The next reply must parse from the rest alone.
      CHttpResponseParser next;
      next.Feed(out.rest.data(), out.rest.size());
      next.TakeBody();
      next.Field("Content-Length");
    }
    (void)parser.Field("Transfer-Encoding").size();
    (void)parser.Field("").size();
    return out;
  }
};

} // namespace

CFuzzInput* NewHttpFramingFuzz()
{
  return new CHttpFramingFuzz;
}

} // namespace tavuro_fuzz
