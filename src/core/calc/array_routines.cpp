#include "core/calc/array_routines.h"

#include <cstddef>

namespace curvella {

double MaxValue(const TValueArray& a) {
  double m = -kMaxSentinel;
  for (double v : a)
    if (v > m) m = v;
  return m;
}

double MinValue(const TValueArray& a) {
  double m = kMaxSentinel;
  for (double v : a)
    if (v < m) m = v;
  return m;
}

long long IndexOfMax(const TValueArray& a) {
  if (a.empty()) return -1;
  long long best = 0;
  for (std::size_t i = 1; i < a.size(); ++i)
    if (a[i] > a[best]) best = static_cast<long long>(i);
  return best;
}

long long IndexOfMin(const TValueArray& a) {
  if (a.empty()) return -1;
  long long best = 0;
  for (std::size_t i = 1; i < a.size(); ++i)
    if (a[i] < a[best]) best = static_cast<long long>(i);
  return best;
}

long double MeanValue(const TValueArray& a) {
  long double sum = 0;
  for (double v : a) sum += v;
  volatile long double count = static_cast<long double>(a.size());  // 0/0 must reach the fault flags
  return sum / count;
}

void MinMaxValues(const TValueArray& a, double& min, double& max) {
  min = kMaxSentinel;
  max = -kMaxSentinel;
  for (double v : a) {
    if (v < min) min = v;
    if (v > max) max = v;
  }
}

}  // namespace curvella
