// The TavuroController module: its exports (the controller object for the
// launcher), its entry point and its link anchor.
#include <windows.h>
#include "Controller/CController.h"
#include "Controller/ControllerModuleLink.h"
#include "Platform/Afx/Afx.h"

namespace {

AFX_EXTENSION_MODULE s_extensionModule;

} // namespace

extern "C" HRESULT WINAPI CreateAppComInstance(void** out)
{
  return CreateComponentInstance<CController>(out);
}

extern "C" HRESULT WINAPI DestroyAppComInstance(IApplicationCom** pp)
{
  return DestroyComponentInstance(pp);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    if (!AfxInitExtensionModule(s_extensionModule, instance))
      return FALSE;
    new CDynLinkLibrary(s_extensionModule);
  } else if (reason == DLL_PROCESS_DETACH) {
    AfxTermExtensionModule(s_extensionModule);
  }
  return TRUE;
}

extern "C" int CDECL TavuroControllerModuleLink()
{
  return 0;
}
