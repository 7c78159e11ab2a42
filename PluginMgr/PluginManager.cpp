// PluginManager: the event bridge between the ring and the plug-ins, and the
// services plug-ins are given.
#include "PluginMgr/PluginManager.h"
#include "Logging/Log.h"
#include "PluginMgr/InboundQueueManager.h"
#include "PluginMgr/OutboundQueueManager.h"
#include "PluginMgr/PluginMap.h"
#include "Shared/IGlobalConfig2.h"
#include "Shared/ReleaseRef.h"

namespace {

constexpr HRESULT s_notForPlugins = 0;
constexpr HRESULT s_consumed = 1;
constexpr HRESULT s_queued = 2;
constexpr HRESULT s_passedOn = 3;

// What the outbound translation makes of each plug-in event code.
struct OUTBOUND_EVENT {
  PluginEvent code;
  DWORD eventId;
  tagAPPCOM_ID source;
  // 0: the item's record as it is; else a collection of this data type
  // built from the item's list.
  int collectionType;
};
const OUTBOUND_EVENT s_outboundEvents[] = {
  {PE_4, EVT_PLUGIN_0005, APPCOM_PLUGIN, 0},
  {PE_UI_ELEMENTS_ADD, EVT_PLUGIN_UI_ELEMENTS_ADD, APPCOM_PLUGIN, CDT_PLUGIN_UI_ELEMENT},
  {PE_UI_ELEMENTS_REMOVE, EVT_PLUGIN_UI_ELEMENTS_REMOVE, APPCOM_PLUGIN, CDT_PLUGIN_UI_ELEMENT},
  {PE_7, EVT_PLUGIN_UI_ELEMENT_EVENT, APPCOM_PLUGIN, 0},
  {PE_PLUGIN_LIST, EVT_PLUGIN_LIST, APPCOM_PLUGIN, CDT_PLUGIN_INFO},
  {PE_UI_ELEMENT_EVENT, EVT_PLUGIN_UI_ELEMENT_EVENT, APPCOM_PLUGIN, 0},
  {PE_WINDOWS, EVT_PLUGIN_WINDOWS, APPCOM_PLUGIN, CDT_PLUGIN_WINDOW_ELEMENT},
  {PE_12, EVT_PLUGIN_000B, APPCOM_PLUGIN, 0},
  {PE_WINDOWS_2, EVT_PLUGIN_WINDOWS_2, APPCOM_PLUGIN, CDT_PLUGIN_WINDOW_ELEMENT},
  {PE_14, EVT_PLUGIN_0007, APPCOM_PLUGIN, 0},
  {PE_15, EVT_PLUGIN_0001, APPCOM_PLUGIN, 0},
  {PE_WEB_REQUEST, EVT_PLUGIN_WEB_REQUEST, APPCOM_PLUGIN, 0},
  {PE_17, EVT_PLUGIN_000D, APPCOM_PLUGIN, 0},
  {PE_20, EVT_PLUGIN_000F, APPCOM_PLUGIN, 0},
  {PE_23, EVT_PLUGIN_0010, APPCOM_PLUGIN, 0},
  {PE_24, EVT_PLUGIN_0011, APPCOM_PLUGIN, 0},
  // A message a plug-in injects as incoming goes out under the XMPP layer's
  // key, the one the UI takes incoming messages from.
  {PE_MESSAGE_RECEIVED, EVT_MESSAGE_RECEIVED, APPCOM_XMPP, 0},
};

const OUTBOUND_EVENT* OutboundEventOf(PluginEvent code)
{
  for (const OUTBOUND_EVENT& entry : s_outboundEvents)
    if (entry.code == code)
      return &entry;
  return nullptr;
}

// Sign-in, roster and log-out come from the XMPP layer; the key the
// bridge was first keyed to is accepted too.
bool IsProtocolSource(tagAPPCOM_ID source)
{
  return source == APPCOM_PROTOCOL || source == APPCOM_XMPP;
}

bool IsWebReplySource(tagAPPCOM_ID source)
{
  return source == APPCOM_NETWORK || source == APPCOM_WS;
}

// Every doubled backslash made single.
CString SingleBackslashes(CString path)
{
  while (path.Replace(L"\\\\", L"\\") > 0) {
  }
  return path;
}

} // namespace

PluginManager::PluginManager()
    : m_nState(0), m_nSessionState(0), m_pOwnProfile(nullptr), m_pBuddyList(nullptr), m_bSessionActive(FALSE),
      m_pListener(nullptr), m_pConfig(nullptr), m_pOutbound(nullptr), m_pInbound(nullptr), m_pPluginMap(nullptr)
{
}

PluginManager::~PluginManager()
{
  Uninitialize();
  DestroyParts();
  ReleaseSessionRecords();
  for (POSITION pos = m_consumers.GetStartPosition(); pos != nullptr;) {
    CString guid;
    void* set = nullptr;
    m_consumers.GetNextAssoc(pos, guid, set);
    delete static_cast<CPluginIdSet*>(set);
  }
  m_consumers.RemoveAll();
}

bool PluginManager::AnswersInterface(REFIID iid) const
{
  return TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_IApplicationLayer) ||
         TavuroIsEqualIID(iid, IID_IPluginLayer2) || TavuroIsEqualIID(iid, IID_IPluginManager);
}

// The layer.

HRESULT PluginManager::SetEventListener(IEventListener* listener)
{
  m_pListener = listener;
  return S_OK;
}

HRESULT PluginManager::SetGlobalConfig(IGlobalConfig2* config)
{
  m_pConfig = config;
  return S_OK;
}

HRESULT PluginManager::Initialize(IGlobalConfig2*)
{
  LogWrite(LOGLEVEL_FINEST, L"PluginManager::Initialize");
  {
    CSingleLock lock(&m_sessionLock, TRUE);
    m_bSessionActive = FALSE;
  }
  // A second Initialize starts from scratch.
  DestroyParts();
  ReleaseSessionRecords();
  m_nState = 1;
  m_pPluginMap = new PluginMap(*this, static_cast<ISessionDataProvider*>(this));
  m_pPluginMap->SetEventListener(static_cast<IPluginInitiatedEventListener*>(this));
  m_pInbound = new InboundQueueManager(*this);
  m_pOutbound = new OutboundQueueManager(*this);
  return S_OK;
}

HRESULT PluginManager::Uninitialize()
{
  CSingleLock lock(&m_sessionLock, TRUE);
  if (m_bSessionActive && m_pInbound != nullptr)
    m_pInbound->PUT(PLGSSN_UNLOAD_ALL, nullptr);
  // Each stop returns once its thread has done what was queued and ended:
  // the plug-ins are unloaded, then their last events delivered and their
  // libraries freed.
  if (m_pInbound != nullptr)
    m_pInbound->stop();
  if (m_pOutbound != nullptr)
    m_pOutbound->stop();
  m_bSessionActive = FALSE;
  ReleaseRetiredProfiles();
  return S_OK;
}

// The UI holds the plug-ins' items and dialogs, with their filters and
// handlers in plug-in code, and hears of the sign-out only after this layer.
// It is told first, by blocking send, so everything there is gone before
// any plug-in is taken down and its library freed.
void PluginManager::AnnounceUnload()
{
  BOOL active = FALSE;
  {
    CSingleLock lock(&m_sessionLock, TRUE);
    active = m_bSessionActive;
  }
  if (!active || m_pConfig == nullptr || m_pListener == nullptr)
    return;
  TReleaseRef<IDataFactory2> factory(m_pConfig->GetDataFactory());
  IDataContainer* record = nullptr;
  if (!factory || factory->CreateInstance(CDT_APPLICATION_EVENT, &record) != 1)
    return;
  TReleaseRef<IDataContainer> holder(record);
  TReleaseRef<IApplicationEvent> evt(RecordPart<IApplicationEvent>(record, CDT_APPLICATION_EVENT));
  if (evt && evt->SetParameters(EVT_PLUGINS_UNLOADING, APPCOM_PLUGIN, nullptr) == S_OK)
    m_pListener->OnEvent(evt.Get());
}

void PluginManager::DestroyParts()
{
  delete m_pInbound;
  m_pInbound = nullptr;
  delete m_pOutbound;
  m_pOutbound = nullptr;
  delete m_pPluginMap;
  m_pPluginMap = nullptr;
}

HRESULT PluginManager::FireEvent(IApplicationEvent* evt)
{
  if (m_pListener == nullptr)
    return E_FAIL;
  m_pListener->OnEvent(evt);
  return S_OK;
}

// Intake.

HRESULT PluginManager::HandleEvent(IApplicationEvent* evt)
{
  if (evt == nullptr)
    return s_notForPlugins;
  tagAPPCOM_ID source = evt->GetSource();
  if (IsProtocolSource(source))
    return PEventToCoreEvent(evt);
  if (source == APPCOM_VIEW)
    return UIEventToCoreEvent(evt);
  if (source == APPCOM_PLUGIN)
    return ElementActionToCoreEvent(evt);
  if (IsWebReplySource(source))
    return WebReplyToCoreEvent(evt);
  return s_notForPlugins;
}

HRESULT PluginManager::PEventToCoreEvent(IApplicationEvent* evt)
{
  IDataContainer* data = evt->GetData();
  switch (evt->GetEventId()) {
  case EVT_USER_PROFILE_RECEIVED:
    if (KeepOwnProfile(data))
      StartSession();
    return s_passedOn;
  case EVT_BUDDY_LIST_RECEIVED:
    if (KeepBuddyList(data))
      SetSessionState(1);
    return s_passedOn;
  case EVT_BUDDY_ADDED: {
    TReleaseRef<IDataContainer> clone(data != nullptr ? data->Clone() : nullptr);
    TReleaseRef<IBuddyProfile> buddy(RecordPart<IBuddyProfile>(clone.Get(), CDT_BUDDY_PROFILE));
    if (!buddy)
      return s_passedOn;
    AddBuddy(buddy.Get());
    // The UI filters run on the inbound thread, as every plug-in call.
    QueueInbound(PLGSSN_BUDDY_ADDED, data);
    return s_queued;
  }
  case EVT_BUDDY_REMOVED: {
    TReleaseRef<IDataContainer> clone(data != nullptr ? data->Clone() : nullptr);
    TReleaseRef<IBuddyProfile> buddy(RecordPart<IBuddyProfile>(clone.Get(), CDT_BUDDY_PROFILE));
    if (!buddy)
      return s_passedOn;
    RemoveBuddy(buddy.Get());
    QueueInbound(PLGSSN_BUDDY_REMOVED, data);
    return s_queued;
  }
  case EVT_LOGGED_OUT:
    LogWrite(LOGLEVEL_FINEST, L"PluginManager::PEventToCoreEvent<Uninitialize>");
    AnnounceUnload();
    Uninitialize();
    return s_passedOn;
  default:
    return s_passedOn;
  }
}

HRESULT PluginManager::UIEventToCoreEvent(IApplicationEvent* evt)
{
  CoreEvent code = PLGSSN_NONE;
  switch (evt->GetEventId()) {
  case EVT_PLUGIN_UI_ACTION_3:
  case EVT_PLUGIN_UI_ACTION:
    code = PLGSSN_UI_ACTION;
    break;
  case EVT_PLUGIN_UI_BROADCAST_21:
    code = PLGSSN_UI_BROADCAST;
    break;
  case EVT_PLUGIN_UI_BROADCAST_22:
    code = PLGSSN_UI_BROADCAST_2;
    break;
  case EVT_SET_PLUGIN_STATE:
    code = PLGSSN_SET_PLUGIN_STATE;
    break;
  default:
    return s_passedOn;
  }
  QueueInbound(code, evt->GetData());
  return s_queued;
}

HRESULT PluginManager::ElementActionToCoreEvent(IApplicationEvent* evt)
{
  if (evt->GetEventId() != EVT_PLUGIN_ELEMENT_ACTION)
    return s_passedOn;
  TReleaseRef<IPluginUIElementAction> action(
      RecordPart<IPluginUIElementAction>(evt->GetData(), CDT_PLUGIN_UI_ELEMENT_ACTION));
  if (!action)
    return s_passedOn;
  QueueInbound(PLGSSN_ELEMENT_ACTION, action.Get());
  return s_consumed;
}

HRESULT PluginManager::WebReplyToCoreEvent(IApplicationEvent* evt)
{
  if (evt->GetEventId() != EVT_WEB_RESPONSE)
    return s_notForPlugins;
  TReleaseRef<IWebRequest> request(RecordPart<IWebRequest>(evt->GetData(), CDT_WEB_REQUEST));
  if (!request || request->GetRequesterKey() != PLUGIN_REQUESTER_KEY)
    return s_notForPlugins;
  QueueInbound(PLGSSN_WEB_RESPONSE, request.Get());
  return s_consumed;
}

void PluginManager::QueueInbound(int code, IDataContainer* record)
{
  InboundQueueManager* inbound = m_pInbound;
  if (inbound != nullptr)
    inbound->PUT(static_cast<CoreEvent>(code), record);
}

void PluginManager::SetSessionState(int state)
{
  {
    CSingleLock lock(&m_dataLock, TRUE);
    m_nSessionState = state;
  }
  QueueInbound(state >= 0 && state <= 4 ? state + 1 : 0, nullptr);
}

// A session starts with the own profile. A second profile in the session
// (the own vCard) leaves the running threads alone, so one thread keeps
// calling the plug-ins in order.
void PluginManager::StartSession()
{
  CSingleLock lock(&m_sessionLock, TRUE);
  if (m_pOutbound == nullptr || m_pInbound == nullptr)
    return;
  m_pOutbound->Start();
  m_pInbound->Start();
  m_bSessionActive = TRUE;
}

// The session's records.

bool PluginManager::KeepOwnProfile(IDataContainer* data)
{
  TReleaseRef<IDataContainer> clone(data != nullptr ? data->Clone() : nullptr);
  IUserProfile* profile = RecordPart<IUserProfile>(clone.Get(), CDT_USER_PROFILE);
  if (profile == nullptr)
    return false;
  // Plug-ins never see the account's secrets.
  profile->setPassword(CString());
  profile->setOldPassword(CString());
  profile->SetWalletPassword(CString());
  CSingleLock lock(&m_dataLock, TRUE);
  if (m_pOwnProfile != nullptr)
    m_retiredProfiles.AddTail(m_pOwnProfile);
  m_pOwnProfile = profile;
  return true;
}

bool PluginManager::KeepBuddyList(IDataContainer* data)
{
  TReleaseRef<IDataContainer> clone(data != nullptr ? data->Clone() : nullptr);
  IBuddyList* list = RecordPart<IBuddyList>(clone.Get(), CDT_BUDDY_LIST);
  if (list == nullptr)
    return false;
  CSingleLock lock(&m_dataLock, TRUE);
  if (m_pBuddyList != nullptr)
    m_pBuddyList->Release();
  m_pBuddyList = list;
  return true;
}

void PluginManager::AddBuddy(IBuddyProfile* buddy)
{
  CSingleLock lock(&m_dataLock, TRUE);
  if (m_pBuddyList != nullptr)
    m_pBuddyList->addBuddyRecord(buddy);
}

void PluginManager::RemoveBuddy(IBuddyProfile* buddy)
{
  CString id = buddy->getTavuroID();
  CSingleLock lock(&m_dataLock, TRUE);
  if (m_pBuddyList != nullptr)
    m_pBuddyList->removeBuddyRecord(id);
}

void PluginManager::ReleaseRetiredProfiles()
{
  CSingleLock lock(&m_dataLock, TRUE);
  for (POSITION pos = m_retiredProfiles.GetHeadPosition(); pos != nullptr;)
    m_retiredProfiles.GetNext(pos)->Release();
  m_retiredProfiles.RemoveAll();
}

void PluginManager::ReleaseSessionRecords()
{
  ReleaseRetiredProfiles();
  CSingleLock lock(&m_dataLock, TRUE);
  if (m_pOwnProfile != nullptr)
    m_pOwnProfile->Release();
  m_pOwnProfile = nullptr;
  if (m_pBuddyList != nullptr)
    m_pBuddyList->Release();
  m_pBuddyList = nullptr;
}

// The consumer registry.

int PluginManager::RegisterConsumer(CString eventGuid, UINT pluginId, BOOL add)
{
  CSingleLock lock(&m_consumerLock, TRUE);
  void* found = nullptr;
  CPluginIdSet* set = m_consumers.Lookup(eventGuid, found) ? static_cast<CPluginIdSet*>(found) : nullptr;
  if (add) {
    if (set == nullptr) {
      set = new CPluginIdSet();
      m_consumers.SetAt(eventGuid, set);
    }
    set->SetAt(pluginId, pluginId);
  } else if (set != nullptr) {
    set->RemoveKey(pluginId);
  }
  return 1;
}

CPluginIdSet* PluginManager::GetConsumers(CString eventGuid)
{
  CSingleLock lock(&m_consumerLock, TRUE);
  void* found = nullptr;
  return m_consumers.Lookup(eventGuid, found) ? static_cast<CPluginIdSet*>(found) : nullptr;
}

void PluginManager::ConsumersOf(const CString& eventGuid, CUIntArray& ids)
{
  CSingleLock lock(&m_consumerLock, TRUE);
  void* found = nullptr;
  if (!m_consumers.Lookup(eventGuid, found))
    return;
  CPluginIdSet* set = static_cast<CPluginIdSet*>(found);
  for (POSITION pos = set->GetStartPosition(); pos != nullptr;) {
    UINT key = 0;
    UINT value = 0;
    set->GetNextAssoc(pos, key, value);
    ids.Add(key);
  }
}

void PluginManager::RegisterConsumerFrom(IDataContainer* record)
{
  TReleaseRef<IGenericDataContainer> values(RecordPart<IGenericDataContainer>(record, CDT_GENERIC_DATA));
  if (!values)
    return;
  CString guid;
  int pluginId = 0;
  int registers = 0;
  values->GetValue(L"GUID", &guid);
  values->GetValue(L"PLUGINID", &pluginId);
  values->GetValue(L"REGISTER", &registers);
  if (!guid.IsEmpty() && pluginId > 0)
    RegisterConsumer(guid, static_cast<UINT>(pluginId), registers > 0);
}

void PluginManager::DispatchToConsumers(IPluginUIElementAction* action)
{
  IPluginUIElement* element = action->GetPluginElement();
  TReleaseRef<IPluginUIElement2> element2(RecordPart<IPluginUIElement2>(element, CDT_PLUGIN_UI_ELEMENT2));
  if (!element2)
    return;
  CUIntArray ids;
  ConsumersOf(element2->GetEventGUID(), ids);
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    CPluginManagement* plugin = m_pPluginMap->Find(ids[i]);
    if (plugin == nullptr || !plugin->IsLoaded() || plugin->GetPlugin() == nullptr)
      continue;
    PluginMap::Call(plugin, L"OnUIAction", [&] {
      plugin->GetPlugin()->OnUIAction(element, action->GetPluginEvent(), action->GetData());
    });
  }
}

// What plug-ins report.

HRESULT PluginManager::OnUIElementEvent(IDataContainer* element)
{
  TReleaseRef<IDataContainer> clone(element != nullptr ? element->Clone() : nullptr);
  IPluginUIElement* part = RecordPart<IPluginUIElement>(clone.Get(), CDT_PLUGIN_UI_ELEMENT);
  if (part == nullptr)
    return E_FAIL;
  PutOutbound(PluginEventItem::ForRecord(PE_UI_ELEMENT_EVENT, part));
  return S_OK;
}

HRESULT PluginManager::PostPluginEvent(IPluginEventData* event)
{
  if (event == nullptr)
    return E_POINTER;
  PutOutbound(PluginEventItem::CopyOf(*event));
  return S_OK;
}

void PluginManager::PutOutbound(PluginEventItem* item)
{
  OutboundQueueManager* outbound = m_pOutbound;
  if (outbound != nullptr)
    outbound->PUT(item);
  else
    delete item;
}

void PluginManager::ReleasePluginLibrary(HMODULE library)
{
  PutOutbound(PluginEventItem::ForLibrary(library));
}

void PluginManager::TranslatePluginEvent(PluginEventItem& item)
{
  PluginEvent code = item.GetEvent().GetEventId();
  if (code == PE_DISPATCH_TO_CONSUMERS) {
    // Plug-ins are called on the inbound thread, where they are loaded.
    QueueInbound(PLGSSN_DISPATCH_TO_CONSUMERS, item.GetRecord());
    return;
  }
  if (code == PE_REGISTER_CONSUMER) {
    RegisterConsumerFrom(item.GetRecord());
    return;
  }
  const OUTBOUND_EVENT* entry = OutboundEventOf(code);
  if (entry == nullptr || m_pConfig == nullptr || m_pListener == nullptr)
    return;
  TReleaseRef<IDataFactory2> factory(m_pConfig->GetDataFactory());
  if (!factory)
    return;
  IDataContainer* eventRecord = nullptr;
  factory->CreateInstance(CDT_APPLICATION_EVENT, &eventRecord);
  TReleaseRef<IDataContainer> eventHolder(eventRecord);
  TReleaseRef<IApplicationEvent> evt(RecordPart<IApplicationEvent>(eventRecord, CDT_APPLICATION_EVENT));
  if (!evt)
    return;
  TReleaseRef<IDataContainer> collection;
  IDataContainer* data = item.GetRecord();
  if (entry->collectionType != 0) {
    IDataContainer* made = nullptr;
    factory->CreateInstance(CDT_DATA_COLLECTION, &made);
    collection.Reset(made);
    TReleaseRef<ITvDataCollection> records(RecordPart<ITvDataCollection>(made, CDT_DATA_COLLECTION));
    if (!records)
      return;
    records->SetDataType(static_cast<tagCONTAINER_DATATYPE>(entry->collectionType));
    if (item.GetList() != nullptr)
      for (POSITION pos = item.GetList()->GetHeadPosition(); pos != nullptr;)
        records->Add(item.GetList()->GetNext(pos));
    data = made;
  }
  if (evt->SetParameters(entry->eventId, entry->source, data) == S_OK)
    m_pListener->OnEvent(evt.Get());
}

// The outbound lists, built on the inbound thread.

void PluginManager::PostPluginList()
{
  CPluginRecordList* list = new CPluginRecordList();
  m_pPluginMap->ForEachRecord([&](CPluginManagement* record) {
    IPluginInfo* description = record->GetDescription();
    if (description == nullptr || description->GetLoadOption() != PLO_REGISTERED_ONLY)
      return;
    TReleaseRef<IDataContainer> clone(description->Clone());
    IPluginInfo* part = RecordPart<IPluginInfo>(clone.Get(), CDT_PLUGIN_INFO);
    if (part != nullptr)
      list->AddTail(part);
  });
  if (list->IsEmpty()) {
    delete list;
    return;
  }
  PutOutbound(PluginEventItem::ForList(PE_PLUGIN_LIST, list));
}

void PluginManager::PostAllUiElements()
{
  CPluginUIElementList elements;
  m_pPluginMap->GetUiElements(elements);
  for (POSITION pos = elements.GetHeadPosition(); pos != nullptr;) {
    IPluginUIElement* element = elements.GetNext(pos);
    if (element != nullptr)
      LogWrite(LOGLEVEL_FINEST, L"PostAllUiElements Add UIElement {plugin id=%d,commandid = %d}\n!",
               element->GetPluginId(), element->GetCommandId());
  }
  LogWrite(LOGLEVEL_FINEST, L"UIElement Count=%d\n!", static_cast<int>(elements.GetCount()));
  // Sent also when empty: the UI learns that no plug-in has elements.
  PutOutbound(PluginEventItem::ForList(PE_UI_ELEMENTS_ADD, CopyRecords(elements)));
}

void PluginManager::PostWindowElements()
{
  CPluginWindowElementList windows;
  m_pPluginMap->GetWindowElements(windows);
  PutOutbound(PluginEventItem::ForList(PE_WINDOWS, CopyRecords(windows)));
}

void PluginManager::PostPluginUiElements(bool add, CPluginUIElementList& elements)
{
  PostElementCopies(add, CopyRecords(elements));
}

void PluginManager::PostElementCopies(bool add, CPluginRecordList* copies)
{
  LogWrite(LOGLEVEL_FINEST, L"PluginManager::PostPluginUiElements<ADD:%d>", add ? 1 : 0);
  PutOutbound(PluginEventItem::ForList(add ? PE_UI_ELEMENTS_ADD : PE_UI_ELEMENTS_REMOVE, copies));
}

void PluginManager::PostPluginUiElementsOf(IPluginInfo* info)
{
  CPluginUIElementList elements;
  if (m_pPluginMap->GetUiElements(elements, info) > 0)
    PostPluginUiElements(true, elements);
}

void PluginManager::ApplyUiFilters(IBuddyProfile* buddy)
{
  TReleaseRef<IDataFactory2> factory(m_pConfig != nullptr ? m_pConfig->GetDataFactory() : nullptr);
  if (!factory)
    return;
  bool ended = false;
  m_pPluginMap->ForEachLoaded([&](CPluginManagement* plugin) {
    CPluginUIElementList elements;
    if (ended || !PluginMap::Call(plugin, L"GetUIElements", [&] { plugin->GetPlugin()->GetUIElements(elements); }))
      return;
    for (POSITION pos = elements.GetHeadPosition(); pos != nullptr && !ended;) {
      IPluginUIElement* element = elements.GetNext(pos);
      if (element == nullptr)
        continue;
      IDataContainer* sourceRecord = nullptr;
      factory->CreateInstance(CDT_DATA_SOURCE, &sourceRecord);
      TReleaseRef<IDataContainer> sourceHolder(sourceRecord);
      TReleaseRef<IDataSource> source(RecordPart<IDataSource>(sourceRecord, CDT_DATA_SOURCE));
      if (!source)
        continue;
      source->SetDataType(CDT_DATA_SOURCE);
      source->SetData(buddy);
      int visible = 1;
      IUiFilter* filter = element->GetUiFilter();
      // A filter that throws decides nothing: its element is left as it is.
      if (filter != nullptr &&
          !PluginMap::Call(plugin, L"a UI filter", [&] { visible = filter->Apply(element->GetLocation(), source.Get(), element); }))
        continue;
      IDataContainer* eventRecord = nullptr;
      CreateInstance(CDT_PLUGIN_EVENT_DATA, &eventRecord);
      TReleaseRef<IDataContainer> eventHolder(eventRecord);
      TReleaseRef<IPluginEventData> event(RecordPart<IPluginEventData>(eventRecord, CDT_PLUGIN_EVENT_DATA));
      if (!event) {
        ended = true;
        break;
      }
      element->SetVisible(visible);
      event->SetData(static_cast<IDataContainer*>(element));
      event->SetEventId(PE_14);
      PostPluginEvent(event.Get());
    }
  });
}

// The session data plug-ins are given.

int PluginManager::GetBuddyProfile(CString id, IBuddyProfile** out)
{
  if (out == nullptr)
    return 0;
  CSingleLock lock(&m_dataLock, TRUE);
  IBuddyProfile* found = m_pBuddyList != nullptr ? m_pBuddyList->getBuddyProfileRecord(id) : nullptr;
  if (found == nullptr)
    return 0;
  TReleaseRef<IDataContainer> clone(found->Clone());
  IBuddyProfile* part = RecordPart<IBuddyProfile>(clone.Get(), CDT_BUDDY_PROFILE);
  if (part == nullptr)
    return 0;
  *out = part;
  return 1;
}

int PluginManager::GetBuddyList(IBuddyList** out)
{
  if (out == nullptr)
    return 0;
  CSingleLock lock(&m_dataLock, TRUE);
  if (m_pBuddyList == nullptr)
    return 0;
  TReleaseRef<IDataContainer> clone(m_pBuddyList->Clone());
  IBuddyList* part = RecordPart<IBuddyList>(clone.Get(), CDT_BUDDY_LIST);
  if (part == nullptr)
    return 0;
  *out = part;
  return 1;
}

int PluginManager::GetSessionState()
{
  CSingleLock lock(&m_dataLock, TRUE);
  return m_nSessionState;
}

IUserProfile* PluginManager::GetUserProfile()
{
  CSingleLock lock(&m_dataLock, TRUE);
  return m_pOwnProfile;
}

IXMPPConnProperties* PluginManager::GetConnectionProperties()
{
  return m_pConfig != nullptr ? m_pConfig->GetConnectionProperties() : nullptr;
}

CString PluginManager::GetPluginDataFolder(IPluginInfo* info)
{
  if (info == nullptr)
    return CString();
  CString dataFolder;
  // Without a data folder the folders would land in the drive's root.
  if (m_pConfig == nullptr || !m_pConfig->GetFolderPath(FOLDER_DATA, dataFolder) || dataFolder.IsEmpty())
    return CString();
  CString path = info->GetPluginPath();
  int slash = path.ReverseFind(L'\\');
  int dot = path.ReverseFind(L'.');
  if (slash == 0 || slash >= dot)
    return CString();
  CString name = path.Mid(slash + 1, dot - slash - 1);
  // A name that is no folder of its own would hand out a shared one.
  if (name.IsEmpty() || name == L"." || name == L"..")
    return CString();
  CString pluginsFolder = SingleBackslashes(dataFolder + L"\\plugin\\");
  CreateDirectoryW(pluginsFolder, nullptr);
  CString folder = SingleBackslashes(pluginsFolder + name + L"\\");
  CreateDirectoryW(folder, nullptr);
  return folder;
}

// The plug-ins' record factory: the data library's.

int PluginManager::CreateInstance(tagCONTAINER_DATATYPE code, IDataContainer** out)
{
  TReleaseRef<IDataFactory2> factory(m_pConfig != nullptr ? m_pConfig->GetDataFactory() : nullptr);
  return factory ? factory->CreateInstance(code, out) : 0;
}

int PluginManager::ReleaseInstance(IDataContainer** record)
{
  TReleaseRef<IDataFactory2> factory(m_pConfig != nullptr ? m_pConfig->GetDataFactory() : nullptr);
  return factory ? factory->ReleaseInstance(record) : 0;
}
