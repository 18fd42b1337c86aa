/*
 * Finds extremes, their first indexes and the mean of value arrays. NaN is skipped through the
 * quiet comparisons isgreater and isless, which are false for a NaN.
 */
#include "core/calc/array_routines.h"

#include <cmath>
#include <cstddef>

namespace curvella {

namespace {

// isgreater/isless are the quiet comparisons: false for a NaN, no flag raised.
template <class Better>
long long ExtremeIndex(const TValueArray& a, Better better) {
  // best < 0 takes the first number. The strict comparison keeps the first of equal extremes, and
  // an empty or all-NaN array leaves -1.
  long long best = -1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::isnan(a[i])) continue;
    if (best < 0 || better(a[i], a[best])) best = static_cast<long long>(i);
  }
  return best;
}

}  // namespace

double MaxValue(const TValueArray& a) {
  double m = -kMaxSentinel;
  for (double v : a)
    if (std::isgreater(v, m)) m = v;
  return m;
}

double MinValue(const TValueArray& a) {
  double m = kMaxSentinel;
  for (double v : a)
    if (std::isless(v, m)) m = v;
  return m;
}

long long IndexOfMax(const TValueArray& a) {
  return ExtremeIndex(a, [](double v, double best) { return std::isgreater(v, best); });
}

long long IndexOfMin(const TValueArray& a) {
  return ExtremeIndex(a, [](double v, double best) { return std::isless(v, best); });
}

long double MeanValue(const TValueArray& a) {
  long double sum = 0;
  std::size_t n = 0;
  for (double v : a) {
    if (std::isnan(v)) continue;
    sum += v;
    ++n;
  }
  volatile long double count = static_cast<long double>(n);  // 0/0 must reach the fault flags
  // {1, NaN, 2} gives 3 / 2 = 1.5. An empty or all-NaN array gives 0/0, a NaN.
  return sum / count;
}

void MinMaxValues(const TValueArray& a, double& min, double& max) {
  min = kMaxSentinel;
  max = -kMaxSentinel;
  for (double v : a) {
    if (std::isless(v, min)) min = v;
    if (std::isgreater(v, max)) max = v;
  }
}

}  // namespace curvella
