// The plug-in manager's own compile of the plug-in event record (type code
// 12): a PluginEvent code and a data pointer. Copies and clones copy both;
// the reference count does nothing, and no other part is answered. It lives
// in a namespace of its own, so that it never binds to the data library's
// class of the same name when both modules are loaded.
#pragma once
#include "Shared/IPluginRecords.h"

namespace plugin_manager {

class PluginEventData final : public IPluginEventData {
public:
  PluginEventData() = default;
  PluginEventData(PluginEvent event, void* data) : m_eventId(event), m_data(data) {}
  PluginEventData(const PluginEventData&) = default;
  PluginEventData& operator=(const PluginEventData&) = default;

  tagCONTAINER_DATATYPE GetType() override { return CDT_PLUGIN_EVENT_DATA; }
  IDataContainer* Clone() override { return new PluginEventData(*this); }
  int GetDataInterface(tagCONTAINER_DATATYPE, void**) override { return 0; }
  int AddRef() override { return 0; }
  int Release() override { return 0; }

  void SetEventId(PluginEvent event) override { m_eventId = event; }
  void SetData(void* data) override { m_data = data; }
  PluginEvent GetEventId() override { return m_eventId; }
  void* GetData() override { return m_data; }

private:
  PluginEvent m_eventId = static_cast<PluginEvent>(0);
  void* m_data = nullptr;
};

} // namespace plugin_manager
