// litehtml for Winelib code. Its headers take Windows branches under _WIN32
// (wide strings, other pointer types) and would no longer match Debian's
// prebuilt library, so the macros are hidden while they are included.
#pragma once
#pragma push_macro("_WIN32")
#pragma push_macro("WIN32")
#pragma push_macro("_WIN64")
#undef _WIN32
#undef WIN32
#undef _WIN64
#include <litehtml/litehtml.h>
#include <litehtml/el_text.h>
#include <litehtml/el_space.h>
#include <litehtml/el_break.h>
#pragma pop_macro("_WIN64")
#pragma pop_macro("WIN32")
#pragma pop_macro("_WIN32")
