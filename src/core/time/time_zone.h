// Calendar arithmetic and the one conversion between local time and UTC that
// every reader, axis and listing of time values shares. Time values are
// seconds since 1970-01-01 00:00 UTC; "local" is the C library's zone (TZ).
#pragma once

#include <cstdint>

namespace curvella {

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12), and back.
int64_t DaysFromCivil(int64_t year, int month, int day);
void CivilFromDays(int64_t days, int64_t& year, int& month, int& day);
int DaysInMonth(int64_t year, int month);
// 0 Monday .. 6 Sunday.
int WeekdayOfDays(int64_t days);

// Whether time stamps without a zone are read, and time values shown, as UTC
// rather than local time. One choice for the whole program (a preference).
bool TimeInUtc();
void SetTimeInUtc(bool utc);
// Conversions cache what the C library says per quarter of an hour; after a
// change of TZ (tests) the caches must forget.
void TimeZoneChanged();

// Seconds east of UTC that the shown zone has at the UTC instant t.
int ShownZoneOffset(int64_t t);
// The UTC instant of a wall-clock time of the shown zone (seconds since 1970 as
// if that wall clock were UTC). A time that occurs twice when clocks go back is
// the earlier instant; one skipped when they go forward is read with the offset
// before the change (02:30 becomes 03:30 summer time), as mktime does.
int64_t ShownToUtc(int64_t wallSeconds);

// A time value broken into the shown zone's calendar fields.
struct TCivilTime {
  int64_t Year = 1970;
  int Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
  // Microseconds within the second (0..999999).
  int Micro = 0;
  int Offset = 0;  // seconds east of UTC
  int64_t Days = 0;  // of the wall-clock date since 1970-01-01
};
// microDigits: how many fraction digits the value holds (rounding happens there).
TCivilTime CivilOf(double seconds, int microDigits = 6);

}  // namespace curvella
