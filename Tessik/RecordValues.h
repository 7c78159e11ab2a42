// Reading local times out of the texts that records are given (profile
// request values, message time stamps), the way the records' senders write
// them.
#pragma once
#include "Platform/Afx/Afx.h"

// The instant of a local date and time, daylight saving as the platform
// decides it. False, and out untouched, for fields out of range (month 1 to
// 12, day 1 to the month's length, hour 0 to 23, minute and second 0 to 59)
// or a time the platform cannot represent. The platform's own conversion
// would carry such fields over into an arbitrary other time.
bool LocalTimeFromFields(int year, int month, int day, int hour, int minute, int second, CTime& out);
