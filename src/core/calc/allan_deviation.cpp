#include "core/calc/allan_deviation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/fp_guard.h"
#include "core/base/parallel_work.h"
#include "core/base/progress.h"

namespace curvella {

std::vector<long long> AveragingFactors(long long count, TTauSpacing spacing) {
  std::vector<long long> m;
  const long long top = count / 2;
  switch (spacing) {
    case TTauSpacing::Decade:
      for (long long d = 1; d <= top; d *= 10) {
        for (long long k : {1, 2, 5}) {
          if (k * d > top) return m;
          m.push_back(k * d);
        }
        if (d > top / 10) break;
      }
      break;
    case TTauSpacing::Octave:
      for (long long k = 1; k <= top; k *= 2) {
        m.push_back(k);
        if (k > top / 2) break;
      }
      break;
    case TTauSpacing::All:
      m.reserve(static_cast<size_t>(std::max(0LL, top)));
      for (long long k = 1; k <= top; ++k) m.push_back(k);
      break;
  }
  return m;
}

double MeanStep(const TValueArray& x) {
  size_t first = 0, last = x.size();
  while (first < x.size() && !std::isfinite(x[first])) ++first;
  while (last > first && !std::isfinite(x[last - 1])) --last;
  if (last - first < 2) return 0.0;
  const long double step =
      (static_cast<long double>(x[last - 1]) - x[first]) / static_cast<long double>(last - 1 - first);
  return std::isfinite(step) ? std::fabs(static_cast<double>(step)) : 0.0;
}

namespace {

// Sum over j in [0, terms) of (S[j + 2m] - 2 S[j + m] + S[j])^2: m times the
// difference of two adjacent averages of m readings. Four sums keep the adds
// from waiting on each other.
long double SecondDifferenceSquares(const long double* s, long long m, long long terms) {
  long double a0 = 0, a1 = 0, a2 = 0, a3 = 0;
  const long double* p0 = s;
  const long double* p1 = s + m;
  const long double* p2 = s + 2 * m;
  long long j = 0;
  for (; j + 4 <= terms; j += 4) {
    const long double d0 = (p2[j] - p1[j]) - (p1[j] - p0[j]);
    const long double d1 = (p2[j + 1] - p1[j + 1]) - (p1[j + 1] - p0[j + 1]);
    const long double d2 = (p2[j + 2] - p1[j + 2]) - (p1[j + 2] - p0[j + 2]);
    const long double d3 = (p2[j + 3] - p1[j + 3]) - (p1[j + 3] - p0[j + 3]);
    a0 += d0 * d0;
    a1 += d1 * d1;
    a2 += d2 * d2;
    a3 += d3 * d3;
  }
  for (; j < terms; ++j) {
    const long double d = (p2[j] - p1[j]) - (p1[j] - p0[j]);
    a0 += d * d;
  }
  return (a0 + a1) + (a2 + a3);
}

}  // namespace

std::vector<TDeviationPoint> DeviationSeries(const TValueArray& y, double tau0, TDeviationKind kind,
                                             TTauSpacing spacing, IProgress* progress) {
  // Readings without the gaps, less their mean: the deviations do not change
  // with an offset, and the prefix sums stay small enough to keep their digits.
  ClearFpFaults();
  long double mean = 0;
  long long n = 0;
  for (double v : y)
    if (!std::isnan(v)) {
      mean += v;
      ++n;
    }
  const std::vector<long long> factors = AveragingFactors(n, spacing);
  std::vector<TDeviationPoint> points(factors.size());
  if (factors.empty()) return points;
  mean /= static_cast<long double>(n);
  std::vector<long double> s(static_cast<size_t>(n) + 1);
  s[0] = 0;
  size_t k = 0;
  for (double v : y)
    if (!std::isnan(v)) {
      s[k + 1] = s[k] + (v - mean);
      ++k;
    }

  auto one = [&](size_t i) {
    const long long m = factors[i];
    const long double lm = static_cast<long double>(m);
    TDeviationPoint& p = points[i];
    p.Tau = static_cast<double>(lm * tau0);
    if (kind == TDeviationKind::Allan) {
      p.Terms = n - 2 * m + 1;
      const long double sum = SecondDifferenceSquares(s.data(), m, p.Terms);
      p.Sigma = static_cast<double>(std::sqrt(sum / (2 * lm * lm * static_cast<long double>(p.Terms))));
    } else {
      const long long count = n / m;
      p.Terms = count;
      const long double average = (s[static_cast<size_t>(count * m)] - s[0]) / (static_cast<long double>(count) * lm);
      long double sum = 0;
      for (long long j = 0; j < count; ++j) {
        const long double d = (s[static_cast<size_t>((j + 1) * m)] - s[static_cast<size_t>(j * m)]) / lm - average;
        sum += d * d;
      }
      p.Sigma = static_cast<double>(std::sqrt(sum / static_cast<long double>(count - 1)));
    }
  };
  // Small series are not worth a thread.
  const bool parallel = static_cast<double>(n) * static_cast<double>(factors.size()) > 1e6;
  ParallelPieces(factors.size(), 1, [&](std::uint64_t begin, std::uint64_t end) {
    for (std::uint64_t i = begin; i < end; ++i) one(static_cast<size_t>(i));
  }, progress, 0, parallel);
  CheckFpFaults();
  return points;
}

}  // namespace curvella
