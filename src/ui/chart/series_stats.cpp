/*
 * Scans a line's X and Y arrays to find whether X never decreases, the ranges of both, and the
 * lowest and highest Y of each block. Each scan goes through a dispatcher that takes the AVX2 path
 * when HaveAvx2 reports it, and the scalar loop otherwise. Both paths leave NaN out of every
 * minimum, maximum and smallest positive value. ComputeSeriesStats reads X from its ends when it
 * is sorted. When infinities reach a range, it rescans for finite values only.
 */
#include "ui/chart/series_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/chart/cpu_features.h"

namespace curvella::ui {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Keeps the running lowest, highest and smallest positive value. Every comparison with NaN is
// false, so a NaN leaves all three unchanged. With nothing added they stay +inf, -inf and +inf.
struct TRangeAcc {
  double Min = kInf, Max = -kInf, Pos = kInf;
  void Add(double a) {
    Min = a < Min ? a : Min;
    Max = a > Max ? a : Max;
    Pos = a > 0 && a < Pos ? a : Pos;
  }
};

void RangeScalar(const double* v, size_t n, TRangeAcc& r) {
  for (size_t i = 0; i < n; ++i) r.Add(v[i]);
}

bool NonDecreasingScalar(const double* x, size_t n) {
  for (size_t i = 1; i < n; ++i)
    if (!(x[i - 1] <= x[i])) return false;
  return true;
}

#if CURVELLA_X86
// Four independent accumulators of four lanes each: min and max would
// otherwise wait on their own latency at every step. min(a, acc) keeps acc
// where a is NaN, so NaN drops out.
__attribute__((target("avx2"))) void RangeAvx2(const double* v, size_t n, TRangeAcc& r) {
  __m256d mn[4], mx[4], pos[4];
  for (int k = 0; k < 4; ++k) {
    mn[k] = _mm256_set1_pd(r.Min);
    mx[k] = _mm256_set1_pd(r.Max);
    pos[k] = _mm256_set1_pd(r.Pos);
  }
  const __m256d zero = _mm256_setzero_pd();
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    for (int k = 0; k < 4; ++k) {
      const __m256d a = _mm256_loadu_pd(v + i + 4 * k);
      mn[k] = _mm256_min_pd(a, mn[k]);
      mx[k] = _mm256_max_pd(a, mx[k]);
      // Lanes where a > 0 take a; the compare is ordered, so NaN fails it. The other lanes keep
      // pos, and the min keeps the smaller positive value.
      pos[k] = _mm256_min_pd(_mm256_blendv_pd(pos[k], a, _mm256_cmp_pd(a, zero, _CMP_GT_OQ)), pos[k]);
    }
  }
  double t[4];
  for (int k = 0; k < 4; ++k) {
    _mm256_storeu_pd(t, mn[k]);
    for (double d : t) r.Min = d < r.Min ? d : r.Min;
    _mm256_storeu_pd(t, mx[k]);
    for (double d : t) r.Max = d > r.Max ? d : r.Max;
    _mm256_storeu_pd(t, pos[k]);
    for (double d : t) r.Pos = d < r.Pos ? d : r.Pos;
  }
  // The last n % 16 values go through the scalar loop on the same accumulator.
  RangeScalar(v + i, n - i, r);
}

// Checks the pairs (x[i-1], x[i]) from i = 1, sixteen per step. The scalar tail continues from the
// same i, so each adjacent pair is checked exactly once.
__attribute__((target("avx2"))) bool NonDecreasingAvx2(const double* x, size_t n) {
  size_t i = 1;
  for (; i + 16 <= n; i += 16) {
    // Any pair out of order (or NaN) sets a lane.
    __m256d bad = _mm256_setzero_pd();
    for (int k = 0; k < 4; ++k)
      bad = _mm256_or_pd(bad, _mm256_cmp_pd(_mm256_loadu_pd(x + i + 4 * k - 1), _mm256_loadu_pd(x + i + 4 * k),
                                            _CMP_NLE_UQ));
    if (_mm256_movemask_pd(bad)) return false;
  }
  for (; i < n; ++i)
    if (!(x[i - 1] <= x[i])) return false;
  return true;
}

__attribute__((target("avx2"))) void MinMaxAvx2(const double* v, size_t n, double& min, double& max) {
  __m256d mn0 = _mm256_set1_pd(min), mn1 = mn0, mx0 = _mm256_set1_pd(max), mx1 = mx0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256d a = _mm256_loadu_pd(v + i), b = _mm256_loadu_pd(v + i + 4);
    mn0 = _mm256_min_pd(a, mn0);
    mn1 = _mm256_min_pd(b, mn1);
    mx0 = _mm256_max_pd(a, mx0);
    mx1 = _mm256_max_pd(b, mx1);
  }
  double t[4];
  _mm256_storeu_pd(t, _mm256_min_pd(mn0, mn1));
  for (double d : t) min = d < min ? d : min;
  _mm256_storeu_pd(t, _mm256_max_pd(mx0, mx1));
  for (double d : t) max = d > max ? d : max;
  for (; i < n; ++i) {
    min = v[i] < min ? v[i] : min;
    max = v[i] > max ? v[i] : max;
  }
}
#endif

void Range(const double* v, size_t n, TRangeAcc& r) {
#if CURVELLA_X86
  if (HaveAvx2()) return RangeAvx2(v, n, r);
#endif
  RangeScalar(v, n, r);
}

bool NonDecreasing(const double* x, size_t n) {
  // An empty X does not count as sorted. A lone NaN has no pair to fail, so x[0] is checked here.
  // Every later NaN fails a pair comparison, so true means sorted with no NaN.
  if (n == 0) return false;
  if (std::isnan(x[0])) return false;
#if CURVELLA_X86
  if (HaveAvx2()) return NonDecreasingAvx2(x, n);
#endif
  return NonDecreasingScalar(x, n);
}

void ToRange(const TRangeAcc& a, TDataRange& r) {
  r.Min = a.Min;
  r.Max = a.Max;
  r.MinPositive = a.Pos;
}

// Infinities are values no axis can show; a second, slower look skips them.
void FiniteRange(const double* v, size_t n, TDataRange& r) {
  // With both ends finite, no infinity is in the result and no rescan is needed. If no value is
  // finite, the rescan gives +inf and -inf again. Example: {-inf, 2, 5} gives Min -inf, and the
  // rescan yields 2 to 5.
  if (std::isfinite(r.Min) && std::isfinite(r.Max)) return;
  TRangeAcc acc;
  for (size_t i = 0; i < n; ++i)
    if (std::isfinite(v[i])) acc.Add(v[i]);
  ToRange(acc, r);
}

}  // namespace

void MinMaxOf(const double* v, size_t n, double& min, double& max) {
  min = kInf;
  max = -kInf;
#if CURVELLA_X86
  if (HaveAvx2()) return MinMaxAvx2(v, n, min, max);
#endif
  for (size_t i = 0; i < n; ++i) {
    min = v[i] < min ? v[i] : min;
    max = v[i] > max ? v[i] : max;
  }
}

void DrawableRanges(const double* x, const double* y, size_t n, bool xLog, bool yLog, TDataRange& xr,
                    TDataRange& yr) {
  TRangeAcc ax, ay;
  for (size_t i = 0; i < n; ++i) {
    const double u = x[i], v = y[i];
    if (!std::isfinite(u) || !std::isfinite(v) || (xLog && !(u > 0)) || (yLog && !(v > 0))) continue;
    ax.Add(u);
    ay.Add(v);
  }
  ToRange(ax, xr);
  ToRange(ay, yr);
}

TSeriesStats ComputeSeriesStats(const double* x, const double* y, size_t n) {
  TSeriesStats s;
  s.Count = n;
  if (n == 0) return s;
  s.Monotonic = NonDecreasing(x, n);
  // Sorted X with finite ends: the ends are the range. upper_bound finds the first value above
  // zero, so {-1, 0, 0.5, 3} gives 0.5. When no value is positive, MinPositive keeps its prior
  // value.
  if (s.Monotonic && std::isfinite(x[0]) && std::isfinite(x[n - 1])) {
    s.X.Min = x[0];
    s.X.Max = x[n - 1];
    const double* p = std::upper_bound(x, x + n, 0.0);
    if (p != x + n) s.X.MinPositive = *p;
  } else {
    TRangeAcc acc;
    Range(x, n, acc);
    ToRange(acc, s.X);
    FiniteRange(x, n, s.X);
  }

  TRangeAcc all;
  if (s.Monotonic) {
    // Ceiling division: n = 2500 gives three blocks, the last holding 452 values. The overall Y
    // range is merged from the block accumulators, so Y is read only once.
    const size_t blocks = (n + kStatsBlock - 1) / kStatsBlock;
    s.BlockMin.resize(blocks);
    s.BlockMax.resize(blocks);
    for (size_t b = 0; b < blocks; ++b) {
      TRangeAcc acc;
      const size_t from = b * kStatsBlock;
      Range(y + from, std::min(kStatsBlock, n - from), acc);
      s.BlockMin[b] = acc.Min;
      s.BlockMax[b] = acc.Max;
      all.Min = std::min(all.Min, acc.Min);
      all.Max = std::max(all.Max, acc.Max);
      all.Pos = std::min(all.Pos, acc.Pos);
    }
  } else {
    // Unsorted X gets no block extremes, only the overall range.
    Range(y, n, all);
  }
  ToRange(all, s.Y);
  // Block extremes keep any infinities; only the overall Y range gets the finite rescan.
  FiniteRange(y, n, s.Y);
  return s;
}

}  // namespace curvella::ui
