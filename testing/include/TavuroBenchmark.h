// Google Benchmark for Winelib programs. Its header takes Windows branches
// under _WIN32 and would no longer match Debian's prebuilt library, so the
// macro is hidden while it is included.
#pragma once
#pragma push_macro("_WIN32")
#pragma push_macro("WIN32")
#pragma push_macro("_WIN64")
#undef _WIN32
#undef WIN32
#undef _WIN64
#include <benchmark/benchmark.h>
#pragma pop_macro("_WIN64")
#pragma pop_macro("WIN32")
#pragma pop_macro("_WIN32")
