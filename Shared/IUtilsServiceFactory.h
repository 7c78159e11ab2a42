// The utilities library's entry interface: its shared services by interface
// id or by name, and a new web-service object for every request of one.
#pragma once
#include "Shared/ApplicationCom.h"

struct IUtilsServiceFactory : public IApplicationCom {
  // Exactly QueryInterface with the same arguments.
  virtual HRESULT GetService(REFIID iid, void** out) = 0;
  // "servicefactory", "webservice", "compressionservice", "systemservice" or
  // "registryservice", compared exactly (case matters); E_FAIL otherwise.
  virtual HRESULT GetServiceByName(LPCWSTR name, void** out) = 0;
};

// The version word of the registry, system and compression services.
constexpr DWORD TAVURO_SERVICE_VERSION = 0x10000001;
