/*
 * Chooses and places calendar ticks for a time axis. TimeStepFor walks the ascending steps of
 * TimeSteps, and past its end LongerTimeStep, until a step's nominal length covers the span
 * divided by the tick budget. TimeTicks then enumerates whole steps on the shown zone's wall clock
 * and turns each into a UTC instant with ShownToUtc, while millisecond steps are laid out directly
 * on UTC seconds. TimeTickFormat and TimeContextFormat give FormatTime patterns that suit the
 * chosen step.
 */
#include "core/time/time_ticks.h"

#include <cmath>
#include <cstdint>

#include "core/time/time_zone.h"

namespace curvella {

namespace {

// Bound on the ticks of one call: TimeTicks returns an empty list when its estimate exceeds it and
// stops enumerating once the list grows past it.
constexpr size_t kMaxTicks = 100000;

// Rounds toward minus infinity, unlike /: FloorDiv(-1, 86400) is -1, so instants before 1970 fall
// on the previous day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int64_t UnitSeconds(TTimeStep::TUnit u) {
  switch (u) {
    case TTimeStep::Second: return 1;
    case TTimeStep::Minute: return 60;
    case TTimeStep::Hour: return 3600;
    case TTimeStep::Day: return 86400;
    case TTimeStep::Week: return 7 * 86400;
    // Millisecond, Month and Year have no fixed length here; Seconds() handles them itself and
    // TimeTicks calls this only for Second through Day.
    default: return 0;
  }
}

std::vector<TTimeStep> MakeSteps() {
  std::vector<TTimeStep> s;
  for (long long n : {1, 2, 5, 10, 20, 50, 100, 200, 500}) s.push_back({TTimeStep::Millisecond, n});
  for (long long n : {1, 2, 5, 10, 20, 30}) s.push_back({TTimeStep::Second, n});
  for (long long n : {1, 2, 5, 10, 15, 30}) s.push_back({TTimeStep::Minute, n});
  for (long long n : {1, 3, 6, 12}) s.push_back({TTimeStep::Hour, n});
  for (long long n : {1, 2}) s.push_back({TTimeStep::Day, n});
  s.push_back({TTimeStep::Week, 1});
  for (long long n : {1, 3, 6}) s.push_back({TTimeStep::Month, n});
  for (long long n : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}) s.push_back({TTimeStep::Year, n});
  return s;
}

}  // namespace

double TTimeStep::Seconds() const {
  switch (Unit) {
    case Millisecond: return Count / 1000.0;
    // A month is a twelfth of the mean Gregorian year of 365.2425 days; these lengths only choose
    // steps and estimate counts, while month and year ticks are placed on the calendar.
    case Month: return Count * 30.436875 * 86400;
    case Year: return Count * 365.2425 * 86400;
    default: return static_cast<double>(Count * UnitSeconds(Unit));
  }
}

const std::vector<TTimeStep>& TimeSteps() {
  static const std::vector<TTimeStep> steps = MakeSteps();
  return steps;
}

TTimeStep LongerTimeStep(const TTimeStep& step) {
  const auto& all = TimeSteps();
  // The last entry, 1000 years, is not matched here and falls through to the rule below.
  for (size_t i = 0; i + 1 < all.size(); ++i)
    if (all[i] == step) return all[i + 1];
  // Beyond the list: 1, 2, 5 times powers of ten years.
  const long long c = step.Count;
  // Example: Count 1000 gives p = 1000 and lead 1, so 2000 years; 2000 gives 5000 and 5000 gives
  // 10000. A step outside the list, of any unit, is treated as a count of years by this rule.
  long long p = 1;
  while (p * 10 <= c) p *= 10;
  const long long lead = c / p;
  return {TTimeStep::Year, lead == 1 ? 2 * p : lead == 2 ? 5 * p : 10 * p};
}

TTimeStep TimeStepFor(double min, double max, int maxTicks) {
  const double span = std::fabs(max - min);
  // Example: a one-day span with maxTicks 10 wants 8640 s; 1 h is too short and 3 h (10800 s) is
  // the first step long enough. maxTicks below 1 counts as 1, and a NaN span never compares as too
  // short, so the 1 ms step comes back.
  const double wanted = span / std::max(1, maxTicks);
  TTimeStep step = TimeSteps().front();
  while (step.Seconds() < wanted && step.Count < (1LL << 50)) step = LongerTimeStep(step);
  return step;
}

std::vector<double> TimeTicks(double min, double max, const TTimeStep& step) {
  std::vector<double> out;
  // The negated comparison also rejects NaN ends.
  if (!(min <= max) || !std::isfinite(min) || !std::isfinite(max)) return out;
  // Past the calendar's reach the axis has nothing to say in dates.
  if (std::fabs(min) > 1e16 || std::fabs(max) > 1e16) return out;
  // Estimated before any work, so a tiny step over a wide span cannot build a huge list.
  if ((max - min) / step.Seconds() > static_cast<double>(kMaxTicks)) return out;
  if (step.Unit == TTimeStep::Millisecond) {
    // Fractions of a second are the same on every clock.
    const double s = step.Seconds();
    // The 1e-9 slack keeps an end lying on a tick that floating point puts a hair off. Example:
    // min 0.0049, max 0.0101 with 5 ms gives first 1 and last 2, ticks 0.005 and 0.010; each tick
    // is k * Count / 1000, not a running sum, so errors do not build up.
    const double first = std::ceil(min / s - 1e-9);
    const double last = std::floor(max / s + 1e-9);
    if (last - first > static_cast<double>(kMaxTicks)) return out;
    for (double k = first; k <= last; k += 1) out.push_back(k * static_cast<double>(step.Count) / 1000.0);
    return out;
  }
  const int64_t lo = static_cast<int64_t>(std::floor(min));
  const int64_t hi = static_cast<int64_t>(std::ceil(max));
  // Wall-clock seconds of the ends, widened so that a change of the offset
  // near an end loses no tick.
  const bool subDay = step.Unit == TTimeStep::Second || step.Unit == TTimeStep::Minute || step.Unit == TTimeStep::Hour;
  // The wall range is widened by three hours for steps below a day and by two days otherwise; push
  // drops whatever then falls outside [min, max].
  const int64_t margin = subDay ? 3 * 3600 : 2 * 86400;
  const int64_t wallLo = lo + ShownZoneOffset(lo) - margin;
  const int64_t wallHi = hi + ShownZoneOffset(hi) + margin;
  // Keeps the list strictly increasing: a wall time that maps to an instant at or before the last
  // tick, as two wall times can around a change of offset, is dropped instead of doubled.
  auto push = [&](int64_t wall) {
    const int64_t t = ShownToUtc(wall);
    if (t < min || t > max) return;
    if (!out.empty() && static_cast<double>(t) <= out.back()) return;
    out.push_back(static_cast<double>(t));
  };
  // Tested after push, so the tick at wallHi itself is still tried.
  auto pastEnd = [&](int64_t wall) { return wall > wallHi || out.size() > kMaxTicks; };
  switch (step.Unit) {
    case TTimeStep::Second:
    case TTimeStep::Minute:
    case TTimeStep::Hour:
    case TTimeStep::Day: {
      const int64_t s = step.Count * UnitSeconds(step.Unit);
      // Days count from the first of the month, hours and less from midnight.
      if (step.Unit == TTimeStep::Day && step.Count > 1) {
        int64_t y;
        int m, d;
        for (int64_t day = FloorDiv(wallLo, 86400);; ++day) {
          CivilFromDays(day, y, m, d);
          // A tick too close before the next first of the month is left out.
          if ((d - 1) % step.Count == 0 && DaysInMonth(y, m) - d + 1 >= step.Count) push(day * 86400);
          if (pastEnd(day * 86400)) break;
        }
        break;
      }
      // Multiples of the step on wall-clock seconds since 1970; wall days start at multiples of
      // 86400, so 6 h lands on 00, 06, 12 and 18 local, and a one-day step on each midnight.
      for (int64_t w = FloorDiv(wallLo, s) * s;; w += s) {
        push(w);
        if (pastEnd(w)) break;
      }
      break;
    }
    case TTimeStep::Week: {
      int64_t day = FloorDiv(wallLo, 86400);
      // Back to Monday, since WeekdayOfDays gives 0 for Monday.
      day -= WeekdayOfDays(day);
      for (;; day += 7) {
        push(day * 86400);
        if (pastEnd(day * 86400)) break;
      }
      break;
    }
    case TTimeStep::Month:
    case TTimeStep::Year: {
      int64_t y;
      int m, d;
      CivilFromDays(FloorDiv(wallLo, 86400), y, m, d);
      const long long months = step.Unit == TTimeStep::Month ? step.Count : step.Count * 12;
      // Months counted from year 0 and floored to a multiple of the step, so 3 months start in
      // January, April, July or October and 10 years on years divisible by 10. Example: March 2024
      // is index 24290, floored with 3 to 24288, January 2024.
      int64_t index = y * 12 + (m - 1);
      index = FloorDiv(index, months) * months;
      for (;; index += months) {
        const int64_t yy = FloorDiv(index, 12);
        const int mm = static_cast<int>(index - yy * 12) + 1;
        const int64_t wall = DaysFromCivil(yy, mm, 1) * 86400;
        push(wall);
        if (pastEnd(wall)) break;
      }
      break;
    }
    default: break;
  }
  return out;
}

std::string TimeTickFormat(const TTimeStep& step) {
  switch (step.Unit) {
    case TTimeStep::Millisecond: return "HH:mm:ss.zzz";
    case TTimeStep::Second: return "HH:mm:ss";
    case TTimeStep::Minute:
    case TTimeStep::Hour: return "HH:mm";
    case TTimeStep::Day:
    case TTimeStep::Week: return "MMM dd";
    case TTimeStep::Month: return "MMM";
    default: return "yyyy";
  }
}

std::string TimeContextFormat(const TTimeStep& step) {
  switch (step.Unit) {
    case TTimeStep::Millisecond:
    case TTimeStep::Second:
    case TTimeStep::Minute:
    case TTimeStep::Hour: return "yyyy-MM-dd";
    case TTimeStep::Day:
    case TTimeStep::Week:
    case TTimeStep::Month: return "yyyy";
    // Years have no larger unit to show below them.
    default: return "";
  }
}

}  // namespace curvella
