// The main of every test program. After the results are printed the program
// ends through the C library's exit while Wine still counts it alive: Wine
// drops a process's server link before the C library's exit handlers (the
// static destructors of every module) run, and kills a process that is still
// running half a second later, which on a loaded machine turns a passing run
// into a failed one.
#include <windows.h>
#include <winternl.h>
#include <cstdio>
#include <cstdlib>
#include "TavuroGTest.h"

int main(int argc, char** argv)
{
  testing::InitGoogleMock(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(stdout);
  std::fflush(stderr);
  // As ExitProcess does first: end every other thread, so that none runs
  // on while the static objects it may use are destroyed.
  NtTerminateProcess(nullptr, result);
  std::exit(result);
}
