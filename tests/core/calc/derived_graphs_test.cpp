/*
 * Tests the graph operations that derive new graphs from existing ones: combinations, envelopes,
 * derivatives, regularity, random samples, deviation diagrams, and the time marks that follow
 * values through operations. Most tests build a TModelWorld, add source graphs with AddValues,
 * call an Add* or Mod* function on its plot, and check the new graph's values, title, Source, the
 * graph count, the undo history and the error prompts. The lower-level routines ResampleGraphs,
 * Derivative, Derivative2, Regularity and RandomSample are checked on plain arrays. FaultOf turns
 * an EMathError into its message so expected faults can sit in tables.
 */
#include "core/calc/derived_graphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "../model/model_world.h"
#include "core/base/fp_guard.h"
#include "core/base/random.h"
#include "core/calc/allan_deviation.h"
#include "core/calc/graph_ops.h"

using namespace curvella;
using namespace curvella::test;

namespace {
// Builds from..to inclusive by adding step repeatedly. The 1e-9 slack keeps the last point when
// accumulated rounding pushes x slightly above to: Steps(0, 2.5, 0.5) gives the 6 values 0 to 2.5.
TValueArray Steps(double from, double to, double step) {
  TValueArray v;
  for (double x = from; x <= to + 1e-9; x += step) v.push_back(x);
  return v;
}
// Takes a plain function pointer, so only captureless lambdas convert to it.
TValueArray Map(const TValueArray& x, double (*f)(double)) {
  TValueArray y;
  for (double v : x) y.push_back(f(v));
  return y;
}
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The message of the EMathError that f raises, or "" when it raises none.
template <class F>
std::string FaultOf(F&& f) {
  // Exceptions other than EMathError pass through unchanged.
  try {
    f();
  } catch (const EMathError& e) {
    return e.what();
  }
  return "";
}
}  // namespace

// On identical grids no interpolation happens, and the last shared X is kept rather than dropped
// at the overlap's end.
TEST(Resample, IdenticalGridsSumIncludingTheLastPoint) {
  TModelWorld w;
  TGraph* a = w.AddValues("a", {0, 1, 2, 3}, {1, 2, 3, 4});
  TGraph* b = w.AddValues("b", {0, 1, 2, 3}, {10, 20, 30, 40});
  TGraph* sum = AddCombination(w.Plot(), {a, b}, TCombineKind::Sum);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->ValuesX(), (TValueArray{0, 1, 2, 3}));
  EXPECT_EQ(sum->ValuesY(), (TValueArray{11, 22, 33, 44}));
  EXPECT_EQ(sum->Title(), "Sum") << "a legend entry that names the result";
  EXPECT_EQ(sum->Source, "Sum");
}

TEST(Resample, DifferenceOnTheDenserSecondGraphsGridKeepsOrder) {
  TModelWorld w;
  // Within the overlap a has 3 points and b has 5, so b's grid is used and a is interpolated: at X
  // = 1, a gives 10 and b gives 1, so the difference is 9.
  TGraph* a = w.AddValues("a", {0, 2, 4}, {0, 20, 40});  // y = 10x
  TGraph* b = w.AddValues("b", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4});
  TGraph* d = AddCombination(w.Plot(), {a, b}, TCombineKind::Difference);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ValuesX(), (TValueArray{0, 1, 2, 3, 4}));
  EXPECT_EQ(d->ValuesY(), (TValueArray{0, 9, 18, 27, 36})) << "a - b, not b - a";
}

TEST(Resample, PartialOverlapRunsFromLoToHi) {
  // The overlap is [2.5, 10]. B's points 2.5 to 9.5 are used, and the overlap's end 10 is appended
  // as the last grid point.
  const TValueArray ax = Steps(0, 10, 1), bx = Steps(2.5, 12.5, 1);
  const auto pair = ResampleGraphs(ax, Map(ax, [](double x) { return x; }), bx, Map(bx, [](double x) { return 2 * x; }),
                                   false);
  EXPECT_EQ(pair.X.front(), 2.5);
  EXPECT_EQ(pair.X.back(), 10);
  // A has 7 points in [2.5, 10) and B 8: B gives the grid.
  EXPECT_FALSE(pair.FirstIsGrid);
  EXPECT_EQ(pair.X, (TValueArray{2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10}));
  for (size_t i = 0; i < pair.X.size(); ++i) {
    // A is y = x and B is y = 2x, so exact linear interpolation must reproduce both on any grid.
    EXPECT_DOUBLE_EQ(pair.ValuesOfA()[i], pair.X[i]);
    EXPECT_DOUBLE_EQ(pair.ValuesOfB()[i], 2 * pair.X[i]);
  }
  // Lo and Hi narrow the output to [4, 6] inside the overlap.
  TResampleLimits limits;
  limits.Lo = 4;
  limits.Hi = 6;
  const auto narrow = ResampleGraphs(ax, ax, bx, bx, false, limits);
  EXPECT_EQ(narrow.X.front(), 4);
  EXPECT_EQ(narrow.X.back(), 6);
}

TEST(Resample, NoOverlapGivesNoPointsAndTheAddIsRefused) {
  TModelWorld w;
  TGraph* a = w.AddValues("a", {0, 1}, {0, 1});
  TGraph* b = w.AddValues("b", {5, 6}, {0, 1});
  // Without overlap the grid is empty. AddCombination then adds nothing, returns nullptr and
  // reports exactly one error prompt.
  EXPECT_TRUE(ResampleGraphs(a->ValuesX(), a->ValuesY(), b->ValuesX(), b->ValuesY(), false).X.empty());
  EXPECT_EQ(AddCombination(w.Plot(), {a, b}, TCombineKind::Product), nullptr);
  EXPECT_EQ(w.Plot().GraphCount(), 2u);
  ASSERT_EQ(w.prompts.errors.size(), 1u);
  EXPECT_NE(w.prompts.errors[0].find("Too few points for plotting."), std::string::npos);
}

TEST(Envelope, MergesSecondaryPointsBetweenGridPoints) {
  TModelWorld w;
  TGraph* a = w.AddValues("a", {0, 2, 4, 6}, {0, 2, 0, 2});
  TGraph* b = w.AddValues("b", {1, 3, 5}, {3, 1, 3});
  // The envelope runs over the overlap [1, 5] on the merged points of both grids. At X = 4, a is 0
  // and b interpolated between 1 and 3 is 2, giving top 2 and bottom 0.
  TGraph* top = AddEnvelope(w.Plot(), {a, b}, true);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->ValuesX(), (TValueArray{1, 2, 3, 4, 5}));
  EXPECT_EQ(top->ValuesY(), (TValueArray{3, 2, 1, 2, 3}));  // interpolated: a at 1 is 1, b at 2 is 2
  TGraph* bottom = AddEnvelope(w.Plot(), {a, b}, false);
  EXPECT_EQ(bottom->ValuesY(), (TValueArray{1, 2, 1, 0, 1}));
  EXPECT_EQ(bottom->Source, "Envelope");
  EXPECT_EQ(bottom->Title(), "Envelope");
}

TEST(Combination, DescendingXIsTakenInReverseAndOtherOrdersAreRefused) {
  TModelWorld w;
  TGraph* up = w.AddValues("up", {0, 1, 2, 3}, {0, 10, 20, 30});
  // Descending X is taken in reverse, so down acts as y = x: the sum at X = 1 is 10 + 1 = 11.
  TGraph* down = w.AddValues("down", {3, 2, 1, 0}, {3, 2, 1, 0});  // y = x, recorded downwards
  TGraph* sum = AddCombination(w.Plot(), {up, down}, TCombineKind::Sum);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->ValuesX(), (TValueArray{0, 1, 2, 3}));
  EXPECT_EQ(sum->ValuesY(), (TValueArray{0, 11, 22, 33}));
  TGraph* top = AddEnvelope(w.Plot(), {down, up}, true);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->ValuesY(), (TValueArray{0, 10, 20, 30}));
  EXPECT_EQ(down->ValuesX(), (TValueArray{3, 2, 1, 0})) << "the source stays as it was";

  // X that is not monotonic, or that holds NaN, is refused with ECurvellaError. The count is taken
  // after zigzag is added, so it shows that the refused call added nothing.
  for (const TValueArray& x : {TValueArray{0, 2, 1, 3}, TValueArray{0, kNaN, 2, 3}}) {
    TGraph* zigzag = w.AddValues("zigzag", x, {0, 1, 2, 3});
    const size_t before = w.Plot().GraphCount();
    try {
      AddCombination(w.Plot(), {up, zigzag}, TCombineKind::Difference);
      ADD_FAILURE() << "refused";
    } catch (const ECurvellaError& e) {
      EXPECT_STREQ(e.what(), "X values of graph \"zigzag\" must be in ascending or descending order.");
    }
    EXPECT_EQ(w.Plot().GraphCount(), before);
  }
}

TEST(Combination, FaultsNameTheOperationAndTheGraphs) {
  TModelWorld w;
  // b is 0 at X = 1, which makes the quotient divide by zero. The two equal leading X values of
  // "run 2" make both derivatives divide by zero. Each message carries the operation's name and
  // the quoted titles.
  TGraph* a = w.AddValues("a", {0, 1}, {1, 1});
  TGraph* b = w.AddValues("b", {0, 1}, {1, 0});
  TGraph* flat = w.AddValues("run 2", {1, 1, 2, 3}, {0, 1, 2, 3});
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { AddCombination(w.Plot(), {a, b}, TCombineKind::Quotient); },
       "Graphs Quotient of \"a\", \"b\": Floating point division by zero"},
      {[&] { AddDerivatives(w.Plot(), {flat}); }, "First Derivative of \"run 2\": Floating point division by zero"},
      {[&] { AddDerivatives2(w.Plot(), {flat}); }, "Second Derivative of \"run 2\": Floating point division by zero"},
  };
  for (const auto& [op, message] : cases) EXPECT_EQ(FaultOf(op), message);
}

TEST(Combination, QuotientByZeroIsAFaultAndAddsNothing) {
  TModelWorld w;
  TGraph* a = w.AddValues("a", {0, 1}, {1, 1});
  TGraph* b = w.AddValues("b", {0, 1}, {1, 0});
  // A fault throws EMathError with no graph added, while a single graph is not a fault: the call
  // just returns nullptr.
  EXPECT_THROW(AddCombination(w.Plot(), {a, b}, TCombineKind::Quotient), EMathError);
  EXPECT_EQ(w.Plot().GraphCount(), 2u);
  EXPECT_EQ(AddCombination(w.Plot(), {a}, TCombineKind::Sum), nullptr) << "one graph does nothing";
}

TEST(Derivatives, SlopesSecondDerivativeAndRegularity) {
  // The ends take the slope of their own segment. An inner point takes the mean of the slopes on
  // either side: (1 + 2) / 2 = 1.5.
  auto d = Derivative({0, 2}, {1, 5});
  EXPECT_EQ(d.Y, (TValueArray{2, 2})) << "two points: the same slope at both";
  d = Derivative({0, 1, 3}, {0, 1, 5});
  EXPECT_EQ(d.Y, (TValueArray{1, 1.5, 2}));
  // Fewer than four points give no second derivative. Four points give one value at each inner X.
  EXPECT_TRUE(Derivative2({0, 1, 2}, {0, 1, 4}).X.empty()) << "three points give nothing";
  auto d2 = Derivative2({0, 1, 2, 3}, {0, 1, 4, 9});
  EXPECT_EQ(d2.X, (TValueArray{1, 2}));
  EXPECT_EQ(d2.Y, (TValueArray{2, 2}));
  // Regularity puts the point index on X and the gap to the next X on Y: 1, 2, 3 for the X values
  // 0, 1, 3, 6.
  auto r = Regularity({0, 1, 3, 6});
  EXPECT_EQ(r.X, (TValueArray{0, 1, 2}));
  EXPECT_EQ(r.Y, (TValueArray{1, 2, 3}));
}

TEST(Derivatives, SecondDerivativeOnUnequalSteps) {
  struct Case {
    const char* what;
    TValueArray x, y, d2;
  };
  // For n points, n - 2 values come back, one for each inner point, even when the steps are
  // unequal.
  const Case cases[] = {
      {"a line has none", {0, 1, 3, 4}, {1, 3, 7, 9}, {0, 0}},
      {"x squared has 2 everywhere", {0, 1, 3, 4, 7}, {0, 1, 9, 16, 49}, {2, 2, 2}},
      {"equal steps as before", {0, 2, 4, 6}, {0, 4, 16, 36}, {2, 2}},
      {"x cubed: 6x at the middle of equal steps", {0, 1, 2, 3}, {0, 1, 8, 27}, {6, 12}},
  };
  for (const auto& c : cases) {
    const auto d2 = Derivative2(c.x, c.y);
    ASSERT_EQ(d2.Y.size(), c.d2.size()) << c.what;
    for (size_t i = 0; i < c.d2.size(); ++i) EXPECT_DOUBLE_EQ(d2.Y[i], c.d2[i]) << c.what << " at " << i;
  }
}

TEST(Derivatives, AddedPerGraphGroupedAndSkippingSmallOnes) {
  TModelWorld w;
  TGraph* a = w.AddValues("a", {0, 1, 2, 3}, {0, 1, 4, 9});
  TGraph* b = w.AddValues("b", {0, 1, 2}, {0, 1, 4});
  // The history is cleared so that only the steps taken in this test are counted.
  w.history.Clear();
  // b has three points and is skipped, so a single graph is added as one "append graph" step.
  AddDerivatives2(w.Plot(), {a, b});
  ASSERT_EQ(w.Plot().GraphCount(), 3u);
  EXPECT_EQ(w.Plot().GraphAt(2)->Title(), "Derivative2(a)");
  ASSERT_EQ(w.history.Count(), 1u);
  EXPECT_EQ(w.history.UndoCommand()->Title(), "append graph");
  AddDerivatives(w.Plot(), {b});
  EXPECT_EQ(w.Plot().GraphAt(3)->Title(), "Derivative(b)");
  w.history.Undo();
  w.history.Undo();
  EXPECT_EQ(w.Plot().GraphCount(), 2u);
}

TEST(Derivatives, EqualNeighbouringXIsAFaultAfterEarlierGraphsStay) {
  TModelWorld w;
  TGraph* good = w.AddValues("good", {0, 1}, {0, 1});
  TGraph* bad = w.AddValues("bad", {1, 1}, {0, 1});
  // good's derivative stays in the plot after bad throws, and the history grouping is closed
  // despite the exception.
  EXPECT_THROW(AddDerivatives(w.Plot(), {good, bad}), EMathError);
  EXPECT_EQ(w.Plot().GraphCount(), 3u);
  EXPECT_FALSE(w.history.IsGrouping());
}

TEST(RandomSample, DefaultsGiveBoundedWalk) {
  TRandom r(42);
  TRandomSampleParams p;
  const auto rec = RandomSample(p, r);
  ASSERT_EQ(rec.X.size(), 101u);
  EXPECT_EQ(rec.X.front(), 0);
  EXPECT_EQ(rec.X.back(), 100);
  // The test's own bound, from the Y band of 100 over 101 points times 25. The first value must
  // lie in [0, a).
  const double a = 100.0 / 101 * 25;
  EXPECT_GE(rec.Y[0], 0);
  EXPECT_LT(rec.Y[0], a);
  for (size_t i = 0; i < rec.Y.size(); ++i) {
    EXPECT_GE(rec.Y[i], 0);
    EXPECT_LE(rec.Y[i], 100);
    // A step before reflection moves less than a/2; reflection only shortens it.
    if (i > 0) {
      EXPECT_LT(std::fabs(rec.Y[i] - rec.Y[i - 1]), a / 2 + 1e-9);
    }
  }
  TModelWorld w;
  TGraph* g = AddRandomGraph(w.Plot(), "Sample", p, r);
  EXPECT_EQ(g->Title(), "Sample");
  // AddRandomGraph must raise exactly one graph-added event.
  EXPECT_EQ(w.log.CountOf(TPlotsEvent::peGraphAdded), 1u);
}

TEST(RandomSample, RangeIsCheckedAndTheWalkStartsAtYMin) {
  struct Case {
    const char* what;
    TRangeParams range;
    const char* constName;  // "" when accepted
  };
  // Accepted rows must give X from 1 to 5: 5 to 1 is exchanged, and the step -1 becomes 1.
  const Case cases[] = {
      {"no points", {0, 100, 1, 0, false}, "ParamErr_PointCount"},
      {"one point", {0, 100, 1, 1, false}, "ParamErr_PointCount"},
      {"negative points", {0, 100, 1, -5, false}, "ParamErr_PointCount"},
      {"more than the cap", {0, 100, 1, 600000000, false}, "ParamErr_PointCount"},
      {"zero step", {0, 100, 0, 2, true}, "ParamErr_WrongStep"},
      {"zero range", {5, 5, 1, 2, true}, "ParamErr_ZeroRange"},
      {"min above max is exchanged", {5, 1, 1, 2, true}, ""},
      {"a negative step is made positive", {1, 5, -1, 2, true}, ""},
  };
  for (const auto& c : cases) {
    TRandom r(1);
    TRandomSampleParams p;
    p.Range = c.range;
    try {
      const auto rec = RandomSample(p, r);
      EXPECT_STREQ(c.constName, "") << c.what;
      EXPECT_EQ(rec.X, (TValueArray{1, 2, 3, 4, 5})) << c.what;
    } catch (const ECurvellaError& e) {
      EXPECT_EQ(e.ConstName(), c.constName) << c.what;
    }
  }
  TModelWorld w;
  TRandom r(1);
  TRandomSampleParams p;
  p.Range.Points = 0;
  p.Range.UseStep = false;
  // A refused range throws before anything is added to the plot.
  EXPECT_THROW(AddRandomGraph(w.Plot(), "Sample", p, r), ECurvellaError);
  EXPECT_TRUE(w.Plot().IsEmpty()) << "nothing added";

  // The walk starts in [YMin, YMin + a), not in [0, a); Y bounds given the wrong way round are exchanged.
  for (auto [yMin, yMax] : {std::pair{50.0, 60.0}, std::pair{60.0, 50.0}}) {
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
      TRandom rs(seed);
      TRandomSampleParams q;
      q.YMin = yMin;
      q.YMax = yMax;
      const auto rec = RandomSample(q, rs);
      // The same bound as the defaults, but with the band of 10 that lies between 50 and 60.
      const double a = 10.0 / 101 * 25;
      EXPECT_GE(rec.Y[0], 50) << seed;
      EXPECT_LT(rec.Y[0], 50 + a) << seed;
      for (double y : rec.Y) {
        EXPECT_GE(y, 50);
        EXPECT_LE(y, 60);
      }
    }
  }
  // Three points make steps of up to four times the band: the walk still stays inside it.
  for (std::uint64_t seed = 0; seed < 50; ++seed) {
    TRandom rs(seed);
    TRandomSampleParams q;
    // Three points between 0 and 2 with the default Y band.
    q.Range = {0, 2, 1, 3, false};
    for (double y : RandomSample(q, rs).Y) {
      EXPECT_GE(y, 0) << seed;
      EXPECT_LE(y, 100) << seed;
    }
  }
}

TEST(Variance, DeviationGraphsInANewLogLogDiagram) {
  TModelWorld w;
  TGraph* a = w.AddValues("a", Steps(0, 2.5, 0.5), {1, 2, 4, 3, 5, 3});
  TGraph* b = w.AddValues("b", Steps(0, 5, 1), {1, 2, 4, 3, 5, 3});
  std::vector<std::string> lines;
  // TTauSpacing::All with tau0 0 leads each graph to take its mean X step as tau0: 0.5 for a and 1
  // for b. The X values are 1, 2 and 3 times that tau0.
  TPlot* p = AddVarianceGraphs(w.plots, {a, b}, {TDeviationKind::Allan, 0, TTauSpacing::All},
                               [&](const std::string& s) { lines.push_back(s); });
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(w.plots.Count(), 2u);
  EXPECT_TRUE(p->Chart().BottomAxis.Logarithmic);
  EXPECT_TRUE(p->Chart().LeftAxis.Logarithmic);
  EXPECT_EQ(p->Chart().BottomAxis.Title.Caption, "τ, s");
  EXPECT_EQ(p->Chart().LeftAxis.Title.Caption, "σ(τ)");
  ASSERT_EQ(p->GraphCount(), 2u);
  EXPECT_EQ(p->GraphAt(0)->Title(), "ADEV(a)");
  EXPECT_EQ(p->GraphAt(1)->Title(), "ADEV(b)");
  // Each graph's own mean X step is its tau0; the values are the series of the core function.
  EXPECT_EQ(p->GraphAt(0)->ValuesX(), (TValueArray{0.5, 1, 1.5}));
  EXPECT_EQ(p->GraphAt(1)->ValuesX(), (TValueArray{1, 2, 3}));
  // The series is built with tau0 1 but compared exactly with graph a, whose tau0 is 0.5, so the
  // sigma values must not depend on tau0.
  const auto series = DeviationSeries(a->ValuesY(), 1, TDeviationKind::Allan, TTauSpacing::All);
  for (size_t i = 0; i < series.size(); ++i) EXPECT_EQ(p->GraphAt(0)->ValuesY()[i], series[i].Sigma);
  EXPECT_EQ(lines, (std::vector<std::string>{"ADEV(a): tau0 = 0.5, 3 averaging times from 0.5 to 1.5",
                                             "ADEV(b): tau0 = 1, 3 averaging times from 1 to 3"}));
  // The diagram and both graphs went in as one step: undo takes the diagram
  // away, redo puts it back as it was.
  ASSERT_EQ(w.history.Count(), 3u) << "two source graphs and the diagram";
  w.history.Undo();
  EXPECT_EQ(w.plots.Count(), 1u);
  EXPECT_EQ(w.plots.IndexOf(p), -1);
  EXPECT_EQ(w.log.CountOf(TPlotsEvent::pePlotDeleting), 1u);
  EXPECT_EQ(a->ValuesY(), (TValueArray{1, 2, 4, 3, 5, 3})) << "the sources stay";
  // Redo must put back the same plot object, linked to its owner and with its chart series
  // rebuilt.
  w.history.Redo();
  ASSERT_EQ(w.plots.Count(), 2u);
  ASSERT_EQ(w.plots.Items(1), p);
  EXPECT_EQ(p->Plots(), &w.plots);
  ASSERT_EQ(p->GraphCount(), 2u);
  EXPECT_EQ(p->GraphAt(1)->Title(), "ADEV(b)");
  EXPECT_TRUE(p->Chart().BottomAxis.Logarithmic);
  EXPECT_EQ(p->Chart().SeriesCount(), 2u);
  // A graph added to it later is undone first; then the diagram; dropping the
  // steps that could bring them back releases both without touching the project.
  TValueArray x{1, 2, 3}, y{1, 1, 1};
  TGraphAppendParams extra(&x, &y, "", "extra");
  // Appending adds a fourth step, so the next two undos remove the extra graph and then the
  // diagram. Clear then drops the redo steps that could restore them.
  p->AppendGraph(extra);
  w.history.Undo();
  w.history.Undo();
  EXPECT_EQ(w.plots.Count(), 1u);
  w.history.Clear();
  EXPECT_EQ(w.plots.Count(), 1u);
  EXPECT_EQ(w.plots.Items(0)->GraphCount(), 2u);

  // With a given tau0 of 2 and octave spacing, tau doubles from 2 to 4. A null report callback is
  // accepted.
  TPlot* s = AddVarianceGraphs(w.plots, {a}, {TDeviationKind::Standard, 2, TTauSpacing::Octave}, nullptr);
  ASSERT_EQ(s->GraphCount(), 1u);
  EXPECT_EQ(s->GraphAt(0)->Title(), "SDEV(a)");
  EXPECT_EQ(s->GraphAt(0)->ValuesX(), (TValueArray{2, 4}));
}

TEST(Variance, RefusalsAndFaultsLeaveTheProjectAlone) {
  TModelWorld w;
  TGraph* good = w.AddValues("good", {0, 1, 2}, {1, 2, 4});
  // single has just one finite Y, flat has a zero mean X step with no tau0 given, and inf has an
  // infinite Y. The fault text for inf must name the graph.
  TGraph* single = w.AddValues("single", {0, 1}, {1, kNaN});
  TGraph* flat = w.AddValues("flat", {3, 3, 3}, {1, 2, 4});
  TGraph* inf = w.AddValues("inf", {0, 1, 2}, {1, std::numeric_limits<double>::infinity(), 4});
  const TVarianceParams allan{TDeviationKind::Allan, 0, TTauSpacing::Decade};
  EXPECT_THROW(AddVarianceGraphs(w.plots, {good, single}, allan, nullptr), ECurvellaError);
  EXPECT_THROW(AddVarianceGraphs(w.plots, {flat}, allan, nullptr), ECurvellaError);
  const std::string fault = FaultOf([&] { AddVarianceGraphs(w.plots, {good, inf}, allan, nullptr); });
  EXPECT_NE(fault.find("inf"), std::string::npos) << fault;
  // None of the refused or faulted calls added a diagram.
  EXPECT_EQ(w.plots.Count(), 1u);
  // A given tau0 serves a graph whose X does not advance.
  EXPECT_NE(AddVarianceGraphs(w.plots, {flat}, {TDeviationKind::Allan, 1, TTauSpacing::Decade}, nullptr), nullptr);
}

TEST(Envelope, NaNValuesAreSkipped) {
  TModelWorld w;
  TGraph* a = w.AddValues("a", {0, 1, 2}, {kNaN, 1, 5});
  TGraph* b = w.AddValues("b", {0, 1, 2}, {3, kNaN, 1});
  TGraph* top = AddEnvelope(w.Plot(), {a, b}, true);
  ASSERT_NE(top, nullptr);
  // A NaN drops only that graph's point: at X = 0 only b's 3 counts, and at X = 1 only a's 1
  // counts.
  EXPECT_EQ(top->ValuesY(), (TValueArray{3, 1, 5}));
  TGraph* bottom = AddEnvelope(w.Plot(), {a, b}, false);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->ValuesY(), (TValueArray{3, 1, 1}));
}

// Operations keep a time mark where the values still are times and drop it where they are not.
TEST(TimeMarks, FollowTheValuesThroughOperations) {
  auto One = [](TGraph* g) {
    TGraphArray one;
    one.Append(g);
    return one;
  };
  TModelWorld w;
  TPlot& plot = w.Plot();
  auto timeGraph = [&](const char* title) {
    // The X values are seconds one minute apart, and the graph is marked as time on X.
    TGraph* g = w.AddValues(title, {1709251200, 1709251260, 1709251320, 1709251380}, {1, 4, 9, 16});
    g->XIsTime = true;
    return g;
  };
  TGraph* a = timeGraph("a");
  TGraph* b = timeGraph("b");
  TGraphArray both;
  both.Append(a);
  both.Append(b);
  AddDerivatives(plot, One(a));
  AddRegularity(plot, One(a));
  AddCombination(plot, both, TCombineKind::Sum);
  // The last three graphs are the derivative, the regularity and the sum, in that order.
  const size_t n = plot.GraphCount();
  EXPECT_TRUE(plot.GraphAt(n - 3)->XIsTime) << "a derivative keeps its time X";
  EXPECT_FALSE(plot.GraphAt(n - 3)->YIsTime);
  EXPECT_FALSE(plot.GraphAt(n - 2)->XIsTime) << "regularity's X is a point number";
  EXPECT_TRUE(plot.GraphAt(n - 1)->XIsTime) << "a sum over the same times";

  // Swapping moves the time mark from X to Y. The second swap restores it before the next steps.
  ModSwapAxes(plot, One(a));
  EXPECT_TRUE(a->YIsTime);
  EXPECT_FALSE(a->XIsTime);
  ModSwapAxes(plot, One(a));
  TOffsetParams offset;
  offset.Direction = TDirection::AlongX;
  offset.ValueKind = 3;
  offset.Value = 3600;
  ModOffset(plot, One(a), offset);
  EXPECT_TRUE(a->XIsTime) << "a shifted time is a time";
  TNormalizeParams norm;
  norm.Direction = TDirection::AlongX;
  ModNormalize(plot, One(a), norm);
  EXPECT_FALSE(a->XIsTime) << "a fraction of a time is none";
  w.history.Undo();
  EXPECT_TRUE(a->XIsTime) << "undo brings the mark back with the values";
  // Only the normalize step was undone, so X still carries the offset of 3600: 1709251200 + 3600.
  EXPECT_EQ(a->ValueX(0), 1709254800);
}
