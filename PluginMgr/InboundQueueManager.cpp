// InboundQueueManager: what the inbound thread does with each core event.
#include "PluginMgr/InboundQueueManager.h"
#include "PluginMgr/PluginManager.h"
#include "PluginMgr/PluginMap.h"
#include "Shared/ReleaseRef.h"

InboundQueueManager::InboundQueueManager(PluginManager& owner) : ModQueueManager(QM_THREAD_MESSAGE), m_owner(owner)
{
}

InboundQueueManager::~InboundQueueManager()
{
  stop();
}

void InboundQueueManager::ProcessItem(CoreEventData& item)
{
  // Calls into plug-ins are guarded one by one; this catches what is left,
  // so the thread goes on with the next item.
  if (!AfxCallGuarded("inbound queue", [&] {
        Dispatch(item);
        return true;
      }, false))
    LogWrite(LOGLEVEL_SEVERE, L"An inbound item (%d) threw; the queue goes on", static_cast<int>(item.GetCode()));
}

void InboundQueueManager::Dispatch(CoreEventData& item)
{
  LogWrite(LOGLEVEL_FINEST, L"ProcessInboundQ::processData<EVENT ID:%d>", static_cast<int>(item.GetCode()));
  IDataContainer* record = item.GetRecord();
  switch (item.GetCode()) {
  case PLGSSN_READY:
    SessionReady();
    break;
  case PLGSSN_UI_ACTION:
  case PLGSSN_ELEMENT_ACTION:
    UiAction(record);
    break;
  case PLGSSN_SET_PLUGIN_STATE:
    SetPluginState(record);
    break;
  case PLGSSN_WEB_RESPONSE:
    WebResponse(record);
    break;
  case PLGSSN_UNLOAD_ALL:
    m_owner.GetPluginMap()->Unload();
    break;
  case PLGSSN_UI_BROADCAST:
  case PLGSSN_UI_BROADCAST_2:
    Broadcast(record);
    break;
  case PLGSSN_PLUGIN2_NOTIFY:
    NotifyPlugin2(record);
    break;
  case PLGSSN_BUDDY_ADDED: {
    // The UI filters are plug-in code: they run here, beside the plug-ins'
    // other calls, not on the thread that delivered the buddy.
    TReleaseRef<IBuddyProfile> buddy(RecordPart<IBuddyProfile>(record, CDT_BUDDY_PROFILE));
    if (buddy)
      m_owner.ApplyUiFilters(buddy.Get());
    break;
  }
  case PLGSSN_DISPATCH_TO_CONSUMERS: {
    TReleaseRef<IPluginUIElementAction> action(
        RecordPart<IPluginUIElementAction>(record, CDT_PLUGIN_UI_ELEMENT_ACTION));
    if (action)
      m_owner.DispatchToConsumers(action.Get());
    break;
  }
  default:
    break;
  }
}

void InboundQueueManager::SessionReady()
{
  LogWrite(LOGLEVEL_FINEST, L"InboundQueueManager::processData<PLGSSN_READY>");
  PluginMap* map = m_owner.GetPluginMap();
  map->Load();
  m_owner.PostPluginList();
  m_owner.PostAllUiElements();
  m_owner.PostWindowElements();
  map->ForEachLoaded([](CPluginManagement* record) {
    PluginMap::Call(record, L"OnSessionReady", [&] { record->GetPlugin()->OnSessionReady(); });
  });
}

void InboundQueueManager::UiAction(IDataContainer* record)
{
  TReleaseRef<IPluginUIElementAction> action(
      RecordPart<IPluginUIElementAction>(record, CDT_PLUGIN_UI_ELEMENT_ACTION));
  IPluginUIElement* element = action ? action->GetPluginElement() : nullptr;
  if (element == nullptr)
    return;
  CPluginManagement* plugin = m_owner.GetPluginMap()->Find(static_cast<UINT>(element->GetPluginId()));
  if (plugin == nullptr || !plugin->IsLoaded() || plugin->GetPlugin() == nullptr)
    return;
  PluginMap::Call(plugin, L"OnUIAction", [&] {
    plugin->GetPlugin()->OnUIAction(element, action->GetPluginEvent(), action->GetData());
  });
  LogWrite(LOGLEVEL_FINEST, L"InboundQueueMgr::processData<post ui event!>");
}

void InboundQueueManager::SetPluginState(IDataContainer* record)
{
  TReleaseRef<IPluginInfo> info(RecordPart<IPluginInfo>(record, CDT_PLUGIN_INFO));
  if (!info)
    return;
  PluginMap* map = m_owner.GetPluginMap();
  if (info->GetStatus()) {
    LogWrite(LOGLEVEL_FINEST, L"ProcessInboundQ::processData<LOAD PLUGIN>");
    if (map->LoadPlugin(info.Get()) == 1)
      m_owner.PostPluginUiElementsOf(info.Get());
    return;
  }
  LogWrite(LOGLEVEL_FINEST, L"ProcessInboundQ::processData<UNLOAD PLUGIN>");
  CPluginManagement* plugin = map->Find(info->GetPluginId());
  if (plugin == nullptr || !plugin->IsLoaded())
    return;
  // The elements are copied while the plug-in is there; their removal is
  // announced once it has gone.
  CPluginUIElementList elements;
  if (plugin->GetPlugin() != nullptr)
    PluginMap::Call(plugin, L"GetUIElements", [&] { plugin->GetPlugin()->GetUIElements(elements); });
  CPluginRecordList* copies = PluginManager::CopyRecords(elements);
  map->UnLoadPlugin(plugin);
  if (copies->IsEmpty()) {
    delete copies;
    return;
  }
  m_owner.PostElementCopies(false, copies);
}

void InboundQueueManager::WebResponse(IDataContainer* record)
{
  TReleaseRef<IWebRequest> request(RecordPart<IWebRequest>(record, CDT_WEB_REQUEST));
  if (!request)
    return;
  CPluginManagement* plugin = m_owner.GetPluginMap()->Find(static_cast<UINT>(request->GetRequesterPluginId()));
  if (plugin == nullptr || !plugin->IsLoaded() || plugin->GetInstance2() == nullptr ||
      plugin->GetDescription()->GetPluginType() != PT_PLUGIN2)
    return;
  PluginMap::Call(plugin, L"OnWebResponse", [&] { plugin->GetInstance2()->OnWebResponse(request.Get()); });
}

void InboundQueueManager::Broadcast(IDataContainer* record)
{
  LogWrite(LOGLEVEL_FINEST, L"InboundQueueManager::processData<PLGSSN_READY>");
  TReleaseRef<IPluginUIElementAction> action(
      RecordPart<IPluginUIElementAction>(record, CDT_PLUGIN_UI_ELEMENT_ACTION));
  if (!action)
    return;
  m_owner.GetPluginMap()->ForEachLoaded([&](CPluginManagement* plugin) {
    PluginMap::Call(plugin, L"OnUIAction", [&] {
      plugin->GetPlugin()->OnUIAction(action->GetPluginElement(), action->GetPluginEvent(), action->GetData());
    });
  });
}

void InboundQueueManager::NotifyPlugin2(IDataContainer* record)
{
  m_owner.GetPluginMap()->ForEachLoaded([&](CPluginManagement* plugin) {
    if (plugin->GetInstance2() == nullptr || plugin->GetDescription()->GetPluginType() != PT_PLUGIN2)
      return;
    PluginMap::Call(plugin, L"OnCoreNotify", [&] { plugin->GetInstance2()->OnCoreNotify(25, record); });
  });
}
