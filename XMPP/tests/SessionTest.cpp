// Sign-in, transports over the port list, failures, the end of a session,
// the keep-alive, the log and the token request, through the layer against
// a real Prosody.
#include "XMPPTestHost.h"

using namespace xmpp_test;

namespace {

class SessionTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    s_server = new CProsodyServer("tavuro_frozen_accounts = { \"frozen\" }\n"
                                  "tavuro_token_refused = { \"carol\" }\n");
    s_server->Register("alice", "alice-pw");
    s_server->Register("frozen", "frozen-pw");
    s_server->Register("carol", "carol-pw");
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
