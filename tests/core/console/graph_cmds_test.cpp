// The commands on graphs and on the last result: overlap and what follows it,
// setPoint, sort, marks, regularity and add.
#include <gtest/gtest.h>

#include "console_world.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/undo/history.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {
// Both ends included. The 1e-9 slack keeps the end point despite summed rounding: Range(0, 10,
// 0.5) gives 21 values and Range(0, 10, 2) gives 6. The step must be positive or the loop does not
// end.
TValueArray Range(double from, double to, double step = 1) {
  TValueArray v;
  for (double x = from; x <= to + 1e-9; x += step) v.push_back(x);
  return v;
}
}  // namespace

TEST(ConsoleOverlap, NeedsTwoGraphs) {
  TConsoleWorld w;
  // Refusals end with a blank line, the same as output that succeeds.
  EXPECT_EQ(w.Run("overlap"), (TLines{"At least two graphs must be selected.", ""}));
  TGraph* a = w.Add("a", {0, 1, 2}, {0, 1, 2});
  w.Add("b", {0, 1, 2}, {2, 1, 0});
  w.Add("c", {0, 1, 2}, {5, 5, 5});
  w.Select({a});
  // One selected graph out of three is refused; the unselected graphs are not used to make up a
  // pair.
  EXPECT_EQ(w.Run("overlap"), (TLines{"At least two graphs must be selected.", ""}));
  // A refused overlap leaves no result behind.
  EXPECT_EQ(w.console.LastResult(), nullptr);
}

TEST(ConsoleOverlap, TwoGraphsOfTheDiagramAreUsedWithoutASelection) {
  TConsoleWorld w;
  w.Add("a", {0, 1, 2, 3}, {0, 1, 2, 3});
  w.Add("b", {0, 1.5, 3}, {3, 3, 3});
  // With no selection and exactly two graphs, both are used. The grid is a's 4 points, and b is
  // read there as the constant 3.
  EXPECT_EQ(w.Run("overlap"), (TLines{"4 point(s) calculated.", ""}));
  auto* r = dynamic_cast<TOverlapResult*>(w.console.LastResult());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->X, (TValueArray{0, 1, 2, 3}));
  EXPECT_EQ(r->Y1, (TValueArray{0, 1, 2, 3}));
  EXPECT_EQ(r->Y2, (TValueArray{3, 3, 3, 3}));
}

TEST(ConsoleOverlap, LimitsNarrowTheRangeAndY1HoldsTheDenserGraph) {
  TConsoleWorld w;
  // sparse has 6 points at step 2; dense has 21 points at step 0.5 with y = 7.
  TGraph* sparse = w.Add("sparse", Range(0, 10, 2), Range(0, 10, 2));  // y = x
  TGraph* dense = w.Add("dense", Range(0, 10, 0.5), TValueArray(21, 7.0));
  w.Add("third", {0, 10}, {1, 1});
  w.Select({sparse, dense});
  // MIN and max match in any case, and the unknown word is ignored. The 2..5 limit keeps dense's
  // points 2, 2.5, …, 5, which is 7 points.
  EXPECT_EQ(w.Run("overlap MIN=2 max=5 unknownword"), (TLines{"7 point(s) calculated.", ""}));
  auto* r = dynamic_cast<TOverlapResult*>(w.console.LastResult());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->X, (TValueArray{2, 2.5, 3, 3.5, 4, 4.5, 5}));
  EXPECT_EQ(r->Y1, TValueArray(7, 7.0)) << "the denser graph gives the grid and Y1";
  // sparse, y = x, read at the dense grid gives back x.
  EXPECT_EQ(r->Y2, (TValueArray{2, 2.5, 3, 3.5, 4, 4.5, 5}));
}

TEST(ConsoleOverlap, AllAddsTheOtherGraphsPoints) {
  TConsoleWorld w;
  TGraph* a = w.Add("a", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4});
  TGraph* b = w.Add("b", {0, 0.5, 2.5, 4}, {0, 5, 25, 40});  // y = 10x
  w.Select({a, b});
  w.Run("overlap");
  // Without all, the grid is only the points of a, which has 5 points to b's 4.
  EXPECT_EQ(dynamic_cast<TOverlapResult*>(w.console.LastResult())->X, (TValueArray{0, 1, 2, 3, 4}));
  w.Run("overlap all");
  auto* r = dynamic_cast<TOverlapResult*>(w.console.LastResult());
  // all merges in b's 0.5 and 2.5. Y2 is b's 10x at each merged x, for example 10 at x = 1.
  EXPECT_EQ(r->X, (TValueArray{0, 0.5, 1, 2, 2.5, 3, 4}));
  EXPECT_EQ(r->Y1, r->X);
  EXPECT_EQ(r->Y2, (TValueArray{0, 5, 10, 20, 25, 30, 40}));
}

TEST(ConsoleOverlap, MalformedLimitIsAnErrorAndKeepsThePreviousResult) {
  TConsoleWorld w;
  w.Add("a", {0, 1}, {0, 1});
  w.Add("b", {0, 1}, {1, 0});
  w.Run("overlap");
  TConsoleResult* before = w.console.LastResult();
  // A comma is not taken as a decimal point; parse errors get no blank line after them.
  EXPECT_EQ(w.Run("overlap min=1,5"), (TLines{"'1,5' is not a valid floating point value"}));
  EXPECT_EQ(w.Run("overlap max=-1e999"),
            (TLines{"\"-1e999\" is too large for a 64-bit floating point value (at most 1.7976931348623157E308 "
                    "either way)."}));
  // Neither failed run replaced the earlier result.
  EXPECT_EQ(w.console.LastResult(), before);
}

TEST(ConsolePlot, AfterOverlapAddsTwoGraphsEachWithItsUndoStep) {
  TConsoleWorld w;
  EXPECT_EQ(w.Run("plot"), (TLines{"There is no valid data to plot.", ""}));
  w.Add("a", {0, 1, 2}, {0, 1, 2});
  w.Add("b", {0, 1, 2}, {4, 4, 4});
  w.Run("overlap");
  const size_t steps = w.model.history.Count();
  // Y1 and Y2 become overlap1 and overlap2, each with its own undo step.
  EXPECT_EQ(w.Run("plot"), (TLines{""}));
  TPlot& plot = w.model.Plot();
  ASSERT_EQ(plot.GraphCount(), 4u);
  EXPECT_EQ(plot.GraphAt(2)->Title(), "overlap1");
  EXPECT_EQ(plot.GraphAt(3)->Title(), "overlap2");
  EXPECT_EQ(plot.GraphAt(2)->ValuesY(), (TValueArray{0, 1, 2}));
  EXPECT_EQ(plot.GraphAt(3)->ValuesY(), (TValueArray{4, 4, 4}));
  EXPECT_EQ(w.model.history.Count(), steps + 2);
  // The result stays: plotting again adds two more.
  w.Run("plot");
  // The result is kept after plotting, so plotting again gives 4 + 2 = 6 graphs.
  EXPECT_EQ(plot.GraphCount(), 6u);
}

TEST(ConsoleMinMax, ReduceTheOverlapOnceAndPlotTheResult) {
  TConsoleWorld w;
  EXPECT_EQ(w.Run("min"), (TLines{"There is no valid data to process.", ""}));
  TGraph* a = w.Add("a", {0, 1, 2}, {0, 5, 2});
  TGraph* b = w.Add("b", {0, 1, 2}, {1, 1, 1});
  w.Run("overlap");
  // The pointwise maximum of a {0,5,2} and b {1,1,1} is {1,5,2}.
  EXPECT_EQ(w.Run("MAX"), (TLines{"3 point(s) processed.", ""}));
  auto* r = dynamic_cast<TGraphResult*>(w.console.LastResult());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Y, (TValueArray{1, 5, 2}));
  EXPECT_EQ(r->Source, "max(overlap)");
  // max needs an overlap; the last result is now max's own graph result, so a second max is
  // refused.
  EXPECT_EQ(w.Run("max"), (TLines{"There is no valid data to process.", ""}));

  w.Run("plot");
  TGraph* g = w.model.Plot().GraphAt(2);
  EXPECT_EQ(g->Source, "max(overlap)");
  EXPECT_EQ(g->Title(), "") << "a title taken from the source as from a file name";
  EXPECT_EQ(g->ValuesY(), (TValueArray{1, 5, 2}));

  w.Select({a, b});  // three graphs now: overlap needs the two named
  w.Run("overlap");
  w.Run("min");
  // The pointwise minimum of {0,5,2} and {1,1,1} is {0,1,1}.
  EXPECT_EQ(dynamic_cast<TGraphResult*>(w.console.LastResult())->Y, (TValueArray{0, 1, 1}));
}

TEST(ConsoleSetPoint, SetsOneValueOfTheCurrentGraph) {
  TConsoleWorld w;
  // Three words are needed after setPoint: a coordinate, an index and a value.
  EXPECT_EQ(w.Run("setPoint y 1"), (TLines{"Not enough parameters.", ""}));
  EXPECT_EQ(w.Run("setPoint y 1 3.5"), (TLines{"Plot is empty.", ""}));
  w.Add("other", {0, 1}, {0, 0});
  TGraph* g = w.Add("g", {0, 1, 2}, {0, 0, 0});
  const size_t steps = w.model.history.Count();
  // The log is cleared so that only the events of the setPoint runs below are counted.
  w.model.log.events.clear();

  // Indices are 1-based, so 1 sets the first y of the current graph g, not of "other".
  EXPECT_EQ(w.Run("setPoint y 1 3.5"), (TLines{""}));
  EXPECT_EQ(g->ValuesY(), (TValueArray{3.5, 0, 0}));
  // The command and coordinate words match in any case; Xval sets x, and index 3 is the last
  // point.
  EXPECT_EQ(w.Run("SETPOINT Xval 3 -2e1"), (TLines{""}));
  EXPECT_EQ(g->ValuesX(), (TValueArray{0, 1, -20}));
  // One change event per setPoint, and no undo step.
  EXPECT_EQ(w.model.log.CountOf(TPlotsEvent::peGraphChanged), 2u);
  EXPECT_EQ(w.model.history.Count(), steps) << "no undo step";

  // The bad coordinate is named in upper case, and the error has no blank line after it.
  EXPECT_EQ(w.Run("setPoint z 1 3"), (TLines{"Illegal coord marker: Z"}));
  EXPECT_EQ(w.Run("setPoint y 4 9"), (TLines{""})) << "outside the graph: nothing, silently";
  // Index 0 is outside the graph, like 4, so y stays {3.5, 0, 0}.
  EXPECT_EQ(w.Run("setPoint y 0 9"), (TLines{""}));
  EXPECT_EQ(g->ValuesY(), (TValueArray{3.5, 0, 0}));
}

TEST(ConsoleSort, EmptyDiagramAndAStableSortByX) {
  TConsoleWorld w;
  EXPECT_EQ(w.Run("sort"), (TLines{"Plot is empty.", ""}));
  // Two points share x = 1; their y values 10 then 11 show whether the order is kept.
  TGraph* g = w.Add("g", {3, 1, 2, 1}, {30, 10, 20, 11});
  const size_t steps = w.model.history.Count();
  w.model.log.events.clear();
  EXPECT_EQ(w.Run("Sort"), (TLines{""}));
  EXPECT_EQ(g->ValuesX(), (TValueArray{1, 1, 2, 3}));
  // The tie keeps its order (10 before 11), and each y moves with its x.
  EXPECT_EQ(g->ValuesY(), (TValueArray{10, 11, 20, 30}));
  EXPECT_EQ(w.model.log.CountOf(TPlotsEvent::peGraphChanged), 1u);
  EXPECT_EQ(w.model.history.Count(), steps);
}

TEST(ConsoleMarks, ShowHideToggleOnSelectedOrAll) {
  TConsoleWorld w;
  TGraph* a = w.Add("a", {0, 1}, {0, 1});
  TGraph* b = w.Add("b", {0, 1}, {0, 1});
  auto shown = [](TGraph* g) { return g->Series().Format().Pointer.Visible; };
  w.Select({a});
  // With no words, marks are shown on the selected graph only.
  w.Run("marks");
  EXPECT_TRUE(shown(a));
  EXPECT_FALSE(shown(b));
  // toggle all flips each graph on its own, so a and b swap.
  w.Run("marks toggle all");
  EXPECT_FALSE(shown(a));
  EXPECT_TRUE(shown(b));
  // Read from the last word to the first: the first of off/toggle wins, "on" changes nothing.
  w.Run("marks all off toggle");
  EXPECT_FALSE(shown(a));
  EXPECT_FALSE(shown(b));
  w.Run("marks all toggle off on");
  EXPECT_TRUE(shown(a));
  EXPECT_TRUE(shown(b));
  const size_t steps = w.model.history.Count();
  w.Run("marks ALL OFF");
  EXPECT_FALSE(shown(a));
  // Changing marks makes no undo step.
  EXPECT_EQ(w.model.history.Count(), steps);
}

TEST(ConsoleRegularity, AddsOneGraphPerSelectedGraph) {
  TConsoleWorld w;
  EXPECT_EQ(w.Run("regularity"), (TLines{"Plot is empty.", ""}));
  TGraph* a = w.Add("a", {0, 1, 3}, {0, 0, 0});
  TGraph* b = w.Add("b", {0, 2, 4}, {0, 0, 0});
  // Selected as b then a; the new graphs follow that order.
  w.Select({b, a});
  EXPECT_EQ(w.Run("regularity"), (TLines{""}));
  TPlot& plot = w.model.Plot();
  ASSERT_EQ(plot.GraphCount(), 4u);
  EXPECT_EQ(plot.GraphAt(2)->Title(), "Regularity(b)");
  EXPECT_EQ(plot.GraphAt(3)->Title(), "Regularity(a)");
  // Regularity of a's x {0, 1, 3} gives the steps 1 and 2.
  EXPECT_EQ(plot.GraphAt(3)->ValuesY(), (TValueArray{1, 2}));
}

TEST(ConsoleAdd, AddsAFileByItsExtensionAndReportsReadErrorsThroughThePrompts) {
  TConsoleWorld w;
  EXPECT_EQ(w.Run("add"), (TLines{"File name not specified.", ""}));
  TTempDir dir;
  const std::string file = dir.Write("curve.txt", "1 10\n2 20\n3 30\n");
  // The reader is picked by the .txt extension, and the title is the file name without it. Words
  // after the file name are ignored.
  EXPECT_EQ(w.Run("add " + file + " ignored"), (TLines{""}));
  TPlot& plot = w.model.Plot();
  ASSERT_EQ(plot.GraphCount(), 1u);
  EXPECT_EQ(plot.GraphAt(0)->Title(), "curve");
  EXPECT_EQ(plot.GraphAt(0)->ValuesY(), (TValueArray{10, 20, 30}));
  // Read errors go to the model's prompts, not to the console lines.
  EXPECT_TRUE(w.model.prompts.errors.empty());

  // A missing file adds nothing and raises exactly one prompt error, which names the file.
  w.Run("add " + (dir.Path() / "missing.txt").string());
  EXPECT_EQ(plot.GraphCount(), 1u);
  ASSERT_EQ(w.model.prompts.errors.size(), 1u);
  EXPECT_NE(w.model.prompts.errors[0].find("missing.txt"), std::string::npos);
}

TEST(ConsoleAdev, RowsOfTauSigmaAndTermsForTheSelectedGraphs) {
  TConsoleWorld w;
  EXPECT_EQ(w.Run("adev"), (TLines{"Plot is empty.", ""}));
  // Allan of 1, 2, 4 at tau0: (1 + 4) / (2 * 2) = 1.25; the sample deviation of the three is sqrt(7/3).
  TGraph* a = w.Add("a", {0, 0.5, 1}, {1, 2, 4});
  w.Select({a});
  // Each row is tau, sigma and the number of terms. tau0 = 0.5 comes from the x step, sigma is
  // sqrt(1.25) = 1.118…, and there are 2 differences.
  EXPECT_EQ(w.Run("adev"), (TLines{"0.5\t1.11803398874989\t2", ""}));
  // Standard kind: the deviation sqrt(7/3) = 1.5275… over 3 values; tau0=2 sets the printed tau.
  EXPECT_EQ(w.Run("ADEV Kind=Standard tau0=2 step=octave"), (TLines{"2\t1.52752523165195\t3", ""}));
  // The single graph's series can be plotted.
  TGraph* c = w.Add("c", Range(1, 8), {3, 1, 4, 1, 5, 9, 2, 6});
  w.Select({c});
  // For 8 points the octave taus are 1, 2 and 4: three rows and a blank line.
  EXPECT_EQ(w.Run("adev step=octave").size(), 4u);
  EXPECT_EQ(w.Run("plot"), (TLines{""}));
  TPlot& plot = w.model.Plot();
  ASSERT_EQ(plot.GraphCount(), 3u);
  // The plotted series has the taus as x.
  EXPECT_EQ(plot.GraphAt(2)->ValuesX(), (TValueArray{1, 2, 4}));

  TGraph* b = w.Add("b", {0, 0, 0}, {1, 2, 3});
  w.Select({a, b});
  // With two graphs, each block starts with the graph's title. For b, y {1,2,3} gives (1 + 1) / (2
  // * 2) = 0.5 and sigma 0.7071….
  EXPECT_EQ(w.Run("adev tau0=1"), (TLines{"a", "1\t1.11803398874989\t2", "b", "1\t0.707106781186548\t2", ""}));
  // Without tau0 a graph whose X does not advance has no interval.
  EXPECT_EQ(w.Run("adev"), (TLines{"a", "0.5\t1.11803398874989\t2", "The X step of b is zero: give TAU0.", ""}));

  // An unknown step value, a tau0 that is not positive, and a bare word are each refused.
  const TLines refusals[] = {w.Run("adev step=weekly"), w.Run("adev tau0=-1"), w.Run("adev octave")};
  EXPECT_EQ(refusals[0].front(),
            "Unknown parameter: step=weekly. Expected tau0=..., step=decade|octave|all, kind=allan|standard.");
  EXPECT_EQ(refusals[1].front(), "TAU0 must be a positive number.");
  EXPECT_EQ(refusals[2].front(),
            "Unknown parameter: octave. Expected tau0=..., step=decade|octave|all, kind=allan|standard.");
  EXPECT_EQ(w.Run("adev tau0=abc").front(), "'abc' is not a valid floating point value");
}
