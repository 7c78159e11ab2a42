// Lets GoogleTest print CString and CStringA values (as UTF-8) in failure
// messages; its own wide-string printer assumes a 32-bit wchar_t.
#pragma once
#include <ostream>
#include "Platform/Afx/CString.h"

inline void PrintTo(const CStringT<WCHAR>& s, std::ostream* os)
{
  *os << "L\"" << ToUtf8String(s) << '"';
}

inline void PrintTo(const CStringT<char>& s, std::ostream* os)
{
  *os << '"' << s.GetString() << '"';
}
