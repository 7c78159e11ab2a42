// Sign-in with a large roster against a local Prosody: the time from
// EVT_LOGIN to EVT_BUDDY_LIST_RECEIVED and until every contact's vCard has
// been handled, and how much the resident memory grew meanwhile (from a
// trimmed heap, so that one run does not live off what an earlier one
// freed), for rosters of 1,000 and 10,000 contacts; the same sign-in, roster
// fetch and vCard fetch by a bare gloox client in the same run, and the
// ratio of the two. Prints its figures; asserts nothing.
//
// Run: WINEPREFIX=<build>/wineprefix TAVURO_APP_DIR=<build>/app
//      TAVURO_SOURCE_DIR=<source> testing/wine-run.sh <build>/bin/XMPPRosterBench.exe.so
#include <atomic>
#include <chrono>
#include <cstdio>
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
    if (evt->GetEventId() == EVT_BUDDY_LIST_RECEIVED && m_roster == Clock::time_point())
      m_roster = Clock::now();
    if (evt->GetEventId() == EVT_BUDDY_UPDATED && HasVCardName(evt->GetData()) && ++m_vcards == m_contacts)
      m_allVCards = Clock::now();
    return S_OK;
  }
  bool Done() const { return m_vcards >= m_contacts; }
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
  double before = TrimmedResidentMiB();
  CXMPPTestHost host(server, CConnectionSetup{std::to_string(server.C2sPort()), 0});
  CCountingListener counter(contacts);
  host.Layer()->SetEventListener(&counter);
  Clock::time_point start = Clock::now();
  host.Login(owner, "pw");
  WaitUntil([&] { return counter.Done(); }, 300000);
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
    if (m_roster != Clock::time_point())
      result.rosterMs = MsSince(start, m_roster);
    if (m_vcards >= m_contacts)
      result.vcardsMs = MsSince(start, m_allVCards);
    result.residentMiB = ResidentMiB();
    result.grownMiB = result.residentMiB - m_before;
    m_client.disconnect();
    return result;
  }

  void onConnect() override {}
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
  Clock::time_point m_roster;
  Clock::time_point m_allVCards;
};

void Print(int contacts, const char* client, const CResult& r)
{
  printf("%7d  %-12s %16.1f %20.1f %14.1f %12.1f %16.2f\n", contacts, client, r.rosterMs, r.vcardsMs, r.residentMiB,
         r.grownMiB, r.grownMiB * 1000.0 / contacts);
}

} // namespace

int main()
{
  const int sizes[] = {1000, 10000};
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
  printf("Sign-in with a large roster against a local Prosody (times from the sign-in, ms; memory of the process)\n");
  printf("%7s  %-12s %16s %20s %14s %12s %16s\n", "roster", "client", "to roster", "to every vCard", "resident MiB",
         "grown MiB", "MiB per 1,000");
  for (int contacts : sizes) {
    std::string owner = "bench" + std::to_string(contacts);
    CResult bare = CBareClient(owner, server.C2sPort(), contacts).Run();
    Print(contacts, "bare gloox", bare);
    CResult layer = RunLayer(server, owner, contacts);
    Print(contacts, "TavuroXMPP", layer);
    // The layer waits 500 ms before it connects, by design.
    printf("%7s  ratio layer/bare: roster %.2f (%.2f without the 500 ms connect delay), vCards %.2f (%.2f)\n", "",
           layer.rosterMs / bare.rosterMs, (layer.rosterMs - 500) / bare.rosterMs, layer.vcardsMs / bare.vcardsMs,
           (layer.vcardsMs - 500) / bare.vcardsMs);
  }
  return 0;
}
