// The proxy socket's handshakes against real proxies (dante for SOCKS4 and
// SOCKS5, squid for CONNECT with Basic credentials) and against scripted
// peers for the exact bytes, the odd replies and every proxy error number.
#include <winsock2.h>
#include "Commons/libraries/httplib/CAsyncProxySocket.h"
#include "Commons/libraries/httplib/CBase64Coding.h"
#include "HttpPeer.h"
#include "HttpTestHelpers.h"
#include "TavuroGTest.h"

using tavuro_test::FromText;
using tavuro_test::CHttpPeer;
using tavuro_test::CServedFiles;

namespace {

// A proxy socket driven as the HTTP client drives it: polled, its
// notifications called by the test; what the socket reports is kept.
class CProbeSocket : public CAsyncProxySocket {
public:
  void OnProxyOperationFailed(int nOpID) override
  {
    ++failures;
    failedOperation = nOpID;
  }
  void OnListenFinished(ULONG& address, int& port) override
  {
    listenAddress = address;
    listenPort = port;
  }
  void OnSend(int) override { tunnel = true; }
  void OnAccept(int) override { accepted = true; }

  int failures = 0;
  int failedOperation = -1;
  bool tunnel = false;
  bool accepted = false;
  ULONG listenAddress = 0;
  int listenPort = -1;
};

enum tagOUTCOME { OUTCOME_TUNNEL, OUTCOME_FAILED, OUTCOME_REFUSED_AT_CONNECT, OUTCOME_TIMEOUT };

// Waits for the connection to the proxy, as the HTTP client polls it.
bool WaitConnected(CProbeSocket& socket, LPCWSTR host, UINT port)
{
  for (int i = 0; i < 100; ++i) {
    Sleep(50);
    if (!socket.Connect(host, port) && CAsyncSocket::GetLastError() == WSAEISCONN)
      return true;
  }
  return false;
}

// Connects to host:port through the socket's proxy and runs the handshake.
tagOUTCOME Handshake(CProbeSocket& socket, LPCWSTR host, UINT port, bool checkHeldBack = false)
{
  if (!socket.Create())
    return OUTCOME_TIMEOUT;
  if (!socket.Connect(host, port) && socket.GetLastProxyError() != PROXYERROR_NONE)
    return OUTCOME_REFUSED_AT_CONNECT;
  if (!WaitConnected(socket, host, port))
    return OUTCOME_TIMEOUT;
  socket.OnConnect(0);
  if (checkHeldBack) {
    // The owner's traffic waits while the handshake runs.
    char byte = 'x';
    EXPECT_EQ(socket.Send(&byte, 1), SOCKET_ERROR);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
  }
  for (int i = 0; i < 300; ++i) {
    if (socket.failures > 0)
      return OUTCOME_FAILED;
    // A zero-byte send passes only once no negotiation holds it back.
    char none = 0;
    if (socket.Send(&none, 0) == 0)
      return OUTCOME_TUNNEL;
    Sleep(50);
    socket.OnReceive(0);
  }
  return OUTCOME_TIMEOUT;
}

// Sends an HTTP request through the tunnel and returns the whole reply.
std::string Exchange(CAsyncProxySocket& socket, const std::string& request)
{
  if (socket.Send(request.data(), static_cast<int>(request.size())) != static_cast<int>(request.size()))
    return "send failed";
  std::string reply;
  for (int i = 0; i < 200; ++i) {
    char buffer[4096];
    int n = socket.Receive(buffer, sizeof(buffer));
    if (n > 0) {
      reply.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n == 0)
      break;
    Sleep(25);
  }
  return reply;
}

std::string BodyOf(const std::string& reply)
{
  size_t blank = reply.find("\r\n\r\n");
  return blank == std::string::npos ? std::string() : reply.substr(blank + 4);
}

std::vector<int> Bytes(std::initializer_list<int> head, const std::string& text = std::string(),
                       std::initializer_list<int> tail = {})
{
  std::vector<int> bytes(head);
  for (unsigned char c : text)
    bytes.push_back(c);
  bytes.insert(bytes.end(), tail);
  return bytes;
}

std::vector<int> Logged(const nlohmann::json& value)
{
  return value.is_array() ? value.get<std::vector<int>>() : std::vector<int>();
}

// ---------------------------------------------------------------------------
// Real proxies

struct RealProxyCase {
  int type;
  const char* peer;
  const char* options;
  const char* user;
  const char* password;
  tagOUTCOME outcome;
  int error;
  const char* what;
};

TEST(ProxySocket, TunnelsThroughRealProxiesAndReportsTheirRefusals)
{
  CServedFiles files;
  CHttpPeer target("http", files.RootOption());
  ASSERT_TRUE(target.Running());
  const RealProxyCase cases[] = {
    {PROXY_SOCKS4, "dante", "", nullptr, nullptr, OUTCOME_TUNNEL, 0, "SOCKS4"},
    {PROXY_SOCKS5, "dante", "", nullptr, nullptr, OUTCOME_TUNNEL, 0, "SOCKS5 without authentication"},
    {PROXY_SOCKS5, "dante", "--user carol --password 'open sesame'", "carol", "open sesame", OUTCOME_TUNNEL, 0,
     "SOCKS5 with user name and password"},
    {PROXY_SOCKS5, "dante", "--user carol --password 'open sesame'", "carol", "wrong", OUTCOME_FAILED,
     PROXYERROR_AUTHNOLOGON, "SOCKS5 with a wrong password"},
    {PROXY_SOCKS5, "dante", "--user carol --password 'open sesame'", nullptr, nullptr, OUTCOME_FAILED,
     PROXYERROR_AUTHTYPEUNKNOWN, "SOCKS5 that wants a user name, offered none: every method refused"},
    {PROXY_HTTP_CONNECT, "squid", "--user alice --password 'pa:ss w0rd'", "alice", "pa:ss w0rd", OUTCOME_TUNNEL, 0,
     "CONNECT with Basic credentials"},
    {PROXY_HTTP_CONNECT, "squid", "--user alice --password 'pa:ss w0rd'", "alice", "bad", OUTCOME_FAILED,
     PROXYERROR_REQUESTFAILED, "CONNECT with wrong credentials: 407"},
    {PROXY_HTTP_CONNECT, "squid", "--user alice --password 'pa:ss w0rd'", nullptr, nullptr, OUTCOME_FAILED,
     PROXYERROR_REQUESTFAILED, "CONNECT without credentials: 407"},
    {PROXY_HTTP_CONNECT, "squid", "", nullptr, nullptr, OUTCOME_TUNNEL, 0, "CONNECT to an open proxy"},
  };
  std::string running;
  std::unique_ptr<CHttpPeer> proxy;
  for (const RealProxyCase& c : cases) {
    const std::string key = std::string(c.peer) + c.options;
    if (key != running) {
      proxy.reset();
      proxy.reset(new CHttpPeer(c.peer, c.options));
      running = key;
    }
    ASSERT_TRUE(proxy->Running()) << c.what << ": " << proxy->Output();
    CProbeSocket socket;
    if (c.user != nullptr)
      socket.SetProxy(c.type, L"127.0.0.1", proxy->Port(), FromText(c.user), FromText(c.password));
    else
      socket.SetProxy(c.type, L"127.0.0.1", proxy->Port());
    EXPECT_EQ(Handshake(socket, L"127.0.0.1", static_cast<UINT>(target.Port())), c.outcome) << c.what;
    EXPECT_EQ(socket.GetLastProxyError(), c.error) << c.what;
    if (c.outcome == OUTCOME_TUNNEL) {
      if (c.type != PROXY_HTTP_CONNECT) {
        EXPECT_TRUE(socket.tunnel) << c.what << ": the owner is told with OnSend";
      }
      const std::string reply = Exchange(socket, "GET /length/five.txt HTTP/1.0\r\n\r\n");
      EXPECT_EQ(BodyOf(reply), "hello") << c.what << ": " << reply;
    } else {
      EXPECT_EQ(socket.failures, 1) << c.what;
      EXPECT_EQ(socket.failedOperation, PROXYOP_CONNECT) << c.what;
      EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET) << c.what << ": closed";
    }
  }
}

TEST(ProxySocket, BindMakesTheProxyListenAndHandsOverTheIncomingConnection)
{
  CHttpPeer dante("dante");
  ASSERT_TRUE(dante.Running()) << dante.Output();
  for (int type : {PROXY_SOCKS5, PROXY_SOCKS4}) {
    const char* what = type == PROXY_SOCKS5 ? "SOCKS5" : "SOCKS4";
    CProbeSocket socket;
    socket.SetProxy(type, L"127.0.0.1", dante.Port());
    ASSERT_TRUE(socket.Create());
    ASSERT_TRUE(socket.Listen(inet_addr("127.0.0.1"))) << what;
    bool connected = false;
    for (int i = 0; i < 100 && !connected; ++i) {
      Sleep(50);
      connected = !socket.CAsyncSocket::Connect(L"127.0.0.1", static_cast<UINT>(dante.Port())) &&
                  CAsyncSocket::GetLastError() == WSAEISCONN;
    }
    ASSERT_TRUE(connected) << what;
    socket.OnConnect(0);
    for (int i = 0; i < 200 && socket.listenPort < 0 && socket.failures == 0; ++i) {
      Sleep(25);
      socket.OnReceive(0);
    }
    ASSERT_EQ(socket.failures, 0) << what << ": error " << socket.GetLastProxyError();
    ASSERT_GT(socket.listenPort, 0) << what << ": the proxy says where it listens";

    // The expected peer connects to where the proxy listens.
    CAsyncSocket peer;
    ASSERT_TRUE(peer.Create());
    in_addr address;
    address.s_addr = socket.listenAddress;
    peer.Connect(CString(inet_ntoa(address)), static_cast<UINT>(socket.listenPort));
    for (int i = 0; i < 200 && !socket.accepted && socket.failures == 0; ++i) {
      Sleep(25);
      socket.OnReceive(0);
    }
    ASSERT_TRUE(socket.accepted) << what << ": error " << socket.GetLastProxyError();
    CAsyncSocket incoming;
    ASSERT_TRUE(socket.Accept(incoming)) << what;
    EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET) << what << ": the handle moved";
    EXPECT_EQ(peer.Send("hi", 2), 2) << what;
    std::string got;
    for (int i = 0; i < 100 && got.size() < 2; ++i) {
      char buffer[8];
      int n = incoming.Receive(buffer, sizeof(buffer));
      if (n > 0)
        got.append(buffer, static_cast<size_t>(n));
      else
        Sleep(25);
    }
    EXPECT_EQ(got, "hi") << what;
  }
}

// ---------------------------------------------------------------------------
// Scripted SOCKS peers

struct SocksBytesCase {
  int type;
  const char* host;
  UINT port;
  const char* user;
  const char* mode;
  const char* field;
  std::vector<int> expected;
  const char* what;
};

TEST(ProxySocket, SendsTheHandshakeBytesOfEachSocksVersion)
{
  const std::string name = "unresolvable.invalid";
  const SocksBytesCase cases[] = {
    {PROXY_SOCKS4, "127.0.0.1", 8080, nullptr, "ok", "request", Bytes({4, 1, 31, 144, 127, 0, 0, 1, 0}),
     "SOCKS4 to an address"},
    {PROXY_SOCKS4A, "unresolvable.invalid", 80, nullptr, "ok", "request",
     Bytes({4, 1, 0, 80, 0, 0, 0, 1, 0}, name, {0}), "SOCKS4A to a name the proxy resolves"},
    {PROXY_SOCKS5, "10.0.0.1", 8080, nullptr, "ok", "greeting", Bytes({5, 1, 0}), "SOCKS5 greeting"},
    {PROXY_SOCKS5, "10.0.0.1", 8080, nullptr, "ok", "request", Bytes({5, 1, 0, 1, 10, 0, 0, 1, 31, 144}),
     "SOCKS5 connect to an address"},
    {PROXY_SOCKS5, "unresolvable.invalid", 443, nullptr, "ok", "request",
     Bytes({5, 1, 0, 3, static_cast<int>(name.size())}, name, {1, 187}), "SOCKS5 connect to a name"},
    {PROXY_SOCKS5, "10.0.0.1", 8080, "dave", "s5-auth", "greeting", Bytes({5, 2, 2, 0}),
     "SOCKS5 greeting with credentials"},
    {PROXY_SOCKS5, "10.0.0.1", 8080, "dave", "s5-auth", "auth", Bytes({1, 4}, "dave", {7, 's', 'e', 'c', 'r', 'e', 't', '!'}),
     "RFC 1929 user name and password"},
    {PROXY_SOCKS5, "10.0.0.1", 8080, "dave", "s5-auth", "request", Bytes({5, 1, 0, 1, 10, 0, 0, 1, 31, 144}),
     "SOCKS5 request after the credentials"},
  };
  for (const SocksBytesCase& c : cases) {
    CHttpPeer proxy("socks", std::string("--mode ") + c.mode);
    ASSERT_TRUE(proxy.Running()) << proxy.Output();
    CProbeSocket socket;
    if (c.user != nullptr)
      socket.SetProxy(c.type, L"127.0.0.1", proxy.Port(), FromText(c.user), L"secret!");
    else
      socket.SetProxy(c.type, L"127.0.0.1", proxy.Port());
    EXPECT_EQ(Handshake(socket, FromText(c.host), c.port, true), OUTCOME_TUNNEL) << c.what;
    EXPECT_EQ(BodyOf(Exchange(socket, "GET / HTTP/1.0\r\n\r\n")), "through the tunnel\r\n") << c.what;
    auto records = proxy.Records();
    ASSERT_FALSE(records.empty()) << c.what;
    EXPECT_EQ(Logged(records[0][c.field]), c.expected) << c.what;
  }
}

struct SocksReplyCase {
  int type;
  const char* mode;
  const char* user;
  tagOUTCOME outcome;
  int error;
  const char* what;
};

TEST(ProxySocket, EachWrongSocksReplyHasItsErrorNumber)
{
  const SocksReplyCase cases[] = {
    {PROXY_SOCKS5, "s5-method-ff", nullptr, OUTCOME_FAILED, PROXYERROR_AUTHTYPEUNKNOWN, "every method refused"},
    {PROXY_SOCKS5, "s5-version", nullptr, OUTCOME_FAILED, PROXYERROR_AUTHTYPEUNKNOWN, "a version other than 5"},
    {PROXY_SOCKS5, "s5-method-01", nullptr, OUTCOME_FAILED, PROXYERROR_AUTHFAILED, "a method never offered"},
    {PROXY_SOCKS5, "s5-demand-auth", nullptr, OUTCOME_FAILED, PROXYERROR_AUTHREQUIRED,
     "credentials demanded, none set"},
    {PROXY_SOCKS5, "s5-auth-refuse", "erin", OUTCOME_FAILED, PROXYERROR_AUTHNOLOGON, "credentials refused"},
    {PROXY_SOCKS5, "s5-reply-fail", nullptr, OUTCOME_FAILED, PROXYERROR_REQUESTFAILED, "connect refused"},
    {PROXY_SOCKS4, "s4-reject", nullptr, OUTCOME_FAILED, PROXYERROR_REQUESTFAILED, "SOCKS4 request rejected"},
    {PROXY_SOCKS5, "s5-reply-name", nullptr, OUTCOME_TUNNEL, 0, "a bound name of 9 bytes: 16 bytes read"},
    {PROXY_SOCKS5, "s5-reply-ipv6", nullptr, OUTCOME_TUNNEL, 0, "a bound IPv6 address: 22 bytes read"},
  };
  for (const SocksReplyCase& c : cases) {
    CHttpPeer proxy("socks", std::string("--mode ") + c.mode);
    ASSERT_TRUE(proxy.Running()) << proxy.Output();
    CProbeSocket socket;
    if (c.user != nullptr)
      socket.SetProxy(c.type, L"127.0.0.1", proxy.Port(), FromText(c.user), L"pw");
    else
      socket.SetProxy(c.type, L"127.0.0.1", proxy.Port());
    EXPECT_EQ(Handshake(socket, L"127.0.0.1", 8080), c.outcome) << c.what;
    EXPECT_EQ(socket.GetLastProxyError(), c.error) << c.what;
    if (c.outcome == OUTCOME_TUNNEL) {
      // Only the reply's own bytes were consumed: the tunnel's first reply
      // arrives whole.
      EXPECT_EQ(BodyOf(Exchange(socket, "GET / HTTP/1.0\r\n\r\n")), "through the tunnel\r\n") << c.what;
    } else {
      EXPECT_EQ(socket.failures, 1) << c.what;
      EXPECT_EQ(socket.m_hSocket, INVALID_SOCKET) << c.what;
    }
  }
}

TEST(ProxySocket, FailuresBeforeAnyReply)
{
  // SOCKS4 cannot carry a name: it must resolve here.
  {
    CProbeSocket socket;
    socket.SetProxy(PROXY_SOCKS4, L"127.0.0.1", 1080);
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(socket.Connect(L"unresolvable.invalid", 80));
    EXPECT_EQ(socket.GetLastProxyError(), PROXYERROR_CANTRESOLVEHOST);
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEINVAL);
  }
  // A proxy that cannot be reached at all.
  {
    CProbeSocket socket;
    socket.SetProxy(PROXY_SOCKS5, L"no-such-proxy.invalid", 1080);
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(socket.Connect(L"127.0.0.1", 80));
    EXPECT_EQ(socket.GetLastProxyError(), PROXYERROR_NOCONN);
  }
  // A proxy that speaks before it was asked anything.
  {
    CHttpPeer proxy("socks", "--mode speak-first");
    ASSERT_TRUE(proxy.Running());
    CProbeSocket socket;
    socket.SetProxy(PROXY_SOCKS5, L"127.0.0.1", proxy.Port());
    ASSERT_TRUE(socket.Create());
    socket.Connect(L"127.0.0.1", 80);
    ASSERT_TRUE(WaitConnected(socket, L"127.0.0.1", 80));
    Sleep(300);
    socket.OnReceive(0);
    EXPECT_EQ(socket.failures, 1);
    EXPECT_EQ(socket.GetLastProxyError(), PROXYERROR_REQUESTFAILED);
  }
}

// ---------------------------------------------------------------------------
// HTTP CONNECT

struct ConnectCase {
  const char* mode;
  const char* user;
  const char* password;
  tagOUTCOME outcome;
  const char* what;
};

TEST(ProxySocket, ConnectRequestCarriesProxyCredentialsOnlyForTheProxy)
{
  const std::string longPassword(70, 'p');
  const ConnectCase cases[] = {
    {"ok", nullptr, nullptr, OUTCOME_TUNNEL, "no credentials"},
    {"ok", "frank", "pw", OUTCOME_TUNNEL, "Basic credentials"},
    {"ok", "frank", longPassword.c_str(), OUTCOME_TUNNEL, "credentials past one Base64 line"},
    {"reason", nullptr, nullptr, OUTCOME_TUNNEL, "status 200 with any reason phrase"},
    {"bad-prefix", nullptr, nullptr, OUTCOME_FAILED, "a reply that is not HTTP"},
    {"refuse", nullptr, nullptr, OUTCOME_FAILED, "403"},
    {"close", nullptr, nullptr, OUTCOME_FAILED, "the proxy closes without a reply"},
    {"huge-head", nullptr, nullptr, OUTCOME_FAILED, "a reply head of 200 KiB"},
  };
  for (const ConnectCase& c : cases) {
    CHttpPeer proxy("connect", std::string("--mode ") + c.mode);
    ASSERT_TRUE(proxy.Running()) << proxy.Output();
    CProbeSocket socket;
    if (c.user != nullptr)
      socket.SetProxy(PROXY_HTTP_CONNECT, L"127.0.0.1", proxy.Port(), FromText(c.user), FromText(c.password));
    else
      socket.SetProxy(PROXY_HTTP_CONNECT, L"127.0.0.1", proxy.Port());
    EXPECT_EQ(Handshake(socket, L"127.0.0.1", 4444, true), c.outcome) << c.what;
    if (c.outcome == OUTCOME_FAILED) {
      EXPECT_EQ(socket.GetLastProxyError(), PROXYERROR_REQUESTFAILED) << c.what;
      continue;
    }
    EXPECT_EQ(BodyOf(Exchange(socket, "GET / HTTP/1.0\r\n\r\n")), "through the tunnel\r\n") << c.what;
    auto records = proxy.Records("connect");
    ASSERT_EQ(records.size(), 1u) << c.what;
    const std::string raw = records[0]["raw"];
    if (c.user == nullptr) {
      EXPECT_EQ(raw, "CONNECT 127.0.0.1:4444 HTTP/1.1\r\nHost: 127.0.0.1:4444\r\nUser-Agent: Mozilla/4.0 (compatible; "
                     "MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 1.0.3705)\r\nProxy-Connection: Keep-Alive\r\n\r\n")
        << c.what;
      continue;
    }
    CByteArray credentials;
    const std::string plain = std::string(c.user) + ":" + c.password;
    credentials.SetSize(static_cast<INT_PTR>(plain.size()));
    memcpy(credentials.GetData(), plain.data(), plain.size());
    CByteArray encoded;
    CBase64Coding().Encode(credentials, encoded);
    const std::string basic(reinterpret_cast<const char*>(encoded.GetData()), static_cast<size_t>(encoded.GetSize()));
    EXPECT_EQ(raw, "CONNECT 127.0.0.1:4444 HTTP/1.1\r\nHost: 127.0.0.1:4444\r\nProxy-Connection: Keep-Alive\r\n"
                   "Proxy-Authorization: Basic " + basic + "\r\n\r\n")
      << c.what;
    EXPECT_EQ(raw.find("\r\nAuthorization:"), std::string::npos) << c.what << ": nothing for the server";
  }
}

// ---------------------------------------------------------------------------
// NTLM

// The exchange answers the challenge as the logged-on user. Where the
// platform's NTLM cannot get that user's password (ntlm_auth without
// winbind's cached credentials) the authenticate leg fails and the socket
// reports a proxy failure, and the test says it was skipped; where it can,
// the tunnel stands.
TEST(ProxySocket, NtlmDemandedByAConnectProxyRunsTheTokenExchange)
{
  CHttpPeer proxy("connect", "--mode ntlm");
  ASSERT_TRUE(proxy.Running()) << proxy.Output();
  CProbeSocket socket;
  socket.SetProxy(PROXY_HTTP_CONNECT, L"127.0.0.1", proxy.Port());
  const tagOUTCOME outcome = Handshake(socket, L"127.0.0.1", 4444);
  auto records = proxy.Records("connect");
  ASSERT_GE(records.size(), 2u) << proxy.Output();
  EXPECT_EQ(records[0]["leg"], "demand");
  // The first token is a negotiate message, sent on a new connection with
  // the CONNECT request again.
  EXPECT_EQ(records[1]["leg"], "negotiate");
  EXPECT_EQ(records[1]["line"], "CONNECT 127.0.0.1:4444 HTTP/1.1");
  EXPECT_EQ(records[1]["negotiate"]["type"], 1);
  if (records.size() == 2) {
    EXPECT_EQ(outcome, OUTCOME_FAILED);
    EXPECT_EQ(socket.GetLastProxyError(), PROXYERROR_REQUESTFAILED);
    GTEST_SKIP() << "the platform's NTLM has no password for the logged-on user here (ntlm_auth without "
                    "winbind's cached credentials): the failure is reported, but the authenticate leg and the "
                    "tunnel after it are not checked";
  }
  EXPECT_EQ(records[2]["leg"], "authenticate");
  EXPECT_EQ(records[2]["authenticate"]["type"], 3);
  ASSERT_EQ(outcome, OUTCOME_TUNNEL);
  EXPECT_EQ(BodyOf(Exchange(socket, "GET / HTTP/1.0\r\n\r\n")), "through the tunnel\r\n");
}

struct NtlmEndCase {
  const char* mode;
  const char* lastLeg;
  const char* what;
};

TEST(ProxySocket, AProxyThatClosesOrFloodsDuringTheNtlmExchangeEndsItAtOnce)
{
  const NtlmEndCase cases[] = {
    {"ntlm-close", "negotiate", "the closed connection is not read again and again"},
    {"ntlm-flood", "flood", "a challenge announcing a 100 MB body is not read on"},
  };
  for (const NtlmEndCase& c : cases) {
    CHttpPeer proxy("connect", std::string("--mode ") + c.mode);
    ASSERT_TRUE(proxy.Running()) << proxy.Output();
    CProbeSocket socket;
    socket.SetProxy(PROXY_HTTP_CONNECT, L"127.0.0.1", proxy.Port());
    const DWORD start = GetTickCount();
    EXPECT_EQ(Handshake(socket, L"127.0.0.1", 4444), OUTCOME_FAILED) << c.what;
    EXPECT_EQ(socket.GetLastProxyError(), PROXYERROR_REQUESTFAILED) << c.what;
    EXPECT_LT(GetTickCount() - start, 8000u) << c.what;
    EXPECT_EQ(proxy.Records("connect").back()["leg"], c.lastLeg) << c.what;
  }
}

TEST(ProxySocket, NtlmAfterA502SwitchesToAPlainRequestForThePath)
{
  CHttpPeer proxy("connect", "--mode ntlm-502");
  ASSERT_TRUE(proxy.Running()) << proxy.Output();
  CProbeSocket socket;
  socket.SetProxy(PROXY_HTTP_CONNECT, L"127.0.0.1", proxy.Port());
  ASSERT_TRUE(socket.Create());
  socket.Connect(L"127.0.0.1", 4444);
  ASSERT_TRUE(WaitConnected(socket, L"127.0.0.1", 4444));
  const int result = socket.NegotiateHttpNTLM(L"example.test", L"http://example.test/file.bin");
  auto records = proxy.Records("connect");
  ASSERT_GE(records.size(), 2u) << proxy.Output();
  EXPECT_EQ(records[0]["leg"], "502");
  EXPECT_EQ(records[0]["line"], "CONNECT 127.0.0.1:4444 HTTP/1.1");
  // A new first token, now with a GET of the path.
  EXPECT_EQ(records[1]["line"], "GET http://example.test/file.bin HTTP/1.1");
  EXPECT_NE(records[1]["raw"].get<std::string>().find("\r\nHost: example.test:80\r\n"), std::string::npos);
  EXPECT_EQ(records[1]["leg"], "negotiate");
  if (records.size() == 2) {
    EXPECT_EQ(result, 0) << "the logged-on user's answer could not be made";
    GTEST_SKIP() << "the platform's NTLM has no password for the logged-on user here (ntlm_auth without "
                    "winbind's cached credentials): the plain request after the 502 is not checked past its "
                    "negotiate leg";
  }
  EXPECT_EQ(records[2]["line"], "GET http://example.test/file.bin HTTP/1.1") << "tunnelling stays off";
  EXPECT_EQ(result, 1);
}

} // namespace
