// Plugin's exports: the plug-in manager's component object. The module is an
// extension library of the class library and joins its resource chain.
#include "Platform/Afx/Afx.h"
#include "PluginMgr/PluginManager.h"

namespace {

AFX_EXTENSION_MODULE s_extensionModule;

} // namespace

extern "C" HRESULT WINAPI CreateAppComInstance(void** out)
{
  return CreateComponentInstance<PluginManager>(out);
}

extern "C" HRESULT WINAPI DestroyAppComInstance(IApplicationCom** pp)
{
  return DestroyComponentInstance(pp);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
  return AfxExtensionModuleEntry(s_extensionModule, instance, reason);
}
