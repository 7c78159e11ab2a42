// A click or event on a plug-in UI element (type code 11): its own copy of
// the element, the plug-in event code and its own clone of a data source.
#pragma once
#include "Shared/IPluginRecords.h"
#include "Tessik/TRecordBase.h"

class CPluginUIElementAction final
    : public TRecordBase<CPluginUIElementAction, IPluginUIElementAction, CDT_PLUGIN_UI_ELEMENT_ACTION> {
public:
  CPluginUIElementAction() = default;
  // The copy holds fresh copies of the element and the data source.
  CPluginUIElementAction(const CPluginUIElementAction& other);
  CPluginUIElementAction& operator=(const CPluginUIElementAction&) = delete;
  ~CPluginUIElementAction();

  void SetPluginUIElement(IPluginUIElement* element) override;
  void SetPluginEvent(PluginEvent event) override { m_pluginEvent = event; }
  void SetData(IDataSource* data) override;
  IPluginUIElement* GetPluginElement() override { return m_element; }
  PluginEvent GetPluginEvent() override { return m_pluginEvent; }
  IDataSource* GetData() override { return m_data; }

private:
  IPluginUIElement* m_element = nullptr;
  PluginEvent m_pluginEvent = static_cast<PluginEvent>(0);
  IDataSource* m_data = nullptr;
};
