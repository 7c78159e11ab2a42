// Brings back the macros that LinuxHeadersBegin.h hid.
// No include guard: it closes each use of LinuxHeadersBegin.h.
#pragma pop_macro("_WIN64")
#pragma pop_macro("WIN32")
#pragma pop_macro("_WIN32")
