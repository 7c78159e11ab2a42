// The layer's module entry, its link anchor, the process-wide module state
// and the resource chain.
#include "Platform/Afx/AfxModule.h"
#include <mutex>
#include <vector>
#include "Platform/Afx/AfxPath.h"

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

namespace {

// Guards the chain. Resources are searched outside it: FindResourceW takes
// the loader lock, which a library's DllMain holds while it joins the chain.
std::mutex g_chainLock;

AFX_MODULE_STATE& State()
{
  static AFX_MODULE_STATE s_state = {nullptr, nullptr, nullptr, nullptr};
  return s_state;
}

CString& AppName()
{
  static CString s_appName;
  return s_appName;
}

// The modules to search, in order, as they are now.
std::vector<HMODULE> SearchOrder()
{
  std::vector<HMODULE> order;
  order.push_back(AfxGetResourceHandle());
  std::lock_guard<std::mutex> lock(g_chainLock);
  for (int pass = 0; pass < 2; ++pass)
    for (CDynLinkLibrary* p = State().m_pFirstDLL; p != nullptr; p = p->m_pNextDLL)
      if ((p->m_bSystem != FALSE) == (pass == 1) && p->m_hResource != nullptr)
        order.push_back(p->m_hResource);
  return order;
}

// Whether hModule's string table has a non-empty text for nID.
bool HasString(HMODULE hModule, UINT nID)
{
  HRSRC hRes = ::FindResourceW(hModule, MAKEINTRESOURCEW((nID >> 4) + 1), MAKEINTRESOURCEW(6));
  if (hRes == nullptr)
    return false;
  HGLOBAL hData = ::LoadResource(hModule, hRes);
  const WORD* p = hData != nullptr ? static_cast<const WORD*>(::LockResource(hData)) : nullptr;
  if (p == nullptr)
    return false;
  // A block holds sixteen counted texts, one after another.
  const WORD* end = p + ::SizeofResource(hModule, hRes) / sizeof(WORD);
  for (UINT i = 0; i < (nID & 15); ++i) {
    if (p >= end)
      return false;
    p += 1 + *p;
  }
  return p < end && *p != 0;
}

} // namespace

extern "C" int CDECL AfxModuleLink()
{
  return 1;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
  if (dwReason == DLL_PROCESS_ATTACH)
    ::DisableThreadLibraryCalls(hInstance);
  return TRUE;
}

AFX_MODULE_STATE* AfxGetModuleState()
{
  AFX_MODULE_STATE& state = State();
  if (state.m_hCurrentInstanceHandle == nullptr)
    state.m_hCurrentInstanceHandle = ::GetModuleHandleW(nullptr);
  return &state;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(nullptr)
{
  Join();
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE), m_pNextDLL(nullptr)
{
  Join();
}

void CDynLinkLibrary::Join()
{
  std::lock_guard<std::mutex> lock(g_chainLock);
  m_pNextDLL = State().m_pFirstDLL;
  State().m_pFirstDLL = this;
}

CDynLinkLibrary::~CDynLinkLibrary()
{
  std::lock_guard<std::mutex> lock(g_chainLock);
  for (CDynLinkLibrary** pp = &State().m_pFirstDLL; *pp != nullptr; pp = &(*pp)->m_pNextDLL) {
    if (*pp == this) {
      *pp = m_pNextDLL;
      break;
    }
  }
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule)
{
  if (hModule == nullptr)
    return FALSE;
  if (!state.bInitialized) {
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
  }
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL)
{
  if (!state.bInitialized)
    return;
  // Takes this module's libraries out of the chain, then deletes them
  // outside the lock (their destructors take it).
  std::vector<CDynLinkLibrary*> leaving;
  {
    std::lock_guard<std::mutex> lock(g_chainLock);
    for (CDynLinkLibrary* p = State().m_pFirstDLL; p != nullptr; p = p->m_pNextDLL)
      if (p->m_hModule == state.hModule)
        leaving.push_back(p);
  }
  for (CDynLinkLibrary* p : leaving)
    delete p;
  state.bInitialized = FALSE;
}

HINSTANCE AfxLoadLibrary(LPCWSTR lpszModuleName)
{
  return ::LoadLibraryW(lpszModuleName);
}

HINSTANCE AfxLoadLibraryEx(LPCWSTR lpFileName, HANDLE hFile, DWORD dwFlags)
{
  return ::LoadLibraryExW(lpFileName, hFile, dwFlags);
}

BOOL AfxFreeLibrary(HINSTANCE hInstLib)
{
  return hInstLib != nullptr && ::FreeLibrary(hInstLib);
}

HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType)
{
  for (HMODULE hModule : SearchOrder())
    if (::FindResourceW(hModule, lpszName, lpszType) != nullptr)
      return hModule;
  return AfxGetResourceHandle();
}

HINSTANCE AfxFindStringResourceHandle(UINT nID)
{
  for (HMODULE hModule : SearchOrder())
    if (HasString(hModule, nID))
      return hModule;
  return AfxGetResourceHandle();
}

HINSTANCE AfxGetResourceHandle()
{
  AFX_MODULE_STATE* pState = AfxGetModuleState();
  return pState->m_hCurrentResourceHandle != nullptr ? pState->m_hCurrentResourceHandle
                                                     : pState->m_hCurrentInstanceHandle;
}

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
  AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

HINSTANCE AfxGetInstanceHandle()
{
  return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

LPCWSTR AfxGetAppName()
{
  AFX_MODULE_STATE* pState = AfxGetModuleState();
  if (pState->m_lpszCurrentAppName != nullptr)
    return pState->m_lpszCurrentAppName;
  static std::once_flag s_once;
  std::call_once(s_once, [] {
    WCHAR path[MAX_PATH] = {0};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString file(path);
    AppName() = AfxPathTitle(file.Mid(AfxPathNameStart(file)));
  });
  return AppName();
}

BOOL AfxExtensionModuleEntry(AFX_EXTENSION_MODULE& state, HINSTANCE instance, DWORD reason)
{
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    if (!AfxInitExtensionModule(state, instance))
      return FALSE;
    new CDynLinkLibrary(state);
  } else if (reason == DLL_PROCESS_DETACH) {
    AfxTermExtensionModule(state);
  }
  return TRUE;
}
