// A menu item or toolbar button that a plug-in contributes (type code 10,
// with a second part under code 29): label, image, keys, state and where it
// goes. Both parts share the record's one count.
#pragma once
#include "Shared/IPluginRecords.h"
#include "Tessik/TRecordBase.h"

class CPluginUIElement final : public TRecordBase<CPluginUIElement, IPluginUIElement, CDT_PLUGIN_UI_ELEMENT>,
                               public IPluginUIElement2 {
  typedef TRecordBase<CPluginUIElement, IPluginUIElement, CDT_PLUGIN_UI_ELEMENT> Base;

public:
  CPluginUIElement() = default;
  CPluginUIElement(const CPluginUIElement&) = default;

  // The five record slots, shared by both parts.
  tagCONTAINER_DATATYPE GetType() override { return Base::GetType(); }
  IDataContainer* Clone() override { return Base::Clone(); }
  int GetDataInterface(tagCONTAINER_DATATYPE code, void** out) override;
  int AddRef() override { return Base::AddRef(); }
  int Release() override { return Base::Release(); }

  void SetPluginUILocation(PluginUILocation location) override { m_location = location; }
  void SetLabel(CString label) override { m_label = label; }
  void SetCommandId(int commandId) override { m_commandId = commandId; }
  void SetImageId(unsigned short resourceId) override;
  void SetImage(CString image) override { m_image = image; }
  void SetImageHandle(HBITMAP image) override { m_imageHandle = image; }
  void SetPluginId(int pluginId) override { m_pluginId = pluginId; }
  void SetPUiKey(CString key) override { m_uiKey = key; }
  void SetEnabled(int enabled) override { m_enabled = enabled; }
  void SetVisible(int visible) override { m_visible = visible; }
  void SetUiFilter(IUiFilter* filter) override { m_uiFilter = filter; }
  int IsEnabled() override { return m_enabled; }
  int IsVisible() override { return m_visible; }
  CString GetLabel() override { return m_label; }
  CString GetImage() override { return m_image; }
  HBITMAP GetImageHandle() override { return m_imageHandle; }
  CString GetPUiKey() override { return m_uiKey; }
  int GetCommandId() override { return m_commandId; }
  int GetPluginId() override { return m_pluginId; }
  PluginUILocation GetLocation() override { return m_location; }
  IPluginUIElement* Copy() override { return static_cast<IPluginUIElement*>(Clone()); }
  IUiFilter* GetUiFilter() override { return m_uiFilter; }

  void SetEventGUID(CString guid) override { m_eventGuid = guid; }
  CString GetEventGUID() override { return m_eventGuid; }
  void SetControlType(DWORD type) override { m_controlType = type; }
  DWORD GetControlType() override { return m_controlType; }
  void SetControlState(DWORD state) override { m_controlState = state; }
  DWORD GetControlState() override { return m_controlState; }

private:
  CString m_label;
  CString m_image;
  CString m_uiKey;
  CString m_eventGuid;
  int m_enabled = 0;
  int m_visible = 0;
  HBITMAP m_imageHandle = nullptr;
  int m_commandId = 0;
  int m_pluginId = 0;
  DWORD m_controlType = 0;
  DWORD m_controlState = 0;
  PluginUILocation m_location = static_cast<PluginUILocation>(0);
  IUiFilter* m_uiFilter = nullptr;
};
