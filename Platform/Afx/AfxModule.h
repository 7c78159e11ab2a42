// Modules and resources: the state the layer keeps once for the process
// (instance and resource handles, the application's name) and the resource
// chain. Each extension library joins the chain from its DllMain:
//   static AFX_EXTENSION_MODULE s_module;
//   DLL_PROCESS_ATTACH: if (!AfxInitExtensionModule(s_module, hInstance)) return FALSE;
//                       new CDynLinkLibrary(s_module);
//   DLL_PROCESS_DETACH: AfxTermExtensionModule(s_module);
// AfxFindResourceHandle then finds a dialog template, menu, bitmap, string
// table or RT_HTML page in whichever module of the chain holds it.
#pragma once
#include <windows.h>
#include "Platform/Afx/CCmdTarget.h"
#include "Platform/Afx/CString.h"

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
};

// One module's place in the resource chain; it leaves the chain when it is
// deleted (AfxTermExtensionModule deletes those of its module).
class CDynLinkLibrary : public CCmdTarget {
  DECLARE_DYNAMIC(CDynLinkLibrary)
public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
  virtual ~CDynLinkLibrary();

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;  // searched after every other library
  CDynLinkLibrary* m_pNextDLL;

private:
  void Join();
};

// What the layer keeps once for the process.
struct AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle;  // the program's module
  HINSTANCE m_hCurrentResourceHandle;  // searched first; the program's module unless set
  LPCWSTR m_lpszCurrentAppName;        // the program file's title unless set
  CDynLinkLibrary* m_pFirstDLL;        // the chain, most recently joined first
};
AFX_MODULE_STATE* AfxGetModuleState();

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);
// The DllMain body of an extension library: joins the resource chain at
// attach and leaves it at detach. FALSE when the module cannot join.
BOOL AfxExtensionModuleEntry(AFX_EXTENSION_MODULE& state, HINSTANCE instance, DWORD reason);

HINSTANCE AfxLoadLibrary(LPCWSTR lpszModuleName);
HINSTANCE AfxLoadLibraryEx(LPCWSTR lpFileName, HANDLE hFile, DWORD dwFlags);
BOOL AfxFreeLibrary(HINSTANCE hInstLib);

// The module that holds the resource: the resource handle first, then each
// library of the chain (system libraries last); the resource handle when
// none does.
HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType);
// The same for string nID: the first module whose string table has a text
// for that id (a block of sixteen may be split between modules).
HINSTANCE AfxFindStringResourceHandle(UINT nID);

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
HINSTANCE AfxGetInstanceHandle();
// The application's name: as set in the module state, else the title of the
// program file (its name without folder and extension).
LPCWSTR AfxGetAppName();
