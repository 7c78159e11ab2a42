// CTime and CTimeSpan: the class library's time values, 64-bit seconds since
// 1970-01-01 00:00 UTC and differences of them. Local time comes from the C
// library's time-zone conversion on its narrow data (localtime_r, mktime),
// which follows TZ as the platform does; Format is our own formatter, since
// the wide strftime of the C library is unusable here.
#pragma once
#include <windows.h>
#include <ctime>
#include "Platform/Afx/CString.h"

typedef __int64 __time64_t;

class CTimeSpan {
public:
  CTimeSpan() noexcept : m_timeSpan(0) {}
  CTimeSpan(__time64_t time) noexcept : m_timeSpan(time) {}
  CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
      : m_timeSpan(nSecs + 60 * (nMins + 60 * (nHours + static_cast<__time64_t>(24) * lDays)))
  {
  }

  LONGLONG GetDays() const noexcept { return m_timeSpan / (24 * 3600); }
  LONGLONG GetTotalHours() const noexcept { return m_timeSpan / 3600; }
  LONG GetHours() const noexcept { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
  LONGLONG GetTotalMinutes() const noexcept { return m_timeSpan / 60; }
  LONG GetMinutes() const noexcept { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
  LONGLONG GetTotalSeconds() const noexcept { return m_timeSpan; }
  LONG GetSeconds() const noexcept { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
  __time64_t GetTimeSpan() const noexcept { return m_timeSpan; }

  CTimeSpan operator+(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
  CTimeSpan operator-(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
  CTimeSpan& operator+=(CTimeSpan span) noexcept { m_timeSpan += span.m_timeSpan; return *this; }
  CTimeSpan& operator-=(CTimeSpan span) noexcept { m_timeSpan -= span.m_timeSpan; return *this; }
  bool operator==(CTimeSpan span) const noexcept { return m_timeSpan == span.m_timeSpan; }
  bool operator!=(CTimeSpan span) const noexcept { return m_timeSpan != span.m_timeSpan; }
  bool operator<(CTimeSpan span) const noexcept { return m_timeSpan < span.m_timeSpan; }
  bool operator>(CTimeSpan span) const noexcept { return m_timeSpan > span.m_timeSpan; }
  bool operator<=(CTimeSpan span) const noexcept { return m_timeSpan <= span.m_timeSpan; }
  bool operator>=(CTimeSpan span) const noexcept { return m_timeSpan >= span.m_timeSpan; }

  // %D whole days, %H hours of the day (00-23), %M minutes, %S seconds (two
  // digits each), %% a percent sign; %#H and the like without the padding.
  CString Format(LPCWSTR pFormat) const;
  CString Format(UINT nFormatID) const;

private:
  __time64_t m_timeSpan;
};

class CTime {
public:
  static CTime WINAPI GetCurrentTime() noexcept;
  static BOOL WINAPI IsValidFILETIME(const FILETIME& fileTime) noexcept;

  CTime() noexcept : m_time(0) {}
  CTime(__time64_t time) noexcept : m_time(time) {}
  // A local time from calendar fields (month 1-12, day 1-31); nDST is 1 for
  // summer time, 0 for standard time, -1 to let the time zone decide. Fields
  // out of range carry over as the platform's calendar does; a time it
  // cannot represent throws the invalid-argument exception.
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
  // The local time a SYSTEMTIME holds (its day of the week is not read).
  CTime(const SYSTEMTIME& st, int nDST = -1);
  // A FILETIME is a UTC instant, so it is taken as it is; nDST is not
  // needed for it.
  CTime(const FILETIME& ft, int nDST = -1);

  CTime& operator=(__time64_t time) noexcept { m_time = time; return *this; }
  CTime& operator+=(CTimeSpan span) noexcept { m_time += span.GetTimeSpan(); return *this; }
  CTime& operator-=(CTimeSpan span) noexcept { m_time -= span.GetTimeSpan(); return *this; }
  CTimeSpan operator-(CTime time) const noexcept { return CTimeSpan(m_time - time.m_time); }
  CTime operator-(CTimeSpan span) const noexcept { return CTime(m_time - span.GetTimeSpan()); }
  CTime operator+(CTimeSpan span) const noexcept { return CTime(m_time + span.GetTimeSpan()); }
  bool operator==(CTime time) const noexcept { return m_time == time.m_time; }
  bool operator!=(CTime time) const noexcept { return m_time != time.m_time; }
  bool operator<(CTime time) const noexcept { return m_time < time.m_time; }
  bool operator>(CTime time) const noexcept { return m_time > time.m_time; }
  bool operator<=(CTime time) const noexcept { return m_time <= time.m_time; }
  bool operator>=(CTime time) const noexcept { return m_time >= time.m_time; }

  // Broken-down UTC or local time into *ptm; null when ptm is null or the
  // time cannot be converted.
  struct tm* GetGmtTm(struct tm* ptm) const noexcept;
  struct tm* GetLocalTm(struct tm* ptm) const noexcept;
  // The local time as a SYSTEMTIME (milliseconds 0).
  bool GetAsSystemTime(SYSTEMTIME& st) const noexcept;

  __time64_t GetTime() const noexcept { return m_time; }

  // Local calendar fields; GetDayOfWeek is 1 for Sunday to 7 for Saturday.
  int GetYear() const noexcept;
  int GetMonth() const noexcept;
  int GetDay() const noexcept;
  int GetHour() const noexcept;
  int GetMinute() const noexcept;
  int GetSecond() const noexcept;
  int GetDayOfWeek() const noexcept;

  // strftime-style formatting of the local (Format) or UTC (FormatGmt) time:
  // %Y %y %m %d %j %H %I %M %S %p %w %a %A %b %B %%, with '#' after the
  // percent sign to drop leading zeros (%#d). Names and AM/PM are those of
  // the C library's default locale (English), read with GetLocaleInfoW from
  // the invariant locale. Other conversions are copied as they stand.
  CString Format(LPCWSTR pszFormat) const;
  CString FormatGmt(LPCWSTR pszFormat) const;
  CString Format(UINT nFormatID) const;
  CString FormatGmt(UINT nFormatID) const;

private:
  __time64_t m_time;
};
