// A soak of the whole client with faults: slixmpp peers and the client chat
// at a steady rate and the client sends web requests, while the gateway
// answers 401, then 500, then nothing for a while, a peer floods presence,
// and Prosody is ended as a crash would and started again (the client
// signs in again when it is back, as its user would). Every message and request is counted, and
// the process's memory, threads and descriptors are sampled over time.
//
// Passes when, after the faults end, every message a peer sent while the
// client was signed in was shown exactly once, every message the client
// sent reached its peer once, every web request got its reply event, and
// memory, threads and file descriptors are flat.
//
// The run lasts 80 s; `--soak-seconds=N` on the command line (or
// TAVURO_SOAK_SECONDS) makes it longer.
#include <dirent.h>
#include <map>
#include <set>
#include <sstream>
#include "ContactsTestHost.h"

using namespace contacts_test;

namespace {

const char* const kClient = "4933000001";
const char* const kPeers[] = {"4933000011", "4933000012", "4933000013"};

int SoakSeconds()
{
  int seconds = 0;
  const std::string line = U8(CString(::GetCommandLineW()));
  const std::string flag = "--soak-seconds=";
  const size_t at = line.find(flag);
  if (at != std::string::npos)
    seconds = atoi(line.c_str() + at + flag.size());
  else if (const char* value = getenv("TAVURO_SOAK_SECONDS"))
    seconds = atoi(value);
  return seconds >= 40 ? seconds : 80;
}

// What the chat windows showed: "<sender> <text>", in order.
Strings& Shown()
{
  static Strings s_shown;
  return s_shown;
}

class CSoakChatDlg : public CTestChatDlg {
public:
  using CTestChatDlg::CTestChatDlg;
  void ShowIncomingMessage(IDataContainer* data) override
  {
    TReleaseRef<IMessage> message(RecordPart<IMessage>(data, CDT_MESSAGE));
    if (!message)
      return;
    std::string sender = U8(message->getSender());
    sender = sender.substr(0, sender.find('/'));
    Shown().push_back(sender + " " + U8(message->getMessage()));
  }
};

// One sample of the process: resident memory, threads and file
// descriptors (the Unix side of its handles; Wine does not report a
// handle count).
struct CSample {
  int second = 0;
  long long rssKb = 0;
  int threads = 0;
  int fds = 0;
};

CSample TakeSample(int second)
{
  CSample sample;
  sample.second = second;
  std::istringstream status(tavuro_test::ReadWholeFile("/proc/self/status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmRSS:") == 0)
      sample.rssKb = atoll(line.c_str() + 6);
    else if (line.compare(0, 8, "Threads:") == 0)
      sample.threads = atoi(line.c_str() + 8);
  }
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (readdir(fds) != nullptr)
      ++sample.fds;
    closedir(fds);
  }
  return sample;
}

std::string RosterOf(const std::vector<std::string>& users)
{
  std::string roster = "{ [false] = { version = 1; pending = {} };";
  for (const std::string& user : users)
    roster += " [\"" + user + "@localhost\"] = { subscription = \"both\"; name = \"P" + user.substr(8) +
              "\"; groups = {} };";
  return roster + " }";
}

class SoakTest : public ContactsTest {
protected:
  static void SetUpTestSuite()
  {
    CServerSetup setup;
    setup.accounts.push_back(kClient);
    std::vector<std::string> peers;
    for (const char* peer : kPeers) {
      setup.accounts.push_back(peer);
      peers.push_back(peer);
      setup.stores.emplace_back("roster", peer, RosterOf({kClient}));
    }
    setup.stores.emplace_back("roster", kClient, RosterOf(peers));
    StartServer(setup);
  }
  static void TearDownTestSuite() { StopServer(); }

  // Short bounds and waits, so that a refused or unanswered call gets its
  // failure within the run.
  void EditWsIni(std::string& text) override
  {
    auto set = [&text](const std::string& key, const std::string& value) {
      const size_t at = text.find("\n" + key + "=");
      if (at == std::string::npos)
        return;
      const size_t end = text.find('\n', at + 1);
      text.replace(at + 1, end - at - 1, key + "=" + value);
    };
    set("retry_wait_seconds", "1");
    set("connection_timeout_seconds", "3");
    set("call_timeout_seconds", "4");
  }

  void SetUp() override
  {
    ContactsTest::SetUp();
    Shown().clear();
    CViewDlgMgr::RegisterDialogClass(DLG_CHAT, &NewViewDialog<CSoakChatDlg>, FALSE);
  }
};

// The peers of one server run: started together, each signed in.
struct CPeers {
  std::vector<std::unique_ptr<CXmppPeer>> peers;
  bool Start(const CProsodyServer& server)
  {
    peers.clear();
    for (const char* peer : kPeers)
      peers.emplace_back(new CXmppPeer(server, std::string(peer) + "@localhost", "pw"));
    for (auto& peer : peers)
      if (!peer->WaitStarted(30000))
        return false;
    return true;
  }
};

// The message bodies of the "message" events of a peer's event text.
std::multiset<std::string> BodiesReceived(const std::string& events)
{
  std::multiset<std::string> bodies;
  std::istringstream in(events);
  std::string line;
  while (std::getline(in, line)) {
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object() && event["ev"] == "message" && event["body"].is_string())
      bodies.insert(event["body"].get<std::string>());
  }
  return bodies;
}

TEST_F(SoakTest, MessagesAndRepliesSurviveServerRestartsGatewayFaultsAndAPresenceFlood)
{
  const int seconds = SoakSeconds();
  Run(kClient, [&](CScenarioContext& ctx) {
    CPeers peers;
    ASSERT_TRUE(peers.Start(*s_server));
    ASSERT_TRUE(PumpUntil([&] { return ctx.Recorded().size() == 3; }, 20000)) << ctx.Recorded().size();

    // What was sent and what must arrive.
    std::map<std::string, int> peerSent;    // "<peer> <body>" -> times the client must show it
    std::map<std::string, std::string> clientSent;  // body -> peer
    std::multiset<std::string> peerReceivedBefore;  // bodies received by peers of earlier server runs
    int requestsSent = 0;
    // The start's own calls are answered first, so that only the soak's
    // requests are waited for.
    EXPECT_TRUE(PumpUntil([&] { return ctx.Events()->GetPendingRequestCount() == 0; }, 15000))
      << "calls of the start unanswered: " << ctx.Events()->GetPendingRequestCount();
    const INT_PTR pendingBase = ctx.Events()->GetPendingRequestCount();
    int signIns = 1, floods = 0, restarts = 0;
    size_t gatewayBeforeReset = 0;  // calls the gateway saw until the faults ended
    std::vector<CSample> samples;
    std::string phases;

    // The phases, as fractions of the run: gateway 401, 500 and silence;
    // a presence flood; Prosody stopped and started; then steady chat.
    const int t401 = seconds * 15 / 100, t500 = seconds * 25 / 100, tHang = seconds * 35 / 100,
              tRelease = seconds * 42 / 100, tFlood = seconds * 45 / 100, tStop = seconds * 55 / 100,
              tEnd = seconds * 90 / 100;
    bool faulted401 = false, faulted500 = false, hung = false, released = false, flooded = false, stopped = false;

    const DWORD start = GetTickCount();
    auto now = [&] { return static_cast<int>((GetTickCount() - start) / 1000); };
    int tick = 0, lastSample = -1;
    while (now() < seconds) {
      const int t = now();
      const bool steady = ctx.SignedIn() && (t < tStop - 3 || stopped) && t < tEnd;
      if (t / 5 != lastSample) {
        lastSample = t / 5;
        samples.push_back(TakeSample(t));
      }
      if (!faulted401 && t >= t401) {
        faulted401 = true;
        m_gateway->SetFault("search_tavuroid", "401");
        phases += "401@" + std::to_string(t) + " ";
      }
      if (!faulted500 && t >= t500) {
        faulted500 = true;
        m_gateway->SetFault("search_tavuroid", "500");
        phases += "500@" + std::to_string(t) + " ";
      }
      if (!hung && t >= tHang) {
        hung = true;
        m_gateway->SetFault("search_tavuroid", "hang");
        phases += "hang@" + std::to_string(t) + " ";
      }
      if (!released && t >= tRelease) {
        released = true;
        gatewayBeforeReset = m_gateway->RequestsFor("search_tavuroid").size();
        m_gateway->Reset();
        m_gateway->Release();
        phases += "release@" + std::to_string(t) + " ";
      }
      if (!flooded && t >= tFlood) {
        flooded = true;
        std::string flood;
        for (int i = 0; i < 400; ++i)
          flood += std::string("{\"op\":\"presence\",\"show\":\"") + (i % 2 ? "away" : "dnd") +
                   "\",\"status\":\"flood " + std::to_string(i) + "\"}\n";
        flood.pop_back();
        peers.peers[0]->Send(flood);
        floods = 400;
        phases += "flood@" + std::to_string(t) + " ";
      }
      if (!stopped && t >= tStop) {
        // The peers' and the client's traffic rested for 3 s: end the
        // server as a crash would, start it again, sign the client in and start the peers.
        // Replies still due arrive first: a sign-out ends the session's
        // calls.
        EXPECT_TRUE(PumpUntil([&] { return ctx.Events()->GetPendingRequestCount() <= pendingBase; }, 30000))
          << "web requests unanswered before the server stop: " << ctx.Events()->GetPendingRequestCount() - pendingBase;
        for (auto& peer : peers.peers)
          for (const std::string& body : BodiesReceived(peer->Events()))
            peerReceivedBefore.insert(body);
        s_server->Kill();
        phases += "stop@" + std::to_string(t) + " ";
        phases += "stopped@" + std::to_string(now()) + " ";
        EXPECT_TRUE(PumpUntil([&] { return !ctx.SignedIn(); }, 30000)) << "the client noticed no lost server";
        phases += "signed-out@" + std::to_string(now()) + " ";
        peers.peers.clear();
        tavuro_test::PumpFor(3000);
        ASSERT_TRUE(s_server->Start());
        phases += "start@" + std::to_string(now()) + " ";
        ++restarts;
        ASSERT_TRUE(peers.Start(*s_server));
        TReleaseRef<IUserProfile> account(NewRecordPart<IUserProfile>(ctx.view, CDT_USER_PROFILE));
        account->setTavuroID(Wide(kClient));
        account->setPassword(Wide("pw"));
        account->setStatus(STATUS_AVAILABLE);
        ctx.Events()->SendViewEvent(account.Get(), EVT_LOGIN);
        ASSERT_TRUE(PumpUntil([&] { return ctx.SignedIn() && ctx.Recorded().size() == 3; }, 30000))
          << "signed in again: " << ctx.SignedIn();
        ++signIns;
        stopped = true;
        phases += "signed-in@" + std::to_string(now()) + " ";
        continue;
      }
      if (steady) {
        // Each peer says something every second, the client every second
        // to the peers in turn, and a web request every half second.
        if (tick % 2 == 0) {
          for (size_t p = 0; p < peers.peers.size(); ++p) {
            const std::string body = "from " + std::string(kPeers[p]) + " #" + std::to_string(tick);
            peers.peers[p]->Send("{\"op\":\"message\",\"to\":\"" + std::string(kClient) + "@localhost\",\"body\":" +
                                 JsonQuote(body) + "}");
            ++peerSent[std::string(kPeers[p]) + " " + body];
          }
          const size_t p = (tick / 2) % 3;
          const std::string body = "to " + std::string(kPeers[p]) + " #" + std::to_string(tick);
          TReleaseRef<IMessage> message(NewRecordPart<IMessage>(ctx.view, CDT_MESSAGE));
          message->setSender(ctx.view->GetOwnProfile()->getTavuroID());
          message->setRecipient(Wide(kPeers[p]));
          message->setMessage(Wide(body));
          message->setSendMedium(SEND_MEDIUM_PC);
          ctx.Events()->SendViewEvent(message.Get(), EVT_SEND_MESSAGE);
          clientSent[body] = kPeers[p];
        }
        if (t < tStop - 3) {
          CMapStringToString params;
          params.SetAt(L"phone", Wide("4915" + std::to_string(tick)));
          ctx.Events()->SendWebRequest(L"search_tavuroid", &params);
          ++requestsSent;
        }
      }
      ++tick;
      tavuro_test::PumpFor(500);
    }

    // After the faults: everything sent arrives, every request is answered.
    auto shownCounts = [&] {
      std::map<std::string, int> counts;
      for (const std::string& line : Shown())
        ++counts[line];
      return counts;
    };
    auto allShown = [&] {
      auto counts = shownCounts();
      for (const auto& sent : peerSent)
        if (counts[sent.first] < sent.second)
          return false;
      return true;
    };
    auto peerBodies = [&] {
      std::multiset<std::string> bodies = peerReceivedBefore;
      for (auto& peer : peers.peers)
        for (const std::string& body : BodiesReceived(peer->Events()))
          bodies.insert(body);
      return bodies;
    };
    auto allDelivered = [&] {
      std::multiset<std::string> bodies = peerBodies();
      for (const auto& sent : clientSent)
        if (bodies.count(sent.first) == 0)
          return false;
      return true;
    };
    const INT_PTR pendingAfterRun = ctx.Events()->GetPendingRequestCount();
    bool done = PumpUntil([&] { return allShown() && allDelivered() &&
                                       ctx.Events()->GetPendingRequestCount() <= pendingBase; }, 30000);
    tavuro_test::PumpFor(1000);  // late duplicates would show now
    samples.push_back(TakeSample(now()));

    // The figures.
    int shownTotal = 0, shownOnce = 0, shownTwice = 0, missing = 0;
    auto counts = shownCounts();
    for (const auto& sent : peerSent) {
      const int n = counts[sent.first];
      shownTotal += n;
      if (n == 0) {
        ++missing;
      } else if (n == 1) {
        ++shownOnce;
      } else {
        ++shownTwice;
      }
    }
    std::multiset<std::string> bodies = peerBodies();
    int deliveredOnce = 0, deliveredTwice = 0, lost = 0;
    for (const auto& sent : clientSent) {
      const size_t n = bodies.count(sent.first);
      n == 0 ? ++lost : n == 1 ? ++deliveredOnce : ++deliveredTwice;
    }
    const INT_PTR pending = ctx.Events()->GetPendingRequestCount() - pendingBase;
    const size_t gatewaySeen = m_gateway->RequestsFor("search_tavuroid").size();
    printf("soak: %d s, phases: %s\n", seconds, phases.c_str());
    printf("soak: sign-ins %d, server restarts %d, presence flood %d stanzas\n", signIns, restarts, floods);
    printf("soak: peer messages sent %zu, shown %d (once %d, more than once %d, missing %d), shown in all %zu\n",
           peerSent.size(), shownTotal, shownOnce, shownTwice, missing, Shown().size());
    printf("soak: client messages sent %zu, received by peers once %d, more than once %d, lost %d\n",
           clientSent.size(), deliveredOnce, deliveredTwice, lost);
    printf("soak: web requests sent %d, reply events %lld, still waiting %lld (at the end of the run %lld); "
           "the gateway saw %zu calls during the faults (retries and resends included) and %zu after\n",
           requestsSent, static_cast<long long>(requestsSent - pending), static_cast<long long>(pending),
           static_cast<long long>(pendingAfterRun - pendingBase), gatewayBeforeReset, gatewaySeen);
    printf("soak: %6s %10s %8s %6s\n", "second", "rss KiB", "threads", "fds");
    for (const CSample& sample : samples)
      printf("soak: %6d %10lld %8d %6d\n", sample.second, sample.rssKb, sample.threads, sample.fds);
    fflush(stdout);

    if (missing != 0 || lost != 0) {
      for (size_t i = 0; i < Shown().size() && i < 3; ++i)
        printf("soak: shown: %s\n", Shown()[i].c_str());
      if (!peerSent.empty())
        printf("soak: expected: %s\n", peerSent.begin()->first.c_str());
      for (const std::string& id : ctx.Recorded())
        printf("soak: listed: %s\n", id.c_str());
      if (!peers.peers.empty()) {
        std::istringstream events(peers.peers[0]->Events());
        std::string line;
        for (int n = 0; std::getline(events, line) && n < 8;)
          if (line.find("\"presence\"") == std::string::npos && line.find("\"done\"") == std::string::npos) {
            printf("soak: a peer's event: %s\n", line.c_str());
            ++n;
          }
      }
    }
    EXPECT_TRUE(done) << "not everything arrived or was answered within 30 s of the run's end";
    EXPECT_GT(peerSent.size(), 0u);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(shownTwice, 0);
    EXPECT_EQ(Shown().size(), static_cast<size_t>(shownTotal)) << "shown lines that no peer sent";
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(deliveredTwice, 0);
    EXPECT_GT(requestsSent, 0);
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(restarts, 1);
    // Flat: the last sample against the one after the first phase of chat
    // (the first sign-in, the first chat windows and the first calls have
    // made what they keep).
    ASSERT_GE(samples.size(), 3u);
    const CSample& warm = samples[2];
    const CSample& last = samples.back();
    EXPECT_LE(last.fds, warm.fds + 16) << "file descriptors grew";
    EXPECT_LE(last.threads, warm.threads + 8) << "threads grew";
    EXPECT_LE(last.rssKb, warm.rssKb + 64 * 1024) << "resident memory grew";
  });
}

} // namespace
