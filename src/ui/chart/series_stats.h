// What the painter needs to know about a line's values before it draws:
// whether X never decreases (then each pixel column can be reduced to four
// points), the ranges of X and Y for automatic axis limits, and the lowest
// and highest Y of each block of values, so that reducing a column reads only
// its ragged ends. One pass over the arrays, cached per value revision by
// TSeriesCache.
#pragma once

#include <cstddef>
#include <vector>

#include "ui/chart/scale_engine.h"

namespace curvella::ui {

inline constexpr size_t kStatsBlock = 1024;

struct TSeriesStats {
  size_t Count = 0;
  bool Monotonic = false;  // X non-decreasing, no NaN
  TDataRange X, Y;
  // Y extremes of values [k * kStatsBlock, (k + 1) * kStatsBlock), NaN skipped
  // (a block of NaN only has +inf and -inf). Made only for sorted X.
  std::vector<double> BlockMin, BlockMax;
};

TSeriesStats ComputeSeriesStats(const double* x, const double* y, size_t n);

// The ranges of the points a chart can draw when a logarithmic axis drops
// the values that are not positive: both values finite, and positive along
// each logarithmic axis. So the other axis is not scaled to dropped points.
void DrawableRanges(const double* x, const double* y, size_t n, bool xLog, bool yLog, TDataRange& xr,
                    TDataRange& yr);

// Lowest and highest of n values, NaN skipped (+inf and -inf when none).
void MinMaxOf(const double* v, size_t n, double& min, double& max);

}  // namespace curvella::ui
