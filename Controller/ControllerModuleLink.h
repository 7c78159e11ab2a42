// Makes every program or module that uses the configuration's classes import
// TavuroController.dll, so Wine loads and initialises it as a module (its
// imports are bound and DllMain runs) before the user. Only the address is
// taken: nothing is called during load.
#pragma once
#include <windows.h>

extern "C" int CDECL TavuroControllerModuleLink();

namespace {
__attribute__((used)) int(CDECL* const s_tavuroControllerModuleLink)() = &TavuroControllerModuleLink;
}
