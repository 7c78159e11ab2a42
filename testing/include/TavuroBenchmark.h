// Google Benchmark for Winelib programs. Its header takes Windows branches
// under _WIN32 and would no longer match Debian's prebuilt library, so the
// macro is hidden while it is included.
#pragma once
#include "Shared/LinuxHeadersBegin.h"
#include <benchmark/benchmark.h>
#include "Shared/LinuxHeadersEnd.h"
