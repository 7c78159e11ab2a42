// Makes every module that includes the skin engine's headers import
// Sabrel.dll, so Wine loads and initialises it as a module (its DllMain
// runs, its resources are found) before the including module. Only the
// address is taken: nothing is called during load.
#pragma once
#include "Platform/Afx/AfxModuleLink.h"

extern "C" int CDECL SabrelModuleLink();

namespace {
__attribute__((used)) int(CDECL* const s_sabrelModuleLink)() = &SabrelModuleLink;
}
