// OutboundQueueManager: one item of plug-in output at a time.
#include "PluginMgr/OutboundQueueManager.h"
#include "Logging/Log.h"
#include "PluginMgr/PluginManager.h"

OutboundQueueManager::OutboundQueueManager(PluginManager& owner) : ModQueueManager(QM_WORKER), m_owner(owner) {}

OutboundQueueManager::~OutboundQueueManager()
{
  stop();
}

void OutboundQueueManager::ProcessItem(PluginEventItem& item)
{
  if (item.GetKind() == PluginEventItem::PEI_FREE_LIBRARY) {
    AfxFreeLibrary(item.GetLibrary());
    return;
  }
  // The ring's members run on this thread for the item's event; nothing
  // they throw ends the worker.
  if (!AfxCallGuarded("outbound queue", [&] {
        m_owner.TranslatePluginEvent(item);
        return true;
      }, false))
    LogWrite(LOGLEVEL_SEVERE, L"The delivery of a plug-in event (%d) threw; the queue goes on",
             static_cast<int>(item.GetEvent().GetEventId()));
}
