// Peak memory of one large web-service reply through the layer: the rise of
// the process's peak resident size over its size before the call, for a
// reply refused as too large (50 MB, with its length or in chunks) and for
// one taken whole (4 MB of archive messages). The rise includes the test
// listener's own clone of the answered request. Each case runs in a process
// of its own, so that no case inherits another's peak.
//
//   WSReplyMemoryBench           (every case, each in a child process)
//   WSReplyMemoryBench <case>    (one case: refused, refused-chunked, taken, taken-chunked)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include "WS/tests/WSLayerHost.h"

namespace {

using namespace ws_test;

struct CCase {
  const char* name;
  int bytes;
  bool chunked;
};

const CCase s_cases[] = {
  {"refused", 50 << 20, false},
  {"refused-chunked", 50 << 20, true},
  {"taken", 4 << 20, false},
  {"taken-chunked", 4 << 20, true},
};

// A line "VmRSS:" or "VmHWM:" of /proc/self/status, in kB.
long StatusKb(const char* field)
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, std::strlen(field), field) == 0)
      return std::atol(line.c_str() + std::strlen(field));
  }
  return -1;
}

// The peak becomes the present size (Linux: 5 into clear_refs).
void ResetPeak()
{
  std::ofstream("/proc/self/clear_refs") << "5";
}

int RunCase(const CCase& c)
{
  CWSLayerHost host;
  if (!host.Ready()) {
    std::printf("the layer or the gateway stand-in did not start\n");
    return 1;
  }
  // One small call first, so that the call path's own start-up is not
  // counted.
  host.Gateway().SetHostileReply("archive_get_all", "huge", {{"bytes", 20000}, {"chunked", c.chunked}}, 1);
  if (host.WaitForResponse(host.Send("archive_get_all", {{"{msisdn}", "demo"}}), 30000) == nullptr) {
    std::printf("%-16s the warm-up call was not answered\n", c.name);
    return 1;
  }
  // Every attempt gets the reply, so a refused one is answered after its
  // retries with its failure.
  host.Gateway().SetHostileReply("archive_get_all", "huge", {{"bytes", c.bytes}, {"chunked", c.chunked}});
  Sleep(500);
  ResetPeak();
  long before = StatusKb("VmRSS:");
  DWORD start = GetTickCount();
  IWebRequest* answer = host.WaitForResponse(host.Send("archive_get_all", {{"{msisdn}", "demo"}}), 120000);
  DWORD elapsed = GetTickCount() - start;
  long peak = StatusKb("VmHWM:");
  if (answer == nullptr) {
    std::printf("%-16s no answer in time\n", c.name);
    return 1;
  }
  double replyMb = c.bytes / 1048576.0;
  double riseMb = (peak - before) / 1024.0;
  std::printf("%-16s reply %5.1f MB  status %6d  peak rise %7.1f MB (%5.2f x the reply)  %6u ms\n", c.name, replyMb,
              answer->GetStatusCode(), riseMb, riseMb / replyMb, static_cast<unsigned>(elapsed));
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc > 1) {
    for (const CCase& c : s_cases) {
      if (std::strcmp(argv[1], c.name) == 0)
        return RunCase(c);
    }
    std::printf("no case %s\n", argv[1]);
    return 1;
  }
  std::printf("peak memory of one archive reply through the layer, each case in a process of its own\n");
  std::fflush(stdout);
  int failed = 0;
  for (const CCase& c : s_cases) {
    std::string command = std::string("'") + TAVURO_WINE64 + "' '" + TAVURO_BENCH_PROGRAM + "' " + c.name;
    failed += std::system(command.c_str()) != 0 ? 1 : 0;
  }
  return failed == 0 ? 0 : 1;
}
