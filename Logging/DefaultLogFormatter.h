// The formatter every library's log uses: "[name-time][LEVEL]=message\n".
#pragma once
#include "Logging/ILogFormatter.h"

#pragma GCC visibility push(hidden)

class DefaultLogFormatter final : public ILogFormatter {
public:
  CString Format(int level, LPCWSTR name, LPCWSTR message) override;

  // The name of a level bit: "FINEST" for 1 (and for 0) up to "OFF" for 128.
  static LPCWSTR LevelName(int level);
};

#pragma GCC visibility pop
