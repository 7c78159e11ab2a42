// Included before the headers of a library built for Linux (gloox, litehtml,
// GoogleTest, Google Benchmark), with LinuxHeadersEnd.h after them. Those
// headers take Windows branches under _WIN32, which would no longer match
// Debian's prebuilt libraries, so the macros are hidden in between.
// No include guard: each use pushes and hides the macros again.
#pragma push_macro("_WIN32")
#pragma push_macro("WIN32")
#pragma push_macro("_WIN64")
#undef _WIN32
#undef WIN32
#undef _WIN64
