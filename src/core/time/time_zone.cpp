/*
 * Holds one program-wide choice between UTC and the C library's local zone, and converts between
 * UTC instants and that zone's wall clock. Offsets come from localtime_r and are cached per thread
 * in two direct-mapped tables keyed by quarter hour, one for each direction. Bumping a global
 * generation makes every thread's tables clear themselves on their next lookup. The calendar
 * functions are integer arithmetic on days since 1970, shared by CivilOf, tick placement and the
 * offset logic.
 */
#include "core/time/time_zone.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace curvella {

namespace {

std::atomic<bool> g_utc{false};
// Starts at 1 so a fresh cache, whose generation is 0, clears itself on first use; its
// zero-initialized keys would otherwise match block 0.
std::atomic<unsigned> g_generation{1};

constexpr int64_t kBlock = 900;  // zone changes fall on quarter hours

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int LocalOffsetAt(int64_t t) {
  const time_t tt = static_cast<time_t>(t);
  struct tm tm;
  // tm_gmtoff is a widespread extension to struct tm; a failed conversion counts as offset 0.
  if (!localtime_r(&tt, &tm)) return 0;
  return static_cast<int>(tm.tm_gmtoff);
}

int64_t LocalToUtcUncached(int64_t local) {
  const int before = LocalOffsetAt(local - 86400);
  const int after = LocalOffsetAt(local + 86400);
  // An offset o fits when the instant local - o really has offset o. Example for 02:30 in a spring
  // gap from +1 h to +2 h: local - 1 h has +2 h and local - 2 h has +1 h, so neither fits and the
  // result is local - before, 03:30 summer time.
  const bool beforeValid = LocalOffsetAt(local - before) == before;
  if (before == after) return local - before;
  const bool afterValid = LocalOffsetAt(local - after) == after;
  // In an autumn overlap both fit, and the smaller instant is the earlier of the two occurrences.
  if (beforeValid && afterValid) return std::min(local - before, local - after);
  if (afterValid) return local - after;
  return local - before;
}

// A direct-mapped cache per thread: key is the quarter hour, value the offset.
struct TOffsetCache {
  // A power of two, so block & (kSize - 1) picks the slot.
  static constexpr size_t kSize = 1024;
  unsigned generation = 0;
  int64_t key[kSize];
  int value[kSize];
  void Check() {
    const unsigned g = g_generation.load(std::memory_order_relaxed);
    if (g == generation) return;
    generation = g;
    // INT64_MIN marks an empty slot; FloorDiv by 900 of any int64 time never yields it.
    for (auto& k : key) k = INT64_MIN;
  }
};

// Per thread, so lookups need no lock; the two tables stay apart because their keys are quarter
// hours of different clocks.
thread_local TOffsetCache t_toUtc;    // wall-clock quarter hour -> offset
thread_local TOffsetCache t_fromUtc;  // UTC quarter hour -> offset

}  // namespace

int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years begin in March here, so the leap day ends the year and January and February count with
  // the year before.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t mp = (m + 9) % 12;
  // mp counts months from March (0) to February (11); (153 * mp + 2) / 5 is the days before that
  // month: 0, 31, 61 and so on.
  const int64_t doy = (153 * mp + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Check: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 -
  // 719468 = 0; 146097 is the days in 400 Gregorian years.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& year, int& month, int& day) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = yoe + era * 400 + (month <= 2);
}

int DaysInMonth(int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2) return (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 29 : 28;
  return kDays[(m - 1) % 12];
}

// Example: day -1 gives ((2 % 7) + 7) % 7 = 2, Wednesday; the added 7 keeps negative days in 0..6.
int WeekdayOfDays(int64_t days) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days + 3) % 7 + 7) % 7);
}

bool TimeInUtc() { return g_utc.load(std::memory_order_relaxed); }

void SetTimeInUtc(bool utc) { g_utc.store(utc, std::memory_order_relaxed); }

void TimeZoneChanged() { g_generation.fetch_add(1, std::memory_order_relaxed); }

int ShownZoneOffset(int64_t t) {
  if (TimeInUtc()) return 0;
  TOffsetCache& c = t_fromUtc;
  c.Check();
  const int64_t block = FloorDiv(t, kBlock);
  const size_t slot = static_cast<size_t>(block) & (TOffsetCache::kSize - 1);
  if (c.key[slot] != block) {
    c.key[slot] = block;
    // The offset at the block's start serves every instant in the block.
    c.value[slot] = LocalOffsetAt(block * kBlock);
  }
  return c.value[slot];
}

int64_t ShownToUtc(int64_t wall) {
  if (TimeInUtc()) return wall;
  TOffsetCache& c = t_toUtc;
  c.Check();
  const int64_t block = FloorDiv(wall, kBlock);
  const size_t slot = static_cast<size_t>(block) & (TOffsetCache::kSize - 1);
  if (c.key[slot] != block) {
    c.key[slot] = block;
    const int64_t start = block * kBlock;
    // Stored as an offset so every wall time in the block shifts by the same amount.
    c.value[slot] = static_cast<int>(start - LocalToUtcUncached(start));
  }
  return wall - c.value[slot];
}

TCivilTime CivilOf(double seconds, int microDigits) {
  TCivilTime c;
  // Beyond about 300 million years there is no calendar worth showing.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e16) return c;
  // Whole seconds and the fraction rounded to the digits asked for.
  long double whole = std::floor(static_cast<long double>(seconds));
  long double frac = static_cast<long double>(seconds) - whole;
  long double scale = 1;
  for (int i = 0; i < microDigits && i < 6; ++i) scale *= 10;
  long double units = std::round(frac * scale);
  // Rounding can carry into the next second: 12.9996 with 3 digits gives 999.6, rounded to 1000,
  // so the second becomes 13 and the fraction 0.
  if (units >= scale) {
    units = 0;
    whole += 1;
  }
  int micro = static_cast<int>(units);
  // Back to microseconds: 125 with 3 digits becomes 125000.
  for (int i = microDigits; i < 6; ++i) micro *= 10;
  const int64_t t = static_cast<int64_t>(whole);
  c.Offset = ShownZoneOffset(t);
  const int64_t wall = t + c.Offset;
  // Floored, so instants before 1970 still get a second of the day in 0..86399.
  c.Days = FloorDiv(wall, 86400);
  const int64_t sod = wall - c.Days * 86400;
  CivilFromDays(c.Days, c.Year, c.Month, c.Day);
  c.Hour = static_cast<int>(sod / 3600);
  c.Minute = static_cast<int>(sod / 60 % 60);
  c.Second = static_cast<int>(sod % 60);
  c.Micro = micro;
  return c;
}

}  // namespace curvella
