#include "core/calc/range_params.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "core/base/number_text.h"

namespace curvella {

namespace {

TRangeProblem Problem(TRangeField field, std::string_view constName, const TFmtArgs& args) {
  return {field, ECurvellaError(constName, args)};
}

TRangeProblem CountProblem(TRangeField field, long double count) {
  if (count <= DBL_MAX) return Problem(field, "ParamErr_PointCount", {static_cast<double>(count), kMaxRangePoints});
  // A span such as -1e308 to 1e308 counts more points than a double holds: say how many, not "INF".
  char text[32];
  std::snprintf(text, sizeof text, "%.6Lg", count);
  return Problem(field, "ParamErr_PointCount", {std::string(text), kMaxRangePoints});
}

// Steps that fit in the range. A quotient a few ulps short of a whole number
// is that number: 1 / 0.1 comes out as 9.999...
long double WholeSteps(long double span, long double step) {
  const long double q = span / step;
  return std::floor(q + q * (4 * DBL_EPSILON));
}

}  // namespace

std::optional<TRangeProblem> CheckRange(TRangeParams& range) {
  const std::pair<TRangeField, double> numbers[] = {
      {TRangeField::Min, range.Min}, {TRangeField::Max, range.Max}, {TRangeField::Step, range.Step}};
  for (const auto& [field, value] : numbers) {
    if (field == TRangeField::Step && !range.UseStep) continue;
    if (!std::isfinite(value)) return Problem(field, "ParamErr_WrongFloat", {FormatNumber(value)});
  }
  if (range.Min > range.Max) std::swap(range.Min, range.Max);
  if (range.Min == range.Max) return Problem(TRangeField::Min, "ParamErr_ZeroRange", {});
  const long double span = static_cast<long double>(range.Max) - range.Min;
  if (!range.UseStep) {
    if (range.Points < 2 || range.Points > kMaxRangePoints)
      return CountProblem(TRangeField::Points, static_cast<long double>(range.Points));
    return std::nullopt;
  }
  // The message quotes the step as it was given: -1 must not read as 1.
  const double given = range.Step;
  if (range.Step < 0) range.Step = -range.Step;
  if (range.Step == 0 || range.Step >= span)
    return Problem(TRangeField::Step, "ParamErr_WrongStep", {given, static_cast<double>(span)});
  const long double count = WholeSteps(span, range.Step) + 1;
  if (count > kMaxRangePoints) return CountProblem(TRangeField::Step, count);
  return std::nullopt;
}

TRangePoints RangePoints(const TRangeParams& params) {
  TRangeParams range = params;
  if (auto problem = CheckRange(range)) throw problem->Error;
  TRangePoints r;
  r.First = range.Min;
  if (range.UseStep) {
    const long double span = static_cast<long double>(range.Max) - range.Min;
    const long double steps = WholeSteps(span, range.Step);
    r.Count = static_cast<long long>(steps) + 1;
    r.Step = range.Step;
    // A count rounded up to a whole number ends on Max; otherwise the end
    // stays at or below it.
    const long double end = range.Min + steps * r.Step;
    r.Last = end >= range.Max || steps > span / range.Step ? range.Max : static_cast<double>(end);
  } else {
    r.Count = range.Points;
    r.Step = (static_cast<long double>(range.Max) - range.Min) / static_cast<long double>(range.Points - 1);
    r.Last = range.Max;
  }
  return r;
}

double TRangePoints::X(long long i) const {
  if (i >= Count - 1) return Last;
  return static_cast<double>(First + static_cast<long double>(i) * Step);
}

}  // namespace curvella
