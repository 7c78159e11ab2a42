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
  return AfxExtensionModuleEntry(s_extensionModule, instance, reason);
}

extern "C" int CDECL TavuroControllerModuleLink()
{
  return 0;
}
