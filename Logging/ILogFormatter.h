// Turns one log message into one finished line of a library's log file.
#pragma once
#include "Platform/Afx/CString.h"

#pragma GCC visibility push(hidden)

struct ILogFormatter {
  virtual CString Format(int level, LPCWSTR name, LPCWSTR message) = 0;
};

#pragma GCC visibility pop
