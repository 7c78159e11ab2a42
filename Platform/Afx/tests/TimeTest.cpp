// CTime and CTimeSpan: calendar fields and daylight saving in a fixed time
// zone, formatting of each conversion, FILETIME and SYSTEMTIME, arithmetic.
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include "TavuroGTest.h"
#include "Platform/Afx/Afx.h"
#include "Platform/Afx/tests/AfxStringPrint.h"

namespace {

// Central European time with its summer time rules, given as a POSIX TZ text
// so the test needs no time-zone database.
class CentralEuropeanTime : public ::testing::Test {
protected:
  void SetUp() override
  {
    const char* old = std::getenv("TZ");
    m_hadTz = old != nullptr;
    m_oldTz = old != nullptr ? old : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  void TearDown() override
  {
    if (m_hadTz)
      setenv("TZ", m_oldTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  bool m_hadTz = false;
  std::string m_oldTz;
};

TEST_F(CentralEuropeanTime, FieldsAreLocalTimeWithDaylightSaving)
{
  struct Case {
    const char* what;
    CTime time;
    __time64_t utcSeconds;
  };
  const Case cases[] = {
    {"winter: one hour ahead of UTC", CTime(2009, 12, 31, 23, 59, 59), 1262300399},
    {"summer: two hours ahead", CTime(2021, 7, 1, 12, 0, 0), 1625133600},
    {"the hour that repeats, summer time asked", CTime(2021, 10, 31, 2, 30, 0, 1), 1635640200},
    {"the hour that repeats, standard time asked", CTime(2021, 10, 31, 2, 30, 0, 0), 1635643800},
    {"month 13 carries into the next year", CTime(2009, 13, 1, 0, 0, 0), 1262300400},
    {"the epoch in local time", CTime(1970, 1, 1, 1, 0, 0), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.time.GetTime(), c.utcSeconds) << c.what;

  CTime t(2009, 12, 31, 23, 59, 58);
  EXPECT_EQ(t.GetYear(), 2009);
  EXPECT_EQ(t.GetMonth(), 12);
  EXPECT_EQ(t.GetDay(), 31);
  EXPECT_EQ(t.GetHour(), 23);
  EXPECT_EQ(t.GetMinute(), 59);
  EXPECT_EQ(t.GetSecond(), 58);
  EXPECT_EQ(t.GetDayOfWeek(), 5) << "a Thursday, counting Sunday as 1";
  struct tm gmt;
  ASSERT_NE(t.GetGmtTm(&gmt), nullptr);
  EXPECT_EQ(gmt.tm_hour, 22);
  struct tm local;
  ASSERT_NE(t.GetLocalTm(&local), nullptr);
  EXPECT_EQ(local.tm_hour, 23);
  EXPECT_EQ(t.GetLocalTm(nullptr), nullptr);
}

TEST_F(CentralEuropeanTime, FormatsEachConversion)
{
  const CTime lastSecond(2009, 12, 31, 23, 59, 59);
  const CTime early(2010, 1, 5, 0, 7, 3);
  struct Case {
    CTime time;
    LPCWSTR format;
    LPCWSTR expected;
  };
  const Case cases[] = {
    {lastSecond, L"%Y-%d-%m %H:%M:%S", L"2009-31-12 23:59:59"},
    {lastSecond, L"%y %j %w", L"09 365 4"},
    {lastSecond, L"%I:%M %p", L"11:59 PM"},
    {early, L"%I:%M %p", L"12:07 AM"},
    {lastSecond, L"%a %A %b %B", L"Thu Thursday Dec December"},
    {early, L"%a, %#d %B", L"Tue, 5 January"},
    {early, L"%d.%m. %#d.%#m. %#H:%M:%#S %#j", L"05.01. 5.1. 0:07:3 5"},
    {early, L"%j", L"005"},
    {early, L"100%% %q and %", L"100% %q and %"},
    {early, L"", L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.time.Format(c.format), CString(c.expected)) << ToUtf8String(CString(c.format));

  EXPECT_EQ(lastSecond.FormatGmt(L"%Y-%m-%d %H:%M:%S"), CString(L"2009-12-31 22:59:59"));
  EXPECT_EQ(CTime(2021, 7, 1, 12, 0, 0).FormatGmt(L"%H"), CString(L"10"));
}

TEST_F(CentralEuropeanTime, ConvertsSystemTimeAndFileTime)
{
  const CTime t(2021, 7, 1, 12, 34, 56);
  SYSTEMTIME st = {};
  ASSERT_TRUE(t.GetAsSystemTime(st));
  EXPECT_EQ(st.wYear, 2021);
  EXPECT_EQ(st.wMonth, 7);
  EXPECT_EQ(st.wDay, 1);
  EXPECT_EQ(st.wHour, 12) << "local time";
  EXPECT_EQ(st.wMinute, 34);
  EXPECT_EQ(st.wSecond, 56);
  EXPECT_EQ(st.wDayOfWeek, 4);
  EXPECT_EQ(CTime(st), t);

  // A FILETIME is UTC: 100 ns ticks since 1601.
  ULARGE_INTEGER ticks;
  ticks.QuadPart = static_cast<ULONGLONG>(t.GetTime()) * 10000000ULL + 116444736000000000ULL + 9999999ULL;
  FILETIME ft;
  ft.dwLowDateTime = ticks.LowPart;
  ft.dwHighDateTime = ticks.HighPart;
  EXPECT_TRUE(CTime::IsValidFILETIME(ft));
  EXPECT_EQ(CTime(ft), t) << "fractions of a second are dropped";

  // The platform's own UTC conversion of the same instant agrees.
  SYSTEMTIME utc;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &utc));
  EXPECT_EQ(utc.wHour, 10);
  EXPECT_EQ(utc.wMinute, 34);
}

TEST_F(CentralEuropeanTime, CalendarRangeEnds)
{
  // The second before 1970 UTC is -1, which mktime also answers on failure.
  EXPECT_EQ(CTime(1970, 1, 1, 0, 59, 59).GetTime(), -1);
  EXPECT_EQ(CTime(1970, 1, 1, 1, 0, 0).GetTime(), 0);
  bool threw = false;
  try {
    CTime beyond(INT_MAX, 12 * 1901 + 1, 1, 0, 0, 0);  // the months carry the year past INT_MAX
  } catch (CException* e) {
    threw = true;
    e->Delete();
  }
  EXPECT_TRUE(threw) << "a year past the calendar's range";

  struct FileTimeCase {
    ULONGLONG ticks;
    BOOL valid;
  };
  const FileTimeCase cases[] = {
    {116444736000000000ULL, TRUE},    // 1970-01-01, the first second a CTime holds
    {116444735999999999ULL, FALSE},   // just before it
    {0x7FFFFFFFFFFFFFFFULL, TRUE},    // the platform's last FILETIME
    {0x8000000000000000ULL, FALSE},   // past it: would read as a negative time
    {0xFFFFFFFFFFFFFFFFULL, FALSE},
  };
  for (const FileTimeCase& c : cases) {
    ULARGE_INTEGER ticks;
    ticks.QuadPart = c.ticks;
    FILETIME ft = {ticks.LowPart, ticks.HighPart};
    EXPECT_EQ(CTime::IsValidFILETIME(ft), c.valid) << std::hex << c.ticks;
    if (c.valid) {
      EXPECT_GE(CTime(ft).GetTime(), 0) << std::hex << c.ticks;
    }
  }
}

TEST(CTimeValue, ArithmeticAndComparison)
{
  const CTime a(static_cast<__time64_t>(1000000));
  const CTimeSpan span(1, 2, 3, 4);
  EXPECT_EQ(span.GetTotalSeconds(), 93784);
  EXPECT_EQ(span.GetDays(), 1);
  EXPECT_EQ(span.GetTotalHours(), 26);
  EXPECT_EQ(span.GetHours(), 2);
  EXPECT_EQ(span.GetTotalMinutes(), 1563);
  EXPECT_EQ(span.GetMinutes(), 3);
  EXPECT_EQ(span.GetSeconds(), 4);

  const CTime b = a + span;
  EXPECT_EQ(b - a, span);
  EXPECT_EQ(b - span, a);
  EXPECT_TRUE(a < b && b > a && a <= a && b >= a && a != b);
  CTime c = a;
  c += span;
  EXPECT_EQ(c, b);
  c -= span;
  EXPECT_EQ(c, a);
  EXPECT_EQ(CTime().GetTime(), 0);

  const CTime now = CTime::GetCurrentTime();
  EXPECT_LE(std::abs(static_cast<long long>(now.GetTime() - ::time(nullptr))), 2);
}

TEST(CTimeSpanFormat, FormatsTheClockAndDays)
{
  struct Case {
    CTimeSpan span;
    LPCWSTR format;
    LPCWSTR expected;
  };
  const Case cases[] = {
    {CTimeSpan(3725), L"%H:%M:%S", L"01:02:05"},
    {CTimeSpan(0), L"%H:%M:%S", L"00:00:00"},
    {CTimeSpan(2, 23, 59, 59), L"%D days %H:%M:%S", L"2 days 23:59:59"},
    {CTimeSpan(0, 5, 6, 7), L"%#H:%#M:%#S 100%%", L"5:6:7 100%"},
    {CTimeSpan(86400), L"%H %x", L"00 %x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.span.Format(c.format), CString(c.expected)) << ToUtf8String(CString(c.format));
}

} // namespace
