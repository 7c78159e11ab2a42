// Failures: error statuses are answers, transport failures are retried and
// then answered, a HEAD call is never sent, entries without a parser, a
// hanging gateway, log-out and EVT_STOP while calls wait or run, and the
// stop of the layer during a call.
#include "WSLayerHost.h"
#include "Platform/Afx/AfxMessageBox.h"

namespace {

using namespace ws_test;

const char* const s_probes =
    "[probe_head]\ncall_direct=true\nwn=status\nurl=/head\nmethod=HEAD\naccept=application/json\n"
    "[probe_text]\ncall_direct=true\nwn=status\nurl=/text\nmethod=GET\naccept=text/plain\n"
    "[probe_put]\ncall_direct=true\nwn=status\nurl=/put\nmethod=PUT\ncontent_type=text/plain\n"
    "accept=application/json\n"
    "[probe_put.params]\nx=1\n";

CWsIniOptions Probes()
{
  CWsIniOptions options;
  options.extraSections = s_probes;
  return options;
}

// Sends a call that the gateway holds without an answer (its first attempt
// only) and waits until the gateway has it; the request id.
int StartHangingCall(CWSLayerHost& host)
{
  host.Gateway().SetFault("credits_get", "hang", 1);
  int id = host.Send("credits_get", {{"{msisdn}", "demo"}});
  host.WaitForGatewayRequests("credits_get", 1);
  return id;
}

TEST(WSFailures, ErrorStatusesAreAnswersAndAreNotSentAgain)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  host.Gateway().SetFault("credits_get", "500");
  host.Gateway().SetReply("archive_get_all", 404, "{}");
  int failed = host.Send("credits_get", {{"{msisdn}", "demo"}});
  int missing = host.Send("archive_get_all", {{"{msisdn}", "demo"}});
  IWebRequest* answer = host.WaitForResponse(failed);
  IWebRequest* notFound = host.WaitForResponse(missing);
  ASSERT_TRUE(answer && notFound);
  EXPECT_EQ(answer->GetStatusCode(), 500);
  EXPECT_EQ(answer->GetResponseType(), 9);
  EXPECT_EQ(answer->GetResponseLength(), 0) << "only a 200 carries its text";
  EXPECT_EQ(answer->GetData(), nullptr);
  EXPECT_EQ(notFound->GetStatusCode(), 404);
  Sleep(1500);
  EXPECT_EQ(host.Gateway().RequestsFor("credits_get").size(), 1u);
  EXPECT_EQ(host.Listener().Responses(failed).size(), 1u);
}

TEST(WSFailures, AnUnreachableGatewayIsTriedFourTimesThenAnsweredWithThePlatformsError)
{
  CWsIniOptions options;
  options.deadGateway = true;
  CWSLayerHost host(options);
  ASSERT_TRUE(host.Ready());
  // Nothing else is queued: each retry needs a queue thread of its own.
  int id = host.Send("shutdown_api");
  IWebRequest* answer = host.WaitForResponse(id, 30000);
  ASSERT_NE(answer, nullptr);
  EXPECT_GE(answer->GetStatusCode(), 12000) << "the platform's error number";
  EXPECT_EQ(answer->GetResponseType(), 0);
  EXPECT_EQ(answer->GetResponseLength(), 0);
  EXPECT_EQ(answer->GetRetryCount(), 3);
  EXPECT_GT(answer->GetTimestamp(), 0);
}

TEST(WSFailures, AHeadCallIsNeverSentAndAnsweredWithStatusZero)
{
  CWSLayerHost host(Probes());
  ASSERT_TRUE(host.Ready());
  int id = host.Send("probe_head");
  IWebRequest* answer = host.WaitForResponse(id, 30000);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetStatusCode(), 0);
  EXPECT_EQ(answer->GetRetryCount(), 3);
  EXPECT_TRUE(host.Gateway().Requests().empty());
}

TEST(WSFailures, TypesWithoutAParserSendNoBodyAndReadNoReply)
{
  CWSLayerHost host(Probes());
  ASSERT_TRUE(host.Ready());
  host.Gateway().SetReply("probe_text", 200, R"({"application_up":false,"desc":"x"})");
  int text = host.Send("probe_text");
  int put = host.Send("probe_put");
  IWebRequest* unread = host.WaitForResponse(text);
  IWebRequest* sent = host.WaitForResponse(put);
  ASSERT_TRUE(unread && sent);
  EXPECT_EQ(unread->GetStatusCode(), 200);
  EXPECT_EQ(unread->GetResponseType(), 0);
  EXPECT_EQ(unread->GetData(), nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(unread->GetResponseBody())),
            R"({"application_up":false,"desc":"x"})");
  EXPECT_EQ(host.Gateway().RequestsFor("probe_put").at(0)["body_length"], 0);
  EXPECT_EQ(sent->GetStatusCode(), 200);
}

TEST(WSFailures, AHangingCallHoldsUpNoOtherAndIsSentAgainOnceItsConnectionCloses)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  int hanging = StartHangingCall(host);
  int other = host.Send("archive_get_all", {{"{msisdn}", "demo"}});
  int direct = host.Send("shutdown_api");
  EXPECT_NE(host.WaitForResponse(other), nullptr);
  EXPECT_NE(host.WaitForResponse(direct), nullptr);
  EXPECT_TRUE(host.Listener().Responses(hanging).empty());

  host.Gateway().Release();
  IWebRequest* answer = host.WaitForResponse(hanging);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetStatusCode(), 200);
  EXPECT_EQ(answer->GetRetryCount(), 1);
  EXPECT_EQ(host.Gateway().RequestsFor("credits_get").size(), 2u);
}

TEST(WSFailures, LogOutDropsWaitingRequestsAndTheNextSessionAsksForTokensAgain)
{
  for (DWORD logout : {static_cast<DWORD>(EVT_LOGOUT), static_cast<DWORD>(EVT_LOGGED_OUT)}) {
    CWSLayerHost host;
    ASSERT_TRUE(host.Ready());
    host.AnswerTokenRequests(false);
    int dropped = host.Send("credits_get", {{"{msisdn}", "demo"}});
    ASSERT_TRUE(WaitUntil([&] { return host.Listener().TokenRequests().size() == 1; }));
    EXPECT_EQ(host.Fire(logout, logout == EVT_LOGOUT ? APPCOM_VIEW : APPCOM_XMPP, nullptr), 3);
    // The ended session's tokens never come; the next session's first call
    // asks again.
    int next = host.Send("archive_get_all", {{"{msisdn}", "demo"}});
    ASSERT_TRUE(WaitUntil([&] { return host.Listener().TokenRequests().size() == 2; }));
    host.DeliverTokens(host.FreshTokens(5));
    EXPECT_NE(host.WaitForResponse(next), nullptr);
    Sleep(500);
    EXPECT_TRUE(host.Listener().Responses(dropped).empty()) << "a flushed request is dropped";
    EXPECT_TRUE(host.Gateway().RequestsFor("credits_get").empty());
  }
}

TEST(WSFailures, ACallRunningAtLogOutIsNotPutBackIntoTheNextSession)
{
  struct Case {
    const char* what;
    bool refused;  // answered 401 after the log-out, else its connection closes
  } cases[] = {
    {"refused with 401", true},
    {"cut off", false},
  };
  for (const Case& c : cases) {
    CWSLayerHost host;
    ASSERT_TRUE(host.Ready());
    if (c.refused) {
      host.Gateway().SetFault("credits_get", "delay", 1, 1.5);
      host.Gateway().SetReply("credits_get", 401, "{}");
    } else {
      host.Gateway().SetFault("credits_get", "hang", 1);
    }
    int running = host.Send("credits_get", {{"{msisdn}", "demo"}});
    host.WaitForGatewayRequests("credits_get", 1);
    // The ended session's token requests go unanswered.
    host.AnswerTokenRequests(false);
    EXPECT_EQ(host.Fire(EVT_LOGOUT, APPCOM_VIEW, nullptr), 3) << c.what;
    if (c.refused)
      Sleep(2500);
    else
      host.Gateway().Release();
    Sleep(500);

    host.Gateway().SetReply("credits_get", 200, "{}");
    host.AnswerTokenRequests(true);
    int next = host.Send("archive_get_all", {{"{msisdn}", "demo"}});
    IWebRequest* answer = host.WaitForResponse(next);
    EXPECT_NE(answer, nullptr) << c.what << ": the next session's calls go out";
    if (answer != nullptr) {
      EXPECT_EQ(answer->GetStatusCode(), 200) << c.what;
    }
    Sleep(1500);
    EXPECT_EQ(host.Gateway().RequestsFor("credits_get").size(), 1u) << c.what;
    EXPECT_TRUE(host.Listener().Responses(running).empty()) << c.what;
  }
}

TEST(WSFailures, StopEmptiesTheQueuesAndACallFailingAfterItEndsQuietly)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  host.AnswerTokenRequests(false);
  host.DeliverTokens({"only"});
  int hanging = StartHangingCall(host);
  int waiting = host.Send("archive_get_all", {{"{msisdn}", "demo"}});
  ASSERT_TRUE(WaitUntil([&] { return host.Listener().TokenRequests().size() == 1; }));

  EXPECT_EQ(host.Fire(EVT_STOP, APPCOM_VIEW, nullptr), 3);
  host.Gateway().Release();
  Sleep(1500);
  EXPECT_TRUE(host.Listener().Responses(hanging).empty()) << "no retry and no answer after the stop";
  EXPECT_EQ(host.Gateway().RequestsFor("credits_get").size(), 1u);

  int after = host.Send("settings_get", {{"{msisdn}", "demo"}});
  ASSERT_TRUE(WaitUntil([&] { return host.Listener().TokenRequests().size() == 2; }));
  host.DeliverTokens(host.FreshTokens(2));
  IWebRequest* answer = host.WaitForResponse(after);
  ASSERT_NE(answer, nullptr) << "a request queued after the stop is still sent";
  EXPECT_EQ(answer->GetStatusCode(), 200);
  EXPECT_TRUE(host.Listener().Responses(waiting).empty());
  EXPECT_TRUE(host.Gateway().RequestsFor("archive_get_all").empty());
}

TEST(WSFailures, TheLayerStopsWhileACallHangsAndThatCallEndsWithoutAnAnswer)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  int hanging = StartHangingCall(host);
  host.Uninitialize();  // waits for the call a bounded time, then returns
  host.Gateway().Release();
  Sleep(1000);
  EXPECT_TRUE(host.Listener().Responses(hanging).empty());
  EXPECT_TRUE(host.Listener().TokenRequests().size() <= 1u) << "nothing more is asked for";
}

TEST(WSFailures, TheLayerStopsWhileAnotherThreadDeliversARequest)
{
  CWSLayerHost host;
  ASSERT_TRUE(host.Ready());
  // The unknown call's message box holds the delivering thread inside
  // HandleEvent until the layer has stopped.
  HANDLE inBox = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE stopped = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  AFX_MESSAGEBOX_HOOK previous = AfxSetMessageBoxHook([&](HWND, LPCWSTR, LPCWSTR, UINT) {
    SetEvent(inBox);
    WaitForSingleObject(stopped, 10000);
    return IDOK;
  });
  struct CDelivery {
    CWSLayerHost* host;
    IWebRequest* request;
    HRESULT result;
  } delivery = {&host, host.NewRequest("no_such_call"), 0};
  CWinThread* thread = AfxBeginThread([](LPVOID param) -> UINT {
    CDelivery* work = static_cast<CDelivery*>(param);
    work->result = work->host->Fire(EVT_PLUGIN_WEB_REQUEST, APPCOM_PLUGIN, work->request);
    return 0;
  }, &delivery, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(inBox, 10000), WAIT_OBJECT_0);
  host.Uninitialize();
  SetEvent(stopped);
  EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(delivery.result, 1) << "consumed, and nothing used after it was gone";
  delete thread;
  AfxSetMessageBoxHook(previous);
  delivery.request->Release();
  CloseHandle(inBox);
  CloseHandle(stopped);
}

} // namespace
