// Makes every module that includes the UI's headers import TavuroUI.dll, so
// Wine loads and initialises it as a module (its DllMain runs, its
// templates are found) before the including module. Only the address is
// taken: nothing is called during load.
#pragma once
#include "Sabrel/SabrelModuleLink.h"

extern "C" int CDECL TavuroUIModuleLink();

namespace {
__attribute__((used)) int(CDECL* const s_tavuroUIModuleLink)() = &TavuroUIModuleLink;
}
