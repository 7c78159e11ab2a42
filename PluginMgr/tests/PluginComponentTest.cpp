// The plug-in manager as a component: what its library's exports and its
// interfaces answer, the consumer registry, and what HandleEvent answers by
// source and event before any session has started.
#include "Shared/IApplicationEvent.h"
#include "PluginMgr/IPluginManager.h"
#include "Shared/IPlugin.h"
#include "Shared/ReleaseRef.h"
#include "ComponentModule.h"
#include "TavuroGTest.h"

using tavuro_test::CComponentModule;

namespace {

class PluginComponentTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_NE(m_plugin.Component(), nullptr);
    m_factory = m_tessik.Query<IDataFactory2>(IID_IDataFactory2);
    ASSERT_NE(m_factory, nullptr);
    m_manager = m_plugin.Query<IPluginManager>(IID_IPluginManager);
    ASSERT_NE(m_manager, nullptr);
  }
  void TearDown() override
  {
    if (m_manager != nullptr) {
      m_manager->Uninitialize();
      m_manager->Release();
    }
    if (m_factory != nullptr)
      m_factory->Release();
  }

  IDataContainer* NewRecord(tagCONTAINER_DATATYPE code)
  {
    IDataContainer* record = nullptr;
    m_factory->CreateInstance(code, &record);
    return record;
  }
  template <class Part>
  Part* NewPart(tagCONTAINER_DATATYPE code)
  {
    TReleaseRef<IDataContainer> record(NewRecord(code));
    return RecordPart<Part>(record.Get(), code);
  }

  HRESULT Offer(DWORD id, tagAPPCOM_ID source, IDataContainer* data)
  {
    TReleaseRef<IApplicationEvent> evt(NewPart<IApplicationEvent>(CDT_APPLICATION_EVENT));
    if (!evt || evt->SetParameters(id, source, data) != S_OK)
      return E_UNEXPECTED;
    return m_manager->HandleEvent(evt.Get());
  }

  CComponentModule m_tessik{"Tessik"};
  CComponentModule m_plugin{"Plugin"};
  IDataFactory2* m_factory = nullptr;
  IPluginManager* m_manager = nullptr;
};

TEST_F(PluginComponentTest, AnswersItsIdsWithOnePointerAndNothingElse)
{
  struct ID_CASE {
    const char* name;
    const IID* iid;
    bool answered;
  };
  const ID_CASE cases[] = {
    {"IUnknown", &IID_TavuroIUnknown, true},
    {"IApplicationCom", &IID_IApplicationCom, true},
    {"IApplicationLayer", &IID_IApplicationLayer, true},
    {"IPluginLayer2", &IID_IPluginLayer2, true},
    {"IPluginManager", &IID_IPluginManager, true},
    {"IXMPPLayer", &IID_IXMPPLayer, false},
    {"IViewLayer2", &IID_IViewLayer2, false},
    {"IGlobalConfig2", &IID_IGlobalConfig2, false},
  };
  for (const ID_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    void* out = reinterpret_cast<void*>(1);
    HRESULT hr = m_plugin.Component()->QueryInterface(*c.iid, &out);
    if (!c.answered) {
      EXPECT_EQ(hr, E_NOINTERFACE);
      EXPECT_EQ(out, reinterpret_cast<void*>(1)) << "left unwritten";
      continue;
    }
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(out, static_cast<void*>(m_manager));
    static_cast<IUnknown*>(out)->Release();
  }
  // The object lives as long as references are held.
  EXPECT_EQ(m_manager->AddRef(), 3u);
  EXPECT_EQ(m_manager->Release(), 2u);
}

TEST_F(PluginComponentTest, TheLayerSlotsDoWhatTheControllerReliesOn)
{
  DWORD version = 0x1234;
  EXPECT_EQ(m_manager->GetVersion(&version), S_OK);
  EXPECT_EQ(version, 0x1234u) << "writes no version word";
  EXPECT_EQ(m_manager->GetState(), 0);
  EXPECT_EQ(m_manager->Initialize(nullptr), S_OK);
  EXPECT_EQ(m_manager->GetState(), 1);
  EXPECT_EQ(m_manager->Run(), S_OK);
  EXPECT_EQ(m_manager->Stop(), S_OK);
  EXPECT_TRUE(m_manager->GetText().IsEmpty());
  EXPECT_EQ(m_manager->GetEventListener(), nullptr);
  EXPECT_EQ(m_manager->GetGlobalConfig(), nullptr);
  TReleaseRef<IApplicationEvent> evt(NewPart<IApplicationEvent>(CDT_APPLICATION_EVENT));
  EXPECT_EQ(m_manager->FireEvent(evt.Get()), E_FAIL) << "without a listener";
  EXPECT_EQ(m_manager->HandleEvent(nullptr), 0);
  // Uninitialize frees nothing and may come again.
  EXPECT_EQ(m_manager->Uninitialize(), S_OK);
  EXPECT_EQ(m_manager->Uninitialize(), S_OK);
  EXPECT_EQ(m_manager->GetState(), 1);
}

TEST_F(PluginComponentTest, HandleEventAnswersBySourceAndEvent)
{
  ASSERT_EQ(m_manager->Initialize(nullptr), S_OK);
  TReleaseRef<IDataContainer> buddy(NewRecord(CDT_BUDDY_PROFILE));
  TReleaseRef<IDataContainer> action(NewRecord(CDT_PLUGIN_UI_ELEMENT_ACTION));
  TReleaseRef<IDataContainer> message(NewRecord(CDT_MESSAGE));
  TReleaseRef<IDataContainer> info(NewRecord(CDT_PLUGIN_INFO));
  TReleaseRef<IWebRequest> pluginRequest(NewPart<IWebRequest>(CDT_WEB_REQUEST));
  pluginRequest->SetParameters(PLUGIN_REQUESTER_KEY, CString(), 0);
  TReleaseRef<IWebRequest> uiRequest(NewPart<IWebRequest>(CDT_WEB_REQUEST));
  uiRequest->SetParameters(APPCOM_VIEW, CString(), 8);
  struct EVENT_CASE {
    const char* what;
    DWORD id;
    tagAPPCOM_ID source;
    IDataContainer* data;
    HRESULT answer;  // 1 consumed, 2 queued, 3 or 0 not for plug-ins
  };
  const EVENT_CASE cases[] = {
    {"a buddy added", EVT_BUDDY_ADDED, APPCOM_XMPP, buddy.Get(), 2},
    {"a buddy added, under the protocol key", EVT_BUDDY_ADDED, APPCOM_PROTOCOL, buddy.Get(), 2},
    {"a buddy added without a buddy", EVT_BUDDY_ADDED, APPCOM_XMPP, message.Get(), 3},
    {"a buddy removed", EVT_BUDDY_REMOVED, APPCOM_XMPP, buddy.Get(), 2},
    {"a chat message", EVT_MESSAGE_RECEIVED, APPCOM_XMPP, message.Get(), 3},
    {"a buddy list that is none", EVT_BUDDY_LIST_RECEIVED, APPCOM_XMPP, message.Get(), 3},
    {"a UI action", EVT_PLUGIN_UI_ACTION, APPCOM_VIEW, action.Get(), 2},
    {"UI action 3", EVT_PLUGIN_UI_ACTION_3, APPCOM_VIEW, action.Get(), 2},
    {"broadcast 21", EVT_PLUGIN_UI_BROADCAST_21, APPCOM_VIEW, action.Get(), 2},
    {"broadcast 22", EVT_PLUGIN_UI_BROADCAST_22, APPCOM_VIEW, action.Get(), 2},
    {"a plug-in state", EVT_SET_PLUGIN_STATE, APPCOM_VIEW, info.Get(), 2},
    {"another UI command", EVT_SEND_MESSAGE, APPCOM_VIEW, message.Get(), 3},
    {"an element action", EVT_PLUGIN_ELEMENT_ACTION, APPCOM_PLUGIN, action.Get(), 1},
    {"an element action without an action", EVT_PLUGIN_ELEMENT_ACTION, APPCOM_PLUGIN, message.Get(), 3},
    {"another plug-in event", EVT_PLUGIN_LIST, APPCOM_PLUGIN, nullptr, 3},
    {"a plug-in's web reply", EVT_WEB_RESPONSE, APPCOM_WS, pluginRequest.Get(), 1},
    {"a plug-in's web reply, under the network key", EVT_WEB_RESPONSE, APPCOM_NETWORK, pluginRequest.Get(), 1},
    {"the UI's web reply", EVT_WEB_RESPONSE, APPCOM_WS, uiRequest.Get(), 0},
    {"a web reply without a request", EVT_WEB_RESPONSE, APPCOM_WS, message.Get(), 0},
    {"another web-service event", EVT_TOKEN_REQUEST, APPCOM_WS, nullptr, 0},
    {"a key outside the ring", EVT_BUDDY_ADDED, APPCOM_UTILS, buddy.Get(), 0},
  };
  for (const EVENT_CASE& c : cases)
    EXPECT_EQ(Offer(c.id, c.source, c.data), c.answer) << c.what;
}

TEST_F(PluginComponentTest, TheConsumerRegistryKeepsOneEntryPerPluginAndGuid)
{
  const CString guid = L"{6B1F6A52-4C8E-4B57-9E3D-21C0A4D7E002}";
  EXPECT_EQ(m_manager->GetConsumers(guid), nullptr);
  EXPECT_EQ(m_manager->RegisterConsumer(guid, 4, FALSE), 1) << "removing from an unknown GUID";
  EXPECT_EQ(m_manager->GetConsumers(guid), nullptr) << "makes no set";
  EXPECT_EQ(m_manager->RegisterConsumer(guid, 4, TRUE), 1);
  EXPECT_EQ(m_manager->RegisterConsumer(guid, 4, TRUE), 1);
  EXPECT_EQ(m_manager->RegisterConsumer(guid, 9, TRUE), 1);
  CPluginIdSet* set = m_manager->GetConsumers(guid);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetCount(), 2);
  UINT value = 0;
  EXPECT_TRUE(set->Lookup(4, value));
  EXPECT_EQ(value, 4u);
  EXPECT_EQ(m_manager->RegisterConsumer(guid, 4, FALSE), 1);
  EXPECT_EQ(m_manager->RegisterConsumer(guid, 9, FALSE), 1);
  set = m_manager->GetConsumers(guid);
  ASSERT_NE(set, nullptr) << "an emptied set stays";
  EXPECT_EQ(set->GetCount(), 0);
  EXPECT_EQ(m_manager->GetConsumers(L"{00000000-0000-0000-0000-000000000000}"), nullptr);
}

} // namespace
