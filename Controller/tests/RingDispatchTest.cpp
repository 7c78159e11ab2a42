// The event ring with the four stand-in layers: the run order, the offer
// order for each source key, consumption, the sender left out, the
// controller's pre-look, the stop, and events from several threads at once.
#include <map>
#include "Controller/tests/RingFixture.h"
#include "Shared/IXMPPConnProperties.h"

using namespace controller_test;

namespace {

TEST_F(RingTest, RunStartsEachMemberAfterTheHeadThenTheUIAndStopUnloadsOnlyTheUI)
{
  IGlobalConfig2* config = &m_controller->GetConfig();
  IEventListener* listener = m_controller.get();
  std::vector<tagAPPCOM_STATE> statesWhileRunning;
  HRESULT result = RunWithScript(*m_controller, [&] {
    for (LONG key : kRing)
      statesWhileRunning.push_back(m_controller->GetComponent(static_cast<tagAPPCOM_ID>(key))->GetState());
  });

  // What the UI's Run returned: E_FAIL at the user's exit.
  EXPECT_EQ(result, E_FAIL);
  EXPECT_EQ(statesWhileRunning, (std::vector<tagAPPCOM_STATE>{ACS_LOADED, ACS_RUNNING, ACS_RUNNING, ACS_RUNNING}));

  // Each member is fully started before the next: XMPP, plug-in, web service,
  // then the UI, every one with the configuration and the controller.
  std::vector<std::pair<LONG, LONG>> starts;
  for (const STANDIN_ENTRY& entry : m_journal.Read()) {
    switch (entry.call) {
    case SIC_SET_GLOBAL_CONFIG:
    case SIC_INITIALIZE:
      EXPECT_EQ(entry.detail, reinterpret_cast<ULONG_PTR>(config));
      starts.emplace_back(entry.key, entry.call);
      break;
    case SIC_SET_EVENT_LISTENER:
      EXPECT_EQ(entry.detail, reinterpret_cast<ULONG_PTR>(listener));
      starts.emplace_back(entry.key, entry.call);
      break;
    case SIC_RUN:
      starts.emplace_back(entry.key, entry.call);
      break;
    default:
      break;
    }
  }
  std::vector<std::pair<LONG, LONG>> expected;
  for (LONG key : {APPCOM_XMPP, APPCOM_PLUGIN, APPCOM_WS, APPCOM_VIEW})
    for (LONG call : {SIC_SET_GLOBAL_CONFIG, SIC_SET_EVENT_LISTENER, SIC_INITIALIZE, SIC_RUN})
      expected.emplace_back(key, call);
  EXPECT_EQ(starts, expected);

  m_journal.Clear();
  EXPECT_EQ(Stop(), S_OK);

  // The UI has uninitialized itself inside Run; the stop stops the others
  // and unloads the UI alone.
  std::vector<std::pair<LONG, LONG>> stops;
  for (const STANDIN_ENTRY& entry : m_journal.Read())
    stops.emplace_back(entry.key, entry.call);
  EXPECT_EQ(stops, (std::vector<std::pair<LONG, LONG>>{
                     {APPCOM_XMPP, SIC_STOP},    {APPCOM_XMPP, SIC_UNINITIALIZE},
                     {APPCOM_PLUGIN, SIC_STOP},  {APPCOM_PLUGIN, SIC_UNINITIALIZE},
                     {APPCOM_WS, SIC_STOP},      {APPCOM_WS, SIC_UNINITIALIZE},
                     {APPCOM_VIEW, SIC_DESTROY}, {APPCOM_VIEW, SIC_UNLOAD}}));
  EXPECT_EQ(m_controller->GetComponent(APPCOM_VIEW)->GetState(), ACS_UNLOADED);
  EXPECT_EQ(m_controller->GetComponent(APPCOM_VIEW)->GetModule(), nullptr);
  for (tagAPPCOM_ID key : {APPCOM_XMPP, APPCOM_PLUGIN, APPCOM_WS})
    EXPECT_EQ(m_controller->GetComponent(key)->GetState(), ACS_STOPPED) << key;
  for (tagAPPCOM_ID key : {APPCOM_UTILS, APPCOM_DATAFACTORY})
    EXPECT_EQ(m_controller->GetComponent(key)->GetState(), ACS_LOADED) << key;
  EXPECT_EQ(m_controller->GetConfig().GetBrand(), nullptr);
  // The settings file is written at the stop.
  EXPECT_TRUE(Exists(m_folder.Path("tavuroV5.json")));
  EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(RingTest, OffersEachEventToTheMembersAfterItsSourceUntilOneConsumesIt)
{
  struct OFFER_CASE {
    const char* name;
    tagAPPCOM_ID firer;
    tagAPPCOM_ID source;
    DWORD eventId;
    std::vector<std::pair<tagAPPCOM_ID, HRESULT>> answers;
    std::vector<LONG> offered;
  };
  const OFFER_CASE cases[] = {
    {"from the UI", APPCOM_VIEW, APPCOM_VIEW, EVT_SEND_MESSAGE, {}, {APPCOM_XMPP, APPCOM_PLUGIN, APPCOM_WS}},
    {"from XMPP", APPCOM_XMPP, APPCOM_XMPP, EVT_MESSAGE_RECEIVED, {}, {APPCOM_PLUGIN, APPCOM_WS, APPCOM_VIEW}},
    {"from the plug-in manager", APPCOM_PLUGIN, APPCOM_PLUGIN, EVT_PLUGIN_LIST, {},
     {APPCOM_WS, APPCOM_VIEW, APPCOM_XMPP}},
    {"from the web service", APPCOM_WS, APPCOM_WS, EVT_WEB_RESPONSE, {}, {APPCOM_VIEW, APPCOM_XMPP, APPCOM_PLUGIN}},
    {"tokens consumed by the web service", APPCOM_XMPP, APPCOM_XMPP, EVT_TOKENS_RECEIVED,
     {{APPCOM_WS, 1}}, {APPCOM_PLUGIN, APPCOM_WS}},
    {"consumed by the first member", APPCOM_VIEW, APPCOM_VIEW, EVT_WEB_REQUEST, {{APPCOM_XMPP, 1}}, {APPCOM_XMPP}},
    {"only 1 consumes", APPCOM_WS, APPCOM_WS, EVT_WEB_RESPONSE, {{APPCOM_VIEW, 2}, {APPCOM_XMPP, 3}},
     {APPCOM_VIEW, APPCOM_XMPP, APPCOM_PLUGIN}},
    {"the sender's own consumption does not matter", APPCOM_PLUGIN, APPCOM_PLUGIN, EVT_PLUGIN_LIST,
     {{APPCOM_PLUGIN, 1}}, {APPCOM_WS, APPCOM_VIEW, APPCOM_XMPP}},
    {"a source key the firer does not own", APPCOM_WS, APPCOM_XMPP, EVT_MESSAGE_RECEIVED, {},
     {APPCOM_PLUGIN, APPCOM_WS, APPCOM_VIEW}},
    {"APPCOM_PROTOCOL", APPCOM_PLUGIN, APPCOM_PROTOCOL, EVT_MESSAGE_RECEIVED, {}, {}},
    {"APPCOM_UTILS", APPCOM_XMPP, APPCOM_UTILS, EVT_MESSAGE_RECEIVED, {}, {}},
    {"APPCOM_DATAFACTORY", APPCOM_XMPP, APPCOM_DATAFACTORY, EVT_MESSAGE_RECEIVED, {}, {}},
    {"APPCOM_BRAND", APPCOM_VIEW, APPCOM_BRAND, EVT_SEND_MESSAGE, {}, {}},
    {"APPCOM_NETWORK", APPCOM_WS, APPCOM_NETWORK, EVT_WEB_RESPONSE, {}, {}},
  };
  RunWithScript(*m_controller, [&] {
    for (const OFFER_CASE& c : cases) {
      SCOPED_TRACE(c.name);
      m_journal.Clear();
      for (const auto& answer : c.answers)
        Layer(answer.first)->SetHandleResult(c.eventId, answer.second);

      EXPECT_EQ(Layer(c.firer)->Fire(c.eventId, c.source, nullptr), S_OK);

      std::vector<STANDIN_ENTRY> fired = Entries(SIC_FIRE);
      ASSERT_EQ(fired.size(), 1u);
      EXPECT_EQ(m_journal.OffersOf(fired[0].detail), c.offered);
      // Dispatch is synchronous on the firing thread.
      for (const STANDIN_ENTRY& offer : Entries(SIC_HANDLE_EVENT))
        EXPECT_EQ(offer.threadId, GetCurrentThreadId());
      for (const auto& answer : c.answers)
        Layer(answer.first)->SetHandleResult(c.eventId, S_OK);
    }
  });
}

TEST_F(RingTest, StopTravelsTheRingAndRefusesEveryLaterEvent)
{
  RunWithScript(*m_controller, [&] {
    EXPECT_EQ(Layer(APPCOM_VIEW)->Fire(EVT_STOP, APPCOM_VIEW, nullptr), S_OK);
    EXPECT_FALSE(m_controller->IsRunning());
    std::vector<STANDIN_ENTRY> stop = Entries(SIC_FIRE);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(m_journal.OffersOf(stop[0].detail), (std::vector<LONG>{APPCOM_XMPP, APPCOM_PLUGIN, APPCOM_WS}));

    m_journal.Clear();
    for (LONG key : kRing)
      EXPECT_EQ(Layer(static_cast<tagAPPCOM_ID>(key))->Fire(EVT_MESSAGE_RECEIVED, static_cast<tagAPPCOM_ID>(key),
                                                            nullptr),
                E_FAIL)
        << key;
    EXPECT_TRUE(Entries(SIC_HANDLE_EVENT).empty());
  });
}

TEST_F(RingTest, PreLookStoresTheConnectionSettingsWhateverTheSource)
{
  struct PRELOOK_CASE {
    tagAPPCOM_ID source;
    const wchar_t* server;
    std::vector<LONG> offered;
  };
  const PRELOOK_CASE cases[] = {
    {APPCOM_VIEW, L"chat.ring.test", {APPCOM_XMPP, APPCOM_PLUGIN, APPCOM_WS}},
    {APPCOM_NETWORK, L"chat.network.test", {}},
  };
  RunWithScript(*m_controller, [&] {
    for (const PRELOOK_CASE& c : cases) {
      SCOPED_TRACE(Narrow(c.server));
      m_journal.Clear();
      IDataContainer* record = NewRecord(*m_controller, CDT_XMPP_CONN_PROPERTIES);
      ASSERT_NE(record, nullptr);
      static_cast<IXMPPConnProperties*>(record)->SetServer(c.server);

      EXPECT_EQ(Layer(APPCOM_VIEW)->Fire(EVT_SET_CONNECTION_PROPERTIES, c.source, record), S_OK);

      IXMPPConnProperties* stored = m_controller->GetConfig().GetConnectionProperties();
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(Narrow(stored->GetServer()), Narrow(c.server));
      // The configuration keeps the event's own copy, not the sender's record.
      EXPECT_NE(static_cast<IDataContainer*>(stored), record);
      stored->Release();
      record->Release();
      std::vector<STANDIN_ENTRY> fired = Entries(SIC_FIRE);
      ASSERT_EQ(fired.size(), 1u);
      EXPECT_EQ(m_journal.OffersOf(fired[0].detail), c.offered);
    }
  });
}

TEST_F(RingTest, EventsFiredFromSeveralThreadsAtOnceReachEveryMemberOnTheirOwnThreads)
{
  constexpr int kThreads = 4;
  constexpr int kEvents = 250;
  auto liveRecords = GetModuleExport<LONG(WINAPI*)(int)>(
    m_controller->GetComponent(APPCOM_DATAFACTORY)->GetModule(), "TessikLiveRecordCount");
  ASSERT_NE(liveRecords, nullptr);
  struct THREAD_CASE {
    const char* name;
    HRESULT wsAnswer;
    std::vector<LONG> offered;
  };
  const THREAD_CASE cases[] = {
    {"nobody consumes", S_OK, {APPCOM_PLUGIN, APPCOM_WS, APPCOM_VIEW}},
    {"the web service consumes", 1, {APPCOM_PLUGIN, APPCOM_WS}},
  };
  RunWithScript(*m_controller, [&] {
    for (const THREAD_CASE& c : cases) {
      SCOPED_TRACE(c.name);
      m_journal.Clear();
      LONG eventsBefore = liveRecords(CDT_APPLICATION_EVENT);
      LONG messagesBefore = liveRecords(CDT_MESSAGE);
      Layer(APPCOM_WS)->SetHandleResult(EVT_MESSAGE_RECEIVED, c.wsAnswer);
      // The UI thread fires at the same time as the layer's threads.
      ASSERT_TRUE(Layer(APPCOM_XMPP)->StartFiring(kThreads, kEvents, EVT_MESSAGE_RECEIVED, APPCOM_XMPP, CDT_MESSAGE));
      for (int i = 0; i < kEvents; ++i)
        EXPECT_EQ(Layer(APPCOM_VIEW)->Fire(EVT_SEND_MESSAGE, APPCOM_VIEW, nullptr), S_OK);
      STANDIN_FIRE_RESULT fired = {};
      ASSERT_TRUE(Layer(APPCOM_XMPP)->WaitFiring(60000, &fired));
      Layer(APPCOM_WS)->SetHandleResult(EVT_MESSAGE_RECEIVED, S_OK);

      EXPECT_EQ(fired.accepted, kThreads * kEvents);
      EXPECT_EQ(fired.refused, 0);
      EXPECT_EQ(m_controller->GetEventsInFlight(), 0);
      // Per firing thread and member: every one of its events, on that thread.
      std::map<DWORD, std::map<LONG, int>> offersByThread;
      for (const STANDIN_ENTRY& offer : Entries(SIC_HANDLE_EVENT))
        if (offer.eventId == EVT_MESSAGE_RECEIVED)
          ++offersByThread[offer.threadId][offer.key];
      ASSERT_EQ(offersByThread.size(), static_cast<size_t>(kThreads));
      std::map<LONG, int> expected;
      for (LONG key : c.offered)
        expected[key] = kEvents;
      for (const auto& thread : offersByThread) {
        EXPECT_NE(thread.first, GetCurrentThreadId());
        EXPECT_EQ(thread.second, expected);
      }
      int uiOffers = 0;
      for (const STANDIN_ENTRY& offer : Entries(SIC_HANDLE_EVENT))
        if (offer.eventId == EVT_SEND_MESSAGE)
          ++uiOffers;
      EXPECT_EQ(uiOffers, 3 * kEvents);
      // Every event and every data record was released again.
      EXPECT_EQ(liveRecords(CDT_APPLICATION_EVENT), eventsBefore);
      EXPECT_EQ(liveRecords(CDT_MESSAGE), messagesBefore);
    }
  });
}

} // namespace
