// The printf-style formatter of CString and CStringA. It follows the
// platform's printf: "l" is 32 bits (LONG and DWORD are int here), "I64"
// and "ll" 64 bits, "I" pointer-sized; %s is a string of the output's width
// and %S one of the other width; %p prints every digit of a pointer in
// upper case. %n is not supported (it writes to memory) and writes nothing.
#include "Platform/Afx/CStringFormat.h"
#include <climits>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include "Platform/Afx/CStringChars.h"

namespace {

enum tagARG_SIZE { ARG_DEFAULT, ARG_CHAR, ARG_SHORT, ARG_INT32, ARG_INT64, ARG_POINTER, ARG_WIDE_FLAG };

struct CFormatSpec {
  bool bLeft = false;
  bool bPlus = false;
  bool bSpace = false;
  bool bZero = false;
  bool bAlt = false;
  int nWidth = 0;
  int nPrecision = -1;
  tagARG_SIZE size = ARG_DEFAULT;
  bool bWideSize = false;  // "l" or "w" before c, C, s, S: a wide argument
  bool bNarrowSize = false;  // "h" before c, C, s, S: a narrow argument
  int conv = 0;
};

// Writes into the string's own buffer, growing it as needed.
template <typename XCHAR>
class CFormatWriter {
public:
  CFormatWriter(CStringT<XCHAR>& out, int hint) : m_out(out), m_len(out.GetLength())
  {
    m_cap = m_len + (hint > 16 ? hint : 16);
    m_buf = m_out.GetBuffer(m_cap);
  }
  ~CFormatWriter() { m_out.ReleaseBufferSetLength(m_len); }

  void Put(XCHAR ch)
  {
    Reserve(1);
    m_buf[m_len++] = ch;
  }
  void Put(const XCHAR* p, int n)
  {
    Reserve(n);
    for (int i = 0; i < n; ++i)
      m_buf[m_len + i] = p[i];
    m_len += n;
  }
  void PutAscii(const char* p, int n)
  {
    Reserve(n);
    for (int i = 0; i < n; ++i)
      m_buf[m_len + i] = static_cast<XCHAR>(static_cast<unsigned char>(p[i]));
    m_len += n;
  }
  void Fill(XCHAR ch, int n)
  {
    if (n <= 0)
      return;
    Reserve(n);
    for (int i = 0; i < n; ++i)
      m_buf[m_len + i] = ch;
    m_len += n;
  }

private:
  // Counted in 64 bits: a width from the arguments may ask for more than
  // any string can hold, which is refused rather than wrapped around.
  void Reserve(int more)
  {
    long long needed = static_cast<long long>(m_len) + more;
    if (needed <= m_cap)
      return;
    if (needed >= INT_MAX)
      throw std::bad_alloc();
    m_out.ReleaseBufferSetLength(m_len);
    long long doubled = static_cast<long long>(m_cap) * 2;
    m_cap = static_cast<int>(doubled > needed && doubled < INT_MAX ? doubled : needed);
    m_buf = m_out.GetBuffer(m_cap);
  }

  CStringT<XCHAR>& m_out;
  XCHAR* m_buf;
  int m_len;
  int m_cap;
};

// A field: sign or prefix, then the body, padded to the width.
template <typename XCHAR>
void PutField(CFormatWriter<XCHAR>& w, const CFormatSpec& spec, const char* prefix, int nPrefix,
              const XCHAR* body, int nBody, bool zeroPadAllowed)
{
  int pad = spec.nWidth - nPrefix - nBody;
  bool zero = spec.bZero && !spec.bLeft && zeroPadAllowed;
  if (!spec.bLeft && !zero)
    w.Fill(' ', pad);
  w.PutAscii(prefix, nPrefix);
  if (zero)
    w.Fill('0', pad);
  w.Put(body, nBody);
  if (spec.bLeft)
    w.Fill(' ', pad);
}

template <typename XCHAR>
void PutAsciiField(CFormatWriter<XCHAR>& w, const CFormatSpec& spec, const char* prefix, int nPrefix,
                   const char* digits, int nDigits, bool zeroPadAllowed)
{
  XCHAR body[96];
  for (int i = 0; i < nDigits; ++i)
    body[i] = static_cast<XCHAR>(digits[i]);
  PutField(w, spec, prefix, nPrefix, body, nDigits, zeroPadAllowed);
}

template <typename XCHAR>
void PutInteger(CFormatWriter<XCHAR>& w, const CFormatSpec& spec, uint64_t magnitude, bool negative)
{
  int base = 10;
  const char* digitSet = "0123456789abcdef";
  if (spec.conv == 'x' || spec.conv == 'X' || spec.conv == 'p')
    base = 16;
  else if (spec.conv == 'o')
    base = 8;
  if (spec.conv == 'X' || spec.conv == 'p')
    digitSet = "0123456789ABCDEF";

  char reversed[72];
  int n = 0;
  for (uint64_t v = magnitude; v != 0; v /= static_cast<unsigned>(base))
    reversed[n++] = digitSet[v % static_cast<unsigned>(base)];
  int minDigits = spec.nPrecision >= 0 ? spec.nPrecision : 1;
  if (spec.conv == 'p')
    minDigits = static_cast<int>(sizeof(void*) * 2);
  if (minDigits > 64)
    minDigits = 64;
  if (spec.conv == 'o' && spec.bAlt && (n == 0 || minDigits <= n))
    minDigits = n + 1;  // the alternate form of octal starts with a zero
  while (n < minDigits)
    reversed[n++] = '0';

  char digits[72];
  for (int i = 0; i < n; ++i)
    digits[i] = reversed[n - 1 - i];

  char prefix[3];
  int nPrefix = 0;
  bool isSigned = spec.conv == 'd' || spec.conv == 'i';
  if (isSigned && negative)
    prefix[nPrefix++] = '-';
  else if (isSigned && spec.bPlus)
    prefix[nPrefix++] = '+';
  else if (isSigned && spec.bSpace)
    prefix[nPrefix++] = ' ';
  if (spec.bAlt && magnitude != 0 && (spec.conv == 'x' || spec.conv == 'X')) {
    prefix[nPrefix++] = '0';
    prefix[nPrefix++] = static_cast<char>(spec.conv);
  }
  PutAsciiField(w, spec, prefix, nPrefix, digits, n, spec.nPrecision < 0);
}

template <typename XCHAR>
void PutDouble(CFormatWriter<XCHAR>& w, const CFormatSpec& spec, double value)
{
  // Only the digits come from the narrow C library; the field is ours.
  std::string fmt = "%";
  if (spec.bLeft)
    fmt += '-';
  if (spec.bPlus)
    fmt += '+';
  if (spec.bSpace)
    fmt += ' ';
  if (spec.bZero)
    fmt += '0';
  if (spec.bAlt)
    fmt += '#';
  fmt += "*.*";
  fmt += static_cast<char>(spec.conv);
  int precision = spec.nPrecision >= 0 ? spec.nPrecision : 6;
  char shortText[128];
  int n = std::snprintf(shortText, sizeof(shortText), fmt.c_str(), spec.nWidth, precision, value);
  if (n < 0)
    return;
  if (n < static_cast<int>(sizeof(shortText))) {
    w.PutAscii(shortText, n);
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(&big[0], big.size(), fmt.c_str(), spec.nWidth, precision, value);
  w.PutAscii(big.data(), n);
}

template <typename XCHAR>
void PutText(CFormatWriter<XCHAR>& w, const CFormatSpec& spec, const XCHAR* text, int n)
{
  if (spec.nPrecision >= 0 && n > spec.nPrecision)
    n = spec.nPrecision;
  PutField(w, spec, "", 0, text, n, true);
}

// A string argument of either width, as text of the output's width.
template <typename XCHAR, typename ACHAR>
void PutStringArg(CFormatWriter<XCHAR>& w, const CFormatSpec& spec, const ACHAR* arg)
{
  if (arg == nullptr) {
    static const XCHAR kNull[] = {'(', 'n', 'u', 'l', 'l', ')'};
    PutText(w, spec, kNull, 6);
    return;
  }
  if (std::is_same<XCHAR, ACHAR>::value) {
    const XCHAR* same = reinterpret_cast<const XCHAR*>(arg);
    int n = 0;
    // With a precision the text need not be terminated within it.
    while ((spec.nPrecision < 0 || n < spec.nPrecision) && same[n] != 0)
      ++n;
    PutText(w, spec, same, n);
    return;
  }
  CStringT<XCHAR> converted(arg);
  PutText(w, spec, converted.GetString(), converted.GetLength());
}

template <typename XCHAR>
void PutCharArg(CFormatWriter<XCHAR>& w, const CFormatSpec& spec, int value, bool wide)
{
  if (wide) {
    WCHAR ch = static_cast<WCHAR>(value);
    CStringT<XCHAR> s(&ch, 1);
    PutText(w, spec, s.GetString(), s.GetLength());
  } else {
    char ch = static_cast<char>(value);
    CStringT<XCHAR> s(&ch, 1);
    PutText(w, spec, s.GetString(), s.GetLength());
  }
}

// Reads flags, width, precision and size after a '%'; returns the position
// of the conversion character.
template <typename XCHAR>
const XCHAR* ParseSpec(const XCHAR* p, CFormatSpec& spec, va_list* ap)
{
  for (;; ++p) {
    if (*p == '-')
      spec.bLeft = true;
    else if (*p == '+')
      spec.bPlus = true;
    else if (*p == ' ')
      spec.bSpace = true;
    else if (*p == '0')
      spec.bZero = true;
    else if (*p == '#')
      spec.bAlt = true;
    else
      break;
  }
  if (*p == '*') {
    spec.nWidth = va_arg(*ap, int);
    if (spec.nWidth < 0) {
      spec.bLeft = true;
      spec.nWidth = spec.nWidth == INT_MIN ? INT_MAX : -spec.nWidth;
    }
    ++p;
  } else {
    for (; *p >= '0' && *p <= '9'; ++p)
      spec.nWidth = spec.nWidth < 100000 ? spec.nWidth * 10 + (*p - '0') : spec.nWidth;
  }
  if (*p == '.') {
    ++p;
    spec.nPrecision = 0;
    if (*p == '*') {
      spec.nPrecision = va_arg(*ap, int);
      if (spec.nPrecision < 0)
        spec.nPrecision = -1;
      ++p;
    } else {
      for (; *p >= '0' && *p <= '9'; ++p)
        spec.nPrecision = spec.nPrecision < 100000 ? spec.nPrecision * 10 + (*p - '0') : spec.nPrecision;
    }
  }
  if (p[0] == 'h' && p[1] == 'h') {
    spec.size = ARG_CHAR;
    p += 2;
  } else if (p[0] == 'h') {
    spec.size = ARG_SHORT;
    spec.bNarrowSize = true;
    ++p;
  } else if (p[0] == 'l' && p[1] == 'l') {
    spec.size = ARG_INT64;
    p += 2;
  } else if (p[0] == 'l' || p[0] == 'w') {
    spec.size = ARG_INT32;
    spec.bWideSize = true;
    ++p;
  } else if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
    spec.size = ARG_INT64;
    p += 3;
  } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
    spec.size = ARG_INT32;
    p += 3;
  } else if (p[0] == 'I' || p[0] == 'z' || p[0] == 't' || p[0] == 'j') {
    spec.size = p[0] == 'j' ? ARG_INT64 : ARG_POINTER;
    ++p;
  }
  return p;
}

int64_t SignedArg(const CFormatSpec& spec, va_list* ap)
{
  switch (spec.size) {
  case ARG_CHAR: return static_cast<signed char>(va_arg(*ap, int));
  case ARG_SHORT: return static_cast<short>(va_arg(*ap, int));
  case ARG_INT64: return va_arg(*ap, long long);
  case ARG_POINTER: return static_cast<int64_t>(va_arg(*ap, intptr_t));
  default: return va_arg(*ap, int);
  }
}

uint64_t UnsignedArg(const CFormatSpec& spec, va_list* ap)
{
  switch (spec.size) {
  case ARG_CHAR: return static_cast<unsigned char>(va_arg(*ap, unsigned int));
  case ARG_SHORT: return static_cast<unsigned short>(va_arg(*ap, unsigned int));
  case ARG_INT64: return va_arg(*ap, unsigned long long);
  case ARG_POINTER: return static_cast<uint64_t>(va_arg(*ap, uintptr_t));
  default: return va_arg(*ap, unsigned int);
  }
}

// Whether a c/C/s/S argument is wide: the size prefix decides, else the
// lower-case conversion is the output's width and the upper-case the other.
template <typename XCHAR>
bool IsWideArg(const CFormatSpec& spec)
{
  if (spec.bWideSize)
    return true;
  if (spec.bNarrowSize)
    return false;
  bool outputWide = sizeof(XCHAR) == sizeof(WCHAR);
  return (spec.conv == 's' || spec.conv == 'c') ? outputWide : !outputWide;
}

// Formats one conversion; false when the character is not a conversion.
template <typename XCHAR>
bool PutConversion(CFormatWriter<XCHAR>& w, const CFormatSpec& spec, va_list* ap)
{
  switch (spec.conv) {
  case 'd':
  case 'i': {
    int64_t v = SignedArg(spec, ap);
    uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    PutInteger(w, spec, magnitude, v < 0);
    return true;
  }
  case 'u':
  case 'x':
  case 'X':
  case 'o':
    PutInteger(w, spec, UnsignedArg(spec, ap), false);
    return true;
  case 'p':
    PutInteger(w, spec, reinterpret_cast<uintptr_t>(va_arg(*ap, void*)), false);
    return true;
  case 'e':
  case 'E':
  case 'f':
  case 'F':
  case 'g':
  case 'G':
  case 'a':
  case 'A':
    PutDouble(w, spec, va_arg(*ap, double));
    return true;
  case 'c':
  case 'C':
    PutCharArg(w, spec, va_arg(*ap, int), IsWideArg<XCHAR>(spec));
    return true;
  case 's':
  case 'S':
    if (IsWideArg<XCHAR>(spec))
      PutStringArg(w, spec, va_arg(*ap, const WCHAR*));
    else
      PutStringArg(w, spec, va_arg(*ap, const char*));
    return true;
  case 'n':
    (void)va_arg(*ap, void*);
    return true;
  default:
    return false;
  }
}

}  // namespace

template <typename XCHAR>
void AfxFormatAppend(CStringT<XCHAR>& out, const XCHAR* pszFormat, va_list args)
{
  if (pszFormat == nullptr)
    return;
  va_list ap;
  va_copy(ap, args);
  int formatLength = AfxChars::Length(pszFormat);
  {
    CFormatWriter<XCHAR> w(out, formatLength + formatLength / 2);
    const XCHAR* p = pszFormat;
    while (*p != 0) {
      const XCHAR* run = p;
      while (*p != 0 && *p != '%')
        ++p;
      w.Put(run, static_cast<int>(p - run));
      if (*p == 0)
        break;
      const XCHAR* start = p++;
      if (*p == '%') {
        w.Put('%');
        ++p;
        continue;
      }
      CFormatSpec spec;
      p = ParseSpec(p, spec, &ap);
      spec.conv = *p;
      if (*p != 0 && PutConversion(w, spec, &ap)) {
        ++p;
        continue;
      }
      // Not a conversion: the text stands as written.
      if (*p != 0)
        ++p;
      w.Put(start, static_cast<int>(p - start));
    }
  }
  va_end(ap);
}

template void AfxFormatAppend<WCHAR>(CStringT<WCHAR>&, const WCHAR*, va_list);
template void AfxFormatAppend<char>(CStringT<char>&, const char*, va_list);
