// Makes every module that includes the builder's headers import
// TavuroDynamicUI.dll, so Wine loads and initialises it as a module (its
// DllMain runs and makes the chat-toolbar creator) before the including
// module. Only the address is taken.
#pragma once
#include "Sabrel/SabrelModuleLink.h"

extern "C" int CDECL DynamicUIModuleLink();

namespace {
__attribute__((used)) int(CDECL* const s_dynamicUIModuleLink)() = &DynamicUIModuleLink;
}
