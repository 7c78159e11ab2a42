// Sign-in with a large roster against a local Prosody: the time from
// EVT_LOGIN to EVT_CONNECTED, to EVT_BUDDY_LIST_RECEIVED and until every
// contact's vCard has been handled, and how much the resident memory grew
// meanwhile (from a trimmed heap, so that one run does not live off what an
// earlier one freed), for rosters of 1,000 and 10,000 contacts; the same
// sign-in, roster fetch and vCard fetch by a bare gloox client beside it,
// several rounds each, and the medians and ratios of the two. The server's
// share of the times varies from run to run, hence the rounds. Prints its
// figures; asserts nothing.
//
// Run: WINEPREFIX=<build>/wineprefix TAVURO_APP_DIR=<build>/app
//      TAVURO_SOURCE_DIR=<source> testing/wine-run.sh <build>/bin/XMPPRosterBench.exe.so
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>
#include <malloc.h>
#include "XMPP/GlooxHeaders.h"
#include "XMPP/tests/XMPPTestHost.h"

using namespace xmpp_test;
typedef std::chrono::steady_clock Clock;

namespace {

double MsSince(Clock::time_point start, Clock::time_point end)
{
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double ResidentMiB()
{
  FILE* statm = fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (statm != nullptr) {
    if (fscanf(statm, "%ld %ld", &pages, &resident) != 2)
      resident = 0;
    fclose(statm);
  }
  return resident * 4096.0 / (1024.0 * 1024.0);
}

std::string ContactName(int i)
{
  char name[16];
  snprintf(name, sizeof(name), "c%05d", i);
  return name;
}

std::string Roster(int contacts)
{
  std::string lua = "{ [false] = { version = 1; pending = {} };\n";
  for (int i = 1; i <= contacts; ++i)
    lua += " [\"" + ContactName(i) + "@localhost\"] = { subscription = \"from\"; name = \"Contact " +
           std::to_string(i) + "\"; groups = { Bench = true } };\n";
  return lua + "}";
}

struct CResult {
  double sessionMs = -1;  // to the established session
  double rosterMs = -1;
  double vcardsMs = -1;
  double residentMiB = 0;
  double grownMiB = 0;  // resident growth from the start of the run to its end
};

// The resident size at the start of a run, after the heap has given its
// free pages back.
double TrimmedResidentMiB()
{
  malloc_trim(0);
  return ResidentMiB();
}

// The layer's side: counts what the library reports, without keeping it.
class CCountingListener : public IEventListener {
public:
  explicit CCountingListener(int contacts) : m_contacts(contacts) {}

  HRESULT OnEvent(IApplicationEvent* evt) override
  {
    if (evt->GetEventId() == EVT_CONNECTED && m_session == Clock::time_point())
      m_session = Clock::now();
    if (evt->GetEventId() == EVT_BUDDY_LIST_RECEIVED && m_roster == Clock::time_point())
      m_roster = Clock::now();
    if (evt->GetEventId() == EVT_BUDDY_UPDATED && HasVCardName(evt->GetData()) && ++m_vcards == m_contacts)
      m_allVCards = Clock::now();
    return S_OK;
  }
  bool Done() const { return m_vcards >= m_contacts; }
  Clock::time_point m_session;
  Clock::time_point m_roster;
  Clock::time_point m_allVCards;

private:
  static bool HasVCardName(IDataContainer* data)
  {
    void* user = nullptr;
    if (data == nullptr || !data->GetDataInterface(CDT_USER_PROFILE, &user))
      return false;
    bool named = !static_cast<IUserProfile*>(user)->getFirstName().IsEmpty();
    static_cast<IUserProfile*>(user)->Release();
    return named;
  }
  int m_contacts;
  std::atomic<int> m_vcards{0};
};

CResult RunLayer(const CProsodyServer& server, const std::string& owner, int contacts)
{
  CResult result;
  CXMPPTestHost host(server, CConnectionSetup{std::to_string(server.C2sPort()), 0});
  CCountingListener counter(contacts);
  host.Layer()->SetEventListener(&counter);
  // The modules and the configuration are loaded: from here on it is the
  // sign-in's memory.
  double before = TrimmedResidentMiB();
  Clock::time_point start = Clock::now();
  host.Login(owner, "pw");
  WaitUntil([&] { return counter.Done(); }, 300000);
  if (counter.m_session != Clock::time_point())
    result.sessionMs = MsSince(start, counter.m_session);
  if (counter.m_roster != Clock::time_point())
    result.rosterMs = MsSince(start, counter.m_roster);
  if (counter.Done())
    result.vcardsMs = MsSince(start, counter.m_allVCards);
  result.residentMiB = ResidentMiB();
  result.grownMiB = result.residentMiB - before;
  host.Fire(EVT_LOGOUT);
  return result;
}

// A bare gloox client doing the same: sign in, take the roster, fetch every
// contact's vCard.
class CBareClient : public gloox::ConnectionListener, public gloox::RosterListener, public gloox::VCardHandler {
public:
  CBareClient(const std::string& owner, int port, int contacts)
    : m_before(TrimmedResidentMiB()), m_client(gloox::JID(owner + "@localhost/bench"), "pw"),
      m_vcardManager(&m_client), m_contacts(contacts)
  {
    m_client.setServer("127.0.0.1");
    m_client.setPort(port);
    m_client.registerConnectionListener(this);
    m_client.rosterManager()->registerRosterListener(this, true);
  }
  ~CBareClient() override { m_vcardManager.cancelVCardOperations(this); }

  CResult Run()
  {
    CResult result;
    Clock::time_point start = Clock::now();
    if (m_client.connect(false)) {
      Clock::time_point end = start + std::chrono::minutes(5);
      while (m_vcards < m_contacts && !m_failed && Clock::now() < end && m_client.recv(10000) == gloox::ConnNoError) {
      }
    }
    if (m_session != Clock::time_point())
      result.sessionMs = MsSince(start, m_session);
    if (m_roster != Clock::time_point())
      result.rosterMs = MsSince(start, m_roster);
    if (m_vcards >= m_contacts)
      result.vcardsMs = MsSince(start, m_allVCards);
    result.residentMiB = ResidentMiB();
    result.grownMiB = result.residentMiB - m_before;
    m_client.disconnect();
    return result;
  }

  void onConnect() override { m_session = Clock::now(); }
  void onDisconnect(gloox::ConnectionError) override { m_failed = true; }
  bool onTLSConnect(const gloox::CertInfo&) override { return true; }
  void handleItemAdded(const gloox::JID&) override {}
  void handleItemSubscribed(const gloox::JID&) override {}
  void handleItemRemoved(const gloox::JID&) override {}
  void handleItemUpdated(const gloox::JID&) override {}
  void handleItemUnsubscribed(const gloox::JID&) override {}
  void handleRoster(const gloox::Roster& roster) override
  {
    m_roster = Clock::now();
    for (const auto& item : roster)
      m_vcardManager.fetchVCard(item.second->jidJID(), this);
  }
  void handleRosterPresence(const gloox::RosterItem&, const std::string&, gloox::Presence::PresenceType,
                            const std::string&) override
  {
  }
  void handleSelfPresence(const gloox::RosterItem&, const std::string&, gloox::Presence::PresenceType,
                          const std::string&) override
  {
  }
  bool handleSubscriptionRequest(const gloox::JID&, const std::string&) override { return true; }
  bool handleUnsubscriptionRequest(const gloox::JID&, const std::string&) override { return false; }
  void handleNonrosterPresence(const gloox::Presence&) override {}
  void handleRosterError(const gloox::IQ&) override {}
  void handleVCard(const gloox::JID&, const gloox::VCard* vcard) override
  {
    if (vcard != nullptr && !vcard->name().family.empty() && ++m_vcards == m_contacts)
      m_allVCards = Clock::now();
  }
  void handleVCardResult(VCardContext, const gloox::JID&, gloox::StanzaError) override {}

private:
  double m_before;
  gloox::Client m_client;
  gloox::VCardManager m_vcardManager;
  int m_contacts;
  int m_vcards = 0;
  bool m_failed = false;
  Clock::time_point m_session;
  Clock::time_point m_roster;
  Clock::time_point m_allVCards;
};

void Print(int contacts, const char* client, const CResult& r)
{
  printf("%7d  %-12s %11.1f %11.1f %11.1f %15.1f %10.1f %14.2f\n", contacts, client, r.sessionMs, r.rosterMs,
         r.rosterMs - r.sessionMs, r.vcardsMs, r.grownMiB, r.grownMiB * 1000.0 / contacts);
}

VOID CALLBACK NoteTimerFired(PVOID parameter, BOOLEAN)
{
  *static_cast<Clock::time_point*>(parameter) = Clock::now();
}

// How long a one-shot timer of the default timer queue with the layer's
// connect delay (500 ms) takes to run its callback here: what the layer's
// times hold besides the sign-in itself.
double ConnectTimerMs()
{
  std::vector<double> delays;
  for (int i = 0; i < 3; ++i) {
    Clock::time_point fired;
    HANDLE timer = nullptr;
    Clock::time_point start = Clock::now();
    if (!CreateTimerQueueTimer(&timer, nullptr, NoteTimerFired, &fired, 500, 0,
                               WT_EXECUTEONLYONCE | WT_EXECUTELONGFUNCTION))
      return 500;
    WaitUntil([&] { return fired != Clock::time_point(); }, 5000);
    DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE);
    delays.push_back(MsSince(start, fired));
  }
  std::sort(delays.begin(), delays.end());
  return delays[1];
}

double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

// The median of one figure over the rounds.
template <class F>
double MedianOf(const std::vector<CResult>& rounds, F figure)
{
  std::vector<double> values;
  for (const CResult& r : rounds)
    values.push_back(figure(r));
  return Median(values);
}

} // namespace

int main()
{
  const int sizes[] = {1000, 10000};
  const int rounds = 5;
  CProsodyServer server("tavuro_generated_vcards = true\n");
  for (int contacts : sizes) {
    std::string owner = "bench" + std::to_string(contacts);
    server.Register(owner, "pw");
    server.WriteStore("localhost", "roster", owner, Roster(contacts));
  }
  if (!server.Start()) {
    printf("Prosody did not start\n");
    return 1;
  }
  double delay = ConnectTimerMs();
  printf("Sign-in with a large roster against a local Prosody: times from the sign-in in ms (the layer connects\n"
         "500 ms after it, by design: its timer runs after %.1f ms here), and the growth of the process's\n"
         "resident memory during the sign-in\n",
         delay);
  printf("%7s  %-12s %11s %11s %11s %15s %10s %14s\n", "roster", "client", "to session", "to roster",
         "then roster", "to every vCard", "grown MiB", "MiB per 1,000");
  for (int contacts : sizes) {
    std::string owner = "bench" + std::to_string(contacts);
    std::vector<CResult> bare, layer;
    // Each in turn goes first, so that neither is always the one that
    // meets the server fresh.
    for (int round = 0; round < rounds; ++round) {
      for (int turn = 0; turn < 2; ++turn) {
        // The server settles after the last sign-out first.
        Sleep(1000);
        if ((round + turn) % 2 == 0) {
          bare.push_back(CBareClient(owner, server.C2sPort(), contacts).Run());
          Print(contacts, "bare gloox", bare.back());
        } else {
          layer.push_back(RunLayer(server, owner, contacts));
          Print(contacts, "TavuroXMPP", layer.back());
        }
      }
    }
    auto roster = [](const CResult& r) { return r.rosterMs; };
    auto sessionToRoster = [](const CResult& r) { return r.rosterMs - r.sessionMs; };
    auto vcards = [](const CResult& r) { return r.vcardsMs; };
    auto perThousand = [contacts](const CResult& r) { return r.grownMiB * 1000.0 / contacts; };
    double bareRoster = MedianOf(bare, roster);
    double layerRoster = MedianOf(layer, roster);
    printf("%7d  medians: to roster bare %.1f, layer %.1f, %.1f without the connect timer: ratio %.2f;\n"
           "%7s  the layer's session to roster %.1f; to every vCard ratio %.2f; MiB per 1,000 bare %.2f, layer %.2f\n",
           contacts, bareRoster, layerRoster, layerRoster - delay, (layerRoster - delay) / bareRoster, "",
           MedianOf(layer, sessionToRoster), (MedianOf(layer, vcards) - delay) / MedianOf(bare, vcards),
           MedianOf(bare, perThousand), MedianOf(layer, perThousand));
  }
  return 0;
}
