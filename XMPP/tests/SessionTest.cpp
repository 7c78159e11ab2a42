// Sign-in, transports over the port list, failures, the end of a session,
// the keep-alive, the log and the token request, through the layer against
// a real Prosody.
#include "XMPPTestHost.h"
#include <set>

using namespace xmpp_test;

namespace {

class SessionTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    s_server = new CProsodyServer("tavuro_frozen_accounts = { \"frozen\" }\n"
                                  "tavuro_token_refused = { \"carol\" }\n"
                                  "tavuro_token_late = { \"erin\" }\n"
                                  "tavuro_token_unanswered = { \"finn\" }\n");
    s_server->Register("alice", "alice-pw");
    s_server->Register("frozen", "frozen-pw");
    s_server->Register("carol", "carol-pw");
    s_server->Register("dora", "dora-pw");
    s_server->Register("erin", "erin-pw");
    s_server->Register("finn", "finn-pw");
    ASSERT_TRUE(s_server->Start());
  }
  static void TearDownTestSuite()
  {
    delete s_server;
    s_server = nullptr;
  }
  static CProsodyServer* s_server;
};

CProsodyServer* SessionTest::s_server = nullptr;

std::string ClosedPort()
{
  return std::to_string(tavuro_test::FreeLoopbackPort());
}

} // namespace

TEST_F(SessionTest, SignInOverTcpReportsProfileThenConnectedThenRoster)
{
  CXMPPTestHost host(*s_server);
  CRecordingListener& events = host.Events();
  host.Login("alice", "alice-pw", STATUS_AWAY);
  int profile = events.WaitFor(EVT_USER_PROFILE_RECEIVED);
  ASSERT_GE(profile, 0) << events.Names();
  int connected = events.WaitFor(EVT_CONNECTED);
  int roster = events.WaitFor(EVT_BUDDY_LIST_RECEIVED);
  EXPECT_LT(profile, connected);
  EXPECT_LT(connected, roster);
  CRecordedEvent first = events.At(static_cast<size_t>(profile));
  EXPECT_EQ(first.source, APPCOM_XMPP);
  EXPECT_EQ(first.Id(), "alice");
  EXPECT_EQ(U8(first.User()->getPassword()), "alice-pw");
  EXPECT_EQ(first.User()->getStatus(), STATUS_AWAY);
  EXPECT_EQ(events.CountFrom(0, EVT_LOGGED_OUT), 0) << events.Names();
}

TEST_F(SessionTest, TransportFollowsThePortList)
{
  struct Case {
    const char* what;
    std::string ports;
    bool reaches;
  } cases[] = {
    {"TCP port closed: BOSH next", ClosedPort() + ",80", true},
    {"BOSH alone", "80", true},
    {"TCP alone", std::to_string(s_server->C2sPort()), true},
  };
  for (const Case& c : cases) {
    CXMPPTestHost host(*s_server, CConnectionSetup{c.ports, s_server->HttpPort()});
    host.Login("alice", "alice-pw");
    EXPECT_GE(host.Events().WaitFor(EVT_BUDDY_LIST_RECEIVED), 0) << c.what << ": " << host.Events().Names();
    EXPECT_EQ(host.Events().CountFrom(0, SystemMessageWithKey("")), 0) << c.what;
  }
}

// 2^32 + the server's port: a port read without bound would wrap round to
// the server's own port.
TEST_F(SessionTest, ABoshPortPastTheIntRangeIsNoPort)
{
  CConnectionSetup setup{"80", 0};
  setup.boshServer = "127.0.0.1:" + std::to_string(4294967296LL + s_server->HttpPort());
  CXMPPTestHost host(*s_server, setup);
  CRecordingListener& events = host.Events();
  host.Login("alice", "alice-pw");
  ASSERT_GE(events.WaitFor(EVT_LOGGED_OUT), 0) << events.Names();
  EXPECT_EQ(events.CountFrom(0, EVT_CONNECTED), 0) << events.Names();
}

TEST_F(SessionTest, EveryPortRefusedGivesOneSystemMessageWithAnEmptyKey)
{
  CXMPPTestHost host(*s_server, CConnectionSetup{ClosedPort() + ",80", tavuro_test::FreeLoopbackPort()});
  CRecordingListener& events = host.Events();
  host.Login("alice", "alice-pw");
  ASSERT_GE(events.WaitFor(SystemMessageWithKey("")), 0) << events.Names();
  Sleep(1500);
  EXPECT_EQ(events.CountFrom(0, SystemMessageWithKey("")), 1) << events.Names();
  EXPECT_EQ(events.CountFrom(0, EVT_CONNECTED), 0);

  // A new sign-in starts at the head of the list again: the same sequence,
  // not BOSH at once.
  size_t from = events.Count();
  host.Login("alice", "alice-pw");
  ASSERT_GE(events.WaitFor(SystemMessageWithKey(""), from), 0) << events.Names(from);
  EXPECT_EQ(events.CountFrom(from, EVT_LOGGED_OUT), 0) << events.Names(from);
}

TEST_F(SessionTest, AuthenticationFailuresSayWhy)
{
  struct Case {
    const char* user;
    const char* password;
    bool frozen;
  } cases[] = {
    {"alice", "wrong", false},
    {"frozen", "frozen-pw", true},
  };
  for (const Case& c : cases) {
    CXMPPTestHost host(*s_server);
    host.Login(c.user, c.password);
    int failed = host.Events().WaitFor(EVT_LOGIN_FAILED);
    ASSERT_GE(failed, 0) << c.user << ": " << host.Events().Names();
    Sleep(500);
    EXPECT_EQ(host.Events().CountFrom(0, EVT_ACCOUNT_FROZEN), c.frozen ? 1 : 0) << c.user;
    EXPECT_EQ(host.Events().CountFrom(0, EVT_CONNECTED), 0) << c.user;
  }
}

TEST_F(SessionTest, ServerKilledDuringASessionLogsOutWithNoNetwork)
{
  CProsodyServer server;
  server.Register("alice", "alice-pw");
  ASSERT_TRUE(server.Start());
  CXMPPTestHost host(server);
  ASSERT_TRUE(host.LoginAndWaitRoster("alice", "alice-pw")) << host.Events().Names();
  size_t from = host.Events().Count();
  server.Kill();
  EXPECT_GE(host.Events().WaitFor(EVT_LOGGED_OUT, from), 0) << host.Events().Names(from);
  EXPECT_GE(host.Events().WaitFor(SystemMessageWithKey("PC-LOGOUT-NONET"), from), 0) << host.Events().Names(from);
}

TEST_F(SessionTest, SignOutEndsTheSessionWithoutEventsAndTheNextSignInWorks)
{
  CXMPPTestHost host(*s_server);
  CXmppPeer watcher(*s_server, "carol@localhost", "carol-pw");
  ASSERT_TRUE(watcher.WaitStarted());
  for (DWORD command : {EVT_LOGOUT, EVT_CANCEL_CONNECT, EVT_STOP}) {
    size_t from = host.Events().Count();
    ASSERT_TRUE(host.LoginAndWaitRoster("alice", "alice-pw")) << host.Events().Names(from);
    // The server's echo of the own presence ends the sign-in's traffic.
    ASSERT_GE(host.Events().WaitFor(EVT_OWN_PRESENCE_CHANGED, from), 0) << host.Events().Names(from);
    Sleep(300);
    from = host.Events().Count();
    EXPECT_EQ(host.Fire(command), 0);
    Sleep(800);
    EXPECT_EQ(host.Events().Count(), from) << GetAppEventName(command) << ": " << host.Events().Names(from);
  }
}

TEST_F(SessionTest, HandleEventNeverConsumes)
{
  CXMPPTestHost host(*s_server);
  IMessage* message = host.New<IMessage>(CDT_MESSAGE);
  message->setRecipient(L"bob");
  // Before the first sign-in the commands send nothing, and none is consumed.
  for (DWORD id : {EVT_SEND_MESSAGE, EVT_ADD_BUDDY, EVT_LOGOUT, EVT_WEB_REQUEST, EVT_USER_PROFILE_RECEIVED})
    EXPECT_EQ(host.Fire(id, message), 0) << GetAppEventName(id);
  EXPECT_EQ(host.Fire(EVT_TOKEN_REQUEST, nullptr, APPCOM_WS), 0);
  message->Release();
  Sleep(300);
  EXPECT_EQ(host.Events().Count(), 0u) << host.Events().Names();
  EXPECT_TRUE(s_server->JournalLines("token-request").empty());
}

// A window of the test thread stands in for the UI's hidden event window:
// the receive thread's events cross to it with SendMessage.
class CUiThreadWindow {
public:
  CUiThreadWindow()
  {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &CUiThreadWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"XMPPTestUiWindow";
    RegisterClassW(&wc);
    m_hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  }
  ~CUiThreadWindow()
  {
    if (m_hwnd != nullptr)
      DestroyWindow(m_hwnd);
  }
  HWND Handle() const { return m_hwnd; }
  static std::function<void()>& OnSent()
  {
    static std::function<void()> s_onSent;
    return s_onSent;
  }

private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
  {
    if (msg == WM_USER + 1) {
      if (OnSent())
        OnSent()();
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  HWND m_hwnd = nullptr;
};

TEST_F(SessionTest, SignInWhileTheReceiveThreadWaitsOnTheUiThreadDoesNotDeadlock)
{
  CUiThreadWindow window;
  ASSERT_NE(window.Handle(), nullptr);
  CXMPPTestHost host(*s_server);
  HANDLE inSend = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND hwnd = window.Handle();
  // Every event of the receive thread crosses to the test thread, as the
  // UI's intake does.
  host.Events().SetHook([hwnd, inSend](const CRecordedEvent& e) {
    if (e.threadId == GetWindowThreadProcessId(hwnd, nullptr))
      return;
    SetEvent(inSend);
    SendMessageW(hwnd, WM_USER + 1, 0, 0);
  });
  host.Login("alice", "alice-pw");
  ASSERT_EQ(WaitForSingleObject(inSend, 20000), WAIT_OBJECT_0);
  // The receive thread now waits in SendMessage for this thread; a plain
  // wait here would never end.
  size_t from = host.Events().Count();
  host.Login("alice", "alice-pw");
  bool connected = false;
  for (int i = 0; i < 300 && !connected; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&msg);
    connected = host.Events().WaitFor(EVT_BUDDY_LIST_RECEIVED, from, 50) >= 0;
  }
  EXPECT_TRUE(connected) << host.Events().Names(from);
  host.Events().SetHook(nullptr);
  CloseHandle(inSend);
}

TEST_F(SessionTest, SignInFromInsideTheUiThreadsHandlingOfAnEventDoesNotDeadlock)
{
  CUiThreadWindow window;
  ASSERT_NE(window.Handle(), nullptr);
  CXMPPTestHost host(*s_server);
  HWND hwnd = window.Handle();
  int signIns = 0;
  // On the first roster the UI thread signs in again from inside its
  // handling of the receive thread's cross-thread send.
  CUiThreadWindow::OnSent() = [&host, &signIns] {
    if (signIns++ == 0)
      host.Login("alice", "alice-pw");
  };
  host.Events().SetHook([hwnd](const CRecordedEvent& e) {
    if (e.id == EVT_BUDDY_LIST_RECEIVED)
      SendMessageW(hwnd, WM_USER + 1, 0, 0);
  });
  host.Login("alice", "alice-pw");
  int rosters = 0;
  for (int i = 0; i < 400 && rosters < 2; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&msg);
    Sleep(50);
    rosters = host.Events().CountFrom(0, EVT_BUDDY_LIST_RECEIVED);
  }
  EXPECT_EQ(rosters, 2) << host.Events().Names();
  host.Events().SetHook(nullptr);
  CUiThreadWindow::OnSent() = nullptr;
}

TEST_F(SessionTest, RepeatedSignInsWhileConnectingEndInOneSession)
{
  CXMPPTestHost host(*s_server);
  for (int delay : {0, 100, 300, 520, 600, 700, 900}) {
    host.Login("alice", "alice-pw");
    Sleep(static_cast<DWORD>(delay));
  }
  size_t from = host.Events().Count();
  host.Login("alice", "alice-pw");
  ASSERT_GE(host.Events().WaitFor(EVT_BUDDY_LIST_RECEIVED, from), 0) << host.Events().Names();
  Sleep(1500);
  EXPECT_EQ(host.Events().CountFrom(from, EVT_CONNECTED), 1) << host.Events().Names(from);
  EXPECT_EQ(host.Events().CountFrom(from, EVT_LOGGED_OUT), 0) << host.Events().Names(from);
}

TEST_F(SessionTest, KeepAlivePingsEveryTwentySecondsUnlessTheConnectionIsWeb)
{
  CXMPPTestHost pinging(*s_server);
  CXMPPTestHost web(*s_server, CConnectionSetup{std::to_string(s_server->C2sPort()), 0, true});
  ASSERT_TRUE(pinging.LoginAndWaitRoster("alice", "alice-pw"));
  ASSERT_TRUE(web.LoginAndWaitRoster("carol", "carol-pw"));
  EXPECT_TRUE(s_server->WaitJournal("whitespace-ping alice", 26000)) << s_server->Journal();
  EXPECT_EQ(s_server->Journal().find("whitespace-ping carol"), std::string::npos);
}

TEST_F(SessionTest, TokenRequestsAreAnsweredFromTheServerOnly)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("alice", "alice-pw"));
  struct Case {
    const char* what;
    int count;  // -1: no record
    size_t expected;
  } cases[] = {{"five", 5, 5}, {"no record: ten", -1, 10}};
  // The gateway takes a token once: no grant repeats one of an earlier.
  std::set<std::string> granted;
  for (const Case& c : cases) {
    IPekTokens* wanted = c.count >= 0 ? host.New<IPekTokens>(CDT_PEK_TOKENS) : nullptr;
    if (wanted != nullptr)
      wanted->SetTokenCount(c.count);
    size_t from = host.Events().Count();
    host.Fire(EVT_TOKEN_REQUEST, wanted, APPCOM_WS);
    if (wanted != nullptr)
      wanted->Release();
    int got = host.Events().WaitFor(EVT_TOKENS_RECEIVED, from);
    ASSERT_GE(got, 0) << c.what << ": " << host.Events().Names(from);
    IPekTokens* tokens = host.Events().At(static_cast<size_t>(got)).Tokens();
    ASSERT_NE(tokens, nullptr);
    ASSERT_EQ(static_cast<size_t>(tokens->GetTokenCount()), c.expected) << c.what;
    for (size_t i = 0; i < c.expected; ++i) {
      const std::string token = U8(tokens->GetToken());
      EXPECT_EQ(token.rfind("tok-alice-", 0), 0u) << c.what << ": " << token;
      EXPECT_TRUE(granted.insert(token).second) << c.what << ": " << token << " granted twice";
    }
  }

  // Nothing is asked for none.
  size_t requests = s_server->JournalLines("token-request").size();
  IPekTokens* none = host.New<IPekTokens>(CDT_PEK_TOKENS);
  none->SetTokenCount(0);
  host.Fire(EVT_TOKEN_REQUEST, none, APPCOM_WS);
  none->Release();

  // A reply that another user sends is not taken for the server's.
  CXmppPeer forger(*s_server, "carol@localhost", "carol-pw");
  ASSERT_TRUE(forger.WaitStarted());
  size_t from = host.Events().Count();
  forger.Send("{\"op\":\"raw\",\"xml\":" +
              JsonQuote("<iq type='result' id='tavuro_requesttoken' to='alice@localhost/tavuro_desktop'>"
                        "<tokens xmlns='urn:tavuro:api'><token>forged</token></tokens></iq>") +
              "}");
  ASSERT_TRUE(forger.WaitEvent("\"op\": \"raw\""));
  Sleep(800);
  EXPECT_EQ(host.Events().CountFrom(from, EVT_TOKENS_RECEIVED), 0) << host.Events().Names(from);
  EXPECT_EQ(s_server->JournalLines("token-request").size(), requests);
}

TEST_F(SessionTest, ARefusedTokenRequestIsAnsweredEmptyOnce)
{
  CXMPPTestHost host(*s_server);
  ASSERT_TRUE(host.LoginAndWaitRoster("carol", "carol-pw"));
  size_t requests = s_server->JournalLines("token-request").size();
  host.Fire(EVT_TOKEN_REQUEST, nullptr, APPCOM_WS);
  int got = host.Events().WaitFor(EVT_TOKENS_RECEIVED);
  ASSERT_GE(got, 0) << host.Events().Names();
  EXPECT_EQ(host.Events().At(static_cast<size_t>(got)).Tokens()->GetTokenCount(), 0);
  Sleep(800);
  EXPECT_EQ(s_server->JournalLines("token-request").size(), requests + 1);
  EXPECT_EQ(host.Events().CountFrom(0, EVT_TOKENS_RECEIVED), 1);
}

TEST_F(SessionTest, ATokenRequestWaitsForTheServersOwnAnswerAndIsAnsweredOnceWhatever)
{
  struct Case {
    const char* what;
    const char* user;
    int withinMs;
  } cases[] = {
    {"the server's error comes after a stranger's result", "erin", 6000},
    {"the server never answers", "finn", 30000},
  };
  CXmppPeer stranger(*s_server, "carol@localhost", "carol-pw");
  ASSERT_TRUE(stranger.WaitStarted());
  for (const Case& c : cases) {
    CXMPPTestHost host(*s_server);
    ASSERT_TRUE(host.LoginAndWaitRoster(c.user, std::string(c.user) + "-pw")) << c.what;
    size_t requests = s_server->JournalLines("token-request").size();
    size_t from = host.Events().Count();
    host.Fire(EVT_TOKEN_REQUEST, nullptr, APPCOM_WS);
    ASSERT_TRUE(WaitUntil([&] { return s_server->JournalLines("token-request").size() > requests; }, 10000));
    // The stranger answers first, with the request's own id.
    std::string line = s_server->JournalLines("token-request").back();
    std::string id = line.substr(line.rfind(' ') + 1);
    stranger.Send("{\"op\":\"raw\",\"xml\":" +
                  JsonQuote("<iq type='result' id='" + id + "' to='" + c.user + "@localhost/tavuro_desktop'>"
                            "<tokens xmlns='urn:tavuro:api'><token>forged</token></tokens></iq>") +
                  "}");
    int got = host.Events().WaitFor(EVT_TOKENS_RECEIVED, from, c.withinMs);
    ASSERT_GE(got, 0) << c.what << ": " << host.Events().Names(from);
    EXPECT_EQ(host.Events().At(static_cast<size_t>(got)).Tokens()->GetTokenCount(), 0) << c.what;
    Sleep(2500);
    EXPECT_EQ(host.Events().CountFrom(from, EVT_TOKENS_RECEIVED), 1) << c.what;
  }
}

TEST_F(SessionTest, TheLogFileHoldsTheTrafficWithEverySecretMasked)
{
  CXMPPTestHost host(*s_server);
  host.Fire(EVT_ENABLE_LOGS);
  ASSERT_TRUE(host.LoginAndWaitRoster("alice", "alice-pw"));
  host.Fire(EVT_TOKEN_REQUEST, nullptr, APPCOM_WS);
  ASSERT_GE(host.Events().WaitFor(EVT_TOKENS_RECEIVED), 0);
  IUserProfile* wallet = host.New<IUserProfile>(CDT_USER_PROFILE);
  wallet->setTavuroID(L"wallet-user");
  wallet->setPassword(L"wallet-secret");
  host.Fire(EVT_WALLET_LOGIN, wallet);
  wallet->Release();
  ASSERT_TRUE(s_server->WaitJournal("wallet-login wallet-user with-password")) << s_server->Journal();
  Sleep(300);

  std::string log = tavuro_test::ReadWholeFile(host.LogFilePath());
  EXPECT_NE(log.find("[XMPP: Level=LogLevelDebug Area=LogAreaXmlOutgoing]"), std::string::npos) << log.substr(0, 400);
  EXPECT_NE(log.find("requestToken"), std::string::npos);
  EXPECT_NE(log.find("****"), std::string::npos);
  for (const char* secret : {"alice-pw", "wallet-secret", "tok-alice-1", "tok-alice-10"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  // The SASL exchange itself is masked, whatever mechanism it used.
  EXPECT_EQ(log.find("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='SCRAM-SHA-1'>biws"), std::string::npos);
}

TEST_F(SessionTest, UninitializeWaitsForTheSessionWhereverItIs)
{
  // During the connect delay, while connecting, and while connected.
  for (DWORD delay : {0u, 450u, 560u, 1500u}) {
    CXMPPTestHost host(*s_server);
    host.Login("alice", "alice-pw");
    Sleep(delay);
    host.Layer()->Uninitialize();
    size_t after = host.Events().Count();
    Sleep(700);
    EXPECT_EQ(host.Events().Count(), after) << delay << " ms: " << host.Events().Names(after);
  }
}

TEST_F(SessionTest, CommandsDuringThePortFallbackNeverMeetATornDownClient)
{
  // At every refused port the receive thread replaces the client and its
  // roster manager, while the UI goes on sending commands that use them.
  std::string ports;
  for (int i = 0; i < 12; ++i)
    ports += ClosedPort() + ",";
  ports += std::to_string(s_server->C2sPort());
  CXMPPTestHost host(*s_server, CConnectionSetup{ports, s_server->HttpPort()});
  IBuddyProfile* contact = host.NewContact("nobody", "Nobody");
  contact->setAcceptStatus(1);
  host.Login("dora", "dora-pw");
  const DWORD commands[] = {EVT_ADD_BUDDY, EVT_BLOCK_BUDDY, EVT_UNBLOCK_BUDDY, EVT_UPDATE_BUDDY,
                            EVT_ANSWER_BUDDY_REQUEST, EVT_DELETE_BUDDY};
  DWORD start = GetTickCount();
  int rounds = 0;
  while (host.Events().CountFrom(0, EVT_CONNECTED) == 0 && GetTickCount() - start < 30000) {
    for (DWORD id : commands)
      host.Fire(id, contact);
    ++rounds;
  }
  contact->Release();
  EXPECT_GE(host.Events().WaitFor(EVT_BUDDY_LIST_RECEIVED), 0) << host.Events().Names();
  EXPECT_GT(rounds, 100);
}
