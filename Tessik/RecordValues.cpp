#include "Tessik/RecordValues.h"

namespace {

// The years of the Gregorian calendar that the platform's times cover.
constexpr int kFirstCalendarYear = 1601;
constexpr int kLastCalendarYear = 30827;

int DaysInMonth(int year, int month)
{
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

bool LocalTimeFromFields(int year, int month, int day, int hour, int minute, int second, CTime& out)
{
  if (year < kFirstCalendarYear || year > kLastCalendarYear || month < 1 || month > 12 || day < 1 || day > 31 ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return false;
  if (day > DaysInMonth(year, month))
    return false;
  try {
    out = CTime(year, month, day, hour, minute, second, -1);
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}
