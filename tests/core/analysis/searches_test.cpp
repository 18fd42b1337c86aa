/*
 * Tests the simple searches over a graph's X and Y values. Each case builds a TGraph from two
 * arrays, creates a search by name from the SimpleSearches registry, sets its X limits and
 * compares the returned values with expected ones. The cases cover results over the whole graph,
 * limited ranges, the walk and the binary search for a point range, and NaN as input. They also
 * cover overflow raised as EMathError, geometric means whose product leaves every range, registry
 * names and lookup, and a variance over ten million points checked against a compensated
 * reference.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/analysis/search_registry.h"
#include "core/analysis/searches.h"
#include "core/base/error.h"
#include "core/model/graph.h"

using namespace curvella;
using ::testing::ElementsAreArray;

namespace {

// Serves both as an input a search must pass over and as an expected result; Near makes NaN match
// NaN, so one table holds both uses.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// 1, 2, 3, ... as X for a list of Y values.
TValueArray Steps(size_t n) {
  TValueArray x(n);
  for (size_t i = 0; i < n; ++i) x[i] = static_cast<double>(i + 1);
  return x;
}

// One NanSensitiveDoubleEq matcher per expected value, so ElementsAreArray checks the number of
// results as well as each value within a few units in the last place.
std::vector<::testing::Matcher<double>> Near(const std::vector<double>& expected) {
  std::vector<::testing::Matcher<double>> m;
  for (double v : expected) m.push_back(::testing::NanSensitiveDoubleEq(v));
  return m;
}

// The default limits 0 and 0 are equal, which the limit tests show to mean the whole graph. An
// unknown name throws, so a misspelt case fails instead of calling through a null search.
TSearchValues Search(std::string_view searchName, const TValueArray& x, const TValueArray& y, double x1 = 0,
                  double x2 = 0) {
  TGraph g(nullptr);
  g.SetValuesXY(x, y);
  auto search = SimpleSearches().CreateSearch(searchName);
  if (!search) throw std::runtime_error("no search " + std::string(searchName));
  search->SetLimits(x1, x2);
  return search->Calculate(g);
}

}  // namespace

TEST(SimpleSearch, ValuesOverWholeGraph) {
  struct Case {
    const char* search;
    TValueArray x, y;
    std::vector<double> expected;
  };
  // Worked values: Mean of 1, 2, 4 gives AM 7/3, GM the cube root of 8 = 2, HM 3/(1 + 1/2 + 1/4) =
  // 12/7 and RMS sqrt(21/3). Deviat of the eight values has mean 5 and squared deviations summing
  // to 32, so VAR 32/8 = 4 and SSDEV sqrt(32/7). Allan of 1, 2, 4 has differences 1 and 2, so AVAR
  // (1 + 4)/(2 * 2) = 1.25.
  const Case cases[] = {
      // First of equal extremes wins; Index counts from 1.
      {"Max", {10, 20, 30, 40}, {1, 3, 3, 2}, {20, 3, 2}},
      {"Min", {10, 20, 30, 40}, {1, 3, 3, 2}, {10, 1, 1}},
      {"Min", {10, 20, 30, 40}, {2, 1, 5, 1}, {20, 1, 2}},
      {"Max", {1, 2, 3}, {-5, -3, -4}, {2, -3, 2}},
      {"Min", {1, 2, 3}, {5, 3, 4}, {2, 3, 2}},
      // NaN values are passed over, not reported.
      {"Max", {1, 2, 3}, {kNaN, 1, 3}, {3, 3, 3}},
      {"Min", {1, 2, 3}, {kNaN, 4, 3}, {3, 3, 3}},
      {"MinMaxDelta", {1, 2, 3, 4}, {1, 3, 3, 2}, {3, 1, 2, 2}},
      {"MinMaxDelta", {1, 2}, {-4, 6}, {6, -4, 10, 1}},
      {"MinMaxDelta", {1}, {7}, {7, 7, 0, 7}},
      {"Mean", {1, 2, 3}, {1, 2, 4}, {7.0 / 3, 2, 12.0 / 7, std::sqrt(7.0)}},
      // GM and HM over the positive values only.
      {"Mean", {1, 2, 3}, {-1, 4, 9}, {4, 6, 72.0 / 13, std::sqrt(98.0 / 3)}},
      {"Mean", {1, 2, 3}, {-1, -2, 0}, {-1, kNaN, kNaN, std::sqrt(5.0 / 3)}},
      {"Deviat", Steps(8), {2, 4, 4, 4, 5, 5, 7, 9}, {4, 2, std::sqrt(32.0 / 7)}},
      {"Deviat", {1, 2}, {3, 3}, {0, 0, 0}},
      {"Deviat", {1}, {3}, {kNaN, kNaN, kNaN}},
      {"Allan", {1, 2, 3}, {1, 2, 4}, {1.25, std::sqrt(1.25)}},
      // Successive differences, not deviations from the mean: a ramp has AVAR 1/2.
      {"Allan", Steps(5), {0, 1, 2, 3, 4}, {0.5, std::sqrt(0.5)}},
      {"Allan", {1}, {3}, {kNaN, kNaN}},
      {"Combined1", {1, 2, 3}, {1, 2, 4}, {1, 4, 3, 7.0 / 3, std::sqrt(1.25)}},
      {"Combined1", {1}, {5}, {5, 5, 0, 5, kNaN}},
      // NaN values count as absent in means, deviations and differences alike.
      {"Mean", {1, 2, 3, 4}, {kNaN, 1, 2, 4}, {7.0 / 3, 2, 12.0 / 7, std::sqrt(7.0)}},
      {"Mean", {1, 2}, {kNaN, kNaN}, {kNaN, kNaN, kNaN, kNaN}},
      {"Deviat", {1, 2, 3}, {3, kNaN, 3}, {0, 0, 0}},
      {"Allan", {1, 2, 3, 4}, {1, kNaN, 2, 4}, {1.25, std::sqrt(1.25)}},
      {"Combined1", {1, 2, 3, 4}, {kNaN, 1, 2, 4}, {1, 4, 3, 7.0 / 3, std::sqrt(1.25)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    EXPECT_THAT(Search(c.search, c.x, c.y), ElementsAreArray(Near(c.expected)));
  }
}

TEST(SimpleSearch, LimitsSelectConsecutivePointsAndIndexCountsInWholeGraph) {
  const TValueArray x{1, 2, 3, 4, 5, 6};
  const TValueArray y{9, 1, 2, 7, 3, 8};
  struct Case {
    const char* search;
    double x1, x2;
    std::vector<double> expected;
  };
  // Max over 2 .. 5 sees Y 1, 2, 7, 3 and reports 7 at X 4 with index 4, counted from the graph's
  // first point rather than from the range. Allan over 2 .. 4 sees 1, 2, 7 with differences 1 and
  // 5, giving (1 + 25)/(2 * 2).
  const Case cases[] = {
      {"Max", 2, 5, {4, 7, 4}},
      {"Max", 5, 2, {4, 7, 4}},  // swapped limits are used as 2 ... 5
      {"Min", 2.5, 6, {3, 2, 3}},
      {"MinMaxDelta", 1.5, 3.5, {2, 1, 1, 1.5}},
      {"Allan", 2, 4, {(1.0 + 25.0) / 4, std::sqrt(26.0 / 4)}},
      {"Mean", 4, 4.5, {7, 7, 7, 7}},
      // Equal limits, zero or not, mean the whole graph.
      {"Max", 0, 0, {1, 9, 1}},
      {"Max", 3, 3, {1, 9, 1}},
      {"MinMaxDelta", -7, -7, {9, 1, 8, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.search << " " << c.x1 << " .. " << c.x2);
    EXPECT_THAT(Search(c.search, x, y, c.x1, c.x2), ElementsAreArray(Near(c.expected)));
  }
}

// PointsInLimits gives a 0-based First and a Count; a range between two points, as 2.2 .. 2.8,
// gives Count 0 with First at the next point, and a range above every point gives First equal to
// the size.
TEST(SimpleSearch, PointsInLimitsWalksInArrayOrder) {
  struct Case {
    TValueArray x;
    double x1, x2;
    size_t first, count;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, 2, 3, 1, 2},
      {{1, 2, 3, 4}, 0, 0, 0, 4},
      {{1, 2, 3, 4}, 2.2, 2.8, 2, 0},
      {{1, 2, 3, 4}, 5, 9, 4, 0},
      {{1, 2, 3, 4}, -9, -5, 0, 0},
      {{}, 1, 2, 0, 0},
      // X is taken to be ascending: the walk stops at the first point above X2.
      {{1, 5, 2, 3}, 0, 4, 0, 1},
  };
  for (const Case& c : cases) {
    TMaxSimpleSearch s;
    s.X1 = c.x1;
    s.X2 = c.x2;
    const TPointRange r = s.PointsInLimits(c.x);
    EXPECT_EQ(r.First, c.first) << c.x1 << " .. " << c.x2;
    EXPECT_EQ(r.Count, c.count) << c.x1 << " .. " << c.x2;
  }
}

TEST(SimpleSearch, BinarySearchOnAscendingXFindsTheWalksRange) {
  // Duplicates, and limits that equal points, fall between them, lie outside X or come in either
  // order, set the binary search against the walk for all 100 limit pairs.
  const TValueArray x{-3, 1, 1, 2, 2, 2, 5, 8, 8};
  const TValueArray limits{-9, -3, 0, 1, 1.5, 2, 3, 5, 8, 9};
  ASSERT_TRUE(IsAscending(x));
  for (double x1 : limits)
    for (double x2 : limits) {
      TMaxSimpleSearch s;
      s.X1 = x1;
      s.X2 = x2;
      const TPointRange walk = s.PointsInLimits(x), bin = s.PointsInLimits(x, true);
      EXPECT_EQ(bin.First, walk.First) << x1 << " .. " << x2;
      EXPECT_EQ(bin.Count, walk.Count) << x1 << " .. " << x2;
    }
  struct Order {
    TValueArray x;
    bool ascending;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Equal neighbours still count as ascending, empty and one-point arrays are ascending, and a NaN
  // anywhere makes the array not ascending.
  for (const Order& o : {Order{{}, true}, Order{{1}, true}, Order{{1, 1}, true}, Order{{2, 1}, false},
                         Order{{1, nan, 3}, false}, Order{{nan}, false}, Order{{1, 2, nan}, false}})
    EXPECT_EQ(IsAscending(o.x), o.ascending) << o.x.size();
}

// For each registered search, limits above all points or between two neighbours select nothing;
// the search must not throw and must return ResultCount values, all NaN.
TEST(SimpleSearch, LimitsWithoutPointGiveNaNForEveryResult) {
  const TValueArray x{1, 2, 3};
  const TValueArray y{5, 6, 7};
  for (size_t i = 0; i < SimpleSearches().Count(); ++i) {
    const char* name = SimpleSearches().Classes(i)->Name;
    for (auto [x1, x2] : {std::pair{10.0, 20.0}, std::pair{1.2, 1.8}}) {
      SCOPED_TRACE(testing::Message() << name << " " << x1 << " .. " << x2);
      TSearchValues v;
      ASSERT_NO_THROW(v = Search(name, x, y, x1, x2));
      ASSERT_EQ(v.size(), SimpleSearches().CreateSearch(name)->ResultCount());
      for (double r : v) EXPECT_TRUE(std::isnan(r));
    }
    SCOPED_TRACE(testing::Message() << name << " on an empty graph");
    for (double r : Search(name, {}, {})) EXPECT_TRUE(std::isnan(r));
  }
}

TEST(SimpleSearch, OverflowIsRaisedAsMathErrorAndLeavesNoFlagBehind) {
  // A span wider than the 64-bit range cannot be stored.
  EXPECT_THROW(Search("MinMaxDelta", {1, 2}, {1.5e308, -1.5e308}), EMathError);
  // These values are 2e308 apart, beyond the largest double of about 1.8e308: the difference Allan
  // takes overflows, and so do the squares of the deviations about the mean 0.
  EXPECT_THROW(Search("Deviat", {1, 2}, {-1e308, 1e308}), EMathError);
  EXPECT_THROW(Search("Allan", {1, 2}, {-1e308, 1e308}), EMathError);
  // The next search starts clean.
  EXPECT_THAT(Search("MinMaxDelta", {1, 2}, {1, 2}), ElementsAreArray(Near({2, 1, 1, 1.5})));
  // No overflow, invalid or divide-by-zero flag may remain in the floating-point environment after
  // the failed searches and the clean one.
  EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0);
}

TEST(SimpleSearch, GeometricMeanHoldsWhereTheProductLeavesEveryRange) {
  // 1e300^20 = 1e6000 and 10^200000 are beyond even the extended range, and
  // 1e-200^100 below it; the geometric mean is still the plain answer.
  EXPECT_THAT(Search("Mean", Steps(20), TValueArray(20, 1e300)), ElementsAreArray(Near({1e300, 1e300, 1e300, 1e300})));
  const TSearchValues many = Search("Mean", Steps(200000), TValueArray(200000, 10.0));
  EXPECT_NEAR(many[1], 10.0, 1e-9);
  const TSearchValues tiny = Search("Mean", Steps(100), TValueArray(100, 1e-200));
  // Compared as a ratio because an absolute tolerance of 1e-9 would also pass a result of 0.
  EXPECT_NEAR(tiny[1] / 1e-200, 1.0, 1e-9);
  // Products beyond the 64-bit range but inside the extended one work as before.
  EXPECT_THAT(Search("Mean", {1, 2}, {1e200, 1e200}), ElementsAreArray(Near({1e200, 1e200, 1e200, 1e200})));
}

TEST(SearchRegistry, ClassesInMenuOrderWithTheirNames) {
  struct Case {
    const char* name;
    const char* resultNames;
    bool resultsInRows;
    const char* helpTopic;
  };
  // Result names are joined with carriage returns, as GetResultNames returns them; ResultsInRows
  // is true for the last four searches, and only the first five have a help topic.
  const Case cases[] = {
      {"Max", "X @ Y_max\rY_max\rIndex", false, "find-max.html"},
      {"Min", "X @ Y_min\rY_min\rIndex", false, "find-min.html"},
      {"MinMaxDelta", "Y_max\rY_min\rDelta\rMidrange", false, "find-delta.html"},
      {"Mean", "AM (Arithmetic)\rGM (Geometric)\rHM (Harmonic)\rRMS (Quadratic)", true, "find-mean.html"},
      {"Deviat", "VAR (Sigma^2)\rSDEV (Sigma)\rSSDEV (S)", true, "find-dev.html"},
      {"Allan", "AVAR\rADEV", true, ""},
      {"Combined1", "MIN\rMAX\rP-P\rMEAN\rADEV", true, ""},
  };
  const TSearchRegistry& registry = SimpleSearches();
  ASSERT_EQ(registry.Count(), std::size(cases));
  for (size_t i = 0; i < registry.Count(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(registry.Classes(i)->Name, c.name);
    auto search = registry.Classes(i)->Create();
    EXPECT_EQ(search->SearchName(), c.name);
    EXPECT_EQ(search->GetResultNames(), c.resultNames);
    EXPECT_EQ(search->ResultsInRows(), c.resultsInRows);
    EXPECT_EQ(search->HelpTopic(), c.helpTopic);
    EXPECT_EQ(search->GetParamNames(), "");
    EXPECT_TRUE(search->ParamNames().empty());
    EXPECT_EQ(search->Calculate(TGraph(nullptr)).size(), search->ResultNames().size());
  }
}

// Lookup matches the whole name in any letter case; a longer name, the empty name and an
// unregistered name find nothing, and CreateSearch then returns null.
TEST(SearchRegistry, LookupIgnoresLetterCase) {
  const TSearchRegistry& registry = SimpleSearches();
  EXPECT_EQ(registry.Find("mEAN"), SearchClassOf<TMeanSimpleSearch>());
  EXPECT_EQ(registry.CreateSearch("COMBINED1")->SearchName(), "Combined1");
  EXPECT_EQ(registry.Find("Means"), nullptr);
  EXPECT_EQ(registry.Find(""), nullptr);
  EXPECT_EQ(registry.CreateSearch("Median"), nullptr);
}

TEST(SimpleSearch, NamesSplitAndParamsStayInside) {
  EXPECT_EQ(SplitNames("a\rb c\r"), (std::vector<std::string>{"a", "b c", ""}));
  EXPECT_TRUE(SplitNames("").empty());
  TMaxSimpleSearch s;
  s.SetParam(0, 5);  // no parameters: nothing to store
  EXPECT_TRUE(s.Params.empty());
  s.Params = {1, 2};
  // SetParam writes only indexes below the size of Params: index 1 of {1, 2} becomes 7 and index 2
  // is dropped.
  s.SetParam(1, 7);
  s.SetParam(2, 9);
  EXPECT_EQ(s.Params, (std::vector<double>{1, 7}));
}

// A limited search sees every point within the limits whatever the X order: a
// sorted copy gives the same values, and an index still names the graph's point.
TEST(SimpleSearch, LimitsHoldInAnyXOrder) {
  // Limits 500 .. 810 hold X 520, 610, 700, 505 and 800; the walk of PointsInLimits, which stops
  // at the first point above X2, would end at 900 here, so equal results show every one of them is
  // used.
  const TValueArray x{900, 520, 1000, 610, 480, 700, 505, 800};
  const TValueArray y{9, 3, 10, 7, 1, 8, 2, 6};
  TValueArray xs, ys;
  std::vector<size_t> order(x.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return x[a] < x[b]; });
  for (size_t i : order) {
    xs.push_back(x[i]);
    ys.push_back(y[i]);
  }
  for (const char* name : {"Mean", "MinMaxDelta"}) {
    SCOPED_TRACE(name);
    // Compared within 1e-12 rather than exactly because the two orders sum the values differently.
    EXPECT_THAT(Search(name, x, y, 500, 810), testing::Pointwise(testing::DoubleNear(1e-12), Search(name, xs, ys, 500, 810)));
  }
  // Y 8 at X 700 is the graph's sixth point.
  EXPECT_EQ(Search("Max", x, y, 500, 750), (TSearchValues{700, 8, 6}));
  EXPECT_EQ(Search("Min", x, y, 500, 750), (TSearchValues{505, 2, 7}));
}

// Far from zero the deviation needs the mean to every bit: ten million readings
// near 10^7 against a compensated two-pass reference.
TEST(SimpleSearch, DeviationFarFromZeroKeepsItsDigits) {
  const size_t n = 10000000;
  TValueArray x(n), y(n);
  std::uint64_t state = 12345;
  for (size_t i = 0; i < n; ++i) {
    // A 64-bit multiply-add that wraps modulo 2^64 gives the same pseudo-random sequence on every
    // run.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    x[i] = static_cast<double>(i);
    y[i] = 1e7 + static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
  }
  // Neumaier's compensated sums, in extended precision.
  auto sum = [&](auto term) {
    long double s = 0, c = 0;
    for (size_t i = 0; i < n; ++i) {
      const long double v = term(i), t = s + v;
      // c gathers the low-order part each addition loses, taken from whichever of the sum and the
      // term is larger in magnitude.
      c += std::fabs(s) >= std::fabs(v) ? (s - t) + v : (v - t) + s;
      s = t;
    }
    return s + c;
  };
  // Two passes: the mean first, then squared deviations about it, both divided by n, matching the
  // population VAR the search reports first.
  const long double mean = sum([&](size_t i) { return static_cast<long double>(y[i]); }) / n;
  const long double variance = sum([&](size_t i) {
                                 const long double d = y[i] - mean;
                                 return d * d;
                               }) / n;
  const TSearchValues r = Search("Deviat", x, y);
  EXPECT_NEAR(r[0], static_cast<double>(variance), static_cast<double>(variance) * 1e-13);
}
