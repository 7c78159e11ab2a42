// TavuroUtils' component object: the service factory that owns one shared
// instance of each service and makes a new web-service object per request.
#pragma once
#include "Shared/ComBase.h"
#include "Shared/IUtilsServiceFactory.h"

class CSystemService;
class CCompressionService;
class CRegistryService;
class CXMLParserService;

class CUtilsServiceFactory final : public TApplicationCom<CUtilsServiceFactory, IUtilsServiceFactory> {
public:
  CUtilsServiceFactory();
  ~CUtilsServiceFactory() override;

  bool AnswersInterface(REFIID iid) const;
  // The factory's own ids, the shared services and the web-service object.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  HRESULT GetVersion(DWORD* out) override;
  HRESULT GetService(REFIID iid, void** out) override;
  HRESULT GetServiceByName(LPCWSTR name, void** out) override;

private:
  // A new web-service object owned by the caller.
  HRESULT CreateWebService(void** out);

  CSystemService* m_systemService;
  CCompressionService* m_compressionService;
  CRegistryService* m_registryService;
  CXMLParserService* m_xmlParserService;
};
