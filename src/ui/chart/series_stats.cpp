#include "ui/chart/series_stats.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace curvella::ui {

namespace {

// Minimum, maximum and smallest positive value; NaN is skipped. Infinities
// come out as they are and are filtered by the caller's slow path.
void FastRange(const double* v, size_t n, TDataRange& r) {
  double mn = r.Min, mx = r.Max, pos = r.MinPositive;
  size_t i = 0;
#if defined(__SSE2__)
  __m128d vmn = _mm_set1_pd(mn), vmx = _mm_set1_pd(mx), vpos = _mm_set1_pd(pos);
  const __m128d zero = _mm_setzero_pd();
  for (; i + 2 <= n; i += 2) {
    const __m128d a = _mm_loadu_pd(v + i);
    // min(a, acc) keeps acc where a is NaN.
    vmn = _mm_min_pd(a, vmn);
    vmx = _mm_max_pd(a, vmx);
    const __m128d positive = _mm_cmpgt_pd(a, zero);
    const __m128d candidate = _mm_or_pd(_mm_and_pd(positive, a), _mm_andnot_pd(positive, vpos));
    vpos = _mm_min_pd(candidate, vpos);
  }
  double t[2];
  _mm_storeu_pd(t, vmn);
  mn = std::min({mn, t[0], t[1]});
  _mm_storeu_pd(t, vmx);
  mx = std::max({mx, t[0], t[1]});
  _mm_storeu_pd(t, vpos);
  pos = std::min({pos, t[0], t[1]});
#endif
  for (; i < n; ++i) {
    const double a = v[i];
    mn = a < mn ? a : mn;
    mx = a > mx ? a : mx;
    pos = a > 0 && a < pos ? a : pos;
  }
  r.Min = mn;
  r.Max = mx;
  r.MinPositive = pos;
}

void FiniteRange(const double* v, size_t n, TDataRange& r) {
  FastRange(v, n, r);
  if (std::isfinite(r.Min) && std::isfinite(r.Max)) return;
  r = TDataRange();
  for (size_t i = 0; i < n; ++i) {
    const double a = v[i];
    if (!std::isfinite(a)) continue;
    r.Min = std::min(r.Min, a);
    r.Max = std::max(r.Max, a);
    if (a > 0) r.MinPositive = std::min(r.MinPositive, a);
  }
}

bool NonDecreasing(const double* x, size_t n) {
  if (n == 0) return false;
  size_t i = 1;
#if defined(__SSE2__)
  // Any pair out of order (or NaN) leaves a bit in the mask.
  __m128d bad = _mm_setzero_pd();
  for (; i + 2 <= n; i += 2) {
    const __m128d prev = _mm_loadu_pd(x + i - 1), cur = _mm_loadu_pd(x + i);
    bad = _mm_or_pd(bad, _mm_cmpnle_pd(prev, cur));
    if ((i & 0xFFFF) == 1 && _mm_movemask_pd(bad)) return false;  // stop early on unsorted data
  }
  if (_mm_movemask_pd(bad)) return false;
#endif
  for (; i < n; ++i)
    if (!(x[i - 1] <= x[i])) return false;
  return !std::isnan(x[0]);
}

}  // namespace

TSeriesStats ComputeSeriesStats(const double* x, const double* y, size_t n) {
  TSeriesStats s;
  s.Count = n;
  if (n == 0) return s;
  s.Monotonic = NonDecreasing(x, n);
  if (s.Monotonic && std::isfinite(x[0]) && std::isfinite(x[n - 1])) {
    s.X.Min = x[0];
    s.X.Max = x[n - 1];
    const double* p = std::upper_bound(x, x + n, 0.0);
    if (p != x + n) s.X.MinPositive = *p;
  } else {
    FiniteRange(x, n, s.X);
  }
  FiniteRange(y, n, s.Y);
  return s;
}

}  // namespace curvella::ui
