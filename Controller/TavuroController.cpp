// The TavuroController module's entry point and link anchor.
#include <windows.h>
#include "Controller/ControllerModuleLink.h"
#include "Platform/Afx/Afx.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
  if (reason == DLL_PROCESS_ATTACH)
    DisableThreadLibraryCalls(instance);
  return TRUE;
}

extern "C" int CDECL TavuroControllerModuleLink()
{
  return 0;
}
