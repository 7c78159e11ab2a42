// A hostile gateway: redirects elsewhere and to itself, replies that never
// start, stall or trickle, bodies cut short, and replies too large to take.
// Every call is answered within its bounds, and nothing a request carries
// goes anywhere but the gateway.
#include "Shared/IMessage.h"
#include "WS/CWSRequestEngine.h"
#include "WS/CWebAccess.h"
#include "WSLayerHost.h"

namespace {

using namespace ws_test;

const std::string s_shutdownPath = "/tavuro.api.gateway/ORV/status/shutdown";

// Tight bounds, so that a time-out and its retries take seconds.
CWsIniOptions QuickOptions()
{
  CWsIniOptions options;
  options.connectionTimeoutSeconds = 1;
  options.callTimeoutSeconds = 3;
  options.extraSections =
    "[probe_put]\ncall_direct=true\nwn=status\nurl=/put\nmethod=PUT\n"
    "content_type=application/x-www-form-urlencoded\naccept=application/json\n"
    "[probe_put.params]\nx=1\n";
  return options;
}

// A hostile reply of the gateway: its kind and settings (GatewayStandIn.h).
struct CHostileCase {
  const char* what;
  const char* kind;
  CGatewayJson settings;
};

// The call meets the reply on its first attempt only: it fails, is sent
// again after its wait and answered from the second attempt, all within
// the bounds (the first ends at its time-out or its deadline, 3 s, and the
// retry waits a second). The answer, or null.
IWebRequest* FailsOnceThenIsAnswered(CWSLayerHost& host, const char* call, const CHostileCase& c)
{
  host.Gateway().Reset();
  if (std::string(c.kind) == "hang")
    host.Gateway().SetFault(call, "hang", 1);
  else
    host.Gateway().SetHostileReply(call, c.kind, c.settings, 1);
  DWORD start = GetTickCount();
  int id = host.Send(call, {{"{msisdn}", "demo"}});
  IWebRequest* answer = host.WaitForResponse(id, 20000);
  EXPECT_NE(answer, nullptr) << c.what;
  if (answer == nullptr)
    return nullptr;
  EXPECT_EQ(answer->GetStatusCode(), 200) << c.what << ": the second attempt";
  EXPECT_EQ(answer->GetRetryCount(), 1) << c.what;
  EXPECT_EQ(host.Gateway().RequestsFor(call).size(), 2u) << c.what;
  EXPECT_LT((GetTickCount() - start) / 1000.0, 10.0) << c.what;
  return answer;
}

size_t MessageCount(IWebRequest* answer)
{
  IMessageList* list = nullptr;
  IDataContainer* data = answer->GetData();
  if (data == nullptr || !data->GetDataInterface(CDT_MESSAGE_LIST, reinterpret_cast<void**>(&list)))
    return 0;
  size_t count = 0;
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr; list->GetNext(pos))
    ++count;
  list->Release();
  return count;
}

TEST(WSHostileReplies, ARedirectElsewhereIsNotFollowedAndIsAnsweredWithItsStatus)
{
  CWSLayerHost host(QuickOptions());
  ASSERT_TRUE(host.Ready());
  const std::string port = std::to_string(host.Gateway().Port());
  struct Case {
    const char* what;
    const char* call;
    int status;
    std::string location;
  } cases[] = {
    // localhost is the same stand-in under another name: a followed
    // redirect would show there as a second request with the API key.
    {"another host", "shutdown_api", 302, "http://localhost:" + port + s_shutdownPath},
    {"another port", "shutdown_api", 301, "http://127.0.0.1:1" + s_shutdownPath},
    {"another scheme", "shutdown_api", 307, "https://127.0.0.1:" + port + s_shutdownPath},
    {"a host without a scheme", "shutdown_api", 302, "//localhost:" + port + s_shutdownPath},
    {"a token call to another host", "credits_get", 302,
     "http://localhost:" + port + "/tavuro.api.gateway/ORV/credits/demo"},
  };
  for (const Case& c : cases) {
    host.Gateway().Reset();
    host.Gateway().SetHostileReply(c.call, "redirect", {{"location", c.location}, {"status", c.status}});
    int id = host.Send(c.call, {{"{msisdn}", "demo"}});
    IWebRequest* answer = host.WaitForResponse(id);
    ASSERT_NE(answer, nullptr) << c.what;
    EXPECT_EQ(answer->GetStatusCode(), c.status) << c.what;
    EXPECT_EQ(answer->GetRetryCount(), 0) << c.what;
    EXPECT_EQ(answer->GetData(), nullptr) << c.what;
    EXPECT_EQ(host.Gateway().Requests().size(), 1u) << c.what << ": nothing went after the redirect";
  }
}

TEST(WSHostileReplies, ARedirectToTheSameGatewayIsFollowedAsThePlatformWould)
{
  CWSLayerHost host(QuickOptions());
  ASSERT_TRUE(host.Ready());
  const std::string origin = host.Gateway().Origin();
  const std::string putPath = "/tavuro.api.gateway/ORV/status/put";
  struct Case {
    const char* what;
    const char* call;
    int status;
    std::string location;
    const char* method;  // of the followed request
    int bodyLength;      // of the followed request
  } cases[] = {
    {"a path", "shutdown_api", 302, s_shutdownPath, "GET", 0},
    {"an absolute URL of the same server", "shutdown_api", 301, origin + s_shutdownPath, "GET", 0},
    {"a 307 keeps the method and the body", "probe_put", 307, putPath, "PUT", 3},
    {"a 303 goes on as a GET without the body", "probe_put", 303, s_shutdownPath, "GET", 0},
  };
  for (const Case& c : cases) {
    host.Gateway().Reset();
    host.Gateway().SetHostileReply(c.call, "redirect", {{"location", c.location}, {"status", c.status}}, 1);
    int id = host.Send(c.call);
    IWebRequest* answer = host.WaitForResponse(id);
    ASSERT_NE(answer, nullptr) << c.what;
    EXPECT_EQ(answer->GetStatusCode(), 200) << c.what;
    CGatewayJson requests = host.Gateway().Requests();
    ASSERT_EQ(requests.size(), 2u) << c.what;
    EXPECT_EQ(requests[1]["method"], c.method) << c.what;
    EXPECT_EQ(requests[1]["body_length"], c.bodyLength) << c.what;
    EXPECT_EQ(CGatewayStandIn::Header(requests[1], "Authorization"),
              CGatewayStandIn::Header(requests[0], "Authorization"))
        << c.what;
  }

  // A gateway that redirects to itself without end.
  host.Gateway().Reset();
  host.Gateway().SetHostileReply("shutdown_api", "redirect", {{"location", s_shutdownPath}});
  int loop = host.Send("shutdown_api");
  IWebRequest* answer = host.WaitForResponse(loop);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetStatusCode(), 302);
  EXPECT_EQ(host.Gateway().Requests().size(), 1u + CWebAccess::s_maxRedirects);
}

TEST(WSHostileReplies, AReplyThatNeverComesWholeTimesOutAndIsSentAgain)
{
  CWSLayerHost host(QuickOptions());
  ASSERT_TRUE(host.Ready());
  const CHostileCase cases[] = {
    {"no answer at all", "hang", CGatewayJson::object()},
    {"a head without its body", "stall", CGatewayJson::object()},
    // Each byte comes well within the time-out; only the deadline ends it.
    {"a body one byte at a time", "trickle", {{"seconds", 0.3}}},
  };
  for (const CHostileCase& c : cases)
    FailsOnceThenIsAnswered(host, "shutdown_api", c);

  // A gateway that never answers in time: four attempts, then the answer.
  host.Gateway().Reset();
  host.Gateway().SetHostileReply("shutdown_api", "trickle", {{"seconds", 0.3}});
  int id = host.Send("shutdown_api");
  IWebRequest* answer = host.WaitForResponse(id, 40000);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetStatusCode(), WEBACCESS_E_TIMEOUT);
  EXPECT_EQ(answer->GetResponseType(), 0);
  EXPECT_EQ(answer->GetRetryCount(), 3);
}

TEST(WSHostileReplies, ABodyCutShortIsAFailure)
{
  CWSLayerHost host(QuickOptions());
  ASSERT_TRUE(host.Ready());
  // Short of its Content-Length: the exchange fails and is sent again.
  IWebRequest* again =
    FailsOnceThenIsAnswered(host, "credits_get", {"short of its Content-Length", "short", CGatewayJson::object()});
  EXPECT_TRUE(again != nullptr && again->GetData() != nullptr);

  // The platform reports chunks cut short as a whole body: the reply then
  // is no JSON, which the reader tells, and the call is answered at once
  // as a failure, without the damaged text.
  const CHostileCase cutChunks[] = {
    {"chunks that stop between two", "chunked", {{"cut", "between"}}},
    {"chunks that stop inside one", "chunked", {{"cut", "inside"}}},
  };
  for (const CHostileCase& c : cutChunks) {
    host.Gateway().Reset();
    host.Gateway().SetHostileReply("credits_get", c.kind, c.settings, 1);
    int id = host.Send("credits_get", {{"{msisdn}", "demo"}});
    IWebRequest* answer = host.WaitForResponse(id, 10000);
    ASSERT_NE(answer, nullptr) << c.what;
    EXPECT_EQ(answer->GetStatusCode(), CWSRequestEngine::s_replyUnreadable) << c.what;
    EXPECT_EQ(answer->GetRetryCount(), 0) << c.what;
    EXPECT_EQ(answer->GetResponseType(), 0) << c.what;
    EXPECT_EQ(answer->GetResponseLength(), 0) << c.what;
    EXPECT_EQ(answer->GetData(), nullptr) << c.what;
    EXPECT_EQ(host.Gateway().RequestsFor("credits_get").size(), 1u) << c.what;
  }

  // Whole chunks are a whole body.
  host.Gateway().Reset();
  host.Gateway().SetHostileReply("credits_get", "chunked");
  int whole = host.Send("credits_get", {{"{msisdn}", "demo"}});
  IWebRequest* answer = host.WaitForResponse(whole);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetStatusCode(), 200);
  EXPECT_EQ(answer->GetRetryCount(), 0);

  // Cut short every time: four attempts, then the answer.
  host.Gateway().Reset();
  host.Gateway().SetHostileReply("credits_get", "short");
  int cut = host.Send("credits_get", {{"{msisdn}", "demo"}});
  answer = host.WaitForResponse(cut, 20000);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetStatusCode(), WEBACCESS_E_CUT_SHORT);
  EXPECT_EQ(answer->GetResponseType(), 0);
  EXPECT_EQ(answer->GetResponseLength(), 0);
  EXPECT_EQ(answer->GetData(), nullptr);
}

TEST(WSHostileReplies, AReplyLargerThanTheLimitIsRefused)
{
  CWsIniOptions options = QuickOptions();
  options.maxReplyBytes = 200000;
  CWSLayerHost host(options);
  ASSERT_TRUE(host.Ready());
  struct Case {
    const char* what;
    int bytes;
    bool chunked;
    int status;
  } cases[] = {
    {"within the limit", 150000, false, 200},
    {"within the limit, in chunks", 150000, true, 200},
    {"beyond the limit, with its length", 5000000, false, WEBACCESS_E_TOO_LARGE},
    {"beyond the limit, in chunks", 5000000, true, WEBACCESS_E_TOO_LARGE},
  };
  for (const Case& c : cases) {
    host.Gateway().Reset();
    host.Gateway().SetHostileReply("archive_get_all", "huge", {{"bytes", c.bytes}, {"chunked", c.chunked}});
    int id = host.Send("archive_get_all", {{"{msisdn}", "demo"}});
    IWebRequest* answer = host.WaitForResponse(id, 30000);
    ASSERT_NE(answer, nullptr) << c.what;
    EXPECT_EQ(answer->GetStatusCode(), c.status) << c.what;
    if (c.status == 200) {
      EXPECT_GT(MessageCount(answer), 500u) << c.what;
      EXPECT_GT(answer->GetResponseLength(), 140000) << c.what;
    } else {
      EXPECT_EQ(answer->GetRetryCount(), 3) << c.what << ": a failure like any other";
      EXPECT_EQ(answer->GetResponseLength(), 0) << c.what;
      EXPECT_EQ(answer->GetData(), nullptr) << c.what;
    }
  }
}

} // namespace
