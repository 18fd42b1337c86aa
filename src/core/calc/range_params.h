// A range of X values, as "with step" or "points amount", and how it turns
// into a point count and a step.
#pragma once

#include <cstdint>

namespace curvella {

struct TRangeParams {
  double Min = 0.0;
  double Max = 100.0;
  double Step = 1.0;
  std::int32_t Points = 101;
  bool UseStep = true;
};

// With step: trunc((Max - Min) / Step) + 1 points; otherwise Points points
// spaced (Max - Min) / (Points - 1). Faults (a zero step, one point) raise EMathError.
void RangePoints(const TRangeParams& range, long long& count, double& step);

}  // namespace curvella
