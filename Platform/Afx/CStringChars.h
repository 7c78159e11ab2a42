// Character operations that CString and its formatter share, one set per
// character width: wide text goes to the platform's Win32 calls, narrow text
// (wire text, usually UTF-8) is handled byte by byte with ASCII rules.
#pragma once
#include <windows.h>

namespace AfxChars {

template <typename XCHAR>
inline int Length(const XCHAR* psz)
{
  if (psz == nullptr)
    return 0;
  const XCHAR* p = psz;
  while (*p != 0)
    ++p;
  return static_cast<int>(p - psz);
}

template <typename XCHAR>
inline bool Contains(const XCHAR* set, XCHAR ch)
{
  for (; set != nullptr && *set != 0; ++set)
    if (*set == ch)
      return true;
  return false;
}

bool IsSpace(WCHAR ch);
bool IsSpace(char ch);
void ToLower(WCHAR* p, int n);
void ToLower(char* p, int n);
void ToUpper(WCHAR* p, int n);
void ToUpper(char* p, int n);
int CompareOrdinal(const WCHAR* a, int na, const WCHAR* b, int nb);
int CompareOrdinal(const char* a, int na, const char* b, int nb);
int CompareNoCase(const WCHAR* a, int na, const WCHAR* b, int nb);
int CompareNoCase(const char* a, int na, const char* b, int nb);
int Collate(const WCHAR* a, int na, const WCHAR* b, int nb, DWORD flags);
int Collate(const char* a, int na, const char* b, int nb, DWORD flags);

}  // namespace AfxChars
