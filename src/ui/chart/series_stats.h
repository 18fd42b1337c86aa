// What the painter needs to know about a line's values before it draws:
// whether X never decreases (then each pixel column can be reduced to four
// points) and the ranges of X and Y for automatic axis limits. One pass over
// the arrays, cached per value revision by TSeriesCache.
#pragma once

#include <cstddef>

#include "ui/chart/scale_engine.h"

namespace curvella::ui {

struct TSeriesStats {
  size_t Count = 0;
  bool Monotonic = false;  // X non-decreasing, no NaN
  TDataRange X, Y;
};

TSeriesStats ComputeSeriesStats(const double* x, const double* y, size_t n);

}  // namespace curvella::ui
