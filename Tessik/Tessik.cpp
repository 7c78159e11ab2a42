// Tessik's exports: the component object and the older factory. The module
// is an extension library of the class library and joins its resource chain.
#include <new>
#include "Platform/Afx/Afx.h"
#include "Tessik/CDataFactory.h"
#include "Tessik/CDataFactory2.h"

namespace {

AFX_EXTENSION_MODULE s_extensionModule;

} // namespace

extern "C" HRESULT WINAPI CreateAppComInstance(void** out)
{
  return CreateComponentInstance<CDataFactory2>(out);
}

extern "C" HRESULT WINAPI DestroyAppComInstance(IApplicationCom** pp)
{
  return DestroyComponentInstance(pp);
}

extern "C" HRESULT WINAPI CreateDataFactoryInstance(IDataFactory** out)
{
  if (out == nullptr)
    return E_FAIL;
  *out = new (std::nothrow) CDataFactory();
  return *out != nullptr ? S_OK : E_FAIL;
}

extern "C" HRESULT WINAPI FreeDataFactoryInstance(IDataFactory** pp)
{
  if (pp == nullptr || *pp == nullptr)
    return E_FAIL;
  delete static_cast<CDataFactory*>(*pp);
  *pp = nullptr;
  return S_OK;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
  return AfxExtensionModuleEntry(s_extensionModule, instance, reason);
}
