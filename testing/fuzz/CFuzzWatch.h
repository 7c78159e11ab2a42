// The parser fuzz program's guard over the running case: a watchdog thread
// that ends the program when one case runs longer than it may, an exception
// handler for crashes, and the process's working set with its peak
// per case. On a hang or a crash the input of the case is written to a file
// and the line that runs that case alone is printed before the program ends.
#pragma once
#include <windows.h>
#include <string>

namespace tavuro_fuzz {

class CFuzzWatch {
public:
  // Starts the watchdog and installs the crash handlers (once per process).
  static void Start(const std::string& dumpFolder, const std::string& program);

  // The case now running; its input is kept until End.
  static void Begin(const std::string& input, unsigned long long seed, long long caseNumber, const std::string& text,
                    int timeoutSeconds);
  static void End();

  // Writes the case's input to the dump folder; the file's path.
  static std::string Dump(const std::string& input, long long caseNumber, const std::string& text);
  // The command line that runs one case alone.
  static std::string ReplayLine(const std::string& input, unsigned long long seed, long long caseNumber);

  // The working set now and its peak since ResetPeak, in bytes.
  static SIZE_T WorkingSet();
  static SIZE_T PeakWorkingSet();
  static void ResetPeak();
  // The working set after the heap has given its free pages back.
  static SIZE_T TrimmedWorkingSet();
};

} // namespace tavuro_fuzz
