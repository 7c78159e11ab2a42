// Makes every module that includes the class-library layer import Afx.dll,
// so Wine loads and initialises it as a module (its DllMain runs, its
// resources are found) before the including module. Only the address is
// taken: nothing is called during load.
#pragma once
#include <windows.h>

extern "C" int CDECL AfxModuleLink();

namespace {
__attribute__((used)) int(CDECL* const s_afxModuleLink)() = &AfxModuleLink;
}
