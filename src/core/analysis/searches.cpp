/*
 * Computes each search's numbers over one point range, writing them in the order of that search's
 * result names. Max and min share one scan helper that skips NaN values and returns the range end
 * when no number is found; callers turn that into all-NaN results. The statistical searches
 * accumulate in long double and narrow to double only when storing. The combined search runs three
 * other searches into local buffers and picks their values. All of them rely on the caller for a
 * nonempty range and for the floating-point flag check.
 */
#include "core/analysis/searches.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace curvella {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void FillNaN(std::span<double> results) {
  for (double& r : results) r = kNaN;
}

// Index of the first extreme in the range (the first of equal ones), NaN
// values skipped; range end when the range holds no number. Quiet
// comparisons, so a NaN never raises the invalid-operation flag.
template <class Better>
size_t ExtremeIndex(const TValueArray& y, TPointRange range, Better better) {
  const size_t end = range.First + range.Count;
  size_t i = range.First;
  while (i < end && std::isnan(y[i])) ++i;
  // An all-NaN range returns end, the marker that WriteExtreme and MinMaxDelta test for.
  if (i == end) return end;
  size_t best = i;
  double bestY = y[i];
  for (++i; i < end; ++i) {
    // Strict comparison keeps the earlier index on ties: for y = {1, 5, 3, 5} the maximum stays at
    // index 1.
    if (better(y[i], bestY)) {
      best = i;
      bestY = y[i];
    }
  }
  return best;
}

size_t MaxIndex(const TValueArray& y, TPointRange range) {
  // isgreater is false when either side is NaN, so NaN values after the first number are passed
  // over without raising a flag.
  return ExtremeIndex(y, range, [](double a, double b) { return std::isgreater(a, b); });
}

size_t MinIndex(const TValueArray& y, TPointRange range) {
  return ExtremeIndex(y, range, [](double a, double b) { return std::isless(a, b); });
}

void WriteExtreme(const TValueArray& x, const TValueArray& y, TPointRange range, size_t index,
                  std::span<double> results) {
  if (index == range.First + range.Count) return FillNaN(results);
  results[0] = x[index];
  results[1] = y[index];
  // The index is 1-based and counted from the start of the arrays passed in: a range starting at
  // 10 with its extreme at its first point reports 11.
  results[2] = static_cast<double>(index + 1);
}

}  // namespace

void TMaxSimpleSearch::CalculateRange(const TValueArray& x, const TValueArray& y, TPointRange range,
                                      std::span<double> results) const {
  WriteExtreme(x, y, range, MaxIndex(y, range), results);
}

void TMinSimpleSearch::CalculateRange(const TValueArray& x, const TValueArray& y, TPointRange range,
                                      std::span<double> results) const {
  WriteExtreme(x, y, range, MinIndex(y, range), results);
}

void TMinMaxDeltaSimpleSearch::CalculateRange(const TValueArray&, const TValueArray& y, TPointRange range,
                                              std::span<double> results) const {
  const size_t end = range.First + range.Count;
  const size_t iMax = MaxIndex(y, range);
  // No maximum means the range holds no number, so the minimum is not looked for.
  if (iMax == end) return FillNaN(results);
  const long double yMax = y[iMax];
  // MinIndex cannot return end here, because the range is known to hold a number.
  const long double yMin = y[MinIndex(y, range)];
  results[0] = static_cast<double>(yMax);
  results[1] = static_cast<double>(yMin);
  // A span wider than the 64-bit range overflows on the store and is reported.
  results[2] = static_cast<double>(yMax - yMin);
  // The sum is halved in long double; where long double has a wider range than double, yMax + yMin
  // near the double limit does not overflow before the halving.
  results[3] = static_cast<double>((yMax + yMin) / 2);
}

void TMeanSimpleSearch::CalculateRange(const TValueArray&, const TValueArray& y, TPointRange range,
                                       std::span<double> results) const {
  const size_t end = range.First + range.Count;
  long double sum = 0, sumSquares = 0, product = 1, sumReciprocals = 0;
  // The product of many values leaves even the extended range (ten million
  // values near 10 do); its binary exponent is carried aside instead.
  long long productExp2 = 0;
  // numbers feeds AM and RMS, while positives feeds GM and HM: a range of negative values gets AM
  // and RMS but NaN for GM and HM.
  size_t positives = 0, numbers = 0;
  for (size_t i = range.First; i < end; ++i) {
    const long double v = y[i];
    if (std::isnan(v)) continue;  // NaN values count as absent
    ++numbers;
    sum += v;
    sumSquares += v * v;
    if (std::isgreater(v, 0.0L)) {
      product *= v;
      // Past either bound, frexp splits the running product into a mantissa in [0.5, 1) and a
      // power of two added to productExp2: a product of 2^13300 becomes 0.5 with 13301 carried.
      if (product > 1e4000L || product < 1e-4000L) {
        int e = 0;
        product = std::frexp(product, &e);
        productExp2 += e;
      }
      sumReciprocals += 1 / v;
      ++positives;
    }
  }
  if (numbers == 0) return FillNaN(results);
  const long double n = static_cast<long double>(numbers);
  results[0] = static_cast<double>(sum / n);
  // RMS is the square root of the mean square: for 3 and 4 it is sqrt(25 / 2), about 3.54.
  results[3] = static_cast<double>(std::sqrt(sumSquares / n));
  if (positives == 0) {
    results[1] = results[2] = kNaN;
    return;
  }
  const long double root = 1.0L / static_cast<long double>(positives);
  if (productExp2 == 0) {
    results[1] = static_cast<double>(std::pow(product, root));
  } else {
    // The carried exponent's root is taken separately as 2^(productExp2 / positives), so the full
    // power of two is never formed; for 2 and 8 the first branch gives 16^(1/2) = 4.
    results[1] = static_cast<double>(std::exp2(static_cast<long double>(productExp2) * root) * std::pow(product, root));
  }
  // HM is positives over the sum of reciprocals: for 1 and 3 that is 2 / (1 + 1/3) = 1.5.
  results[2] = static_cast<double>(static_cast<long double>(positives) / sumReciprocals);
}

void TDeviatSimpleSearch::CalculateRange(const TValueArray&, const TValueArray& y, TPointRange range,
                                         std::span<double> results) const {
  const size_t end = range.First + range.Count;
  // The mean and the squares are summed in extended precision: readings far from
  // zero lose the deviation's digits to a 64-bit mean. NaN values count as absent.
  long double sum = 0;
  size_t m = 0;
  for (size_t i = range.First; i < end; ++i) {
    if (std::isnan(y[i])) continue;
    sum += y[i];
    ++m;
  }
  // With fewer than two numbers the sample deviation would divide by zero, so all three results
  // are NaN.
  if (m < 2) return FillNaN(results);
  const long double mean = sum / static_cast<long double>(m);
  long double s = 0;
  for (size_t i = range.First; i < end; ++i) {
    if (std::isnan(y[i])) continue;
    const long double d = static_cast<long double>(y[i]) - mean;
    s += d * d;
  }
  // Squared deviations from the finished mean are summed in a second pass, which avoids the
  // cancellation of large sums. For 2, 4 and 6: mean 4, s = 8, VAR = 8/3 and SSDEV = sqrt(8/2) =
  // 2.
  const long double variance = s / static_cast<long double>(m);
  results[0] = static_cast<double>(variance);
  results[1] = static_cast<double>(std::sqrt(variance));
  results[2] = static_cast<double>(std::sqrt(s / static_cast<long double>(m - 1)));
}

void TAllanSimpleSearch::CalculateRange(const TValueArray&, const TValueArray& y, TPointRange range,
                                        std::span<double> results) const {
  const size_t end = range.First + range.Count;
  // Differences of consecutive numbers: a NaN value counts as absent.
  long double s = 0;
  size_t pairs = 0;
  // prev points at the last number seen, so a NaN between two numbers is bridged: 1, NaN, 4 forms
  // one pair with difference 3.
  const double* prev = nullptr;
  for (size_t i = range.First; i < end; ++i) {
    if (std::isnan(y[i])) continue;
    if (prev) {
      const long double d = static_cast<long double>(y[i]) - *prev;
      s += d * d;
      ++pairs;
    }
    prev = &y[i];
  }
  if (pairs == 0) return FillNaN(results);
  // For 1, 2 and 4 the differences are 1 and 2, so s = 5, AVAR = 5/4 and ADEV is about 1.118.
  const long double avar = s / (2 * static_cast<long double>(pairs));
  results[0] = static_cast<double>(avar);
  results[1] = static_cast<double>(std::sqrt(avar));
}

void TCombined1SimpleSearch::CalculateRange(const TValueArray& x, const TValueArray& y, TPointRange range,
                                            std::span<double> results) const {
  double minMaxDelta[4], mean[4], allan[2];
  // Each buffer matches its search's result count: 4, 4 and 2.
  m_minMaxDelta.CalculateRange(x, y, range, minMaxDelta);
  m_mean.CalculateRange(x, y, range, mean);
  m_allan.CalculateRange(x, y, range, allan);
  // MIN takes Y_min from slot 1 and MAX takes Y_max from slot 0, the reverse of MinMaxDelta's
  // order; MEAN is AM and ADEV is the Allan deviation.
  results[0] = minMaxDelta[1];
  results[1] = minMaxDelta[0];
  results[2] = minMaxDelta[2];
  results[3] = mean[0];
  results[4] = allan[1];
}

}  // namespace curvella
