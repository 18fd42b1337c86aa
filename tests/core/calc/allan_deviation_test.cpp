/*
 * Checks DeviationSeries, AveragingFactors and MeanStep, which compute the Allan or standard
 * deviation of a series of readings for a range of averaging factors m. A fixed 25-value series is
 * compared with exact reference values for every m, once as is and once lifted by 1e9, so a large
 * offset must not change any sigma. Other tests fix which factors each spacing picks, and check
 * that NaN readings are left out while an infinity raises EMathError. They also check that
 * progress can cancel, and that a long drifting series matches a direct long double evaluation of
 * the definition.
 */
#include "core/calc/allan_deviation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/base/error.h"
#include "core/base/progress.h"

using namespace curvella;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Each reading is one of these integers divided by 8, so every value is exact in binary.
constexpr int kBase[] = {3, -5, 12, 7, 7, -1, 0, 9, -14, 2, 5, 5, 11, -3, 6, 1, -8, 4, 13, -2, 0, 7, -6, 3, 10};

// 1e9 plus a multiple of 1/8 is still exact in a double, so both series hold the same differences
// and share one set of expected sigmas.
TValueArray Series(const std::string& name) {
  TValueArray y;
  for (int v : kBase) y.push_back(v / 8.0 + (name == "offset" ? 1e9 : 0.0));
  return y;
}

// One expected point: the averaging factor m, the number of terms averaged, and sigma in long
// double. For Allan with 25 readings there are 25 - 2m + 1 terms, such as 24 at m=1 and 2 at m=12.
// For Standard there are 25 / m rounded down, such as 12 at m=2 and 3 at m=8.
struct TExact {
  const char* series;
  TDeviationKind kind;
  long long m, terms;
  long double sigma;
};

// Written by allan_reference.py (exact rational arithmetic from the definitions).
const TExact kExact[] = {
    {"small", TDeviationKind::Allan, 1, 24, 9.09119021819108861029e-1L},
    {"small", TDeviationKind::Allan, 2, 22, 5.87285381495386634642e-1L},
    {"small", TDeviationKind::Allan, 3, 20, 4.06757162062192690887e-1L},
    {"small", TDeviationKind::Allan, 4, 18, 3.89860362733319627680e-1L},
    {"small", TDeviationKind::Allan, 5, 16, 2.86172205586077139561e-1L},
    {"small", TDeviationKind::Allan, 6, 14, 1.99049078657213870274e-1L},
    {"small", TDeviationKind::Allan, 7, 12, 1.33630620956212192342e-1L},
    {"small", TDeviationKind::Allan, 8, 10, 1.09095625341944852890e-1L},
    {"small", TDeviationKind::Allan, 9, 8, 7.25852255568294178263e-2L},
    {"small", TDeviationKind::Allan, 10, 6, 8.47791247890658517383e-2L},
    {"small", TDeviationKind::Allan, 11, 4, 1.19250521942132707716e-1L},
    {"small", TDeviationKind::Allan, 12, 2, 7.08409922329971007554e-2L},
    {"small", TDeviationKind::Standard, 1, 25, 8.25914896745824936732e-1L},
    {"small", TDeviationKind::Standard, 2, 12, 5.23817210195474292389e-1L},
    {"small", TDeviationKind::Standard, 3, 8, 3.10209862399890068612e-1L},
    {"small", TDeviationKind::Standard, 4, 6, 2.36070257903588241636e-1L},
    {"small", TDeviationKind::Standard, 5, 5, 2.94957624075052516687e-1L},
    {"small", TDeviationKind::Standard, 6, 4, 1.42318760638327755323e-1L},
    {"small", TDeviationKind::Standard, 7, 3, 8.80871939699329884350e-2L},
    {"small", TDeviationKind::Standard, 8, 3, 1.81097277611601145056e-1L},
    {"small", TDeviationKind::Standard, 9, 2, 4.91046375823991336389e-2L},
    {"small", TDeviationKind::Standard, 10, 2, 1.06066017177982128660e-1L},
    {"small", TDeviationKind::Standard, 11, 2, 7.23177389849878149955e-2L},
    {"small", TDeviationKind::Standard, 12, 2, 2.94627825494394801834e-2L},
    {"offset", TDeviationKind::Allan, 1, 24, 9.09119021819108861029e-1L},
    {"offset", TDeviationKind::Allan, 2, 22, 5.87285381495386634642e-1L},
    {"offset", TDeviationKind::Allan, 3, 20, 4.06757162062192690887e-1L},
    {"offset", TDeviationKind::Allan, 4, 18, 3.89860362733319627680e-1L},
    {"offset", TDeviationKind::Allan, 5, 16, 2.86172205586077139561e-1L},
    {"offset", TDeviationKind::Allan, 6, 14, 1.99049078657213870274e-1L},
    {"offset", TDeviationKind::Allan, 7, 12, 1.33630620956212192342e-1L},
    {"offset", TDeviationKind::Allan, 8, 10, 1.09095625341944852890e-1L},
    {"offset", TDeviationKind::Allan, 9, 8, 7.25852255568294178263e-2L},
    {"offset", TDeviationKind::Allan, 10, 6, 8.47791247890658517383e-2L},
    {"offset", TDeviationKind::Allan, 11, 4, 1.19250521942132707716e-1L},
    {"offset", TDeviationKind::Allan, 12, 2, 7.08409922329971007554e-2L},
    {"offset", TDeviationKind::Standard, 1, 25, 8.25914896745824936732e-1L},
    {"offset", TDeviationKind::Standard, 2, 12, 5.23817210195474292389e-1L},
    {"offset", TDeviationKind::Standard, 3, 8, 3.10209862399890068612e-1L},
    {"offset", TDeviationKind::Standard, 4, 6, 2.36070257903588241636e-1L},
    {"offset", TDeviationKind::Standard, 5, 5, 2.94957624075052516687e-1L},
    {"offset", TDeviationKind::Standard, 6, 4, 1.42318760638327755323e-1L},
    {"offset", TDeviationKind::Standard, 7, 3, 8.80871939699329884350e-2L},
    {"offset", TDeviationKind::Standard, 8, 3, 1.81097277611601145056e-1L},
    {"offset", TDeviationKind::Standard, 9, 2, 4.91046375823991336389e-2L},
    {"offset", TDeviationKind::Standard, 10, 2, 1.06066017177982128660e-1L},
    {"offset", TDeviationKind::Standard, 11, 2, 7.23177389849878149955e-2L},
    {"offset", TDeviationKind::Standard, 12, 2, 2.94627825494394801834e-2L},
};

}  // namespace

TEST(AllanDeviation, MatchesExactValuesForEveryAveragingFactor) {
  for (const char* name : {"small", "offset"}) {
    for (TDeviationKind kind : {TDeviationKind::Allan, TDeviationKind::Standard}) {
      // Tau is the step 0.5 times m. With All spacing the points come in order from m=1 to m=12,
      // half of 25 rounded down.
      const auto points = DeviationSeries(Series(name), 0.5, kind, TTauSpacing::All);
      size_t seen = 0;
      for (const TExact& e : kExact) {
        if (std::string(e.series) != name || e.kind != kind) continue;
        SCOPED_TRACE(std::string(name) + (kind == TDeviationKind::Allan ? " allan m=" : " standard m=") +
                     std::to_string(e.m));
        ASSERT_LT(seen, points.size());
        const TDeviationPoint& p = points[seen++];
        EXPECT_EQ(p.Tau, 0.5 * static_cast<double>(e.m));
        EXPECT_EQ(p.Terms, e.terms);
        // A relative tolerance of 4e-16 allows about two double epsilons of error.
        EXPECT_NEAR(p.Sigma, static_cast<double>(e.sigma), 4e-16 * static_cast<double>(e.sigma));
      }
      EXPECT_EQ(seen, points.size());
      EXPECT_EQ(seen, 12u);
    }
  }
}

// Factors never exceed half the count, so 17 readings stop Octave at 8, and one or no reading
// gives no factor. Decade takes 1, 2 and 5 of each power of ten.
TEST(AllanDeviation, AveragingFactorsStopAtHalfTheReadings) {
  struct TCase {
    long long count;
    TTauSpacing spacing;
    std::vector<long long> expected;
  } cases[] = {
      {250, TTauSpacing::Decade, {1, 2, 5, 10, 20, 50, 100}},
      {40, TTauSpacing::Decade, {1, 2, 5, 10, 20}},
      {17, TTauSpacing::Octave, {1, 2, 4, 8}},
      {16, TTauSpacing::Octave, {1, 2, 4, 8}},
      {7, TTauSpacing::All, {1, 2, 3}},
      {1, TTauSpacing::All, {}},
      {0, TTauSpacing::Decade, {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(AveragingFactors(c.count, c.spacing), c.expected) << c.count;
  // The largest counts must not overflow on the way.
  const auto top = AveragingFactors(std::numeric_limits<long long>::max(), TTauSpacing::Octave);
  // For the largest long long, Octave gives 2^0 through 2^61, which is 62 factors, since 2^62 is
  // above half of 2^63 - 1. Decade ends at 2e18 because 5e18 is too large.
  EXPECT_EQ(top.size(), 62u);
  EXPECT_EQ(AveragingFactors(std::numeric_limits<long long>::max(), TTauSpacing::Decade).back(), 2000000000000000000LL);
}

TEST(AllanDeviation, SpacingPicksFromTheSameValuesAndGapsAreLeftOut) {
  TValueArray y = Series("small");
  const auto all = DeviationSeries(y, 1, TDeviationKind::Allan, TTauSpacing::All);
  const auto octave = DeviationSeries(y, 1, TDeviationKind::Allan, TTauSpacing::Octave);
  ASSERT_EQ(octave.size(), 4u);  // 1, 2, 4, 8
  // With a step of 1, Tau equals m, so each Octave point must carry exactly the sigma of the All
  // point with the same m.
  for (const auto& p : octave) EXPECT_EQ(p.Sigma, all[static_cast<size_t>(p.Tau) - 1].Sigma);

  TValueArray gaps = y;
  // A NaN inside the series and another at its end leave every sigma bit-for-bit unchanged, so NaN
  // readings are dropped before the deviations are formed.
  gaps.insert(gaps.begin() + 3, kNaN);
  gaps.push_back(kNaN);
  const auto withGaps = DeviationSeries(gaps, 1, TDeviationKind::Allan, TTauSpacing::All);
  ASSERT_EQ(withGaps.size(), all.size());
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(withGaps[i].Sigma, all[i].Sigma);

  // A single finite reading gives no factor at all.
  EXPECT_TRUE(DeviationSeries({1.0, kNaN}, 1, TDeviationKind::Allan, TTauSpacing::All).empty());
  // An infinity is not treated as a gap: it raises EMathError.
  EXPECT_THROW(DeviationSeries({1, 2, std::numeric_limits<double>::infinity(), 3}, 1, TDeviationKind::Standard,
                               TTauSpacing::All),
               EMathError);
}

TEST(AllanDeviation, MeanStepOverTheFiniteEnds) {
  // The mean step is the span between the first and last finite X divided by the number of
  // intervals between them. Here (3 - 0) / 3 = 1, and (14 - 10) / 2 = 2 once the NaN ends are
  // dropped. Fewer than two values, or no spread, gives 0.
  EXPECT_DOUBLE_EQ(MeanStep({0, 0.5, 2, 3}), 1.0);
  EXPECT_DOUBLE_EQ(MeanStep({kNaN, 10, 11, 14, kNaN}), 2.0);
  EXPECT_DOUBLE_EQ(MeanStep({5, 4, 3}), 1.0);  // descending X still gives a length of time
  EXPECT_EQ(MeanStep({3}), 0.0);
  EXPECT_EQ(MeanStep({2, 2, 2}), 0.0);
  EXPECT_EQ(MeanStep({}), 0.0);
}

namespace {
// Cancels at the first step, as the progress window's Cancel does.
class TCancelAtOnce : public IProgress {
public:
  void Start(const std::string&, std::uint64_t) override {}
  void Step(std::uint64_t) override { throw ECancelled(); }
};
}  // namespace

TEST(AllanDeviation, CancelStopsALongSeries) {
  TValueArray y(200000);
  for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<double>((i * 7919) % 1000);
  TCancelAtOnce cancel;
  // The series is long enough that Step is reached, and the ECancelled thrown there must come out
  // of DeviationSeries.
  EXPECT_THROW(DeviationSeries(y, 1, TDeviationKind::Allan, TTauSpacing::All, &cancel), ECancelled);
}

TEST(AllanDeviation, LongSeriesWithOffsetAndDriftMatchTheDefinition) {
  // Longer than the stretch after which the window sums restart, riding on a
  // large offset with a drift: the sliding sums must not lose digits on the way.
  const size_t n = 200003;
  TValueArray y(n);
  unsigned state = 12345;
  for (size_t i = 0; i < n; ++i) {
    // A linear congruential generator gives repeatable noise. The top 24 bits of the state divided
    // by 2^24 is a value in [0, 1), riding on 5e6 plus a drift of 1e-3 per reading.
    state = state * 1103515245u + 12345u;
    y[i] = 5e6 + 1e-3 * static_cast<double>(i) + static_cast<double>(state >> 8) / (1u << 24);
  }
  const auto points = DeviationSeries(y, 1, TDeviationKind::Allan, TTauSpacing::Octave);
  for (const TDeviationPoint& p : points) {
    const long long m = static_cast<long long>(p.Tau);
    // The direct reference sum costs about m times the number of terms, so only factors up to 64
    // are checked.
    if (m > 64) break;
    long double total = 0;
    for (long long j = 0; j < p.Terms; ++j) {
      long double d = 0;
      // Each term is the difference between the sums of two adjacent windows of m readings, formed
      // in long double.
      for (long long i = j; i < j + m; ++i) d += static_cast<long double>(y[i + m]) - y[i];
      total += d * d;
    }
    // Sigma is the square root of the summed squares over 2·m²·terms, which is the Allan variance
    // written with window sums instead of window means.
    const double want = static_cast<double>(std::sqrt(total / (2.0L * m * m * p.Terms)));
    // The sliding sums must agree with this direct evaluation to a relative 1e-14.
    EXPECT_NEAR(p.Sigma, want, 1e-14 * want) << "m = " << m;
  }
}
