// Helpers the class layer's window tests share: a message log and fixture
// paths. The pump, input, screenshots and probes are the shared ones of
// testing/ (WindowTestHelpers.h); linked with the layer, the pump walks its
// PreTranslateMessage chain.
#pragma once
#include <windows.h>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "TestPaths.h"
#include "WindowTestHelpers.h"
#include "Platform/Afx/Afx.h"

namespace afx_test {

// What the test windows' handlers record, one entry per call.
struct CallLog {
  std::vector<std::string> calls;

  void Add(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
  {
    char buf[256];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    calls.emplace_back(buf);
  }
  std::string Joined() const
  {
    std::string out;
    for (const std::string& c : calls)
      out += (out.empty() ? "" : " ") + c;
    return out;
  }
  void Clear() { calls.clear(); }
};

// A fixture image of the layer's tests, as a Windows path.
inline CString FixtureImage(const char* name)
{
  std::string path = tavuro_test::SourceDirUnix() + "/Platform/Afx/tests/fixtures/images/" + name;
  return CString(tavuro_test::W(tavuro_test::DosPath(path)));
}

} // namespace afx_test
