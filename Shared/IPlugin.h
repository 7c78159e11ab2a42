// The plug-in library contract: the exports every plug-in library of the
// plug-ins folder offers, the instance interfaces IPlugin and IPlugin2 that
// the plug-in manager drives, and the three services the manager hands each
// plug-in (session data, a record factory and a listener for what the
// plug-in reports).
//
// Threads: the manager calls a plug-in on its inbound queue thread only, one
// call at a time. The services may be called from any thread.
//
// Lists: GetUIElements and GetWindowElements append records that the
// plug-in keeps for as long as it is loaded; the manager copies what it
// keeps and never releases them. The manager may set an element's
// visibility and load a window element's resources from the plug-in's
// module.
#pragma once
#include "Shared/IBuddyList.h"
#include "Shared/IBuddyProfile.h"
#include "Shared/IGenericData.h"
#include "Shared/IPluginRecords.h"
#include "Shared/IPluginWindow.h"
#include "Shared/IUserProfile.h"
#include "Shared/IWebRequest.h"
#include "Shared/IXMPPConnProperties.h"

typedef CList<IPluginUIElement*, IPluginUIElement*> CPluginUIElementList;
typedef CList<IPluginWindowElement*, IPluginWindowElement*> CPluginWindowElementList;
// The data of the PluginEvent codes that carry a list (PE_UI_ELEMENTS_ADD,
// PE_UI_ELEMENTS_REMOVE, PE_PLUGIN_LIST, PE_WINDOWS, PE_WINDOWS_2).
typedef CList<IDataContainer*, IDataContainer*> CPluginRecordList;

// Records a plug-in creates are made through this factory (the data
// library's, passed through).
struct IPluginDataFactory {
  virtual int CreateInstance(tagCONTAINER_DATATYPE code, IDataContainer** out) = 0;
  virtual int ReleaseInstance(IDataContainer** record) = 0;
};

// What the session offers a plug-in.
struct ISessionDataProvider {
  virtual int Reserved0(void* first, void* second) = 0;  // 0
  // 1 and a copy of the buddy's profile, which the caller releases; 0 and
  // *out untouched without a buddy list or without that buddy.
  virtual int GetBuddyProfile(CString id, IBuddyProfile** out) = 0;
  virtual int Reserved2() = 0;  // 0
  virtual int GetSessionState() = 0;
  // The own account's profile, lent until the session ends, without its
  // passwords; null before sign-in.
  virtual IUserProfile* GetUserProfile() = 0;
  virtual int Reserved5(CString text) = 0;  // 1
  virtual int Reserved6(CString text) = 0;  // 1
  virtual int Reserved7(CString text) = 0;  // 1
  virtual int Reserved8(CString text) = 0;  // 1
  virtual IPluginDataFactory* GetPluginDataFactory() = 0;
  // With a reference for the caller; null before the settings load.
  virtual IXMPPConnProperties* GetConnectionProperties() = 0;
  // The plug-in's own data folder, created on demand, ending in "\"; empty
  // when the plug-in's path names no file.
  virtual CString GetPluginDataFolder(IPluginInfo* info) = 0;
  // 1 and a copy of the buddy list, which the caller releases; 0 without one.
  virtual int GetBuddyList(IBuddyList** out) = 0;
};

// How a plug-in reports to the core; the events reach the ring as
// application events of the plug-in manager. Both copy what they are given:
// the caller keeps its own records.
struct IPluginInitiatedEventListener {
  // One of the plug-in's UI elements changed (PE_UI_ELEMENT_EVENT).
  virtual HRESULT OnUIElementEvent(IDataContainer* element) = 0;
  // A PluginEvent code with its data: a record for most codes, a
  // CPluginRecordList for the codes that carry a list.
  virtual HRESULT PostPluginEvent(IPluginEventData* event) = 0;
};

// A plug-in instance. The manager's calls and their order: Initialize and
// OnInitialize after creation, OnSessionReady once per session, OnUIAction
// for actions and broadcasts, Uninitialize before the free export. Results
// are not looked at.
struct IPlugin {
  virtual HRESULT Initialize(ISessionDataProvider* session, IPluginInitiatedEventListener* listener,
                             IPluginInfo* info) = 0;
  virtual HRESULT Reserved1() = 0;
  virtual HRESULT OnInitialize() = 0;
  virtual HRESULT Uninitialize() = 0;
  virtual HRESULT OnSessionReady() = 0;
  // element and data are lent for the call; data may be null.
  virtual HRESULT OnUIAction(IPluginUIElement* element, PluginEvent event, IDataSource* data) = 0;
  virtual HRESULT Reserved6() = 0;
  virtual HRESULT GetUIElements(CPluginUIElementList& elements) = 0;
  virtual HRESULT GetWindowElements(CPluginWindowElementList& elements) = 0;
};

// The newer instance: IPlugin's slots, then web replies and core notices
// (only for plug-ins of type PT_PLUGIN2 exactly).
struct IPlugin2 : public IPlugin {
  virtual HRESULT Reserved9() = 0;
  virtual HRESULT Reserved10() = 0;
  virtual HRESULT Reserved11() = 0;
  virtual HRESULT Reserved12() = 0;
  // The reply to a web request the plug-in posted, lent for the call.
  virtual HRESULT OnWebResponse(IWebRequest* request) = 0;
  virtual HRESULT OnCoreNotify(int code, IDataContainer* data) = 0;
};

// The exports, by plain C name. The description export fills the record it
// is given; a negative result means the library is no usable plug-in. A
// create export stores the new instance in *out (null on entry) and returns
// 0 or more on success; a free export gets the same pointer back at unload.
extern "C" {
typedef HRESULT(CDECL* PFN_GetPluginInstanceInfo)(IPluginInfo* info);
typedef HRESULT(CDECL* PFN_CreatePluginInstance)(IPlugin** out);
typedef HRESULT(CDECL* PFN_FreePluginInstance)(IPlugin** instance);
typedef HRESULT(CDECL* PFN_CreatePlugin2Instance)(IPlugin2** out);
typedef HRESULT(CDECL* PFN_FreePlugin2Instance)(IPlugin2** instance);
}

#define PLUGIN_INFO_EXPORT "GetPluginInstanceInfo"
#define PLUGIN_CREATE_VOICE_EXPORT "CreateVoicePluginInstance"
#define PLUGIN_FREE_VOICE_EXPORT "FreeVoicePluginInstance"
#define PLUGIN_CREATE_PROMO_EXPORT "CreatePromoPluginInstance"
#define PLUGIN_CREATE_VOICE_RECORDER_EXPORT "CreateVoiceRecorderPluginInstance"
#define PLUGIN_FREE_VOICE_RECORDER_EXPORT "FreeVoiceRecorderPluginInstance"
#define PLUGIN_CREATE_PLUGIN2_EXPORT "CreatePlugin2Instance"
#define PLUGIN_FREE_PLUGIN2_EXPORT "FreePlugin2Instance"

// What marks a web request as a plug-in's: IWebRequest::SetParameters with
// this requester key, and the plug-in's id through SetRequesterPluginId.
constexpr int PLUGIN_REQUESTER_KEY = 2;
