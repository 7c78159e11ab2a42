// The watchdog, the crash handlers and the memory readings of the parser
// fuzz program.
#include "CFuzzWatch.h"
#include <psapi.h>
#include <winternl.h>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <fstream>
#include <malloc.h>

namespace tavuro_fuzz {

namespace {

// Exit codes of a run that the guard ends.
constexpr UINT s_exitHang = 4;
constexpr UINT s_exitCrash = 5;

struct CRunningCase {
  CRITICAL_SECTION lock;
  bool active = false;
  std::string input;
  unsigned long long seed = 0;
  long long caseNumber = 0;
  const std::string* text = nullptr;
  ULONGLONG startedMs = 0;
  int timeoutSeconds = 20;
  std::string dumpFolder;
  std::string program;
};

CRunningCase& Running()
{
  static CRunningCase* s_case = [] {
    CRunningCase* c = new CRunningCase;
    InitializeCriticalSection(&c->lock);
    return c;
  }();
  return *s_case;
}

// Reports the running case and ends the program at once: nothing of it
// may run on, and no exit handler may wait for a thread that hangs.
void EndWithCase(const char* what, UINT exitCode)
{
  CRunningCase& c = Running();
  EnterCriticalSection(&c.lock);
  if (c.active) {
    std::string file = c.text != nullptr ? CFuzzWatch::Dump(c.input, c.caseNumber, *c.text) : std::string();
    std::printf("\n%s: input %s, case %lld (seed %llu)\n  input kept in %s\n  run alone: %s\n", what,
                c.input.c_str(), c.caseNumber, c.seed, file.c_str(),
                CFuzzWatch::ReplayLine(c.input, c.seed, c.caseNumber).c_str());
  } else {
    std::printf("\n%s outside any case\n", what);
  }
  std::fflush(stdout);
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), exitCode);
}

DWORD WINAPI WatchdogThread(LPVOID)
{
  for (;;) {
    Sleep(200);
    CRunningCase& c = Running();
    EnterCriticalSection(&c.lock);
    bool hung = c.active && GetTickCount64() - c.startedMs > static_cast<ULONGLONG>(c.timeoutSeconds) * 1000;
    int seconds = c.timeoutSeconds;
    LeaveCriticalSection(&c.lock);
    if (hung) {
      char what[64];
      std::snprintf(what, sizeof what, "HANG (no end within %d s)", seconds);
      EndWithCase(what, s_exitHang);
    }
  }
}

bool IsFatal(DWORD code)
{
  switch (code) {
  case EXCEPTION_ACCESS_VIOLATION:
  case EXCEPTION_STACK_OVERFLOW:
  case EXCEPTION_ILLEGAL_INSTRUCTION:
  case EXCEPTION_PRIV_INSTRUCTION:
  case EXCEPTION_INT_DIVIDE_BY_ZERO:
  case EXCEPTION_IN_PAGE_ERROR:
  case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    return true;
  default:
    return false;
  }
}

// A fault in code loaded as an ELF library (ours, the class layer, gloox,
// the C++ library), as opposed to the platform's own modules, some of which
// catch faults of their own on purpose.
bool InElfCode(void* address)
{
  Dl_info info = {};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
    return false;
  return std::strstr(info.dli_fname, "/wine/") == nullptr;
}

// Frame-based handling cannot be trusted through ELF frames (the platform's
// unwinder stumbles on their unwind tables and faults again), so a fault is
// reported before any handler runs.
LONG WINAPI FirstChanceHandler(EXCEPTION_POINTERS* info)
{
  const DWORD code = info->ExceptionRecord->ExceptionCode;
  void* address = info->ExceptionRecord->ExceptionAddress;
  if (!IsFatal(code) || (code != EXCEPTION_STACK_OVERFLOW && !InElfCode(address)))
    return EXCEPTION_CONTINUE_SEARCH;
  Dl_info where = {};
  dladdr(address, &where);
  char what[512];
  std::snprintf(what, sizeof what, "CRASH (exception %#x at %p in %s, near %s)", static_cast<unsigned>(code), address,
                where.dli_fname != nullptr ? where.dli_fname : "?", where.dli_sname != nullptr ? where.dli_sname : "?");
  EndWithCase(what, s_exitCrash);
  return EXCEPTION_CONTINUE_SEARCH;
}

void OnTerminate()
{
  EndWithCase("CRASH (a C++ exception left a thread)", s_exitCrash);
}

std::string SafeName(const std::string& text)
{
  std::string out;
  for (char c : text)
    out += isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

} // namespace

void CFuzzWatch::Start(const std::string& dumpFolder, const std::string& program)
{
  CRunningCase& c = Running();
  c.dumpFolder = dumpFolder;
  c.program = program;
  AddVectoredExceptionHandler(1, FirstChanceHandler);
  std::set_terminate(OnTerminate);
  HANDLE thread = CreateThread(nullptr, 0, WatchdogThread, nullptr, 0, nullptr);
  if (thread != nullptr)
    CloseHandle(thread);
}

void CFuzzWatch::Begin(const std::string& input, unsigned long long seed, long long caseNumber,
                       const std::string& text, int timeoutSeconds)
{
  CRunningCase& c = Running();
  EnterCriticalSection(&c.lock);
  c.active = true;
  c.input = input;
  c.seed = seed;
  c.caseNumber = caseNumber;
  c.text = &text;
  c.timeoutSeconds = timeoutSeconds;
  c.startedMs = GetTickCount64();
  LeaveCriticalSection(&c.lock);
}

void CFuzzWatch::End()
{
  CRunningCase& c = Running();
  EnterCriticalSection(&c.lock);
  c.active = false;
  c.text = nullptr;
  LeaveCriticalSection(&c.lock);
}

std::string CFuzzWatch::Dump(const std::string& input, long long caseNumber, const std::string& text)
{
  std::string path = Running().dumpFolder + "/" + SafeName(input) + "-case" + std::to_string(caseNumber) + ".bin";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return out.good() ? path : std::string("(not written)");
}

std::string CFuzzWatch::ReplayLine(const std::string& input, unsigned long long seed, long long caseNumber)
{
  return Running().program + " --input " + input + " --seed " + std::to_string(seed) + " --case " +
         std::to_string(caseNumber);
}

SIZE_T CFuzzWatch::WorkingSet()
{
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.WorkingSetSize;
}

SIZE_T CFuzzWatch::PeakWorkingSet()
{
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}

void CFuzzWatch::ResetPeak()
{
  // The kernel's peak resident size becomes the present one.
  std::ofstream("/proc/self/clear_refs") << "5";
}

SIZE_T CFuzzWatch::TrimmedWorkingSet()
{
  malloc_trim(0);
  return WorkingSet();
}

} // namespace tavuro_fuzz
