// AfxSocketInit: starts Winsock (version 2.2) for the process once.
#pragma once
#include <windows.h>

// TRUE when Winsock is available; the first call starts it, later calls
// only report. lpwsaData, when given, receives the startup data (WSADATA).
BOOL AfxSocketInit(void* lpwsaData = nullptr);
