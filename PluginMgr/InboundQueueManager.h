// InboundQueueManager: the plug-in manager's queue from the core to the
// plug-ins, served by its inbound thread (a CPluginWinThread); every call
// into plug-in code for loading, readiness, actions, broadcasts, UI filters,
// web replies and unloading is made there, one item at a time.
#pragma once
#include "PluginMgr/CoreEventData.h"
#include "PluginMgr/ModQueueManager.h"

class PluginManager;

class InboundQueueManager : public ModQueueManager<CoreEventData> {
public:
  explicit InboundQueueManager(PluginManager& owner);
  ~InboundQueueManager() override;

  // A new item of code with a clone of record (which may be null).
  void PUT(CoreEvent code, IDataContainer* record) { ModQueueManager::PUT(new CoreEventData(code, record)); }

protected:
  void ProcessItem(CoreEventData& item) override;

private:
  void Dispatch(CoreEventData& item);
  void SessionReady();
  void UiAction(IDataContainer* record);
  void SetPluginState(IDataContainer* record);
  void WebResponse(IDataContainer* record);
  void Broadcast(IDataContainer* record);
  void NotifyPlugin2(IDataContainer* record);

  PluginManager& m_owner;
};
