// TavuroUI's exports: the view layer's component object. The module is an
// extension library of the class layer, so its dialog templates are found
// through the resource chain, and it hands its handle to the skin engine,
// which loads the UI's templates and registers the popup-menu skinning
// under it.
#include "DynamicUI/DynamicUIModuleLink.h"
#include "Platform/Afx/Afx.h"
#include "Sabrel/Core/CSkinManager.h"
#include "UI/Shell/CTavuroViewLayer.h"

namespace {

AFX_EXTENSION_MODULE s_extensionModule;

} // namespace

extern "C" int CDECL TavuroUIModuleLink()
{
  return 1;
}

extern "C" HRESULT WINAPI CreateAppComInstance(void** out)
{
  return CreateComponentInstance<CTavuroViewLayer>(out);
}

extern "C" HRESULT WINAPI DestroyAppComInstance(IApplicationCom** pp)
{
  return DestroyComponentInstance(pp);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
  if (!AfxExtensionModuleEntry(s_extensionModule, instance, reason))
    return FALSE;
  if (reason == DLL_PROCESS_ATTACH)
    CSkinManager::SetInstanceHandle(instance);
  return TRUE;
}
