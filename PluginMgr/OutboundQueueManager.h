// OutboundQueueManager: the plug-in manager's queue from the plug-ins to the
// core, served by its worker thread, which turns each item into an
// application event (or frees a plug-in library once the events put before
// it are delivered).
#pragma once
#include "PluginMgr/ModQueueManager.h"
#include "PluginMgr/PluginEventItem.h"

class PluginManager;

class OutboundQueueManager : public ModQueueManager<PluginEventItem> {
public:
  explicit OutboundQueueManager(PluginManager& owner);
  ~OutboundQueueManager() override;

protected:
  void ProcessItem(PluginEventItem& item) override;

private:
  PluginManager& m_owner;
};
