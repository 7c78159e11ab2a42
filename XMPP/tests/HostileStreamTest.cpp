// Streams that a hostile contact or server sends the session: a stanza
// nested far deeper than any real one, XML that does not parse, and a
// receive thread that dies inside the loop. Whatever the stream held, the
// session ends as for a lost connection, and neither a new sign-in nor
// Uninitialize waits for ever on the receive loop.
#include <memory>
#include "XMPPTestHost.h"

using namespace xmpp_test;

namespace {

class HostileStreamTest : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    s_server = new CProsodyServer();
    for (const char* user : {"alice", "amy", "ann", "mallory"})
      s_server->Register(user, "pw");
    ASSERT_TRUE(s_server->Start());
  }
  static void TearDownTestSuite()
  {
    delete s_server;
    s_server = nullptr;
  }

  // Runs the work on a thread of its own; false when it has not returned
  // within the time (the thread is then left where it hangs).
  static bool FinishesWithin(DWORD ms, std::function<void()> work)
  {
    auto* job = new std::function<void()>(std::move(work));
    HANDLE thread = CreateThread(nullptr, 0, &RunJob, job, 0, nullptr);
    if (thread == nullptr) {
      delete job;
      return false;
    }
    bool done = WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return done;
  }

  static DWORD WINAPI RunJob(LPVOID parameter)
  {
    std::unique_ptr<std::function<void()>> job(static_cast<std::function<void()>*>(parameter));
    (*job)();
    return 0;
  }

  // Signs in again and takes the layer down, each within a bounded time; a
  // host that hangs is left behind rather than waited for.
  static void ExpectSignInAndUninitializeToReturn(std::unique_ptr<CXMPPTestHost>& host, const std::string& user,
                                                  const char* what, DWORD signInMs = 20000)
  {
    size_t from = host->Events().Count();
    CXMPPTestHost* raw = host.get();
    bool signedIn = FinishesWithin(signInMs, [raw, user] { raw->Login(user, "pw"); });
    EXPECT_TRUE(signedIn) << what << ": the next sign-in waits for the dead loop";
    if (signedIn)
      EXPECT_GE(host->Events().WaitFor(EVT_BUDDY_LIST_RECEIVED, from, 20000), 0) << what << ": "
                                                                                  << host->Events().Names(from);
    bool ended = signedIn && FinishesWithin(20000, [&host] { host.reset(); });
    EXPECT_TRUE(ended) << what << ": Uninitialize waits for the dead loop";
    if (!ended)
      (void)host.release();
  }

  static CProsodyServer* s_server;
};

CProsodyServer* HostileStreamTest::s_server = nullptr;

std::string NestedMessage(const std::string& to, int depth)
{
  std::string xml = "<message to='" + to + "' type='chat'><body>deep</body>";
  for (int i = 0; i < depth; ++i)
    xml += "<a>";
  for (int i = 0; i < depth; ++i)
    xml += "</a>";
  return xml + "</message>";
}

struct CTransportCase {
  const char* what;
  bool bosh;
};

const CTransportCase kTransports[] = {{"TCP", false}, {"BOSH", true}};

CConnectionSetup SetupFor(const CProsodyServer& server, bool bosh)
{
  return bosh ? CConnectionSetup{"80", server.HttpPort()} : CConnectionSetup{std::to_string(server.C2sPort()), 0};
}

} // namespace

TEST_F(HostileStreamTest, AMessageNestedThousandsDeepEndsTheSessionAsALostConnection)
{
  CXmppPeer mallory(*s_server, "mallory@localhost", "pw");
  ASSERT_TRUE(mallory.WaitStarted());
  for (const CTransportCase& c : kTransports) {
    std::unique_ptr<CXMPPTestHost> host(new CXMPPTestHost(*s_server, SetupFor(*s_server, c.bosh)));
    ASSERT_TRUE(host->LoginAndWaitRoster("alice", "pw")) << c.what << ": " << host->Events().Names();
    ASSERT_GE(host->Events().WaitFor(EVT_OWN_PRESENCE_CHANGED), 0) << c.what;
    size_t from = host->Events().Count();
    // A stanza of well-formed XML, some 56 KB, that the server passes on.
    mallory.Send("{\"op\":\"raw\",\"xml\":" + JsonQuote(NestedMessage("alice@localhost/tavuro_desktop", 8000)) + "}");
    EXPECT_GE(host->Events().WaitFor(EVT_LOGGED_OUT, from), 0) << c.what << ": " << host->Events().Names(from);
    EXPECT_GE(host->Events().WaitFor(SystemMessageWithKey("PC-LOGOUT-NONET"), from), 0)
      << c.what << ": " << host->Events().Names(from);
    EXPECT_EQ(host->Events().CountFrom(from, EVT_MESSAGE_RECEIVED), 0) << c.what;
    ExpectSignInAndUninitializeToReturn(host, "alice", c.what);
  }
}

TEST_F(HostileStreamTest, NestingThatRealStanzasReachStillArrives)
{
  CXmppPeer mallory(*s_server, "mallory@localhost", "pw");
  ASSERT_TRUE(mallory.WaitStarted());
  for (const CTransportCase& c : kTransports) {
    CXMPPTestHost host(*s_server, SetupFor(*s_server, c.bosh));
    ASSERT_TRUE(host.LoginAndWaitRoster("amy", "pw")) << c.what;
    size_t from = host.Events().Count();
    mallory.Send("{\"op\":\"raw\",\"xml\":" + JsonQuote(NestedMessage("amy@localhost/tavuro_desktop", 40)) + "}");
    EXPECT_GE(host.Events().WaitFor(EVT_MESSAGE_RECEIVED, from), 0) << c.what << ": " << host.Events().Names(from);
    EXPECT_EQ(host.Events().CountFrom(from, EVT_LOGGED_OUT), 0) << c.what;
  }
}

TEST_F(HostileStreamTest, AStreamEndedForXmlThatDoesNotParseIsReportedAsALostConnection)
{
  CXmppPeer mallory(*s_server, "mallory@localhost", "pw");
  ASSERT_TRUE(mallory.WaitStarted());
  CXMPPTestHost host(*s_server, SetupFor(*s_server, false));
  ASSERT_TRUE(host.LoginAndWaitRoster("ann", "pw"));
  ASSERT_GE(host.Events().WaitFor(EVT_OWN_PRESENCE_CHANGED), 0);
  size_t from = host.Events().Count();
  // The server itself writes what no XML parser takes.
  mallory.Send("{\"op\":\"inject\",\"to\":\"ann@localhost\",\"text\":" + JsonQuote("<message><<</message>") + "}");
  ASSERT_TRUE(s_server->WaitJournal("injected ann@localhost 1")) << s_server->Journal();
  EXPECT_GE(host.Events().WaitFor(EVT_LOGGED_OUT, from), 0) << host.Events().Names(from);
  EXPECT_GE(host.Events().WaitFor(SystemMessageWithKey("PC-LOGOUT-NONET"), from), 0) << host.Events().Names(from);
}

TEST_F(HostileStreamTest, AReceiveLoopThatDiesOrHangsHoldsUpNeitherSignInNorUninitialize)
{
  struct Case {
    const char* what;
    bool hangs;       // else the thread ends
    DWORD signInMs;   // the next sign-in returns within
  } cases[] = {
    // Past every catch, as a thread does that overflows its stack.
    {"the receive thread ends inside the loop", false, 20000},
    // As when a receiver of an event never returns: the wait gives up.
    {"the receive thread hangs inside an event", true, 45000},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CXMPPTestHost> host(new CXMPPTestHost(*s_server));
    auto fired = std::make_shared<LONG>(0);
    bool hangs = c.hangs;
    host->Events().SetHook([fired, hangs](const CRecordedEvent& e) {
      if (e.id != EVT_BUDDY_LIST_RECEIVED || InterlockedExchange(fired.get(), 1) != 0)
        return;
      if (hangs)
        Sleep(INFINITE);
      ExitThread(0);
    });
    ASSERT_TRUE(host->LoginAndWaitRoster("ann", "pw")) << c.what;
    Sleep(300);
    ExpectSignInAndUninitializeToReturn(host, "ann", c.what, c.signInMs);
  }
}
