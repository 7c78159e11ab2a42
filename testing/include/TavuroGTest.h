// GoogleTest and GoogleMock for Winelib test programs. Their headers take
// Windows branches under _WIN32 and would no longer match Debian's prebuilt
// libraries, so the macro is hidden while they are included.
#pragma once
#pragma push_macro("_WIN32")
#pragma push_macro("WIN32")
#pragma push_macro("_WIN64")
#undef _WIN32
#undef WIN32
#undef _WIN64
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#pragma pop_macro("_WIN64")
#pragma pop_macro("WIN32")
#pragma pop_macro("_WIN32")
