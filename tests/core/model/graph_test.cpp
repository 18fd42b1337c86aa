/*
 * Tests TGraph alone and inside a TModelWorld project: titles taken from file names, value edits
 * that check their ranges and announce changes to listeners, the series and the chart, title and
 * formula edits that go through the history, and the chart's choice of time labels from its
 * visible graphs. Most tests clear the event log and the Modified flag after setup, so only the
 * call under test is counted. Graphs built with a null owner, as TGraph g(nullptr), exercise the
 * value operations with no project, events or history.
 */
#include <gtest/gtest.h>

#include "core/model/project_file.h"
#include "model_world.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

// The folder part is dropped whichever separator it uses, and only the last extension is removed.
// A dot in a folder name does not count as an extension, and a name with no extension, or one that
// is only an extension, gives an empty title.
TEST(GraphTitleFromFileName, FolderAndLastExtensionGo) {
  struct Case { const char* name; const char* title; };
  const Case cases[] = {
      {"/data/run.2.txt", "run.2"},
      {"/data.d/run1", ""},
      {"run1.txt", "run1"},
      {"C:\\data\\run1.txt", "run1"},
      {"C:\\data.d\\run1", ""},
      {"/data/a:b.csv", "a:b"},  // ':' is an ordinary character here
      {"/data/.hidden", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GraphTitleFromFileName(c.name), c.title) << c.name;
}

TEST(Graph, SetValuesXYNeedsEqualLengthsAndAnnounces) {
  TModelWorld w;
  TGraph* g = w.AddValues("g", {1, 2}, {3, 4});
  // With the log cleared after AddValues, the first check sees only what the rejected SetValuesXY
  // sent: nothing, because the length check throws before anything changes.
  w.log.events.clear();
  try {
    g->SetValuesXY(TValueArray{1, 2, 3}, TValueArray{1});
    FAIL();
  } catch (const ECurvellaError& e) {
    EXPECT_STREQ(e.what(), "TGraph.SetValuesXY: X and Y arrays must be equal length.");
  }
  EXPECT_TRUE(w.log.events.empty());
  // The revision is read before the valid call, so the check shows the new values reach the chart
  // series and not only the graph.
  const auto revision = g->Series().Revision();
  g->SetValuesXY(TValueArray{5, 6, 7}, TValueArray{8, 9, 10});
  EXPECT_EQ(g->ValueCount(), 3u);
  EXPECT_EQ(g->ValueY(2), 10);
  EXPECT_EQ(w.log.events, std::vector<TPlotsEvent>{TPlotsEvent::peGraphChanged});
  EXPECT_GT(g->Series().Revision(), revision) << "the series follows the values";
  int repaints = 0;
  // The chart's OnChanged hook counts repaints, and a single value change must cause exactly one.
  w.Plot().Chart().OnChanged = [&] { ++repaints; };
  g->SetValueY(0, 42);
  EXPECT_EQ(repaints, 1) << "a value change reaches the chart's view";
}

TEST(Graph, SetValueOutOfRangeChangesNothingAndSendsNothing) {
  TModelWorld w;
  TGraph* g = w.AddValues("g", {1, 2}, {3, 4});
  w.plots.Modified = false;
  w.log.events.clear();
  // -1 lies below the range and 2 is one past the last of two values. None of these indexes may
  // change a value, set Modified or send an event.
  for (long long i : {-1LL, 2LL, 1000LL}) {
    g->SetValueY(i, 99);
    g->SetValueX(i, 99);
  }
  EXPECT_TRUE(w.log.events.empty());
  EXPECT_FALSE(w.plots.Modified);
  EXPECT_EQ(g->ValuesY(), (TValueArray{3, 4}));
  // An index inside the range still works and sends one peGraphChanged, so the silence above comes
  // from the range check alone.
  g->SetValueY(1, 7);
  EXPECT_EQ(g->ValueY(1), 7);
  EXPECT_EQ(w.log.CountOf(TPlotsEvent::peGraphChanged), 1u);
}

TEST(Graph, RenamingToTheSameTitleSendsNothing) {
  TModelWorld w;
  TGraph* g = w.AddValues("Same", {1, 2}, {3, 4});
  w.plots.Modified = false;
  w.log.events.clear();
  // Setting the title it already has sends nothing and leaves Modified false.
  g->SetTitle("Same");
  EXPECT_TRUE(w.log.events.empty());
  EXPECT_FALSE(w.plots.Modified);
  g->SetTitle("same");  // case matters
  // The comparison is case-sensitive, so one title event is sent and the series takes the new
  // spelling.
  EXPECT_EQ(w.log.CountOf(TPlotsEvent::peGraphTitleChanged), 1u);
  EXPECT_EQ(g->Series().Title(), "same");
}

TEST(Graph, EditTitleAcceptedUnchangedStillRecordsAndClearsAutoTitle) {
  TModelWorld w;
  TGraph* g = w.AddValues("T", {1, 2}, {3, 4});
  const size_t before = w.history.Count();
  // A nullopt input plays the user cancelling the prompt: EditTitle returns false, AutoTitle stays
  // set and no command is recorded.
  w.prompts.inputs.push_back(std::nullopt);  // cancelled
  EXPECT_FALSE(g->EditTitle());
  EXPECT_TRUE(g->AutoTitle);
  EXPECT_EQ(w.history.Count(), before);

  // Unlike SetTitle with the same text, accepting the unchanged title in the dialog counts as an
  // edit: it records one command and clears AutoTitle.
  w.prompts.inputs.push_back(std::string("T"));
  EXPECT_TRUE(g->EditTitle());
  EXPECT_FALSE(g->AutoTitle);
  EXPECT_EQ(w.history.Count(), before + 1);
  EXPECT_EQ(w.prompts.inputPrompts.back(), "Enter new graph title");

  w.prompts.inputs.push_back(std::string("New"));
  g->EditTitle();
  // The two undos walk back both edits in reverse: first the title back to T, then the AutoTitle
  // flag cleared by the unchanged edit. The two redos replay them in order.
  w.history.Undo();
  EXPECT_EQ(g->Title(), "T");
  w.history.Undo();
  EXPECT_TRUE(g->AutoTitle) << "undo restores the flag too";
  w.history.Redo();
  w.history.Redo();
  EXPECT_EQ(g->Title(), "New");
  EXPECT_FALSE(g->AutoTitle);
}

TEST(Graph, MinMaxOfEmptyAndFilledGraphs) {
  // An empty graph reports the starting extremes, min 1.7e308 above max -1.7e308, rather than
  // zeros.
  TGraph g(nullptr);
  double mn, mx;
  g.MinMaxX(mn, mx);
  EXPECT_EQ(mn, 1.7e308);
  EXPECT_EQ(mx, -1.7e308);
  g.SetValuesXY(TValueArray{3, -1, 2}, TValueArray{0, 5, -5});
  g.MinMaxX(mn, mx);
  EXPECT_EQ(mn, -1);
  EXPECT_EQ(mx, 3);
  g.MinMaxY(mn, mx);
  EXPECT_EQ(mn, -5);
  EXPECT_EQ(mx, 5);
}

TEST(Graph, SetValueCountPadsWithZeroAndCuts) {
  TGraph g(nullptr);
  g.SetValuesXY(TValueArray{1, 2}, TValueArray{3, 4});
  // Growing from 2 to 3 values pads with 0; shrinking to 1 cuts from the end and keeps the first
  // value.
  g.SetValueCount(3);
  EXPECT_EQ(g.ValuesX(), (TValueArray{1, 2, 0}));
  g.SetValueCount(1);
  EXPECT_EQ(g.ValuesY(), (TValueArray{3}));
}

TEST(Graph, SelfInverseOperationsRestoreTheValues) {
  TGraph g(nullptr);
  const TValueArray x{0, 1, 2, 3}, y{1, 5, -2, 0.5};
  g.SetValuesXY(x, y);
  // Y spans -2 to 5, so its middle is 1.5 and each y becomes 3 - y: 1 gives 2, 5 gives -2, -2
  // gives 5, 0.5 gives 2.5.
  g.FlipY();
  EXPECT_EQ(g.ValuesY(), (TValueArray{2, -2, 5, 2.5})) << "mirrored about the middle of the range";
  g.FlipY();
  EXPECT_EQ(g.ValuesY(), y);
  // FlipX reverses the order of the Y values against X, which is left as it was: 1, 5, -2, 0.5
  // becomes 0.5, -2, 5, 1.
  g.FlipX();
  EXPECT_EQ(g.ValuesY(), (TValueArray{0.5, -2, 5, 1}));
  EXPECT_EQ(g.ValuesX(), x);
  g.FlipX();
  // SwapXY exchanges the two arrays, so applying it twice brings X back.
  g.SwapXY();
  EXPECT_EQ(g.ValuesX(), y);
  g.SwapXY();
  EXPECT_EQ(g.ValuesX(), x);
}

// A formula edit whose computation fails must not leave the new code beside
// the old values: saved so, the project would no longer load.
TEST(Graph, AFailedFormulaEditRestoresTheFormulaAndRecordsNothing) {
  // Ranges are {Min, Max, Step, Points, UseStep}. The edits fail in different ways: code with no Y
  // statement; 1/X over 0 to 2 in steps of 1, which includes X = 0; and a range of a single point.
  struct TCase {
    const char* name;
    TFormulaParams edit;
  };
  const TCase cases[] = {
      {"no Y statement", {"Y_max = 100;", {0, 2, 1, 3, true}}},
      {"division by zero", {"Y = 1/X", {0, 2, 1, 3, true}}},
      {"one point", {"Y = 3*X", {0, 2, 1, 1, false}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TModelWorld w;
    TTempDir dir;
    const TFormulaParams original{"Y = 2*X", {0, 2, 1, 3, true}};
    TGraph* g = w.Plot().AddGraph(std::make_unique<TGraphAppendParams>(std::make_unique<TFormulaParams>(original)),
                                  nullptr);
    ASSERT_NE(g, nullptr);
    const TValueArray y = g->ValuesY();
    const size_t undoSteps = w.history.Count();

    // The callback replaces the whole parameter set and returns true to accept it; EditFormula
    // must then throw.
    EXPECT_ANY_THROW(g->EditFormula([&](TFormulaParams& p) {
      p = c.edit;
      return true;
    }));
    // Besides the code and the range, the Source and the Title derived from the Y expression 2*X,
    // the values and the undo count must all be as before the edit.
    EXPECT_EQ(g->FormulaParams->Code, original.Code);
    EXPECT_EQ(g->FormulaParams->Range.Max, original.Range.Max);
    EXPECT_EQ(g->FormulaParams->Range.Points, original.Range.Points);
    EXPECT_EQ(g->FormulaParams->Range.UseStep, original.Range.UseStep);
    EXPECT_EQ(g->Source, "2*X");
    EXPECT_EQ(g->Title(), "2*X");
    EXPECT_EQ(g->ValuesY(), y);
    EXPECT_EQ(w.history.Count(), undoSteps);

    // Saving and loading again shows the restored formula and values make a project that still
    // loads with them.
    const std::string file = (dir.Path() / "p.cprj").string();
    WriteProjectFile(w.plots, nullptr, file, false);
    TModelWorld loaded;
    LoadProject(loaded.plots, file, false);
    ASSERT_EQ(loaded.plots.Items(0)->GraphCount(), 1u);
    EXPECT_EQ(loaded.plots.Items(0)->GraphAt(0)->FormulaParams->Code, original.Code);
    EXPECT_EQ(loaded.plots.Items(0)->GraphAt(0)->ValuesY(), y);
  }
}

// With automatic labels, an axis shows time only when all visible graphs have XIsTime; hidden
// graphs are ignored. XIsTime concerns the bottom axis only. An explicit LabelKind overrides this
// either way, even on the left axis, where no graph is marked as time.
TEST(TimeAxis, AutomaticKindFollowsTheVisibleGraphs) {
  TModelWorld w;
  TChart& chart = w.Plot().Chart();
  EXPECT_FALSE(chart.ShowsTime(chart.BottomAxis)) << "no graphs, no time";
  TGraph* a = w.AddValues("a", {1, 2}, {3, 4});
  a->XIsTime = true;
  EXPECT_TRUE(chart.ShowsTime(chart.BottomAxis));
  EXPECT_FALSE(chart.ShowsTime(chart.LeftAxis));
  TGraph* b = w.AddValues("b", {1, 2}, {3, 4});
  EXPECT_FALSE(chart.ShowsTime(chart.BottomAxis)) << "one graph of plain numbers";
  b->Series().Visible = false;
  EXPECT_TRUE(chart.ShowsTime(chart.BottomAxis)) << "hidden lines do not count";
  chart.BottomAxis.LabelKind = TAxisLabelKind::Numbers;
  EXPECT_FALSE(chart.ShowsTime(chart.BottomAxis));
  chart.LeftAxis.LabelKind = TAxisLabelKind::Time;
  EXPECT_TRUE(chart.ShowsTime(chart.LeftAxis));
}
