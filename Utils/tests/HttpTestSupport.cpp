// What every HTTP test needs once: TavuroUtils loaded as a module of the
// process (its classes are used through the ELF part, so the program must
// import one of its exports for Wine to initialise it) and Winsock started.
#include <windows.h>
#include "Platform/Afx/AfxSock.h"
#include "Shared/ApplicationCom.h"

extern "C" HRESULT WINAPI CreateAppComInstance(void** out);

namespace {

struct CUtilsModuleLink {
  CUtilsModuleLink()
  {
    volatile PFN_CreateAppComInstance create = &CreateAppComInstance;
    (void)create;
    AfxSocketInit();
  }
} g_utilsModuleLink;

} // namespace
