// A process-wide sequence of ids from 1, drawn atomically, so records made on
// different threads never share an id.
#pragma once
#include <windows.h>

class CIdSequence {
public:
  int Next() { return static_cast<int>(InterlockedIncrement(&m_last)); }

private:
  volatile LONG m_last = 0;
};
