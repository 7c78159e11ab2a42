// TavuroUtils' exports: the service factory as the library's component
// object. The library is not an extension module of the class library.
#include "Utils/CUtilsServiceFactory.h"

extern "C" HRESULT WINAPI CreateAppComInstance(void** out)
{
  return CreateComponentInstance<CUtilsServiceFactory>(out);
}

extern "C" HRESULT WINAPI DestroyAppComInstance(IApplicationCom** pp)
{
  return DestroyComponentInstance(pp);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
  if (reason == DLL_PROCESS_ATTACH)
    DisableThreadLibraryCalls(instance);
  return TRUE;
}
