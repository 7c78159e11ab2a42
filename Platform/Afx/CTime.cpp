// CTime and CTimeSpan: calendar conversion and our own time formatter.
#include "Platform/Afx/CTime.h"
#include <climits>
#include "Platform/Afx/AfxExceptions.h"

namespace {

// FILETIME counts 100 ns intervals from 1601-01-01 UTC.
const LONGLONG kFileTimeUnixEpoch = 116444736000000000LL;
const LONGLONG kFileTimeTicksPerSecond = 10000000LL;

void AppendNumber(CString& out, LONGLONG value, int nMinDigits)
{
  WCHAR digits[24];
  int n = 0;
  bool negative = value < 0;
  ULONGLONG v = negative ? 0 - static_cast<ULONGLONG>(value) : static_cast<ULONGLONG>(value);
  do {
    digits[n++] = static_cast<WCHAR>(L'0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n < nMinDigits)
    digits[n++] = L'0';
  if (negative)
    out.AppendChar(L'-');
  while (n > 0)
    out.AppendChar(digits[--n]);
}

CString LocaleText(LCTYPE type)
{
  WCHAR text[80];
  int n = GetLocaleInfoW(LOCALE_INVARIANT, type, text, 80);
  return n > 1 ? CString(text, n - 1) : CString();
}

// tm_wday counts from Sunday; the locale's day names from Monday.
CString DayName(int wday, bool abbreviated)
{
  int index = (wday + 6) % 7;
  return LocaleText((abbreviated ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + index);
}

CString MonthName(int mon, bool abbreviated)
{
  return LocaleText((abbreviated ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) + mon);
}

// Walks a format: plain characters are copied, and each %x or %#x is handed
// to convert (with the no-padding flag), which appends its text and returns
// false for a conversion it does not know; those are copied as they stand.
template <class Convert>
CString FormatWith(LPCWSTR pszFormat, Convert convert)
{
  CString out;
  if (pszFormat == nullptr)
    return out;
  for (LPCWSTR p = pszFormat; *p != 0; ++p) {
    if (*p != L'%') {
      out.AppendChar(*p);
      continue;
    }
    LPCWSTR start = p;
    bool noPad = p[1] == L'#';
    if (noPad)
      ++p;
    WCHAR conv = p[1];
    if (conv == 0) {
      out.Append(start);
      break;
    }
    ++p;
    if (conv == L'%')
      out.AppendChar(L'%');
    else if (!convert(out, conv, noPad))
      out.Append(start, static_cast<int>(p - start + 1));
  }
  return out;
}

CString FormatTm(const struct tm& t, LPCWSTR pszFormat)
{
  return FormatWith(pszFormat, [&t](CString& out, WCHAR conv, bool noPad) {
    auto number = [&](LONGLONG value, int digits) { AppendNumber(out, value, noPad ? 1 : digits); };
    switch (conv) {
    case L'Y': number(t.tm_year + 1900LL, 1); break;
    case L'y': number((t.tm_year + 1900) % 100, 2); break;
    case L'm': number(t.tm_mon + 1, 2); break;
    case L'd': number(t.tm_mday, 2); break;
    case L'j': number(t.tm_yday + 1, 3); break;
    case L'H': number(t.tm_hour, 2); break;
    case L'I': number(t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, 2); break;
    case L'M': number(t.tm_min, 2); break;
    case L'S': number(t.tm_sec, 2); break;
    case L'w': number(t.tm_wday, 1); break;
    case L'p': out += LocaleText(t.tm_hour < 12 ? LOCALE_S1159 : LOCALE_S2359); break;
    case L'a': out += DayName(t.tm_wday, true); break;
    case L'A': out += DayName(t.tm_wday, false); break;
    case L'b': out += MonthName(t.tm_mon, true); break;
    case L'B': out += MonthName(t.tm_mon, false); break;
    default: return false;
    }
    return true;
  });
}

CString LoadFormat(UINT nFormatID)
{
  CString format;
  format.LoadString(nFormatID);
  return format;
}

} // namespace

CString CTimeSpan::Format(LPCWSTR pFormat) const
{
  return FormatWith(pFormat, [this](CString& out, WCHAR conv, bool noPad) {
    switch (conv) {
    case L'D': AppendNumber(out, GetDays(), 1); break;
    case L'H': AppendNumber(out, GetHours(), noPad ? 1 : 2); break;
    case L'M': AppendNumber(out, GetMinutes(), noPad ? 1 : 2); break;
    case L'S': AppendNumber(out, GetSeconds(), noPad ? 1 : 2); break;
    default: return false;
    }
    return true;
  });
}

CString CTimeSpan::Format(UINT nFormatID) const
{
  return Format(LoadFormat(nFormatID));
}

CTime WINAPI CTime::GetCurrentTime() noexcept
{
  return CTime(static_cast<__time64_t>(::time(nullptr)));
}

BOOL WINAPI CTime::IsValidFILETIME(const FILETIME& fileTime) noexcept
{
  ULARGE_INTEGER ticks;
  ticks.LowPart = fileTime.dwLowDateTime;
  ticks.HighPart = fileTime.dwHighDateTime;
  // The platform takes no FILETIME past the signed 64-bit range.
  return ticks.QuadPart >= static_cast<ULONGLONG>(kFileTimeUnixEpoch) &&
         ticks.QuadPart <= static_cast<ULONGLONG>(LLONG_MAX);
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
  struct tm t = {};
  t.tm_year = nYear - 1900;
  t.tm_mon = nMonth - 1;
  t.tm_mday = nDay;
  t.tm_hour = nHour;
  t.tm_min = nMin;
  t.tm_sec = nSec;
  t.tm_isdst = nDST;
  // -1 is also the second before 1970 UTC: only a conversion that left the
  // day of the week unset failed.
  t.tm_wday = -1;
  time_t result = ::mktime(&t);
  if (result == static_cast<time_t>(-1) && t.tm_wday == -1)
    AfxThrowInvalidArgException();
  m_time = static_cast<__time64_t>(result);
}

CTime::CTime(const SYSTEMTIME& st, int nDST) : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

CTime::CTime(const FILETIME& ft, int)
{
  ULARGE_INTEGER ticks;
  ticks.LowPart = ft.dwLowDateTime;
  ticks.HighPart = ft.dwHighDateTime;
  m_time = (static_cast<LONGLONG>(ticks.QuadPart) - kFileTimeUnixEpoch) / kFileTimeTicksPerSecond;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const noexcept
{
  if (ptm == nullptr)
    return nullptr;
  time_t t = static_cast<time_t>(m_time);
  return ::gmtime_r(&t, ptm);
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const noexcept
{
  if (ptm == nullptr)
    return nullptr;
  time_t t = static_cast<time_t>(m_time);
  return ::localtime_r(&t, ptm);
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const noexcept
{
  struct tm t;
  if (GetLocalTm(&t) == nullptr || t.tm_year + 1900 < 1601 || t.tm_year + 1900 > 30827)
    return false;
  st.wYear = static_cast<WORD>(t.tm_year + 1900);
  st.wMonth = static_cast<WORD>(t.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
  st.wDay = static_cast<WORD>(t.tm_mday);
  st.wHour = static_cast<WORD>(t.tm_hour);
  st.wMinute = static_cast<WORD>(t.tm_min);
  st.wSecond = static_cast<WORD>(t.tm_sec);
  st.wMilliseconds = 0;
  return true;
}

namespace {
struct tm LocalFields(__time64_t time)
{
  struct tm t = {};
  time_t value = static_cast<time_t>(time);
  ::localtime_r(&value, &t);
  return t;
}
} // namespace

int CTime::GetYear() const noexcept { return LocalFields(m_time).tm_year + 1900; }
int CTime::GetMonth() const noexcept { return LocalFields(m_time).tm_mon + 1; }
int CTime::GetDay() const noexcept { return LocalFields(m_time).tm_mday; }
int CTime::GetHour() const noexcept { return LocalFields(m_time).tm_hour; }
int CTime::GetMinute() const noexcept { return LocalFields(m_time).tm_min; }
int CTime::GetSecond() const noexcept { return LocalFields(m_time).tm_sec; }
int CTime::GetDayOfWeek() const noexcept { return LocalFields(m_time).tm_wday + 1; }

CString CTime::Format(LPCWSTR pszFormat) const
{
  struct tm t;
  if (GetLocalTm(&t) == nullptr)
    return CString();
  return FormatTm(t, pszFormat);
}

CString CTime::FormatGmt(LPCWSTR pszFormat) const
{
  struct tm t;
  if (GetGmtTm(&t) == nullptr)
    return CString();
  return FormatTm(t, pszFormat);
}

CString CTime::Format(UINT nFormatID) const
{
  return Format(LoadFormat(nFormatID));
}

CString CTime::FormatGmt(UINT nFormatID) const
{
  return FormatGmt(LoadFormat(nFormatID));
}
