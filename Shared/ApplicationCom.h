// The component model that every library of the system carries: the base
// interface, the layer interfaces of the event ring, the event listener, the
// component keys and states, and the two exports of every component library.
// Interfaces hold no virtual destructors and no overloads, so their slot order
// is exactly the order written here.
#pragma once
#include <windows.h>
#include <unknwn.h>
#include "Shared/InterfaceIds.h"

struct IApplicationEvent;
struct IGlobalConfig2;

// Component keys: keys of the controller's component table and source keys
// of application events.
enum tagAPPCOM_ID {
  APPCOM_PROTOCOL = 0,
  APPCOM_VIEW = 1,
  APPCOM_PLUGIN = 2,
  APPCOM_UTILS = 3,
  APPCOM_DATAFACTORY = 4,
  APPCOM_BRAND = 5,
  APPCOM_NETWORK = 6,
  APPCOM_XMPP = 7,
  APPCOM_WS = 8,
  APPCOM_UNSET = 9,
};

// State of one loaded library in the controller.
enum tagAPPCOM_STATE {
  ACS_UNLOADED = 0,
  ACS_LOADED = 1,
  ACS_INITIALIZED = 2,
  ACS_STOPPED = 3,
  ACS_RUNNING = 4,
  ACS_STOPPING = 5,
};

// Base of every component object and service: IUnknown's three slots, then
// plain virtual members.
struct IApplicationCom : public IUnknown {
  virtual HRESULT GetVersion(DWORD* out) = 0;
};

// Contract of the four members of the event ring.
struct IApplicationLayer : public IApplicationCom {
  virtual HRESULT Initialize(IGlobalConfig2* config) = 0;
  virtual HRESULT Uninitialize() = 0;
  virtual HRESULT Run() = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT FireEvent(IApplicationEvent* evt) = 0;
  virtual HRESULT HandleEvent(IApplicationEvent* evt) = 0;
  virtual HRESULT SetEventListener(struct IEventListener* listener) = 0;
  virtual struct IEventListener* GetEventListener() = 0;
  virtual HRESULT SetGlobalConfig(IGlobalConfig2* config) = 0;
  virtual IGlobalConfig2* GetGlobalConfig() = 0;
};

struct IViewLayer2 : public IApplicationLayer {
  virtual int GetFlags() = 0;
  virtual HRESULT SetFlags(int flags) = 0;
};

struct IXMPPLayer : public IApplicationLayer {};
struct IWSLayer : public IApplicationLayer {};
struct IPluginLayer2 : public IApplicationLayer {};

// What the launcher drives, in this order and on one thread.
struct IControllerLayer2 : public IApplicationCom {
  virtual HRESULT StartApplication() = 0;
  virtual HRESULT StopApplication() = 0;
  virtual HRESULT RunApplication() = 0;
};

// The controller's receiver of every event a layer fires.
struct IEventListener {
  virtual HRESULT OnEvent(IApplicationEvent* evt) = 0;
};

// The two exports of every component library, by plain C name.
extern "C" {
typedef HRESULT(WINAPI* PFN_CreateAppComInstance)(void** out);
typedef HRESULT(WINAPI* PFN_DestroyAppComInstance)(IApplicationCom** pp);
}

#define TAVURO_CREATE_APPCOM_EXPORT "CreateAppComInstance"
#define TAVURO_DESTROY_APPCOM_EXPORT "DestroyAppComInstance"

// The version word that most component objects write.
constexpr DWORD TAVURO_COMPONENT_VERSION = 0x01000001;

// GetProcAddress typed as the export's function type.
template <class T>
T GetModuleExport(HMODULE module, const char* name)
{
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
