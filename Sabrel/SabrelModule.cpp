// The skin engine module: an extension library of the class layer, so that
// the engine's resources and runtime classes are found through the chain.
#include "Platform/Afx/Afx.h"

namespace {

AFX_EXTENSION_MODULE s_extensionModule;

} // namespace

extern "C" int CDECL SabrelModuleLink()
{
  return 1;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
  return AfxExtensionModuleEntry(s_extensionModule, instance, reason);
}
