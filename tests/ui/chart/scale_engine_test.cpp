/*
 * Tests of the scale engine and scale map: NiceStep rounds a raw step up to a nice value, Limits
 * picks axis ends from a data range and the axis's fixed ends, Divide places major and minor ticks
 * between two ends, and TScaleMap turns values into pixels and back. Each test changes one default
 * TChartAxis between calls, so later expectations rely on the settings made earlier in the same
 * test.
 */
#include "ui/chart/scale_engine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/chart/chart_axis.h"
#include "ui/chart/scale_map.h"

using namespace curvella;
using namespace curvella::ui;

namespace {
// MinPositive defaults to min when min is positive, else to infinity for no positive value:
// Range(5, 5) gives 5, Range(-3.5, 12.25) gives infinity.
TDataRange Range(double min, double max, double minPositive = INFINITY) {
  TDataRange r;
  r.Min = min;
  r.Max = max;
  r.MinPositive = std::isfinite(minPositive) ? minPositive : (min > 0 ? min : INFINITY);
  return r;
}
}  // namespace

// The cases round up to 1, 2, 5 or 10 times a power of ten: 3 gives 5, 420 gives 500, 0.013 gives
// 0.02.
TEST(ScaleEngine, NiceSteps) {
  const std::pair<double, double> cases[] = {{0.7, 1}, {1, 1}, {1.1, 2}, {3, 5}, {7, 10}, {0.013, 0.02}, {420, 500}};
  for (auto [raw, step] : cases) EXPECT_DOUBLE_EQ(TScaleEngine::NiceStep(raw), step) << raw;
}

TEST(ScaleEngine, AutomaticLimitsAreTheDataExtremes) {
  TChartAxis axis;
  double min, max;
  TScaleEngine::Limits(axis, Range(-3.5, 12.25), min, max);
  EXPECT_EQ(min, -3.5);
  EXPECT_EQ(max, 12.25);
  TScaleEngine::Limits(axis, TDataRange(), min, max);
  EXPECT_LT(min, max) << "an empty chart still has a scale";
  TScaleEngine::Limits(axis, Range(5, 5), min, max);
  EXPECT_LT(min, 5);
  EXPECT_GT(max, 5) << "a constant line gets room around it";
  // On a time axis a single instant gets a minute, not years.
  TScaleEngine::Limits(axis, Range(1709294400, 1709294400), min, max, true);
  EXPECT_EQ(min, 1709294400 - 30);
  EXPECT_EQ(max, 1709294400 + 30);

  // Both ends fixed: the data range no longer matters.
  axis.SetMinMax(0, 100);
  TScaleEngine::Limits(axis, Range(-3.5, 12.25), min, max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 100);
  axis.AutomaticMaximum = true;
  TScaleEngine::Limits(axis, Range(-50, -20), min, max);
  EXPECT_EQ(min, 0) << "a fixed end stays";
  EXPECT_GT(max, 0) << "the automatic end moves past it";
}

TEST(ScaleEngine, TicksAtNiceSteps) {
  TChartAxis axis;
  // The span 15.75 over 8 ticks is about 1.97 raw, which rounds up to 2; -3.5 rounds up to a first
  // label of -2.
  const TScaleDiv div = TScaleEngine::Divide(axis, -3.5, 12.25, 8);
  EXPECT_DOUBLE_EQ(div.Step, 2);
  ASSERT_FALSE(div.Major.empty());
  EXPECT_DOUBLE_EQ(div.Major.front(), -2);
  EXPECT_DOUBLE_EQ(div.Major.back(), 12);
  EXPECT_EQ(div.Minor.size(), 3u * (div.Major.size() - 1) + 3) << "three between majors, and before the first";

  axis.RoundFirstLabel = false;
  EXPECT_DOUBLE_EQ(TScaleEngine::Divide(axis, -3.5, 12.25, 8).Major.front(), -3.5);

  // Accumulated steps would give 0.30000000000000004 and 5.551e-17 here.
  axis.RoundFirstLabel = true;
  // Majors -0.2 to 0.3 at 0.1; index 2 is checked with EXPECT_EQ, so zero must come out exactly.
  const TScaleDiv tenths = TScaleEngine::Divide(axis, -0.2, 0.35, 6);
  EXPECT_DOUBLE_EQ(tenths.Step, 0.1);
  ASSERT_EQ(tenths.Major.size(), 6u);
  EXPECT_EQ(tenths.Major[2], 0.0);
  EXPECT_DOUBLE_EQ(tenths.Major[5], 0.3);
}

TEST(ScaleEngine, IncrementIsTheSmallestStep) {
  TChartAxis axis;
  axis.Increment = 0.25;
  // On 0 to 2 with 10 ticks the raw step 0.2 would round to 0.2, but the increment raises it to
  // 0.25.
  EXPECT_DOUBLE_EQ(TScaleEngine::Divide(axis, 0, 2, 10).Step, 0.25);
  const TScaleDiv crowded = TScaleEngine::Divide(axis, 0, 100, 10);
  EXPECT_GE(100 / crowded.Step, 1);
  EXPECT_LE(100 / crowded.Step, 10);
  EXPECT_DOUBLE_EQ(std::fmod(crowded.Step, 0.25), 0) << "multiples of the increment";
  axis.Increment = 1e-12;
  EXPECT_LE(TScaleEngine::Divide(axis, 0, 1e6, 100000).Major.size(), 2001u) << "no runaway tick count";
}

TEST(ScaleEngine, LogarithmicAxis) {
  TChartAxis axis;
  axis.Logarithmic = true;
  double min, max;
  // The log minimum takes MinPositive 0.02, as -5 cannot be shown.
  TScaleEngine::Limits(axis, Range(-5, 5000, 0.02), min, max);
  EXPECT_EQ(min, 0.02) << "the smallest positive value";
  EXPECT_EQ(max, 5000);
  const TScaleDiv div = TScaleEngine::Divide(axis, min, max, 10);
  EXPECT_EQ(div.Major, (std::vector<double>{0.1, 1, 10, 100, 1000}));
  EXPECT_NE(std::find(div.Minor.begin(), div.Minor.end(), 200.0), div.Minor.end()) << "2..9 between powers";

  // Two or three decades with room to spare: 2 and 5 times each power are labelled too.
  const TScaleDiv few = TScaleEngine::Divide(axis, 0.003, 0.2, 10);
  const std::vector<double> labels{0.005, 0.01, 0.02, 0.05, 0.1, 0.2};
  ASSERT_EQ(few.Major.size(), labels.size());
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_NEAR(few.Major[i], labels[i], labels[i] * 1e-12);
  EXPECT_EQ(few.Minor.size(), 12u) << "3, 4, 6, 7, 8 and 9 times 0.001 and 0.01";
  EXPECT_NEAR(few.Minor.front(), 0.003, 1e-15);
  EXPECT_EQ(TScaleEngine::Divide(axis, 0.003, 0.2, 5).Major, (std::vector<double>{0.01, 0.1})) << "crowded: powers only";

  // Twelve decades with room for 4 ticks: labels start at 1 and skip decades.
  const TScaleDiv sparse = TScaleEngine::Divide(axis, 1, 1e12, 4);
  EXPECT_EQ(sparse.Major.front(), 1);
  EXPECT_LE(sparse.Major.size(), 5u);

  axis.LogarithmicBase = 2;
  const TScaleDiv two = TScaleEngine::Divide(axis, 1, 64, 10);
  EXPECT_EQ(two.Major, (std::vector<double>{1, 2, 4, 8, 16, 32, 64}));

  // The fixed minimum -1 is not usable on a log axis.
  axis.SetMinMax(-1, 100);
  TScaleEngine::Limits(axis, Range(0.5, 50), min, max);
  EXPECT_GT(min, 0) << "a log axis never reaches zero";
}

TEST(ScaleMap, LinearLogAndInverted) {
  TScaleMap m;
  // Maps 0..10 onto pixels 100..300: 5 lands at 100 + 0.5 * 200 = 200, and 250 maps back to 7.5.
  m.Set(0, 10, 100, 300, false);
  EXPECT_DOUBLE_EQ(m.Transform(5), 200);
  EXPECT_DOUBLE_EQ(m.Invert(250), 7.5);
  m.Set(0, 10, 300, 100, false);  // inverted or vertical
  EXPECT_DOUBLE_EQ(m.Transform(10), 100);
  // On the log map 1..1000 over 0..300, 10 is a third of the decades (100 px) and 200 px is two
  // thirds, so 100.
  m.Set(1, 1000, 0, 300, true);
  EXPECT_NEAR(m.Transform(10), 100, 1e-9);
  EXPECT_NEAR(m.Invert(200), 100, 1e-9);
  EXPECT_LT(m.Transform(0), -1e6) << "values a log axis cannot show land far off";
}
