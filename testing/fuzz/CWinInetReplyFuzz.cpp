// Gateway replies over a real socket through the web-service layer's HTTP
// access on the platform's internet library: the framing replies of the
// HTTP input, redirects to the same gateway and elsewhere, replies past the
// size limit, and now and then a gateway that stops answering with the
// connection left open; each answered through a loopback server of this
// program. The exchange must end within its bounds with a status or one of
// its own results, and hand over a body only for a 200 within the limit.
#include <algorithm>
#include <memory>
#include "CFuzzInputs.h"
#include "CLoopbackReplyServer.h"
#include "FuzzHttp.h"
#include "WS/CWebAccess.h"

namespace tavuro_fuzz {

namespace {

constexpr size_t s_maxReplyBytes = 1u << 20;

class CWinInetReplyFuzz : public CFuzzInput {
public:
  bool Prepare(std::string& why) override
  {
    if (!m_server.Start()) {
      why = "the loopback server did not start";
      return false;
    }
    std::string self = "127.0.0.1:" + std::to_string(m_server.Port());
    m_locations = {"/x", "/a?b=1&c=%20", "http://" + self + "/y", "HTTP://" + self + "/z", "http://127.0.0.1:1/x",
                   "http://elsewhere.test/x", "https://" + self + "/s", "//" + self + "/x", "", "javascript:x()",
                   "/x\x01y", "http://" + self + "@elsewhere.test/", "http://[::1]:" + std::to_string(m_server.Port()),
                   "/" + std::string(5000, 'p'), "http://" + self + ":99/x", "http://127.0.0.1:99999/"};
    m_url = CString(L"http://127.0.0.1:") + CString(std::to_string(m_server.Port()).c_str()) + L"/tavuro.api.gateway/x";
    return true;
  }

  // The input: "H" for a gateway that holds the connection open, "C" for
  // one that closes it, then the reply's bytes.
  std::string Generate(CFuzzRandom& random) override
  {
    std::string reply = HttpReply(random, m_locations);
    if (random.OneIn(20))
      reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(s_maxReplyBytes + 10) + "\r\n\r\n" +
              std::string(random.OneIn(2) ? s_maxReplyBytes + 10 : 100, 'x');
    else if (random.OneIn(25))
      reply = "HTTP/1.1 200 OK\r\n\r\n" + std::string(s_maxReplyBytes + 1000, 'y');
    if (random.OneIn(3))
      DamageSome(reply, FORMAT_HTTP, random, 2);
    return (random.OneIn(40) ? "H" : "C") + reply;
  }

  std::string Read(const std::string& input, CFuzzRandom& random) override
  {
    m_server.SetReply(input.substr(1), input[0] == 'H' ? 6000 : 0);
    std::unique_ptr<CWebAccess> access(new CWebAccess);
    CWebLimits limits;
    limits.connectionTimeoutMs = 1500;
    limits.callTimeoutMs = 3000;
    limits.maxReplyBytes = s_maxReplyBytes;
    access->SetLimits(limits);
    CStringArray headers;
    headers.Add(L"Authorization: Token t0k3n");
    if (random.OneIn(5))
      headers.Add(L"X-Bad: a\r\nInjected: 1");
    std::string reply;
    CMapStringToString params;
    params.SetAt(L"q", L"a b&c");
    params.SetAt(L"n", L"null");
    DWORD started = GetTickCount();
    int status = random.OneIn(3) ? access->Post(m_url, reply, headers, L"a=1")
                                 : access->Get(m_url, reply, headers, random.OneIn(2) ? &params : nullptr);
    DWORD took = GetTickCount() - started;
    m_server.ReleaseHeld();
    access.reset();
    bool known = (status >= 100 && status <= 999) || status == WEBACCESS_E_NO_REQUEST ||
                 status == WEBACCESS_E_NO_STATUS || status == WEBACCESS_E_CUT_SHORT ||
                 status == WEBACCESS_E_TOO_LARGE || status == WEBACCESS_E_TIMEOUT ||
                 (status >= INTERNET_ERROR_BASE && status <= INTERNET_ERROR_LAST);
    if (!known)
      return "the exchange ended with " + std::to_string(status) + ", neither a status nor a result of its own";
    if (!reply.empty() && status != 200)
      return "a body handed over with status " + std::to_string(status);
    if (reply.size() > s_maxReplyBytes)
      return "a body past the size limit handed over";
    // Each of the up to six requests of a redirect chain has the call's
    // deadline, which bounds them all; some slack for the platform.
    if (took > limits.callTimeoutMs + 3000)
      return "the exchange took " + std::to_string(took) + " ms, past its deadline";
    return std::string();
  }

  int CaseTimeoutSeconds() const override { return 30; }

private:
  tavuro_test::CLoopbackReplyServer m_server;
  std::vector<std::string> m_locations;
  CString m_url;
};

} // namespace

CFuzzInput* NewWinInetReplyFuzz()
{
  return new CWinInetReplyFuzz;
}

} // namespace tavuro_fuzz
