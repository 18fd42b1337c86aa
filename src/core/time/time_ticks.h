// Calendar ticks for a time axis: steps of seconds, minutes, hours, days,
// weeks, months, quarters, years and decades on the shown zone's clock, and
// the label forms that suit each step.
#pragma once

#include <string>
#include <vector>

namespace curvella {

struct TTimeStep {
  enum TUnit { Millisecond, Second, Minute, Hour, Day, Week, Month, Year };
  TUnit Unit = Second;
  long long Count = 1;
  // The step's length in seconds (months 30.44 days, years 365.25).
  double Seconds() const;
  bool operator==(const TTimeStep&) const = default;
};

// Ascending: 1/2/5/10/20/50/100/200/500 ms, 1/2/5/10/20/30 s, 1/2/5/10/15/30 min,
// 1/3/6/12 h, 1/2 days, 1 week, 1/3/6 months, then years 1, 2, 5, 10, 20, 50 ...
const std::vector<TTimeStep>& TimeSteps();
// The shortest step whose ticks over [min, max] are at most maxTicks; the
// index into TimeSteps(), or past its end when the span needs longer years.
TTimeStep TimeStepFor(double min, double max, int maxTicks);
// The next longer step after `step`.
TTimeStep LongerTimeStep(const TTimeStep& step);

// Tick values in [min, max] (seconds since 1970 UTC), at whole steps of the
// shown zone's calendar (midnight, the first of a month, Monday for weeks).
std::vector<double> TimeTicks(double min, double max, const TTimeStep& step);

// The label of a tick for the step ("12:00", "Mar 01", "2024"), and the line
// that tells the larger unit where it changes (the date below a time of day,
// the year below a day or month); empty for years.
std::string TimeTickFormat(const TTimeStep& step);
std::string TimeContextFormat(const TTimeStep& step);

}  // namespace curvella
