// An event that a plug-in posts to the core (type code 12): a plug-in event
// code and a data pointer that the record neither owns nor counts.
#pragma once
#include "Shared/IPluginRecords.h"
#include "Tessik/TRecordBase.h"

class PluginEventData final : public TRecordBase<PluginEventData, IPluginEventData, CDT_PLUGIN_EVENT_DATA> {
public:
  PluginEventData() = default;
  PluginEventData(PluginEvent event, void* data) : m_eventId(event), m_data(data) {}
  PluginEventData(const PluginEventData&) = default;

  void SetEventId(PluginEvent event) override { m_eventId = event; }
  void SetData(void* data) override { m_data = data; }
  PluginEvent GetEventId() override { return m_eventId; }
  void* GetData() override { return m_data; }

private:
  PluginEvent m_eventId = static_cast<PluginEvent>(0);
  void* m_data = nullptr;
};
