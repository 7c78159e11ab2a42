// litehtml for Winelib code. Its headers take Windows branches under _WIN32
// (wide strings, other pointer types) and would no longer match Debian's
// prebuilt library, so the macros are hidden while they are included.
#pragma once
#include "Shared/LinuxHeadersBegin.h"
#include <litehtml/litehtml.h>
#include <litehtml/el_text.h>
#include <litehtml/el_space.h>
#include <litehtml/el_break.h>
#include "Shared/LinuxHeadersEnd.h"
