// The service factory: interface ids and names to the shared services.
#include "Utils/CUtilsServiceFactory.h"
#include "Utils/CCompressionService.h"
#include "Utils/CRegistryService.h"
#include "Utils/CSystemService.h"
#include "Utils/CWebService.h"
#include "Utils/CXMLParserService.h"

namespace {

// Hands out a shared service with a reference added for the caller.
HRESULT LendService(IUnknown* service, void** out)
{
  service->AddRef();
  *out = service;
  return S_OK;
}

// Names match exactly: whole text, code unit by code unit, case included.
bool SameName(LPCWSTR name, const wchar_t* known)
{
  return CString(name).Compare(known) == 0;
}

} // namespace

CUtilsServiceFactory::CUtilsServiceFactory()
  : m_systemService(new CSystemService()),
    m_compressionService(new CCompressionService()),
    m_registryService(new CRegistryService()),
    m_xmlParserService(new CXMLParserService())
{
}

CUtilsServiceFactory::~CUtilsServiceFactory()
{
  // In the order of creation; a holder of a service keeps it alive past this.
  m_systemService->Release();
  m_compressionService->Release();
  m_registryService->Release();
  m_xmlParserService->Release();
}

bool CUtilsServiceFactory::AnswersInterface(REFIID iid) const
{
  return TavuroIsEqualIID(iid, IID_IApplicationCom) || TavuroIsEqualIID(iid, IID_IUtilsServiceFactory);
}

HRESULT STDMETHODCALLTYPE CUtilsServiceFactory::QueryInterface(REFIID iid, void** out)
{
  if (out == nullptr)
    return E_POINTER;
  if (TavuroIsEqualIID(iid, IID_IWebService))
    return CreateWebService(out);
  if (TavuroIsEqualIID(iid, IID_ISystemService))
    return LendService(static_cast<ISystemService*>(m_systemService), out);
  if (TavuroIsEqualIID(iid, IID_ICompressionService))
    return LendService(static_cast<ICompressionService*>(m_compressionService), out);
  if (TavuroIsEqualIID(iid, IID_IRegistryService))
    return LendService(static_cast<IRegistryService*>(m_registryService), out);
  if (TavuroIsEqualIID(iid, IID_IXMLParserService))
    return LendService(static_cast<IXMLParserService*>(m_xmlParserService), out);
  return TApplicationCom::QueryInterface(iid, out);
}

HRESULT CUtilsServiceFactory::GetVersion(DWORD* out)
{
  if (out != nullptr)
    *out = TAVURO_COMPONENT_VERSION;
  return 0;
}

HRESULT CUtilsServiceFactory::GetService(REFIID iid, void** out)
{
  return QueryInterface(iid, out);
}

HRESULT CUtilsServiceFactory::GetServiceByName(LPCWSTR name, void** out)
{
  if (name == nullptr || out == nullptr)
    return E_FAIL;
  if (SameName(name, L"servicefactory"))
    return TApplicationCom::QueryInterface(IID_IUtilsServiceFactory, out);
  if (SameName(name, L"webservice"))
    return QueryInterface(IID_IWebService, out);
  if (SameName(name, L"compressionservice"))
    return QueryInterface(IID_ICompressionService, out);
  if (SameName(name, L"systemservice"))
    return QueryInterface(IID_ISystemService, out);
  if (SameName(name, L"registryservice"))
    return QueryInterface(IID_IRegistryService, out);
  return E_FAIL;
}

HRESULT CUtilsServiceFactory::CreateWebService(void** out)
{
  // The new object's first reference is the caller's.
  CWebService* service = new (std::nothrow) CWebService();
  if (service == nullptr)
    return E_OUTOFMEMORY;
  *out = static_cast<IWebService*>(service);
  return S_OK;
}
