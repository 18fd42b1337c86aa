/*
 * Tests the array routines and the graph operations built on them: extremes and means that skip
 * NaN and fall back to sentinels when no number is left, then offset, scale, normalise, flip,
 * invert, despike and trim on single graphs. It also tests the Mod* wrappers, which run an
 * operation over several graphs of a TModelWorld plot, record one undo step and turn
 * floating-point faults into EMathError messages naming the operation and the graph. Simple cases
 * build a bare graph through TOneGraph, and checks on undo history, titles or fault messages go
 * through TModelWorld. Despike tests pass a seeded TRandom so every run draws the same way.
 */
#include "core/calc/graph_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../model/model_world.h"
#include "core/base/fp_guard.h"
#include "core/base/random.h"
#include "core/calc/array_routines.h"

using namespace curvella;
using namespace curvella::test;

namespace {
const TDirection X = TDirection::AlongX;
const TDirection Y = TDirection::AlongY;

// Holds one graph filled straight from X and Y arrays, for operations tested without a model world
// or undo history.
struct TOneGraph {
  TGraph g{nullptr};
  TOneGraph(TValueArray x, TValueArray y) { g.SetValuesXY(std::move(x), std::move(y)); }
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Equal values, a NaN matching a NaN.
::testing::AssertionResult SameValues(const TValueArray& got, const TValueArray& expected) {
  // A length mismatch fails at once. Otherwise the loop stops at the first pair more than 1e-12
  // apart, or where only the expected side is NaN.
  bool same = got.size() == expected.size();
  for (size_t i = 0; same && i < got.size(); ++i)
    same = std::isnan(expected[i]) ? std::isnan(got[i]) : std::fabs(got[i] - expected[i]) <= 1e-12;
  if (same) return ::testing::AssertionSuccess();
  // Renders each array for the failure message. std::to_string keeps six decimals, so values that
  // differ only further down print alike.
  auto text = [](const TValueArray& v) {
    std::string t;
    for (double d : v) t += std::to_string(d) + " ";
    return t;
  };
  return ::testing::AssertionFailure() << "got " << text(got) << "expected " << text(expected);
}
}  // namespace

// Empty input yields the sentinels -1.7e308 for the maximum, 1.7e308 for the minimum and -1 for an
// index. On ties the first index wins, so {1, 5, 3, 5} gives 1, not 3.
TEST(ArrayRoutines, SentinelsAndFirstOccurrence) {
  EXPECT_EQ(MaxValue({}), -1.7e308);
  EXPECT_EQ(MinValue({}), 1.7e308);
  EXPECT_EQ(IndexOfMax({}), -1);
  EXPECT_EQ(IndexOfMax({1, 5, 3, 5}), 1);
  EXPECT_EQ(IndexOfMin({4, 1, 1, 9}), 1);
  EXPECT_DOUBLE_EQ(static_cast<double>(MeanValue({1, 2, 6})), 3.0);
}

// NaN entries are passed over. The extremes of {NaN, 3, 1, NaN, 5} are 5 at index 4 and 1 at index
// 2, and the mean is (3 + 1 + 5) / 3 = 3.
TEST(ArrayRoutines, NaNValuesCountAsAbsent) {
  const TValueArray a{kNaN, 3, 1, kNaN, 5};
  EXPECT_EQ(MaxValue(a), 5);
  EXPECT_EQ(MinValue(a), 1);
  EXPECT_EQ(IndexOfMax(a), 4);
  EXPECT_EQ(IndexOfMin(a), 2);
  // FpGuard runs the call and reports a floating-point fault as EMathError, as the all-NaN mean
  // below shows.
  EXPECT_DOUBLE_EQ(static_cast<double>(FpGuard([&] { return MeanValue(a); })), 3.0);
  double min = 0, max = 0;
  MinMaxValues(a, min, max);
  EXPECT_EQ(min, 1);
  EXPECT_EQ(max, 5);
  // With no number at all, the indices fall back to -1 and the maximum to its sentinel, as for
  // empty input.
  const TValueArray none{kNaN, kNaN};
  EXPECT_EQ(IndexOfMax(none), -1);
  EXPECT_EQ(IndexOfMin(none), -1);
  EXPECT_EQ(MaxValue(none), -1.7e308);
  EXPECT_THROW(FpGuard([&] { return MeanValue(none); }), EMathError) << "no number: 0/0";
}

// Each case starts from fresh copies of x0 and y0, whose first Y is NaN. SameValues checks the
// whole result, so that NaN must come back as NaN and no other value may become one.
TEST(GraphOps, NaNValuesAreSkippedByEveryOperation) {
  // A NaN first Y used to be the "extreme" every index search started from.
  const TValueArray x0{1, 2, 3, 4}, y0{kNaN, 2, 8, 4};
  struct Case {
    const char* what;
    void (*op)(TGraph&);
    TValueArray x, y;
  };
  // The numbers besides the NaN are 2, 8 and 4: maximum 8 at X = 3, minimum 2 at X = 2, mean 14/3.
  // Offsetting X by the maximum subtracts 3. Scaling about the maximum by 0.5 maps 2 to 8 + (2 -
  // 8) * 0.5 = 5. A factor of 0 about the mean sends every number to 14/3, and FlipY maps y to 8 +
  // 2 - y.
  const Case cases[] = {
      {"offset X by max", [](TGraph& g) { OffsetGraph(g, {X, 0, 0}); }, {-2, -1, 0, 1}, y0},
      {"offset X by min", [](TGraph& g) { OffsetGraph(g, {X, 1, 0}); }, {-1, 0, 1, 2}, y0},
      {"offset Y by max", [](TGraph& g) { OffsetGraph(g, {Y, 0, 0}); }, x0, {kNaN, -6, 0, -4}},
      {"offset Y by mean", [](TGraph& g) { OffsetGraph(g, {Y, 2, 0}); }, x0, {kNaN, -8.0 / 3, 10.0 / 3, -2.0 / 3}},
      {"scale about the maximum", [](TGraph& g) { ScaleGraph(g, {Y, 1, 0, 0.5}); }, x0, {kNaN, 5, 8, 6}},
      {"scale about the mean", [](TGraph& g) { ScaleGraph(g, {Y, 3, 0, 0}); }, x0, {kNaN, 14.0 / 3, 14.0 / 3, 14.0 / 3}},
      {"normalise by maximum", [](TGraph& g) { NormalizeGraph(g, {Y, true, 1}); }, x0, {kNaN, 0.25, 1, 0.5}},
      {"flip along Y", [](TGraph& g) { g.FlipY(); }, x0, {kNaN, 8, 2, 6}},
  };
  for (const auto& c : cases) {
    TOneGraph t(x0, y0);
    ASSERT_NO_THROW(c.op(t.g)) << c.what;
    EXPECT_TRUE(SameValues(t.g.ValuesX(), c.x)) << c.what;
    EXPECT_TRUE(SameValues(t.g.ValuesY(), c.y)) << c.what;
  }
  // Despike: a NaN is never the reference and never replaced, whatever is picked first.
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    // Two hundred points at 100, with a spike of 1000 at index 50 and NaN at indices 0 and 77.
    // Twenty seeds give different random draws, including ones that start at the leading NaN.
    TValueArray y(200, 100.0), x(200);
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
    y[0] = y[77] = kNaN;
    y[50] = 1000;
    TOneGraph t(x, y);
    TRandom r(seed);
    ASSERT_NO_THROW(DespikeGraph(t.g, {0, 1, 1}, r)) << seed;
    // Only the spike may change, and it must come back as the level 100 of all other numbers, so
    // the expected array is the input with y[50] reset.
    y[50] = 100;
    EXPECT_TRUE(SameValues(t.g.ValuesY(), y)) << seed;
  }
}

TEST(GraphOps, OffsetByEveryKind) {
  // For Offset, kind 0 takes the first maximum of Y, 1 the minimum, 2 the mean, and 3 adds the
  // given value. Along X the reference is the X where that Y extreme sits, except kind 2, which
  // uses the mean of X: (1 + 5 + 7) / 3 = 13/3, so 1 becomes -10/3.
  struct Case { TDirection d; int kind; double value; TValueArray x, y; };
  const TValueArray x0{1, 5, 7}, y0{2, 9, 9};
  const Case cases[] = {
      {X, 0, 0, {-4, 0, 2}, y0},          // X at the first maximum of Y goes to zero
      {X, 1, 0, {0, 4, 6}, y0},
      {X, 2, 0, {-3.333333333333333, 0.666666666666667, 2.666666666666667}, y0},
      {X, 3, -1, {0, 4, 6}, y0},
      {Y, 0, 0, x0, {-7, 0, 0}},
      {Y, 1, 0, x0, {0, 7, 7}},
      {Y, 3, 2.5, x0, {4.5, 11.5, 11.5}},
  };
  for (const auto& c : cases) {
    TOneGraph t(x0, y0);
    OffsetGraph(t.g, {c.d, static_cast<std::uint8_t>(c.kind), c.value});
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(t.g.ValueX(i), c.x[i], 1e-12) << "kind " << c.kind;
      EXPECT_NEAR(t.g.ValueY(i), c.y[i], 1e-12) << "kind " << c.kind;
    }
  }
}

// For Scale, center kind 1 is the maximum of the chosen axis, unlike Offset where the maximum is
// kind 0, and kind 4 uses the given center. y' = 10 + (y - 10) * 0.5 turns {2, 10, 4} into {6, 10,
// 7}, and x' = 1 + (x - 1) * 3 turns {0, 1, 2} into {-2, 1, 4}.
TEST(GraphOps, ScaleAboutMaximumKeepsItAndHalvesDistances) {
  TOneGraph t({0, 1, 2}, {2, 10, 4});
  ScaleGraph(t.g, {Y, 1, 0, 0.5});
  EXPECT_EQ(t.g.ValuesY(), (TValueArray{6, 10, 7}));
  ScaleGraph(t.g, {X, 4, 1, 3});
  EXPECT_EQ(t.g.ValuesX(), (TValueArray{-2, 1, 4}));
}

// Dividing {2, 4, 8} by its maximum 8 gives {0.25, 0.5, 1}. {0, -1, 0} has maximum 0, so the
// division faults and the graph must be left untouched.
TEST(GraphOps, NormalizeByMaximumAndByZeroMaximumFails) {
  TOneGraph t({0, 1, 2}, {2, 4, 8});
  NormalizeGraph(t.g, {Y, true, 1});
  EXPECT_EQ(t.g.ValuesY(), (TValueArray{0.25, 0.5, 1}));
  TOneGraph z({0, 1, 2}, {0, -1, 0});
  EXPECT_THROW(NormalizeGraph(z.g, {Y, true, 1}), EMathError);
  EXPECT_EQ(z.g.ValuesY(), (TValueArray{0, -1, 0})) << "a fault leaves the graph as it was";
}

// Flipping about a constant c maps each value v to c - v. Along X, {1, 2, 3, 4} becomes {9, 8, 7,
// 6}, which is then reversed together with its Y so that X stays ascending. Along Y with c = 1, 40
// becomes -39.
TEST(GraphOps, FlipConstAlongXKeepsAscendingX) {
  TOneGraph t({1, 2, 3, 4}, {10, 20, 30, 40});
  FlipConstGraph(t.g, {X, 10});
  EXPECT_EQ(t.g.ValuesX(), (TValueArray{6, 7, 8, 9}));
  EXPECT_EQ(t.g.ValuesY(), (TValueArray{40, 30, 20, 10}));
  FlipConstGraph(t.g, {Y, 1});
  EXPECT_EQ(t.g.ValuesY(), (TValueArray{-39, -29, -19, -9}));
}

// Inversion maps v to c / v. A zero Y has no inverse, so its point is removed along with its X.
// Along X, 4 / {1, 2, 4} = {4, 2, 1} is reordered to ascending X, with Y reversed to match.
TEST(GraphOps, InvertDropsZeros) {
  TOneGraph t({1, 2, 3}, {2, 0, 4});
  InvertGraph(t.g, {Y, 1});
  EXPECT_EQ(t.g.ValuesX(), (TValueArray{1, 3}));
  EXPECT_EQ(t.g.ValuesY(), (TValueArray{0.5, 0.25}));
  TOneGraph u({1, 2, 4}, {5, 6, 7});
  InvertGraph(u.g, {X, 4});
  EXPECT_EQ(u.g.ValuesX(), (TValueArray{1, 2, 4}));
  EXPECT_EQ(u.g.ValuesY(), (TValueArray{7, 6, 5}));
}

TEST(GraphOps, DespikeAbsoluteDependsOnFirstReference) {
  // Seeds are searched until each kind of first pick has been seen.
  bool sawGood = false, sawSpikeFirst = false;
  for (std::uint64_t seed = 0; seed < 200 && !(sawGood && sawSpikeFirst); ++seed) {
    TOneGraph t({0, 1, 2, 3}, {1, 2, 100, 3});
    TRandom r(seed);
    TRandom probe(seed);
    // A second generator with the same seed reveals which index Below(4) yields first, and the
    // test relies on DespikeGraph drawing its first reference that way. If the reference is the
    // spike at index 2, nothing is replaced. Otherwise the spike becomes a value between 1 and 10
    // and its neighbours stay.
    const bool spikeFirst = probe.Below(4) == 2;
    DespikeGraph(t.g, {1, 0, 10}, r);
    if (spikeFirst) {
      sawSpikeFirst = true;
      EXPECT_EQ(t.g.ValuesY(), (TValueArray{1, 2, 100, 3}));
    } else {
      sawGood = true;
      EXPECT_LE(t.g.ValueY(2), 10);
      EXPECT_GE(t.g.ValueY(2), 1);
      EXPECT_EQ(t.g.ValueY(0), 1);
      EXPECT_EQ(t.g.ValueY(3), 3);
    }
    EXPECT_EQ(t.g.ValuesX(), (TValueArray{0, 1, 2, 3}));
  }
  EXPECT_TRUE(sawGood && sawSpikeFirst);
}

// Both outliers, the one above and the one below, must end at the level 100 that every other point
// shares.
TEST(GraphOps, DespikePercentReplacesOutliersOnly) {
  TValueArray y(1000, 100.0);
  y[500] = 1000;
  y[700] = -5;
  TValueArray x(1000);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
  TOneGraph t(x, y);
  TRandom r(7);
  DespikeGraph(t.g, {0, 1, 1}, r);
  for (double v : t.g.ValuesY()) EXPECT_EQ(v, 100.0);
}

TEST(GraphOps, DespikePercentKeepsNegativeDataWithinTheBand) {
  // A dBm trace: every value negative, two spikes, the rest within 1 % of -50.
  TValueArray x(200), y(200);
  for (size_t i = 0; i < y.size(); ++i) {
    x[i] = static_cast<double>(i);
    // Neighbours alternate between -50.1 and -49.9, 0.2 % off -50, so only the spikes at 50 and
    // 120 should fall outside the band.
    y[i] = -50 + (i % 2 ? 0.1 : -0.1);
  }
  y[50] = -5;
  y[120] = -500;
  // Three seeds are used so the outcome does not hinge on one draw order.
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    TOneGraph t(x, y);
    TRandom r(seed);
    DespikeGraph(t.g, {0, 2, 2}, r);
    size_t unchanged = 0;
    for (size_t i = 0; i < y.size(); ++i) {
      if (i == 50 || i == 120) {
        EXPECT_NEAR(t.g.ValueY(i), -50, 1) << "spike at " << i << " replaced";
      } else {
        unchanged += t.g.ValueY(i) == y[i];
      }
    }
    // Exactly the 198 points other than the two spikes must keep their values bit for bit.
    EXPECT_EQ(unchanged, y.size() - 2) << "seed " << seed << ": points inside the band stay";
  }
}

TEST(GraphOps, TrimCases) {
  struct Case { const char* what; TTrimParams p; TValueArray x; };
  // left() sets only the left bound and its refine flag, relying on the defaults for the rest.
  // right() has to switch TrimLeft off explicitly and TrimRight on.
  auto left = [](double b, bool refine) {
    TTrimParams p;
    p.ValueLeft = b;
    p.RefineLeft = refine;
    return p;
  };
  auto right = [](double b, bool refine) {
    TTrimParams p;
    p.TrimLeft = false;
    p.TrimRight = true;
    p.ValueRight = b;
    p.RefineRight = refine;
    return p;
  };
  // With X = {1..5}, a bound midway between two points keeps the one to its right (2.5 keeps 3,
  // 3.5 keeps 4), and any other bound keeps the nearer point. Refining inserts a point exactly at
  // the bound unless one is already there. A bound past the last X changes nothing, and a trim
  // that would leave only two points is not applied.
  const Case cases[] = {
      {"tie keeps the point right of the bound", left(2.5, false), {3, 4, 5}},
      {"nearer point left of the bound", left(2.4, false), {2, 3, 4, 5}},
      {"refined onto the bound", left(2.5, true), {2.5, 3, 4, 5}},
      {"left bound beyond the last X", left(9, false), {1, 2, 3, 4, 5}},
      {"would leave two points", left(3.9, false), {1, 2, 3, 4, 5}},
      {"right tie keeps the point right", right(3.5, false), {1, 2, 3, 4}},
      {"right nearer point", right(3.4, false), {1, 2, 3}},
      {"right refined", right(3.5, true), {1, 2, 3, 3.5}},
      {"right refined onto an existing X adds no second point", right(3, true), {1, 2, 3}},
      {"left refined onto an existing X", left(2, true), {2, 3, 4, 5}},
      {"right bound beyond the last X", right(9, false), {1, 2, 3, 4, 5}},
      {"right would leave two points", right(1.9, false), {1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    TOneGraph t({1, 2, 3, 4, 5}, {10, 20, 30, 40, 50});
    TrimGraph(t.g, c.p, {});
    EXPECT_EQ(t.g.ValuesX(), c.x) << c.what;
  }
  // Refining at 2.5 takes Y between (2, 20) and (3, 30), giving 25.
  TOneGraph t({1, 2, 3, 4, 5}, {10, 20, 30, 40, 50});
  TrimGraph(t.g, left(2.5, true), {});
  EXPECT_EQ(t.g.ValueY(0), 25) << "interpolated Y at the bound";
}

TEST(GraphOps, TrimToVisibleUsesTheViewRange) {
  TModelWorld w;
  TGraph* g = w.AddValues("g", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6});
  // The view range 2.2 to 4.7 keeps the points nearest each edge, 2 and 5. The trim is a single
  // undo step, so one Undo restores all six points.
  ModTrimVisible(w.Plot(), {g}, {2.2, 4.7});
  EXPECT_EQ(g->ValuesX(), (TValueArray{2, 3, 4, 5}));
  w.history.Undo();
  EXPECT_EQ(g->ValueCount(), 6u);
}

TEST(GraphOps, SelfInverseModsRecordAfterAndUndo) {
  TModelWorld w;
  TGraph* a = w.AddValues("a", {1, 2, 3}, {4, 5, 9});
  TGraph* b = w.AddValues("b", {0, 1}, {1, 0});
  w.history.Clear();
  // Both graphs are swapped under one history entry, so the count after Clear is exactly one.
  ModSwapAxes(w.Plot(), {a, b});
  EXPECT_EQ(a->ValuesX(), (TValueArray{4, 5, 9}));
  ASSERT_EQ(w.history.Count(), 1u);
  EXPECT_EQ(w.history.UndoCommand()->Title(), "swap axes");
  ModFlipX(w.Plot(), {a});
  EXPECT_EQ(w.history.UndoCommand()->Title(), "flip along X axis");
  // Two undos reverse first the flip, then the swap, restoring a exactly.
  w.history.Undo();
  w.history.Undo();
  EXPECT_EQ(a->ValuesX(), (TValueArray{1, 2, 3}));
  EXPECT_EQ(a->ValuesY(), (TValueArray{4, 5, 9}));
  // FlipY reflects about the middle of the Y range: 4 + 9 - {4, 5, 9} = {9, 8, 4}.
  ModFlipY(w.Plot(), {a});
  EXPECT_EQ(a->ValuesY(), (TValueArray{9, 8, 4}));
  EXPECT_EQ(w.history.UndoCommand()->Title(), "flip along Y axis");
}

TEST(GraphOps, FaultNamesTheOperationAndTheGraph) {
  struct Case {
    void (*op)(TPlot&, const TGraphArray&);
    TValueArray y;
    const char* message;
  };
  // Each case faults on the single graph "run 2". A maximum of 0 divides by zero, an all-NaN mean
  // is 0/0, and 1e300 * 1e300 and 1e300 / 1e-300 overflow. The message joins the operation title,
  // the quoted graph name and the floating-point fault text.
  const Case cases[] = {
      {[](TPlot& p, const TGraphArray& g) { ModNormalize(p, g, {Y, true, 1}); }, {0, -3},
       "Normalize of \"run 2\": Floating point division by zero"},
      {[](TPlot& p, const TGraphArray& g) { ModOffset(p, g, {Y, 2, 0}); }, {kNaN, kNaN},
       "Offset of \"run 2\": Invalid floating point operation"},
      {[](TPlot& p, const TGraphArray& g) { ModScale(p, g, {Y, 0, 0, 1e300}); }, {1, 1e300},
       "Scale (Graph * Const) of \"run 2\": Floating point overflow"},
      {[](TPlot& p, const TGraphArray& g) { ModInverse(p, g, {Y, 1e300}); }, {1e-300, 1},
       "Inverse of \"run 2\": Floating point overflow"},
  };
  for (const auto& c : cases) {
    TModelWorld w;
    TGraph* g = w.AddValues("run 2", {1, 2}, c.y);
    try {
      c.op(w.Plot(), {g});
      // Reaching this line means nothing was thrown, which fails the case.
      ADD_FAILURE() << c.message;
    } catch (const EMathError& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.ConstName(), "Err_OperationFault");
    }
  }
}

// Graphs are processed in order: a is normalised by its maximum 2, bad faults, and c is never
// reached.
TEST(GraphOps, FailurePartWayIsUndoneForEveryGraph) {
  TModelWorld w;
  TGraph* a = w.AddValues("a", {1, 2}, {1, 2});
  TGraph* bad = w.AddValues("bad", {1, 2}, {0, -3});  // maximum 0: normalising divides by zero
  TGraph* c = w.AddValues("c", {1, 2}, {2, 4});
  w.history.Clear();
  EXPECT_THROW(ModNormalize(w.Plot(), {a, bad, c}, {Y, true, 1}), EMathError);
  EXPECT_EQ(a->ValuesY(), (TValueArray{0.5, 1}));
  EXPECT_EQ(c->ValuesY(), (TValueArray{2, 4})) << "stops at the failing graph";
  // The fault must close the history group and leave a single step, so one Undo restores every
  // graph already changed.
  EXPECT_FALSE(w.history.IsGrouping());
  ASSERT_EQ(w.history.Count(), 1u);
  w.history.Undo();
  EXPECT_EQ(a->ValuesY(), (TValueArray{1, 2}));
  EXPECT_EQ(bad->ValuesY(), (TValueArray{0, -3}));
}

// Percents with a narrow band flattens a resonance peak: the count of what
// would be replaced is shown first, and "no" leaves the graphs and the undo
// history as they were. A few spikes need no question.
TEST(GraphOps, DespikeCountsWhatItReplacesAndAsksBeforeReplacingMuch) {
  // The peak is 4 + 100 / (1 + ((i - 100) / 3)^2), reaching 104 at i = 100. The test expects a 0.5
  // % band to replace more than a twentieth of its points, while flat has just two spikes.
  TValueArray x(201), peak(201), flat(201, 4.0);
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<double>(i);
    peak[i] = 4 + 100 / (1 + std::pow((static_cast<double>(i) - 100) / 3, 2));
  }
  flat[10] = 40;
  flat[150] = -7;
  // Runs once answering no and once answering yes to the confirmation callback.
  for (bool answer : {false, true}) {
    TModelWorld w;
    TGraph* g = w.AddValues("resonance", x, peak);
    const int steps = w.history.Position();
    std::vector<TDespikeReport> asked;
    TRandom r(5);
    // The preview draws from a copy of the source, so it counts what the change will do.
    const TDespikeReport preview = PreviewDespike({g}, {0, 0.5, 0.5}, r);
    EXPECT_EQ(g->ValuesY(), peak);
    const TDespikeReport done = ModDespike(w.Plot(), {g}, {0, 0.5, 0.5}, r, [&](const TDespikeReport& would) {
      asked.push_back(would);
      return answer;
    });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Points, 201u);
    // More than one point in twenty replaced is what makes this count as a large change.
    EXPECT_GT(asked[0].Replaced * 20, asked[0].Points);
    EXPECT_EQ(preview.Replaced, asked[0].Replaced);
    EXPECT_EQ(DespikePreviewText(preview),
              "Remove Spikes would replace " + std::to_string(preview.Replaced) + " of 201 points.");
    EXPECT_EQ(done.Done, answer);
    size_t changed = 0;
    for (size_t i = 0; i < peak.size(); ++i) changed += g->ValueY(i) != peak[i];
    EXPECT_EQ(changed, answer ? asked[0].Replaced : 0u);
    // Yes adds exactly one undo step, and no adds none.
    EXPECT_EQ(w.history.Position(), steps + (answer ? 1 : 0));
    if (answer) EXPECT_EQ(DespikeReportText(done), "Remove Spikes replaced " + std::to_string(changed) + " of 201 points.");
  }
  // Two spikes in 201 points are replaced without calling the callback at all.
  TModelWorld w;
  TGraph* g = w.AddValues("flat", x, flat);
  TRandom r(5);
  bool askedForFlat = false;
  const TDespikeReport done = ModDespike(w.Plot(), {g}, {0, 1, 1}, r, [&](const TDespikeReport&) {
    askedForFlat = true;
    return false;
  });
  EXPECT_FALSE(askedForFlat);
  EXPECT_TRUE(done.Done);
  EXPECT_EQ(done.Replaced, 2u);
}
