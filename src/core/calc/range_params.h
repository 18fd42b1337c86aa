// A range of X values ("with step" or "points amount"), its checks and its
// points. Formula windows, project files, batch commands and random samples
// all go through the same checks before anything is allocated.
#pragma once

#include <cstdint>
#include <optional>

#include "core/base/error.h"

namespace curvella {

struct TRangeParams {
  double Min = 0.0;
  double Max = 100.0;
  double Step = 1.0;
  std::int64_t Points = 101;  // 64-bit so that a wrapped count cannot pass the checks
  bool UseStep = true;
};

// More points than this are refused before any array is sized (4 GB per axis).
inline constexpr long long kMaxRangePoints = 500000000;

enum class TRangeField { Min, Max, Step, Points };

// What is wrong with a range: the field to focus, and the error to show or
// raise (its what() is the translated message).
struct TRangeProblem {
  TRangeField Field;
  ECurvellaError Error;
};

// Puts the range in order as the formula window does (Min > Max exchanged, a
// negative step made positive) and checks it: finite numbers, a non-zero range,
// a step above zero and below the range, from 2 to kMaxRangePoints points.
// Returns the first problem, or nothing when the range can be used.
std::optional<TRangeProblem> CheckRange(TRangeParams& range);

// The points of a range that passed CheckRange.
struct TRangePoints {
  long long Count = 0;
  double First = 0.0, Last = 0.0;
  long double Step = 0.0;
  // First + i * Step in extended precision, so no error builds up and no X is
  // stepped past the last; the last point is Last itself when the step count
  // reaches it.
  double X(long long i) const;
};

// Checks a copy of the range (ECurvellaError with the problem's message) and
// gives its points. With step: trunc((Max - Min) / Step) + 1 points, where a
// quotient within a few ulps below a whole number counts as that number (0 to
// 1 with step 0.1 gives 11 points); otherwise Points points.
TRangePoints RangePoints(const TRangeParams& range);

}  // namespace curvella
