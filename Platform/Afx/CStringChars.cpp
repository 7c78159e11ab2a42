// Character operations of CString: Win32 for wide text, ASCII rules for
// narrow wire text.
#include "Platform/Afx/CStringChars.h"

namespace AfxChars {

namespace {

char AsciiLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }
char AsciiUpper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// CompareString* answer 1, 2 or 3 (0 on failure, taken as "less").
int FromCompareResult(int r) { return r == 0 ? -1 : r - CSTR_EQUAL; }

template <typename XCHAR, typename UCHAR, typename Fold>
int CompareUnits(const XCHAR* a, int na, const XCHAR* b, int nb, Fold fold)
{
  int n = na < nb ? na : nb;
  for (int i = 0; i < n; ++i) {
    UCHAR ca = static_cast<UCHAR>(fold(a[i]));
    UCHAR cb = static_cast<UCHAR>(fold(b[i]));
    if (ca != cb)
      return ca < cb ? -1 : 1;
  }
  return Sign(na - nb);
}

}  // namespace

bool IsSpace(WCHAR ch)
{
  if (ch == ' ' || (ch >= 9 && ch <= 13))
    return true;
  if (ch < 0x80)
    return false;
  WORD type = 0;
  return GetStringTypeW(CT_CTYPE1, &ch, 1, &type) && (type & C1_SPACE) != 0;
}

bool IsSpace(char ch) { return ch == ' ' || (ch >= 9 && ch <= 13); }

void ToLower(WCHAR* p, int n)
{
  if (n > 0)
    CharLowerBuffW(p, static_cast<DWORD>(n));
}

void ToUpper(WCHAR* p, int n)
{
  if (n > 0)
    CharUpperBuffW(p, static_cast<DWORD>(n));
}

void ToLower(char* p, int n)
{
  for (int i = 0; i < n; ++i)
    p[i] = AsciiLower(p[i]);
}

void ToUpper(char* p, int n)
{
  for (int i = 0; i < n; ++i)
    p[i] = AsciiUpper(p[i]);
}

int CompareOrdinal(const WCHAR* a, int na, const WCHAR* b, int nb)
{
  return CompareUnits<WCHAR, WCHAR>(a, na, b, nb, [](WCHAR c) { return c; });
}

int CompareOrdinal(const char* a, int na, const char* b, int nb)
{
  return CompareUnits<char, unsigned char>(a, na, b, nb, [](char c) { return c; });
}

int CompareNoCase(const WCHAR* a, int na, const WCHAR* b, int nb)
{
  return FromCompareResult(CompareStringOrdinal(a, na, b, nb, TRUE));
}

int CompareNoCase(const char* a, int na, const char* b, int nb)
{
  return CompareUnits<char, unsigned char>(a, na, b, nb, AsciiLower);
}

int Collate(const WCHAR* a, int na, const WCHAR* b, int nb, DWORD flags)
{
  return FromCompareResult(CompareStringW(LOCALE_USER_DEFAULT, flags, a, na, b, nb));
}

int Collate(const char* a, int na, const char* b, int nb, DWORD flags)
{
  return FromCompareResult(CompareStringA(LOCALE_USER_DEFAULT, flags, a, na, b, nb));
}

}  // namespace AfxChars
