// The logging module built into every library that logs. Each library that
// links it has its own copy of the state (file, formatter, mask, name, lock):
// its symbols stay inside the library. Logging is off until LogInit.
//
// Outside text (a message, a name, a reply) is always an argument of "%s",
// never the format itself: LogPrint(L"%s", text).
#pragma once
#include "Logging/ILogFormatter.h"
#include "Platform/Afx/CTime.h"

#pragma GCC visibility push(hidden)

// Levels are single bits tested against the mask; mask 128 lets every level
// through.
enum tagLOG_LEVEL {
  LOGLEVEL_FINEST = 1,
  LOGLEVEL_FINER = 2,
  LOGLEVEL_FINE = 4,
  LOGLEVEL_CONFIG = 8,
  LOGLEVEL_INFO = 16,
  LOGLEVEL_WARNING = 32,
  LOGLEVEL_SEVERE = 64,
  LOGLEVEL_OFF = 128,
};

// Starts the log: creates the file at path anew (and its folder, one level).
// A null formatter means the default one. 1 when the file is open; 0 when it
// could not be opened, the mask is 0 or the log is already started.
int LogInit(unsigned int mask, const CString& name, const CString& path, ILogFormatter* formatter);
// One line with a level, if the level passes the mask.
void LogWrite(int level, LPCWSTR format, ...);
// One line without a level test, named "OFF".
void LogPrint(LPCWSTR format, ...);
// Stops the log; a later LogInit may start it again.
void LogClose();
// Seconds since 1970 as local time "%Y-%d-%m %H:%M:%S" (year, day, month);
// empty when the conversion fails.
CString FormatLogTime(__time64_t time);

#pragma GCC visibility pop
