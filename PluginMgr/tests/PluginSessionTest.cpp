// A session with plug-ins through the real ring: what reaches a plug-in, in
// which order and on which thread; what plug-ins send out as events; web
// requests and their replies; the UI elements and dialogs that travel to the
// UI; loading and unloading one plug-in; signing out and in again.
#include <set>
#include "PluginMgr/tests/PluginHost.h"
#include "Shared/IMessage.h"

using namespace plugin_test;

namespace {

// The recording plug-in with its elements and dialog.
class RecorderTest : public PluginTest {
protected:
  void SetUp() override
  {
    PluginTest::SetUp();
    m_log.Journal().SetOptions(PJO_UI_ELEMENTS | PJO_WINDOW);
    UsePlugins({"RecorderPlugin"});
  }

  // Signs in and waits until the plug-in knows the session is ready.
  void SignInReady(const char* id = "alice")
  {
    SignIn(id);
    ASSERT_TRUE(m_log.WaitFor("RecorderPlugin", PJC_SESSION_READY));
    m_id = m_log.IdOf("RecorderPlugin");
  }

  // The one thread the plug-in has been called on (0 when several).
  DWORD PluginThread() const
  {
    std::set<DWORD> threads;
    for (const PLUGIN_JOURNAL_ENTRY& entry : m_log.Of("RecorderPlugin"))
      if (entry.call != PJC_LOAD && entry.call != PJC_UNLOAD)
        threads.insert(entry.threadId);
    return threads.size() == 1 ? *threads.begin() : 0;
  }

  LONG m_id = 0;
  controller_test::CJournal m_ring;
};

TEST_F(RecorderTest, SessionEventsReachThePluginInOrderOnItsInboundThread)
{
  WebService()->KeepData(EVT_PLUGIN_WEB_REQUEST);
  View()->KeepData(EVT_PLUGIN_0007);
  RunScenario([&] {
    SignInReady();
    // The own profile a plug-in sees has no passwords; the list is there.
    std::vector<PLUGIN_JOURNAL_ENTRY> ready = m_log.Calls("RecorderPlugin", PJC_SESSION_READY);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(Text(ready[0]), "id=alice;password=;buddies=2;state=1");

    // Buddies added: the chat button's filter decides on the inbound thread.
    for (const char* id : {"dave", "hidden-eve"}) {
      TReleaseRef<IBuddyProfile> buddy(NewBuddy(id));
      Xmpp()->Fire(EVT_BUDDY_ADDED, APPCOM_XMPP, buddy.Get());
    }
    // A chat message is no plug-in's business.
    TReleaseRef<IMessage> message(NewPart<IMessage>(CDT_MESSAGE));
    message->setSender(L"bob");
    message->setMessage(L"hi");
    Xmpp()->Fire(EVT_MESSAGE_RECEIVED, APPCOM_XMPP, message.Get());
    // Actions, both ids of the UI action.
    SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_MAIN_TOOLBAR_BUTTON);
    SendAction(EVT_PLUGIN_UI_ACTION_3, m_id, PTC_MENU_ITEM);
    SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_CHAT_TOOLBAR_BUTTON);
    // An action for another plug-in id reaches nobody.
    SendAction(EVT_PLUGIN_UI_ACTION, m_id + 7, PTC_MENU_ITEM);
    // A web request, answered by the web service.
    SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_SEND_WEB_REQUEST);
    TReleaseRef<IWebRequest> request(Taken<IWebRequest>(APPCOM_WS, EVT_PLUGIN_WEB_REQUEST, CDT_WEB_REQUEST));
    ASSERT_TRUE(request);
    EXPECT_EQ(Narrow(request->GetName()), "plugin_echo");
    EXPECT_EQ(request->GetRequesterKey(), PLUGIN_REQUESTER_KEY);
    EXPECT_EQ(request->GetRequesterPluginId(), m_id);
    const char body[] = "{\"echo\":\"hello\"}";
    request->SetResponse(200, 0, reinterpret_cast<const BYTE*>(body), static_cast<int>(sizeof(body) - 1));
    WebService()->Fire(EVT_WEB_RESPONSE, APPCOM_WS, request.Get());
    ASSERT_TRUE(m_log.WaitFor("RecorderPlugin", PJC_WEB_RESPONSE));

    std::vector<PLUGIN_JOURNAL_ENTRY> entries = m_log.Of("RecorderPlugin");
    std::vector<std::string> seen;
    for (const PLUGIN_JOURNAL_ENTRY& entry : entries) {
      char line[256];
      switch (entry.call) {
      case PJC_FILTER:
        wsprintfA(line, "filter %d %d %s", static_cast<int>(entry.value), static_cast<int>(entry.value2),
                  Text(entry).c_str());
        break;
      case PJC_UI_ACTION:
        wsprintfA(line, "action %d %d", static_cast<int>(entry.value), static_cast<int>(entry.value2));
        break;
      case PJC_WEB_REQUEST_SENT:
        wsprintfA(line, "request %d", static_cast<int>(entry.value) == request->GetRequestId() ? 1 : 0);
        break;
      case PJC_WEB_RESPONSE:
        wsprintfA(line, "reply %d %d %s", static_cast<int>(entry.value) == request->GetRequestId() ? 1 : 0,
                  static_cast<int>(entry.value2), Text(entry).c_str());
        break;
      default:
        continue;
      }
      seen.push_back(line);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                      "filter 102 2 dave",
                      "filter 102 2 hidden-eve",
                      "action 101 3",
                      "action 103 3",
                      "action 102 3",
                      "action 104 3",
                      "request 1",
                      "reply 1 200 plugin_echo|{\"echo\":\"hello\"}",
                    }));
    EXPECT_NE(PluginThread(), 0u) << "every call on one thread";
    EXPECT_NE(PluginThread(), GetCurrentThreadId()) << "never on the thread that fired the event";

    // The filter's verdict travels to the UI with each element, per buddy.
    std::vector<std::pair<int, int>> visibility;
    for (int i = 0; i < 6; ++i) {
      TReleaseRef<IPluginUIElement> element(Taken<IPluginUIElement>(APPCOM_VIEW, EVT_PLUGIN_0007, CDT_PLUGIN_UI_ELEMENT));
      ASSERT_TRUE(element) << i;
      visibility.emplace_back(element->GetCommandId(), element->IsVisible());
    }
    EXPECT_EQ(visibility, (std::vector<std::pair<int, int>>{
                            {101, 1}, {102, 1}, {103, 1}, {101, 1}, {102, 0}, {103, 1}}));
  });
}

TEST_F(RecorderTest, TheBuddyListAPluginReadsFollowsTheRoster)
{
  enum tagROSTER_STEP { ROSTER_NONE, ROSTER_ADD, ROSTER_REMOVE };
  struct STEP {
    const char* what;
    tagROSTER_STEP step;
    const char* buddy;
    const char* list;
    LONG daveFound;
  };
  const STEP steps[] = {
    {"signed in", ROSTER_NONE, "", "bob,carol", 0},
    {"dave added", ROSTER_ADD, "dave", "bob,carol,dave", 1},
    {"dave added again", ROSTER_ADD, "dave", "bob,carol,dave", 1},
    {"carol removed", ROSTER_REMOVE, "carol", "bob,dave", 1},
    {"an unknown buddy removed", ROSTER_REMOVE, "zed", "bob,dave", 1},
    {"dave removed", ROSTER_REMOVE, "dave", "bob", 0},
  };
  RunScenario([&] {
    SignInReady();
    for (const STEP& step : steps) {
      SCOPED_TRACE(step.what);
      if (step.step != ROSTER_NONE) {
        TReleaseRef<IBuddyProfile> buddy(NewBuddy(step.buddy));
        Xmpp()->Fire(step.step == ROSTER_ADD ? EVT_BUDDY_ADDED : EVT_BUDDY_REMOVED, APPCOM_XMPP, buddy.Get());
      }
      size_t before = m_log.Count("RecorderPlugin", PJC_BUDDIES);
      SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_READ_BUDDIES);
      ASSERT_TRUE(m_log.WaitFor("RecorderPlugin", PJC_BUDDIES, before + 1));
      PLUGIN_JOURNAL_ENTRY read = m_log.Calls("RecorderPlugin", PJC_BUDDIES).back();
      EXPECT_EQ(Text(read), step.list);
      EXPECT_EQ(read.value2, step.daveFound);
    }
  });
}

TEST_F(RecorderTest, ASecondOwnProfileInTheSessionKeepsTheQueueThreadsAndTheOrder)
{
  RunScenario([&] {
    SignInReady();
    DWORD inbound = PluginThread();
    ASSERT_NE(inbound, 0u);
    // The own vCard fires the profile again during the session.
    FireProfile("alice");
    for (int i = 0; i < 40; ++i)
      SendAction(EVT_PLUGIN_UI_ACTION, m_id, 1000 + i);
    ASSERT_TRUE(m_log.WaitFor("RecorderPlugin", PJC_UI_ACTION, 40));
    std::vector<LONG> commands;
    for (const PLUGIN_JOURNAL_ENTRY& entry : m_log.Calls("RecorderPlugin", PJC_UI_ACTION))
      commands.push_back(entry.value);
    std::vector<LONG> expected;
    for (int i = 0; i < 40; ++i)
      expected.push_back(1000 + i);
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(PluginThread(), inbound) << "the same inbound thread before and after";
    EXPECT_EQ(m_log.Count("RecorderPlugin", PJC_INFO), 1u) << "no second load";
  });
}

TEST_F(RecorderTest, TheElementsAndTheDialogTravelToTheUIAndWithThePluginsStateChange)
{
  View()->KeepData(EVT_PLUGIN_UI_ELEMENTS_ADD);
  View()->KeepData(EVT_PLUGIN_UI_ELEMENTS_REMOVE);
  View()->KeepData(EVT_PLUGIN_WINDOWS);
  RunScenario([&] {
    SignInReady();
    struct ELEMENT {
      int command;
      int location;
      const char* label;
      bool image;
      bool filter;
      std::string guid;
    };
    const ELEMENT expected[] = {
      {PTC_MAIN_TOOLBAR_BUTTON, PUL_MAIN_TOOLBAR, "Record", true, false, ""},
      {PTC_CHAT_TOOLBAR_BUTTON, PUL_CHAT_TOOLBAR, "Record this chat", true, true, Narrow(PLUGIN_TEST_GUID)},
      {PTC_MENU_ITEM, PLUGIN_TEST_MENU_LOCATION, "Recorder settings", false, false, ""},
    };
    auto checkElements = [&](ITvDataCollection* collection, const char* what) {
      SCOPED_TRACE(what);
      ASSERT_NE(collection, nullptr);
      EXPECT_EQ(collection->GetDataType(), CDT_PLUGIN_UI_ELEMENT);
      std::vector<IDataContainer*> records = Records(collection);
      ASSERT_EQ(records.size(), 3u);
      for (size_t i = 0; i < records.size(); ++i) {
        TReleaseRef<IPluginUIElement> element(RecordPart<IPluginUIElement>(records[i], CDT_PLUGIN_UI_ELEMENT));
        TReleaseRef<IPluginUIElement2> element2(RecordPart<IPluginUIElement2>(records[i], CDT_PLUGIN_UI_ELEMENT2));
        ASSERT_TRUE(element && element2);
        EXPECT_EQ(element->GetPluginId(), m_id);
        EXPECT_EQ(element->GetCommandId(), expected[i].command);
        EXPECT_EQ(element->GetLocation(), expected[i].location);
        EXPECT_EQ(Narrow(element->GetLabel()), expected[i].label);
        EXPECT_EQ(element->GetImageHandle() != nullptr, expected[i].image);
        EXPECT_EQ(element->GetUiFilter() != nullptr, expected[i].filter);
        EXPECT_EQ(Narrow(element2->GetEventGUID()), expected[i].guid);
        EXPECT_EQ(element->IsEnabled(), 1);
      }
    };
    TReleaseRef<ITvDataCollection> added(Taken<ITvDataCollection>(APPCOM_VIEW, EVT_PLUGIN_UI_ELEMENTS_ADD, CDT_DATA_COLLECTION));
    checkElements(added.Get(), "at the session's start");

    // The dialog, its template loaded from the plug-in's module.
    TReleaseRef<ITvDataCollection> windows(Taken<ITvDataCollection>(APPCOM_VIEW, EVT_PLUGIN_WINDOWS, CDT_DATA_COLLECTION));
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->GetDataType(), CDT_PLUGIN_WINDOW_ELEMENT);
    std::vector<IDataContainer*> dialogs = Records(windows.Get());
    ASSERT_EQ(dialogs.size(), 1u);
    TReleaseRef<IPluginWindowElement> dialog(RecordPart<IPluginWindowElement>(dialogs[0], CDT_PLUGIN_WINDOW_ELEMENT));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetDialogID(), static_cast<UINT>(PLUGIN_TEST_DIALOG_ID));
    ASSERT_NE(dialog->GetDialogTemplate(), nullptr);
    EXPECT_EQ(dialog->GetDialogTemplate()->cdit, 4) << "the template's four controls";
    EXPECT_NE(dialog->GetEventHandler(), nullptr);
    EXPECT_EQ(dialog->GetCmdShow(), SW_SHOW);
    CPluginWindowControlList controls;
    EXPECT_EQ(dialog->GetControls(controls), 4);
    for (UINT id : {2001u, 2002u, 2003u, 2004u})
      EXPECT_NE(dialog->GetControl(id), nullptr) << id;
    ASSERT_NE(dialog->GetControl(2003), nullptr);
    EXPECT_NE(dialog->GetControl(2003)->GetBitmap(), nullptr) << "the control's bitmap from the plug-in's module";
    CString url;
    ASSERT_NE(dialog->GetControl(2004), nullptr);
    EXPECT_EQ(dialog->GetControl(2004)->GetResource(PCRK_URL, url), 1);
    EXPECT_EQ(Narrow(url), "about:blank");

    // Unloaded by the UI: its elements go, and so does its library.
    TReleaseRef<IPluginInfo> info(NewPart<IPluginInfo>(CDT_PLUGIN_INFO));
    info->SetPluginId(static_cast<unsigned int>(m_id));
    info->SetStatus(false);
    View()->Fire(EVT_SET_PLUGIN_STATE, APPCOM_VIEW, info.Get());
    TReleaseRef<ITvDataCollection> removed(
        Taken<ITvDataCollection>(APPCOM_VIEW, EVT_PLUGIN_UI_ELEMENTS_REMOVE, CDT_DATA_COLLECTION));
    checkElements(removed.Get(), "at the unload");
    EXPECT_TRUE(WaitUnloaded("RecorderPlugin"));
    EXPECT_EQ(m_log.Count("RecorderPlugin", PJC_UNINITIALIZE), 1u);
    // An action for it now reaches nobody.
    SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_MENU_ITEM);
    Sleep(200);
    EXPECT_EQ(m_log.Count("RecorderPlugin", PJC_UI_ACTION), 0u);

    // Loaded again under the same id: started, and its elements come back.
    m_log.Journal().Clear();
    info->SetStatus(true);
    View()->Fire(EVT_SET_PLUGIN_STATE, APPCOM_VIEW, info.Get());
    TReleaseRef<ITvDataCollection> again(Taken<ITvDataCollection>(APPCOM_VIEW, EVT_PLUGIN_UI_ELEMENTS_ADD, CDT_DATA_COLLECTION));
    checkElements(again.Get(), "at the new load");
    EXPECT_TRUE(IsLoaded("RecorderPlugin"));
    EXPECT_EQ(m_log.Sequence("RecorderPlugin"),
              (std::vector<LONG>{PJC_CREATE, PJC_INITIALIZE, PJC_ON_INITIALIZE, PJC_GET_UI_ELEMENTS}));
    EXPECT_EQ(m_log.IdOf("RecorderPlugin"), m_id);
  });
}

TEST_F(PluginTest, WithoutPluginsTheUIStillLearnsThatThereAreNoElementsNorDialogs)
{
  View()->KeepData(EVT_PLUGIN_UI_ELEMENTS_ADD);
  View()->KeepData(EVT_PLUGIN_WINDOWS);
  View()->KeepData(EVT_PLUGIN_LIST);
  RunScenario([&] {
    SignIn();
    for (DWORD id : {EVT_PLUGIN_UI_ELEMENTS_ADD, EVT_PLUGIN_WINDOWS}) {
      TReleaseRef<ITvDataCollection> collection(Taken<ITvDataCollection>(APPCOM_VIEW, id, CDT_DATA_COLLECTION));
      ASSERT_TRUE(collection) << id;
      EXPECT_EQ(collection->GetCount(), 0) << id;
    }
    // Nothing to offer: no plug-in list at all.
    TReleaseRef<IDataContainer> list(View()->TakeData(EVT_PLUGIN_LIST, 300));
    EXPECT_FALSE(list);
  });
}

TEST_F(RecorderTest, PluginEventsReachTheRingInTheOrderTheyWerePosted)
{
  View()->KeepData(EVT_PLUGIN_0001);
  View()->KeepData(EVT_MESSAGE_RECEIVED);
  RunScenario([&] {
    SignInReady();
    m_ring.Clear();
    // Five events from one callback, posted faster than the worker wakes.
    SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_POST_FIVE_EVENTS);
    for (int i = 0; i < 5; ++i) {
      TReleaseRef<IGenericDataContainer> values(Taken<IGenericDataContainer>(APPCOM_VIEW, EVT_PLUGIN_0001, CDT_GENERIC_DATA));
      ASSERT_TRUE(values) << i;
      int index = -1;
      EXPECT_EQ(values->GetValue(L"index", &index), 1);
      EXPECT_EQ(index, i);
    }
    // A message the plug-in injects reaches the UI as an incoming one.
    SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_INJECT_MESSAGE);
    TReleaseRef<IMessage> message(Taken<IMessage>(APPCOM_VIEW, EVT_MESSAGE_RECEIVED, CDT_MESSAGE));
    ASSERT_TRUE(message);
    EXPECT_EQ(Narrow(message->getSender()), "plugin-bot");
    EXPECT_EQ(Narrow(message->getMessage()), "from the plug-in");
    bool seenAsIncoming = false;
    for (const STANDIN_ENTRY& entry : m_ring.Calls(SIC_HANDLE_EVENT))
      if (entry.key == APPCOM_VIEW && entry.eventId == EVT_MESSAGE_RECEIVED)
        seenAsIncoming = entry.source == APPCOM_XMPP;
    EXPECT_TRUE(seenAsIncoming);
  });
}

TEST_F(RecorderTest, WhatAPluginPostsIsCopiedAtOnceAndCodesWithoutAnEventAreDropped)
{
  View()->KeepData(EVT_PLUGIN_0001);
  View()->KeepData(EVT_PLUGIN_UI_ELEMENTS_ADD);
  View()->KeepData(EVT_PLUGIN_UI_ELEMENT_EVENT);
  RunScenario([&] {
    SignInReady();
    TReleaseRef<IDataContainer> initial(View()->TakeData(EVT_PLUGIN_UI_ELEMENTS_ADD, kWaitMs));
    ASSERT_TRUE(initial);
    m_ring.Clear();

    // Codes without an event, their data pointing nowhere, are dropped
    // without a look at the data; a list code without a list gives an
    // empty collection.
    SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_POST_ODD_EVENTS);
    TReleaseRef<IGenericDataContainer> marker(Taken<IGenericDataContainer>(APPCOM_VIEW, EVT_PLUGIN_0001, CDT_GENERIC_DATA));
    ASSERT_TRUE(marker);
    int index = 0;
    marker->GetValue(L"index", &index);
    EXPECT_EQ(index, 99);
    TReleaseRef<ITvDataCollection> empty(Taken<ITvDataCollection>(APPCOM_VIEW, EVT_PLUGIN_UI_ELEMENTS_ADD, CDT_DATA_COLLECTION));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetCount(), 0);
    std::vector<DWORD> fromPlugins;
    for (const STANDIN_ENTRY& entry : m_ring.Calls(SIC_HANDLE_EVENT))
      if (entry.key == APPCOM_VIEW && entry.source == APPCOM_PLUGIN)
        fromPlugins.push_back(entry.eventId);
    EXPECT_EQ(fromPlugins, (std::vector<DWORD>{EVT_PLUGIN_UI_ELEMENTS_ADD, EVT_PLUGIN_0001}));

    // A plug-in's own list is copied when posted: it may empty it at once.
    SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_POST_OWN_ELEMENTS);
    TReleaseRef<ITvDataCollection> own(Taken<ITvDataCollection>(APPCOM_VIEW, EVT_PLUGIN_UI_ELEMENTS_ADD, CDT_DATA_COLLECTION));
    ASSERT_TRUE(own);
    std::vector<int> commands;
    for (IDataContainer* record : Records(own.Get())) {
      TReleaseRef<IPluginUIElement> element(RecordPart<IPluginUIElement>(record, CDT_PLUGIN_UI_ELEMENT));
      commands.push_back(element ? element->GetCommandId() : 0);
    }
    EXPECT_EQ(commands, (std::vector<int>{PTC_MAIN_TOOLBAR_BUTTON, PTC_CHAT_TOOLBAR_BUTTON, PTC_MENU_ITEM}));

    // A changed element travels as the element event.
    SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_RENAME_BUTTON);
    TReleaseRef<IPluginUIElement> renamed(
        Taken<IPluginUIElement>(APPCOM_VIEW, EVT_PLUGIN_UI_ELEMENT_EVENT, CDT_PLUGIN_UI_ELEMENT));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->GetCommandId(), PTC_MAIN_TOOLBAR_BUTTON);
    EXPECT_EQ(Narrow(renamed->GetLabel()), "Recording");
  });
}

TEST_F(RecorderTest, AConsumerDispatchReachesTheRegisteredPluginsOnce)
{
  enum tagCONSUMER_STEP { CONSUMER_NONE, CONSUMER_OWN, CONSUMER_GIVEN };
  struct STEP {
    const char* what;
    tagCONSUMER_STEP registration;
    const wchar_t* guid;
    bool ownId;  // else plug-in id 0
    int registers;
    size_t reached;  // plug-ins the next dispatch reaches
  };
  const STEP steps[] = {
    {"before any registration", CONSUMER_NONE, nullptr, false, 0, 0},
    {"registered", CONSUMER_OWN, nullptr, true, 1, 1},
    {"registered twice", CONSUMER_OWN, nullptr, true, 1, 1},
    {"an empty GUID registers nothing", CONSUMER_GIVEN, L"", true, 1, 1},
    {"id 0 removes nothing", CONSUMER_GIVEN, PLUGIN_TEST_GUID, false, 0, 1},
    {"removed from another GUID", CONSUMER_GIVEN, L"{00000000-0000-0000-0000-000000000001}", true, 0, 1},
    {"removed", CONSUMER_GIVEN, PLUGIN_TEST_GUID, true, 0, 0},
  };
  View()->KeepData(EVT_PLUGIN_0001);
  RunScenario([&] {
    SignInReady();
    auto dispatched = [&] {
      size_t count = 0;
      for (const PLUGIN_JOURNAL_ENTRY& entry : m_log.Calls("RecorderPlugin", PJC_UI_ACTION))
        count += Text(entry) == "dispatched" ? 1 : 0;
      return count;
    };
    int marker = 900;
    for (const STEP& step : steps) {
      SCOPED_TRACE(step.what);
      if (step.registration == CONSUMER_OWN) {
        SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_REGISTER_CONSUMER);
      } else if (step.registration == CONSUMER_GIVEN) {
        TReleaseRef<IGenericDataContainer> values(NewPart<IGenericDataContainer>(CDT_GENERIC_DATA));
        values->SetValue(L"GUID", CString(step.guid));
        values->SetValue(L"PLUGINID", step.ownId ? static_cast<int>(m_id) : 0);
        values->SetValue(L"REGISTER", step.registers);
        SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_REGISTER_CONSUMER, values.Get());
      }
      size_t before = dispatched();
      SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_DISPATCH_TO_CONSUMERS);
      // Events posted after the dispatch reach the UI once the worker has
      // passed the dispatch on; an action sent then reaches the plug-in
      // after the dispatch.
      SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_POST_FIVE_EVENTS);
      for (int i = 0; i < 5; ++i) {
        TReleaseRef<IDataContainer> posted(View()->TakeData(EVT_PLUGIN_0001, kWaitMs));
        ASSERT_TRUE(posted);
      }
      SendAction(EVT_PLUGIN_UI_ACTION, m_id, ++marker);
      DWORD start = GetTickCount();
      for (bool arrived = false; !arrived && GetTickCount() - start < kWaitMs; Sleep(10))
        for (const PLUGIN_JOURNAL_ENTRY& entry : m_log.Calls("RecorderPlugin", PJC_UI_ACTION))
          arrived = arrived || entry.value == marker;
      EXPECT_EQ(dispatched() - before, step.reached);
    }
    EXPECT_NE(PluginThread(), 0u) << "the dispatch runs on the inbound thread too";
  });
}

TEST_F(RecorderTest, RepliesThatAreNotAPlugin2sOwnAreNotDelivered)
{
  UsePlugins({"NewerPlugin"});
  WebService()->KeepData(EVT_PLUGIN_WEB_REQUEST);
  RunScenario([&] {
    SignInReady();
    ASSERT_TRUE(m_log.WaitFor("NewerPlugin", PJC_SESSION_READY));
    struct REPLY {
      const char* what;
      int requesterKey;
      int pluginId;
      size_t delivered;
    };
    const REPLY replies[] = {
      {"the web service's own key", 8, static_cast<int>(m_id), 0},
      {"an unknown plug-in id", PLUGIN_REQUESTER_KEY, 77, 0},
      {"the plug-in's", PLUGIN_REQUESTER_KEY, static_cast<int>(m_id), 1},
    };
    for (const REPLY& reply : replies) {
      SCOPED_TRACE(reply.what);
      size_t before = m_log.Count("RecorderPlugin", PJC_WEB_RESPONSE);
      TReleaseRef<IWebRequest> request(NewPart<IWebRequest>(CDT_WEB_REQUEST));
      request->SetName(L"plugin_echo");
      request->SetParameters(reply.requesterKey, CString(), 0);
      request->SetRequesterPluginId(reply.pluginId);
      WebService()->Fire(EVT_WEB_RESPONSE, APPCOM_WS, request.Get());
      if (reply.delivered != 0) {
        ASSERT_TRUE(m_log.WaitFor("RecorderPlugin", PJC_WEB_RESPONSE, before + 1));
      } else {
        Sleep(200);
      }
      EXPECT_EQ(m_log.Count("RecorderPlugin", PJC_WEB_RESPONSE), before + reply.delivered);
    }
    // A plug-in of a newer type than PT_PLUGIN2 gets no replies, not even
    // to its own request.
    LONG newer = m_log.IdOf("NewerPlugin");
    SendAction(EVT_PLUGIN_UI_ACTION, newer, PTC_SEND_WEB_REQUEST);
    TReleaseRef<IWebRequest> request(Taken<IWebRequest>(APPCOM_WS, EVT_PLUGIN_WEB_REQUEST, CDT_WEB_REQUEST));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetRequesterPluginId(), newer);
    WebService()->Fire(EVT_WEB_RESPONSE, APPCOM_WS, request.Get());
    Sleep(200);
    EXPECT_EQ(m_log.Count("NewerPlugin", PJC_WEB_RESPONSE), 0u);
  });
}

TEST_F(RecorderTest, AfterASignOutTheNextSignInLoadsAndDrivesThePluginAgain)
{
  View()->KeepData(EVT_PLUGIN_UI_ELEMENTS_ADD);
  RunScenario([&] {
    SignInReady("alice");
    DWORD firstThread = PluginThread();
    SignOut();
    EXPECT_FALSE(IsLoaded("RecorderPlugin"));
    // Events between the sessions reach no plug-in.
    SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_MENU_ITEM);
    TReleaseRef<IDataContainer> first(View()->TakeData(EVT_PLUGIN_UI_ELEMENTS_ADD, kWaitMs));
    EXPECT_TRUE(first);

    m_log.Journal().Clear();
    SignInReady("bob");
    std::vector<PLUGIN_JOURNAL_ENTRY> ready = m_log.Calls("RecorderPlugin", PJC_SESSION_READY);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(Text(ready[0]), "id=bob;password=;buddies=2;state=1");
    TReleaseRef<IDataContainer> second(View()->TakeData(EVT_PLUGIN_UI_ELEMENTS_ADD, kWaitMs));
    EXPECT_TRUE(second);
    SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_MENU_ITEM);
    ASSERT_TRUE(m_log.WaitFor("RecorderPlugin", PJC_UI_ACTION));
    EXPECT_EQ(m_log.Count("RecorderPlugin", PJC_UI_ACTION), 1u);
    EXPECT_NE(PluginThread(), 0u);
    EXPECT_NE(PluginThread(), firstThread) << "each session has its own inbound thread";
  });
}

TEST_F(RecorderTest, APluginsDataFolderIsItsOwnBelowTheDataFolder)
{
  RunScenario([&] {
    SignInReady();
    CString data;
    m_controller->GetConfig().GetFolderPath(FOLDER_DATA, data);
    // The folders are named with single backslashes.
    auto single = [](std::string path) {
      for (size_t at = path.find("\\\\"); at != std::string::npos; at = path.find("\\\\"))
        path.erase(at, 1);
      return path;
    };
    std::string dataFolder = single(Narrow(data));
    std::vector<PLUGIN_JOURNAL_ENTRY> started = m_log.Calls("RecorderPlugin", PJC_INITIALIZE);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(Text(started[0]), single(dataFolder + "\\plugin\\RecorderPlugin\\"));
    EXPECT_TRUE(controller_test::IsFolder(Text(started[0])));

    // What a plug-in may hand in as its description's path.
    struct FOLDER_CASE {
      const char* path;
      std::string folder;
    };
    const FOLDER_CASE cases[] = {
      {"C:\\any\\where\\Other.dll", single(dataFolder + "\\plugin\\Other\\")},
      {"C:\\any\\where\\two.dots.dll", single(dataFolder + "\\plugin\\two.dots\\")},
      {"C:\\any\\where\\NoExtension", ""},
      {"\\Rooted.dll", ""},
      {"C:\\any\\where\\.dll", ""},
      {"C:\\any\\where\\...dll", ""},
      {"C:\\dotted.folder\\plain", ""},
      {"", ""},
    };
    for (const FOLDER_CASE& c : cases) {
      SCOPED_TRACE(c.path);
      TReleaseRef<IPluginInfo> info(NewPart<IPluginInfo>(CDT_PLUGIN_INFO));
      info->SetPluginPath(CString(W(Widen(c.path))));
      size_t before = m_log.Count("RecorderPlugin", PJC_DATA_FOLDER);
      SendAction(EVT_PLUGIN_UI_ACTION, m_id, PTC_DATA_FOLDER_OF, info.Get());
      ASSERT_TRUE(m_log.WaitFor("RecorderPlugin", PJC_DATA_FOLDER, before + 1));
      EXPECT_EQ(Text(m_log.Calls("RecorderPlugin", PJC_DATA_FOLDER).back()), c.folder);
      if (!c.folder.empty()) {
        EXPECT_TRUE(controller_test::IsFolder(c.folder));
      }
    }
  });
}

} // namespace
