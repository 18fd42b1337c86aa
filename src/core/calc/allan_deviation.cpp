#include "core/calc/allan_deviation.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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

// Sum over j in [0, terms) of (B_j - A_j)^2, where A_j and B_j are the sums of
// the m readings from j and from j + m (m times the difference of the two
// averages). The sums slide one reading at a time in extended precision,
// restarted from the readings now and then so rounding cannot pile up; the
// readings less their mean keep the sums small whatever the offset.
long double AllanSquares(const double* y, long double mean, long long m, long long terms) {
  const long long anchorEvery = std::max(1LL << 16, 32 * m);
  long double total = 0;
  for (long long start = 0; start < terms; start += anchorEvery) {
    long double a = 0, b = 0;
    for (long long i = start; i < start + m; ++i) {
      a += y[i] - mean;
      b += y[i + m] - mean;
    }
    const long long end = std::min(terms, start + anchorEvery);
    for (long long j = start;;) {
      const long double d = b - a;
      total += d * d;
      if (++j == end) break;
      // The mean cancels out of each step.
      a += static_cast<long double>(y[j + m - 1]) - y[j - 1];
      b += static_cast<long double>(y[j + 2 * m - 1]) - y[j + m - 1];
    }
  }
  return total;
}

// Sum over the count averages of m readings of (average - their mean)^2.
long double StandardSquares(const double* y, long double mean, long long m, long long count) {
  std::vector<long double> averages(static_cast<size_t>(count));
  long double all = 0;
  for (long long k = 0; k < count; ++k) {
    long double sum = 0;
    for (long long i = k * m; i < (k + 1) * m; ++i) sum += y[i] - mean;
    averages[static_cast<size_t>(k)] = sum / static_cast<long double>(m);
    all += averages[static_cast<size_t>(k)];
  }
  all /= static_cast<long double>(count);
  long double total = 0;
  for (long double v : averages) total += (v - all) * (v - all);
  return total;
}

}  // namespace

std::vector<TDeviationPoint> DeviationSeries(const TValueArray& y, double tau0, TDeviationKind kind,
                                             TTauSpacing spacing, IProgress* progress) {
  ClearFpFaults();
  // Gaps are left out: the readings close up.
  TValueArray packed;
  const bool gaps = std::any_of(y.begin(), y.end(), [](double v) { return std::isnan(v); });
  if (gaps) std::copy_if(y.begin(), y.end(), std::back_inserter(packed), [](double v) { return !std::isnan(v); });
  const TValueArray& readings = gaps ? packed : y;
  const long long n = static_cast<long long>(readings.size());
  const std::vector<long long> factors = AveragingFactors(n, spacing);
  std::vector<TDeviationPoint> points(factors.size());
  if (factors.empty()) return points;
  long double mean = 0;
  for (double v : readings) mean += v;
  mean /= static_cast<long double>(n);

  auto one = [&](size_t i) {
    const long long m = factors[i];
    const long double lm = static_cast<long double>(m);
    TDeviationPoint& p = points[i];
    p.Tau = static_cast<double>(lm * tau0);
    if (kind == TDeviationKind::Allan) {
      p.Terms = n - 2 * m + 1;
      const long double sum = AllanSquares(readings.data(), mean, m, p.Terms);
      p.Sigma = static_cast<double>(std::sqrt(sum / (2 * lm * lm * static_cast<long double>(p.Terms))));
    } else {
      p.Terms = n / m;
      const long double sum = StandardSquares(readings.data(), mean, m, p.Terms);
      p.Sigma = static_cast<double>(std::sqrt(sum / static_cast<long double>(p.Terms - 1)));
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
