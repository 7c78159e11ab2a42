// Gateway tokens: how many the token engine asks for, that each call takes
// one and no call goes out with an empty one, tokens received on top of a
// list, a request refused with 401 sent again with a new token (before the
// requests queued after it), refusals beyond the limit answered, and a 401
// of a direct call.
#include "WSLayerHost.h"
#include <algorithm>

namespace {

using namespace ws_test;

std::vector<std::string> TokensSeen(CWSLayerHost& host)
{
  std::vector<std::string> tokens;
  for (const auto& request : host.Gateway().Requests()) {
    std::string authorization = CGatewayStandIn::Header(request, "Authorization");
    if (authorization.rfind("Tavuro-Token:", 0) == 0)
      tokens.push_back(authorization.substr(13));
  }
  return tokens;
}

// The token an answered request went out with.
std::string TokenOf(IWebRequest* answer)
{
  CStringArray headers;
  answer->GetHeaders(headers);
  const std::string prefix = "Authorization:Tavuro-Token:";
  for (INT_PTR i = 0; i < headers.GetSize(); ++i) {
    std::string header = Utf8(headers[i]);
    if (header.rfind(prefix, 0) == 0)
      return header.substr(prefix.size());
  }
  return std::string();
}

std::vector<std::string> CallsSeen(CWSLayerHost& host)
{
  std::vector<std::string> calls;
  for (const auto& request : host.Gateway().Requests())
    calls.push_back(request["call"].is_string() ? request["call"].get<std::string>() : "?");
  return calls;
}

TEST(WSTokens, TheEngineAsksForTokensTakesOneACallAndNeverSendsAnEmptyOne)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  host.AnswerTokenRequests(false);
  std::vector<int> ids;
  for (const char* call : {"credits_get", "archive_get_all", "settings_get", "alert_get_list"})
    ids.push_back(host.Send(call, {{"{msisdn}", "demo"}}));
  ASSERT_TRUE(WaitUntil([&] { return host.Listener().TokenRequests().size() == 1; }));
  EXPECT_EQ(host.Listener().TokenRequests(), std::vector<int>{5}) << "token_count of ws.ini";
  EXPECT_TRUE(host.Gateway().Requests().empty()) << "nothing goes out without a token";

  EXPECT_EQ(host.DeliverTokens({"first"}), 1);
  ASSERT_NE(host.WaitForResponse(ids[0]), nullptr);
  // The list ran empty while three requests wait: 3 + 1 tokens are wanted.
  ASSERT_TRUE(WaitUntil([&] { return host.Listener().TokenRequests().size() == 2; }));
  EXPECT_EQ(host.Listener().TokenRequests(), (std::vector<int>{5, 4}));
  host.DeliverTokens({"t1", "t2", "t3", "t4"});
  for (int id : ids) {
    IWebRequest* answer = host.WaitForResponse(id);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetStatusCode(), 200);
  }
  EXPECT_EQ(TokensSeen(host), (std::vector<std::string>{"first", "t1", "t2", "t3"}));
  const auto first = host.Gateway().Requests().at(0);
  EXPECT_EQ(CGatewayStandIn::Header(first, "Keep-Alive"), "115");
}

TEST(WSTokens, TokensReceivedOnTopOfAListAreAppended)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  host.AnswerTokenRequests(false);
  host.DeliverTokens({"a1", "a2"});
  host.DeliverTokens(host.FreshTokens(10));
  std::vector<int> ids;
  for (int i = 0; i < 12; ++i)
    ids.push_back(host.Send("credits_get", {{"{msisdn}", "demo"}}));
  // The list hands its tokens out in order, one per request as the queue
  // lets them out; each request then goes on its own call thread, so the
  // gateway may see them in any order.
  std::vector<std::string> expected = {"a1", "a2"};
  for (int i = 1; i <= 10; ++i)
    expected.push_back("tok-" + std::to_string(i));
  std::vector<std::string> given;
  for (int id : ids) {
    IWebRequest* answer = host.WaitForResponse(id);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetStatusCode(), 200);
    given.push_back(TokenOf(answer));
  }
  EXPECT_EQ(given, expected) << "the received tokens follow the list's own";
  EXPECT_TRUE(host.Listener().TokenRequests().empty()) << "2 + 10 tokens serve 12 calls";
  std::vector<std::string> seen = TokensSeen(host);
  std::sort(seen.begin(), seen.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected) << "each token reached the gateway once";
  int last = host.Send("credits_get", {{"{msisdn}", "demo"}});
  ASSERT_TRUE(WaitUntil([&] { return !host.Listener().TokenRequests().empty(); }));
  EXPECT_EQ(host.Listener().TokenRequests(), std::vector<int>{2}) << "the thirteenth call asks for 1 + 1";
  host.DeliverTokens({"b1"});
  EXPECT_NE(host.WaitForResponse(last), nullptr);
}

TEST(WSTokens, ARefusedTokenIsReplacedAndTheRequestSentAgainBeforeLaterOnes)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  host.Gateway().SetFault("settings_get", "401_once", 1);
  std::vector<int> ids;
  for (const char* call : {"credits_get", "archive_get_all", "settings_get", "alert_get_list", "alert_get_settings"})
    ids.push_back(host.Send(call, {{"{msisdn}", "demo"}}));
  for (int id : ids) {
    IWebRequest* answer = host.WaitForResponse(id);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->GetStatusCode(), 200);
    EXPECT_EQ(host.Listener().Responses(id).size(), 1u) << "one answer per request";
  }
  EXPECT_EQ(CallsSeen(host), (std::vector<std::string>{"credits_get", "archive_get_all", "settings_get",
                                                        "settings_get", "alert_get_list", "alert_get_settings"}));
  EXPECT_EQ(host.Listener().TokenRequests(), (std::vector<int>{5, 5})) << "a 401 asks for token_count tokens";
  std::vector<std::string> seen = TokensSeen(host);
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_NE(seen[2], seen[3]) << "sent again with a new token";
}

TEST(WSTokens, RequestsRefusedBeyondTheLimitAreAnsweredWithTheirStatus)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  host.Gateway().SetFault("credits_get", "401");
  int id = host.Send("credits_get", {{"{msisdn}", "demo"}});
  IWebRequest* answer = host.WaitForResponse(id, 20000);
  ASSERT_NE(answer, nullptr) << "every request is answered";
  EXPECT_EQ(answer->GetStatusCode(), 401);
  EXPECT_EQ(answer->GetResponseType(), 0);
  EXPECT_EQ(answer->GetData(), nullptr);
  EXPECT_EQ(host.Gateway().RequestsFor("credits_get").size(), 7u) << "six refusals put it back, the seventh ends it";
}

TEST(WSTokens, ADirectCallRefusedWith401IsAnsweredAndTheDirectEngineGoesOn)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  host.Gateway().SetFault("shutdown_api", "401_once", 1);
  int refused = host.Send("shutdown_api");
  IWebRequest* answer = host.WaitForResponse(refused);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetStatusCode(), 401);
  int next = host.Send("shutdown_api");
  IWebRequest* second = host.WaitForResponse(next);
  ASSERT_NE(second, nullptr) << "the direct engine still sends";
  EXPECT_EQ(second->GetStatusCode(), 200);
  EXPECT_EQ(host.Gateway().RequestsFor("shutdown_api").size(), 2u);
  EXPECT_TRUE(host.Listener().TokenRequests().empty()) << "no token helps a refused API key";
}

} // namespace
