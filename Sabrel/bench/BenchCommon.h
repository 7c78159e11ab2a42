// What the skin engine's benchmark programs share: a millisecond clock,
// the process's memory, and the Windows form of a Unix path.
#pragma once
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <string>
#include "Platform/Afx/Afx.h"

namespace sabrel_bench {

inline double Now()
{
  LARGE_INTEGER f;
  LARGE_INTEGER c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

inline double MemoryMB()
{
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return static_cast<double>(counters.PagefileUsage) / (1024.0 * 1024.0);
}

inline CString DosPath(const std::string& unixPath)
{
  std::string p = "Z:" + unixPath;
  std::replace(p.begin(), p.end(), '/', '\\');
  return CString(CA2W(p.c_str(), CP_UTF8));
}

} // namespace sabrel_bench
