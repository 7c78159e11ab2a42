// The dynamic UI builder's module: an extension library of the class
// layer. It holds the process-wide chat-toolbar creator from its load to
// its unload.
#include "DynamicUI/CToolbarUICreator.h"
#include "Platform/Afx/Afx.h"

namespace {

AFX_EXTENSION_MODULE s_extensionModule;

} // namespace

extern "C" int CDECL DynamicUIModuleLink()
{
  return 1;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
  if (!AfxExtensionModuleEntry(s_extensionModule, instance, reason))
    return FALSE;
  if (reason == DLL_PROCESS_ATTACH) {
    CToolbarUICreator::CreateChatToolbarCreator();
  } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    // At process exit the records' library may be gone already: the
    // creator's copies are freed only when this library is unloaded.
    CToolbarUICreator::DestroyChatToolbarCreator();
  }
  return TRUE;
}
