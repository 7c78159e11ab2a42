// GoogleTest and GoogleMock for Winelib test programs. Their headers take
// Windows branches under _WIN32 and would no longer match Debian's prebuilt
// libraries, so the macro is hidden while they are included.
#pragma once
#include "Shared/LinuxHeadersBegin.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "Shared/LinuxHeadersEnd.h"
