// Requests as the gateway receives them: every call of the shipped ws.ini
// with its URL, method, authorisation, query or form body; texts beyond
// ASCII arriving intact; which events the layer takes; and an unknown call
// answered as a failure.
#include "WSLayerHost.h"

namespace {

using namespace ws_test;
using tavuro_test::CGatewayJson;
typedef std::vector<std::pair<std::string, std::string>> CParams;

const char* const s_gateway = "/tavuro.api.gateway/ORV/";
const char* const s_apiKey = "Tavuro-Api:TAVUROLOCALGATEWAYSTANDINAPIKEYFORDEMONSTRATIONANDTESTSONLYABCDEFGHIJ";

struct CallCase {
  const char* call;
  CParams params;
  const char* method;
  std::string path;
  CParams query;  // decoded pairs of the query
  CParams form;   // decoded pairs of the form body
  bool direct;
  int status;
};

nlohmann::json PairsOf(const CParams& params)
{
  nlohmann::json pairs = nlohmann::json::object();
  for (const auto& param : params)
    pairs[param.first] = param.second;
  return pairs;
}

TEST(WSRequests, EveryShippedCallReachesTheGatewayAsItsEntrySays)
{
  const CParams me = {{"{msisdn}", "demo"}};
  auto with = [&](CParams more) {
    more.insert(more.begin(), me.begin(), me.end());
    return more;
  };
  std::string g = s_gateway;
  const CallCase cases[] = {
    {"shutdown_api", {}, "GET", g + "status/shutdown", {}, {}, true, 200},
    {"updates_get", {{"{core_version}", "02.01.00.015"}, {"{brand}", "Tavuro Talk"}, {"{brand_version}", "5"}},
     "GET", "/orvadminws/index.php/getupdates/02.01.00.015/Tavuro%20Talk/5", {}, {}, true, 204},
    {"password_retrieve", {{"{msisdn}", "demo@mail.example"}, {"method", "email"}}, "GET",
     g + "account/demo%40mail.example/password", {{"method", "email"}}, {}, true, 200},
    {"password_change", with({{"old_password", "old1"}, {"new_password", "new2"}, {"url", "demo"}}), "PUT",
     g + "account/demo/password", {}, {{"old_password", "old1"}, {"new_password", "new2"}, {"url", "demo"}}, false,
     200},
    {"credits_get", me, "GET", g + "credits/demo", {}, {}, false, 200},
    {"search_name", with({{"first_name", "Alice"}, {"last_name", "Archer"}}), "GET", g + "search/name",
     {{"first_name", "Alice"}, {"last_name", "Archer"}}, {}, false, 200},
    {"search_email", with({{"email", "bob@mail.example"}}), "GET", g + "search/email",
     {{"email", "bob@mail.example"}}, {}, false, 200},
    {"search_tavuroid", with({{"phone", "491555"}}), "GET", g + "search/id", {{"phone", "491555"}}, {}, false, 200},
    {"archive_get_all", me, "GET", g + "archive/demo", {}, {}, false, 200},
    {"archive_clear_all", me, "DELETE", g + "archive/demo", {}, {}, false, 204},
    {"profile_get_userprofile", with({{"template_param", "demo@tavuro.example"}}), "GET", g + "profile/demo", {},
     {}, false, 200},
    {"profile_set_userprofile", with({{"first_name", "Demo"}, {"is_listed", "true"}}), "PUT", g + "profile/demo", {},
     {{"first_name", "Demo"}, {"is_listed", "true"}}, false, 204},
    {"settings_get", me, "GET", g + "settings/demo", {}, {}, false, 200},
    {"settings_set", with({{"sound", "true"}, {"idle", "15"}}), "PUT", g + "settings/demo", {},
     {{"sound", "true"}, {"idle", "15"}}, false, 204},
    {"alert_get_settings", me, "GET", g + "alert/demo/settings", {}, {}, false, 200},
    {"alert_set_settings", with({{"message", "Hi"}, {"is_send_on", "true"}}), "PUT", g + "alert/demo/settings", {},
     {{"message", "Hi"}, {"is_send_on", "true"}}, false, 200},
    {"alert_get_list", me, "GET", g + "alert/demo/list", {}, {}, false, 200},
    {"alert_set_list", with({{"alertlist", "4915550001,4915550002"}}), "PUT", g + "alert/demo/list", {},
     {{"alertlist", "4915550001,4915550002"}}, false, 204},
    {"alert_clear_list", me, "DELETE", g + "alert/demo/list", {}, {}, false, 204},
  };
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  std::vector<int> ids;
  for (const CallCase& c : cases)
    ids.push_back(host.Send(c.call, c.params));

  for (size_t i = 0; i < ids.size(); ++i) {
    const CallCase& c = cases[i];
    IWebRequest* answer = host.WaitForResponse(ids[i]);
    ASSERT_NE(answer, nullptr) << c.call;
    EXPECT_EQ(answer->GetStatusCode(), c.status) << c.call;
    EXPECT_EQ(answer->GetResponseType(), 9) << c.call;
    CGatewayJson received = host.Gateway().RequestsFor(c.call);
    ASSERT_EQ(received.size(), 1u) << c.call;
    const CGatewayJson& request = received[0];
    EXPECT_EQ(request["method"], c.method) << c.call;
    EXPECT_EQ(request["path"], c.path) << c.call;
    EXPECT_EQ(CGatewayStandIn::Pairs(request["query"]), PairsOf(c.query)) << c.call;
    EXPECT_EQ(CGatewayStandIn::Pairs(request["form"]), PairsOf(c.form)) << c.call;
    std::string authorization = CGatewayStandIn::Header(request, "Authorization");
    if (c.direct)
      EXPECT_EQ(authorization, s_apiKey) << c.call;
    else
      EXPECT_EQ(authorization.rfind("Tavuro-Token:tok-", 0), 0u) << c.call << ": " << authorization;
    bool hasBody = !c.form.empty();
    EXPECT_EQ(CGatewayStandIn::Header(request, "Content-Type"),
              std::string(request["method"] == "PUT" ? "application/x-www-form-urlencoded" : ""))
        << c.call;
    if (hasBody) {
      EXPECT_EQ(CGatewayStandIn::Header(request, "Content-Length"), std::to_string(request["body_length"].get<int>()))
          << c.call;
    }
  }
  EXPECT_TRUE(host.Boxes().empty());
}

TEST(WSRequests, TextsBeyondAsciiArriveIntactInBodiesQueriesAndPaths)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  const std::string first = "D\xC3\xA9nes";              // a letter of Latin-1
  const std::string last = "F\xC3\xBCl\xC3\xB6p & S\xC3\xB8n=1%";  // with reserved marks
  const std::string euro = "\xE2\x82\xAC 5 \xF0\x9F\x98\x80";       // beyond Latin-1 and the basic plane
  int set = host.Send("profile_set_userprofile",
                      {{"{msisdn}", "d\xC3\xA9mo/1"}, {"first_name", first}, {"last_name", last}, {"email", euro}});
  int search = host.Send("search_name", {{"{msisdn}", "demo"}, {"first_name", first}, {"last_name", euro}});
  ASSERT_NE(host.WaitForResponse(set), nullptr);
  ASSERT_NE(host.WaitForResponse(search), nullptr);

  CGatewayJson put = host.Gateway().RequestsFor("profile_set_userprofile").at(0);
  nlohmann::json form = CGatewayStandIn::Pairs(put["form"]);
  EXPECT_EQ(form["first_name"], first);
  EXPECT_EQ(form["last_name"], last);
  EXPECT_EQ(form["email"], euro);
  EXPECT_EQ(put["path_params"]["{msisdn}"], "d\xC3\xA9mo/1") << "a placeholder's value is encoded, slash included";
  std::string body = put["body"];
  for (unsigned char byte : body)
    EXPECT_LT(byte, 128) << "the body is all ASCII: " << body;
  EXPECT_EQ(CGatewayStandIn::Header(put, "Content-Length"), std::to_string(body.size()))
      << "the stated length is the body's length in bytes";

  CGatewayJson get = host.Gateway().RequestsFor("search_name").at(0);
  nlohmann::json query = CGatewayStandIn::Pairs(get["query"]);
  EXPECT_EQ(query["first_name"], first);
  EXPECT_EQ(query["last_name"], euro);
}

TEST(WSRequests, ALineBreakInAHeaderOrATokenAddsNoHeaderOfItsOwn)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  host.AnswerTokenRequests(false);
  // A token as the XMPP server may send it; the call that takes it is sent
  // without it, refused and sent again with the next token.
  host.DeliverTokens({"bad\r\nX-Injected: token"});
  host.AnswerTokenRequests(true);
  int tokenCall = host.Send("credits_get", {{"{msisdn}", "demo"}});
  struct Case {
    const char* what;
    const wchar_t* value;
  } cases[] = {
    {"carriage return and line feed", L"a\r\nX-Injected: crlf"},
    {"a lone line feed", L"a\nX-Injected: lf"},
    {"a lone carriage return", L"a\rX-Injected: cr"},
  };
  std::vector<int> ids;
  for (const Case& c : cases) {
    IWebRequest* request = host.NewRequest("shutdown_api");
    request->AddHeader(L"X-Note", c.value);
    ids.push_back(host.Send(request));
    request->Release();
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    IWebRequest* answer = host.WaitForResponse(ids[i]);
    ASSERT_NE(answer, nullptr) << cases[i].what;
    EXPECT_EQ(answer->GetStatusCode(), 200) << cases[i].what;
  }
  IWebRequest* answer = host.WaitForResponse(tokenCall);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetStatusCode(), 200);
  CGatewayJson received = host.Gateway().Requests();
  EXPECT_EQ(received.size(), ids.size() + 2);
  for (const auto& request : received) {
    EXPECT_EQ(CGatewayStandIn::Header(request, "X-Injected"), "") << request.dump();
    EXPECT_EQ(CGatewayStandIn::Header(request, "X-Note"), "") << request.dump();
  }
}

TEST(WSRequests, TheLayerTakesRequestsOnlyFromTheirOwnSourcesAndTokensOnlyWithTokens)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  host.AnswerTokenRequests(false);
  IWebRequest* request = host.NewRequest("credits_get", {{"{msisdn}", "demo"}});
  IDataContainer* tokens = host.NewRecord(CDT_PEK_TOKENS);
  IDataContainer* message = host.NewRecord(CDT_MESSAGE);
  struct Case {
    const char* what;
    DWORD id;
    tagAPPCOM_ID source;
    IDataContainer* data;
    HRESULT result;
  } cases[] = {
    {"a UI request", EVT_WEB_REQUEST, APPCOM_VIEW, request, 1},
    {"a UI request from the plug-in manager", EVT_WEB_REQUEST, APPCOM_PLUGIN, request, 3},
    {"a plug-in request", EVT_PLUGIN_WEB_REQUEST, APPCOM_PLUGIN, request, 1},
    {"a plug-in request from the UI", EVT_PLUGIN_WEB_REQUEST, APPCOM_VIEW, request, 3},
    {"a protocol request", EVT_PROTOCOL_WEB_REQUEST, APPCOM_PROTOCOL, request, 1},
    {"a protocol request from the XMPP layer", EVT_PROTOCOL_WEB_REQUEST, APPCOM_XMPP, request, 3},
    {"a request without data", EVT_WEB_REQUEST, APPCOM_VIEW, nullptr, 3},
    {"a request carrying another record", EVT_WEB_REQUEST, APPCOM_VIEW, message, 3},
    {"tokens", EVT_TOKENS_RECEIVED, APPCOM_XMPP, tokens, 1},
    {"tokens without a record", EVT_TOKENS_RECEIVED, APPCOM_XMPP, nullptr, 3},
    {"tokens carrying another record", EVT_TOKENS_RECEIVED, APPCOM_XMPP, message, 3},
    {"enable logs", EVT_ENABLE_LOGS, APPCOM_VIEW, nullptr, 3},
    {"log-out", EVT_LOGOUT, APPCOM_VIEW, nullptr, 3},
    {"logged out", EVT_LOGGED_OUT, APPCOM_XMPP, nullptr, 3},
    {"a reply of another layer", EVT_WEB_RESPONSE, APPCOM_NETWORK, request, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host.Fire(c.id, c.source, c.data), c.result) << c.what;
  request->Release();
  tokens->Release();
  message->Release();
}

TEST(WSRequests, ComponentAnswersItsInterfacesAndFiresOnlyWithAListener)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  IWSLayer* layer = host.Layer();
  for (const IID* iid : {&IID_TavuroIUnknown, &IID_IApplicationCom, &IID_IApplicationLayer, &IID_IWSLayer}) {
    void* out = nullptr;
    ASSERT_EQ(layer->QueryInterface(*iid, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(layer));
    layer->Release();
  }
  void* none = nullptr;
  EXPECT_EQ(layer->QueryInterface(IID_IXMPPLayer, &none), E_NOINTERFACE);
  DWORD version = 77;
  EXPECT_EQ(layer->GetVersion(&version), 0);
  EXPECT_EQ(version, 77u) << "GetVersion writes nothing";
  EXPECT_EQ(layer->GetGlobalConfig(), static_cast<IGlobalConfig2*>(host.Config()));
  EXPECT_EQ(layer->GetEventListener(), static_cast<IEventListener*>(&host.Listener()));
  layer->SetEventListener(nullptr);
  EXPECT_EQ(layer->FireEvent(nullptr), E_FAIL);
  layer->SetEventListener(&host.Listener());
}

TEST(WSRequests, AnUnknownCallIsAnsweredAsAFailureAfterItsMessage)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  IWebRequest* request = host.NewRequest("no_such_call", {{"x", "1"}});
  EXPECT_EQ(host.Fire(EVT_WEB_REQUEST, APPCOM_VIEW, request), 1) << "consumed, so no other layer sees it";
  IWebRequest* answer = host.WaitForResponse(request->GetRequestId());
  ASSERT_NE(answer, nullptr) << "every request is answered";
  EXPECT_EQ(answer->GetStatusCode(), 0);
  EXPECT_EQ(answer->GetResponseType(), 0);
  EXPECT_EQ(answer->GetResponseLength(), 0);
  EXPECT_EQ(answer->GetData(), nullptr);
  EXPECT_EQ(Utf8(answer->GetName()), "no_such_call");
  EXPECT_THAT(host.Boxes(), ::testing::ElementsAre("CWSConfig::GetWS -- WS can't find the WS ini entry!\n"));
  EXPECT_TRUE(host.Gateway().Requests().empty()) << "nothing is sent";
  request->Release();
}

} // namespace
