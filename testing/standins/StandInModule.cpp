// The exports of a stand-in layer module: the component object, its control
// for the tests, and the journal entries of loading and unloading. The
// module's key comes from STANDIN_KEY; a variant build (STANDIN_VARIANT)
// leaves an export out (STANDIN_NO_CREATE, STANDIN_NO_DESTROY) and can be
// told to make no object.
#include "testing/standins/CStandInLayer.h"

namespace {

// Made at load and freed at unload by hand: static destructors may already
// have run when the module's unload reaches DllMain.
CStandInJournal* s_journal = nullptr;

} // namespace

#ifndef STANDIN_NO_CREATE
extern "C" HRESULT WINAPI CreateAppComInstance(void** out)
{
  if (out == nullptr)
    return E_POINTER;
#ifdef STANDIN_VARIANT
  wchar_t flag[8];
  if (GetEnvironmentVariableW(STANDIN_NULL_OBJECT_VARIABLE, flag, 8) > 0 && flag[0] == L'1')
    return S_OK;
#endif
  CStandInLayer* layer = new CStandInLayer(static_cast<tagAPPCOM_ID>(STANDIN_KEY), *s_journal);
  s_journal->Append(STANDIN_KEY, SIC_CREATE, 0, 0, 0, reinterpret_cast<ULONG_PTR>(layer));
  HRESULT hr = layer->QueryInterface(IID_IApplicationCom, out);
  layer->Release();
  return hr;
}
#endif

#ifndef STANDIN_NO_DESTROY
extern "C" HRESULT WINAPI DestroyAppComInstance(IApplicationCom** pp)
{
  return DestroyComponentInstance(pp);
}
#endif

extern "C" IStandInControl* WINAPI GetStandInControl()
{
  return CStandInLayer::Current();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    s_journal = new CStandInJournal();
    s_journal->OpenDefault();
    s_journal->Append(STANDIN_KEY, SIC_LOAD);
  } else if (reason == DLL_PROCESS_DETACH) {
    s_journal->Append(STANDIN_KEY, SIC_UNLOAD);
    // At the process's exit objects of the module may still be released
    // after this; only a FreeLibrary guarantees they are gone.
    if (reserved == nullptr) {
      delete s_journal;
      s_journal = nullptr;
    }
  }
  return TRUE;
}
