// What plug-ins and the plug-in manager exchange with the rest of the system:
// a plug-in library's description (code 9), a menu or toolbar item that a
// plug-in contributes (codes 10 and 29), an action on such an item (code 11)
// and an event that a plug-in posts to the core (code 12), with the
// enumerations those records store.
#pragma once
#include "Platform/Afx/Afx.h"
#include "Shared/IDataContainer.h"
#include "Shared/IGenericData.h"

// The kind of a plug-in; it selects the exports the manager looks for.
// Values without a name here load nothing, except those above PT_PLUGIN2.
enum PluginType : int {
  PT_VOICE = 2,
  PT_PROMO = 4,
  PT_VOICE_RECORDER = 5,
  PT_PLUGIN2 = 2000,
};

// When the manager loads a plug-in; unknown values act as PLO_ALWAYS.
enum PluginLoadingOption : int {
  PLO_DISABLED = 0,
  PLO_ALWAYS = 1,
  PLO_BRAND_ONLY = 2,
  PLO_REGISTERED_ONLY = 3,
};

// Where a plug-in UI element goes; the host picks the values, one creator per
// value (its menus use 20 to 30).
enum PluginUILocation : int {
  PUL_MAIN_TOOLBAR = 1,
  PUL_CHAT_TOOLBAR = 2,
};

// Codes of what plug-ins report to the core, and of actions on their elements.
enum PluginEvent : int {
  PE_UI_ELEMENT_CLICK = 3,
  PE_4 = 4,
  PE_UI_ELEMENTS_ADD = 5,
  PE_UI_ELEMENTS_REMOVE = 6,
  PE_7 = 7,
  PE_PLUGIN_LIST = 8,
  PE_UI_ELEMENT_EVENT = 9,
  PE_WINDOWS = 11,
  PE_12 = 12,
  PE_WINDOWS_2 = 13,
  PE_14 = 14,
  PE_15 = 15,
  PE_WEB_REQUEST = 16,
  PE_17 = 17,
  PE_DISPATCH_TO_CONSUMERS = 18,
  PE_REGISTER_CONSUMER = 19,
  PE_20 = 20,
  PE_23 = 23,
  PE_24 = 24,
  PE_MESSAGE_RECEIVED = 26,
};

struct IPluginUIElement;

// Implemented by plug-ins: decides whether an element shows in the container
// whose data source is given (nonzero: visible).
struct IUiFilter {
  virtual int Apply(PluginUILocation location, IDataSource* source, IPluginUIElement* element) = 0;
};

struct IPluginInfo : public IDataContainer {
  virtual void SetAuthor(CString author) = 0;
  virtual void SetCopyRight(CString copyRight) = 0;
  virtual void SetVersion(CString version) = 0;
  virtual void SetStatus(bool loaded) = 0;
  virtual void SetDescription(CString description) = 0;
  virtual void SetPluginPath(CString path) = 0;
  virtual void SetPluginType(PluginType type) = 0;
  virtual void SetLoadingOption(PluginLoadingOption option) = 0;
  virtual void SetBrandKey(CString brandKey) = 0;
  virtual void SetPluginId(unsigned int id) = 0;
  virtual CString GetAuthor() = 0;
  virtual CString GetCopyRight() = 0;
  virtual CString GetVersion() = 0;
  virtual CString GetDescription() = 0;
  virtual CString GetPluginPath() = 0;
  virtual CString GetBrandKey() = 0;
  virtual bool GetStatus() = 0;
  virtual unsigned int GetPluginId() = 0;
  virtual PluginType GetPluginType() = 0;
  virtual PluginLoadingOption GetLoadOption() = 0;
};

struct IPluginUIElement : public IDataContainer {
  virtual void SetPluginUILocation(PluginUILocation location) = 0;
  virtual void SetLabel(CString label) = 0;
  virtual void SetCommandId(int commandId) = 0;
  // The image named by a resource number, kept as its text "#<number>".
  virtual void SetImageId(unsigned short resourceId) = 0;
  virtual void SetImage(CString image) = 0;
  virtual void SetImageHandle(HBITMAP image) = 0;
  virtual void SetPluginId(int pluginId) = 0;
  virtual void SetPUiKey(CString key) = 0;
  virtual void SetEnabled(int enabled) = 0;
  virtual void SetVisible(int visible) = 0;
  // Kept as passed: the element neither owns nor counts the filter.
  virtual void SetUiFilter(IUiFilter* filter) = 0;
  virtual int IsEnabled() = 0;
  virtual int IsVisible() = 0;
  virtual CString GetLabel() = 0;
  virtual CString GetImage() = 0;
  virtual HBITMAP GetImageHandle() = 0;
  virtual CString GetPUiKey() = 0;
  virtual int GetCommandId() = 0;
  virtual int GetPluginId() = 0;
  virtual PluginUILocation GetLocation() = 0;
  // As Clone, handed out as the new element's IPluginUIElement part.
  virtual IPluginUIElement* Copy() = 0;
  virtual IUiFilter* GetUiFilter() = 0;

  void SetImage(unsigned short resourceId) { SetImageId(resourceId); }
};

// The second part of a UI element (code 29); its slots 0 to 4 act on the
// whole element.
struct IPluginUIElement2 : public IDataContainer {
  virtual void SetEventGUID(CString guid) = 0;
  virtual CString GetEventGUID() = 0;
  virtual void SetControlType(DWORD type) = 0;
  virtual DWORD GetControlType() = 0;
  virtual void SetControlState(DWORD state) = 0;
  virtual DWORD GetControlState() = 0;
};

struct IPluginUIElementAction : public IDataContainer {
  // Keeps a copy of element (null: keeps none) and releases the one before.
  virtual void SetPluginUIElement(IPluginUIElement* element) = 0;
  virtual void SetPluginEvent(PluginEvent event) = 0;
  // Keeps a clone of data (null: keeps none) and releases the one before.
  virtual void SetData(IDataSource* data) = 0;
  // The kept records, lent; null when none.
  virtual IPluginUIElement* GetPluginElement() = 0;
  virtual PluginEvent GetPluginEvent() = 0;
  virtual IDataSource* GetData() = 0;
};

// An event code and a data pointer that the record neither owns nor counts.
struct IPluginEventData : public IDataContainer {
  virtual void SetEventId(PluginEvent event) = 0;
  virtual void SetData(void* data) = 0;
  virtual PluginEvent GetEventId() = 0;
  virtual void* GetData() = 0;
};
