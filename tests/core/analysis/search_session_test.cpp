/*
 * These tests check a search session over the graphs of a diagram. TSearchResults runs a named
 * search between two X limits and keeps one set of values per graph. TSearchTable turns those
 * values into text, with graphs as rows or as columns. The session ties both to the project: it
 * reports value changes, heading rebuilds and close requests through callbacks, and it drops
 * graphs whose diagram goes away. Further tests cover the clipboard text of limits and the
 * rounding of a picked limit to what a pixel can show.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/analysis/search_limits.h"
#include "core/analysis/search_session.h"
#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/model/model_world.h"
#include "core/time/time_test_zone.h"

using namespace curvella;
using namespace curvella::test;

namespace {

// A project with one diagram of three graphs and a search session over them,
// counting what the session asks of its window.
struct SessionWorld {
  TModelWorld w;
  TGraph* a;
  TGraph* b;
  TGraph* c;
  std::unique_ptr<TSearchSession> session;
  int closeRequests = 0;
  int headingChanges = 0;

  // The maxima fall at different points: a peaks at X 2, b at X 3, and c has two equal maxima of
  // 0, where the first one counts.
  explicit SessionWorld(std::string_view searchName = "Max") {
    a = w.AddValues("a", {1, 2, 3}, {1, 3, 2});
    b = w.AddValues("b", {1, 2, 3}, {5, 4, 6});
    c = w.AddValues("c", {1, 2, 3}, {0, -1, 0});
    session = OpenSearch(SimpleSearches(), searchName, {a, b, c}, &w.plots);
    // The tests read these counters to see how often the session asked its window to close or to
    // rebuild headings.
    session->OnCloseRequest = [this] { ++closeRequests; };
    session->OnHeadingsChanged = [this] { ++headingChanges; };
  }
  TSearchResults& Results() { return session->Results(); }
  TSearchTable& Table() { return session->Table(); }
};

std::vector<std::string> Column(const TSearchTable& t, size_t column) {
  std::vector<std::string> cells;
  for (size_t r = 0; r < t.RowCount(); ++r) cells.push_back(t.CellText(r, column));
  return cells;
}

std::vector<std::string> RowHeadings(const TSearchTable& t) {
  std::vector<std::string> h;
  for (size_t r = 0; r < t.RowCount(); ++r) h.push_back(t.RowHeading(r));
  return h;
}

using Texts = std::vector<std::string>;

}  // namespace

// For Max each graph is a row with three results: the X at the maximum, the maximum, and its index
// counted from 1 (for b: 3, 6, 3). LineAt gives the line of the graph behind a cell, which is 1
// for b in either layout.
TEST(SearchTable, LayoutFollowsSearchAndToggles) {
  SessionWorld s("Max");
  TSearchTable& t = s.Table();
  ASSERT_FALSE(t.ResultsInRows());
  EXPECT_EQ(t.RowCount(), 3u);
  EXPECT_EQ(t.ColumnCount(), 3u);
  EXPECT_EQ(RowHeadings(t), (Texts{"a", "b", "c"}));
  EXPECT_EQ(t.ColumnHeading(0), "X @ Y_max");
  EXPECT_EQ(t.CellText(1, 1), "") << "nothing computed before the first run";

  s.Results().Run(0, 0);
  EXPECT_EQ(t.CellText(0, 0), "2");
  EXPECT_EQ(t.CellText(1, 1), "6");
  EXPECT_EQ(t.CellText(1, 2), "3");
  EXPECT_EQ(t.LineAt(1, 2), 1u);

  // After the toggle the results are rows and the graphs are columns, so column 1 holds b's three
  // results.
  t.ToggleLayout();
  EXPECT_EQ(t.RowCount(), 3u);
  EXPECT_EQ(RowHeadings(t), (Texts{"X @ Y_max", "Y_max", "Index"}));
  EXPECT_EQ(t.ColumnHeading(2), "c");
  EXPECT_EQ(Column(t, 1), (Texts{"3", "6", "3"}));
  EXPECT_EQ(t.LineAt(2, 1), 1u);

  // Mean lays out its results in rows from the start: four means across three graphs.
  SessionWorld mean("Mean");
  EXPECT_TRUE(mean.Table().ResultsInRows());
  EXPECT_EQ(mean.Table().RowCount(), 4u);
  EXPECT_EQ(mean.Table().ColumnCount(), 3u);
}

TEST(SearchTable, CellsUseFifteenDigitsNaNAndDecimalSeparator) {
  SessionWorld s("Mean");
  s.Results().Run(0, 0);
  // Graph a: 1, 3, 2; graph c has no positive value.
  EXPECT_EQ(Column(s.Table(), 0), (Texts{"2", "1.81712059283214", "1.63636363636364", "2.16024689946929"}));
  EXPECT_EQ(Column(s.Table(), 2), (Texts{"-0.333333333333333", "NAN", "NAN", "0.577350269189626"}));
  // The third argument replaces "." as the decimal separator.
  EXPECT_EQ(s.Table().CellText(1, 0, ','), "1,81712059283214");

  s.Results().Run(10, 20);  // no point in the limits
  EXPECT_EQ(Column(s.Table(), 1), (Texts{"NAN", "NAN", "NAN", "NAN"}));
}

TEST(SearchTable, CopyGivesTabbedBlockWithEveryRowEnded) {
  SessionWorld s("Max");
  s.Results().Run(0, 0);
  // The arguments are first row, first column, last row, last column. Rows 0 and 1 of columns 1
  // and 2 give the Y and index of a and b, each row ending in CRLF.
  EXPECT_EQ(s.Table().CopyText(0, 1, 1, 2), "3\t2\r\n6\t3\r\n");
  EXPECT_EQ(s.Table().CopyText(2, 0, 2, 0), "1\r\n");
  EXPECT_EQ(s.Table().CopyText(1, 2, 9, 9), "3\r\n1\r\n") << "cut to the grid";
}

TEST(SearchResults, RunOrdersLimitsAndClearEmptiesCells) {
  SessionWorld s("Max");
  // Limits given high first are swapped. Within 1.5 to 3 the index still counts over the whole
  // graph: a peaks at X 2 (index 2), b and c at X 3 (index 3).
  s.Results().Run(3, 1.5);
  EXPECT_EQ(s.Results().Search().X1, 1.5);
  EXPECT_EQ(s.Results().Search().X2, 3);
  EXPECT_EQ(Column(s.Table(), 2), (Texts{"2", "3", "3"}));
  s.Results().ClearValues();
  EXPECT_EQ(Column(s.Table(), 2), (Texts{"", "", ""}));
}

TEST(SearchResults, FailingGraphStopsRunAndEarlierGraphsKeepNewValues) {
  TModelWorld w;
  TGraph* ok = w.AddValues("ok", {1, 2}, {1, 2});
  TGraph* wide = w.AddValues("wide", {1, 2}, {1.5e308, -1.5e308});
  TGraph* late = w.AddValues("late", {1, 2}, {4, 8});
  TSearchResults r(SimpleSearches().CreateSearch("MinMaxDelta"), {ok, wide, late});
  // Only X 1 lies in 0.5 to 1.5, so each graph's first value is its first Y.
  r.Run(0.5, 1.5);  // first points only: every graph gets values
  EXPECT_EQ(r.Value(0, 0), 1.0);
  EXPECT_EQ(r.Value(1, 0), 1.5e308);
  EXPECT_EQ(r.Value(2, 0), 4.0);

  // Run(0, 0) takes every point. For wide, 1.5e308 - (-1.5e308) = 3e308 exceeds the largest
  // double, so the run throws at the second graph.
  EXPECT_THROW(r.Run(0, 0), EMathError);  // the span of "wide" overflows
  EXPECT_EQ(r.Value(0, 0), 2.0) << "computed before the failure";
  EXPECT_EQ(r.Value(1, 2), 0.0) << "the failing graph keeps its previous values";
  EXPECT_EQ(r.Value(2, 0), 4.0) << "not reached";
}

TEST(SearchResults, AddedGraphsAreUniqueAndNotComputed) {
  SessionWorld s("Max");
  s.Results().Run(0, 0);
  TGraph* d = s.w.AddValues("d", {1, 2}, {7, 8});
  // Of b, d, d and a only d is new. The duplicate and the listed graphs are skipped, so one graph
  // is added and the headings are rebuilt once.
  EXPECT_EQ(s.session->AddGraphs({s.b, d, d, s.a}), 1u);
  EXPECT_EQ(s.headingChanges, 1);
  EXPECT_EQ(s.session->AddGraphs({s.a}), 0u);
  EXPECT_EQ(s.headingChanges, 1) << "nothing new, nothing to rebuild";
  EXPECT_EQ(RowHeadings(s.Table()), (Texts{"a", "b", "c", "d"}));
  EXPECT_EQ(s.Table().CellText(3, 1), "");
  EXPECT_EQ(s.Table().CellText(1, 1), "6") << "earlier values stay";
}

TEST(SearchSession, ChangedValuesOfListedGraphsAreAnnounced) {
  SessionWorld s("Max");
  int changes = 0;
  s.session->OnValuesChanged = [&] { ++changes; };
  s.Results().Run(0, 0);
  // A change to a listed graph calls OnValuesChanged but does not rerun the search.
  s.b->SetValuesXY(TValueArray{1, 2}, TValueArray{100, 0});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(s.Table().CellText(1, 1), "6") << "the window decides when to run";
  s.Results().Run(0, 0);
  EXPECT_EQ(s.Table().CellText(1, 1), "100");
  TGraph* other = s.w.AddValues("other", {1, 2}, {3, 4});
  other->SetValuesXY(TValueArray{1, 2}, TValueArray{5, 6});
  EXPECT_EQ(changes, 1) << "a graph not listed";
  EXPECT_EQ(s.closeRequests, 0);
  EXPECT_EQ(s.headingChanges, 0);
}

TEST(SearchResults, LimitedRunsFollowValueChangesOfAscendingAndUnorderedX) {
  SessionWorld s("Max");
  s.Results().Run(1.5, 3);
  EXPECT_EQ(s.Table().CellText(1, 1), "6");
  // Now X is out of order: the cached order must not survive the change (a
  // binary search here would find only the last point).
  s.b->SetValuesXY(TValueArray{3, 1, 2}, TValueArray{7, 9, 8});
  s.Results().Run(1.5, 3);
  EXPECT_EQ(s.Table().CellText(1, 1), "8") << "X 3 and 2 lie within the limits, X 1 does not";
  // With X ascending again, all of 2 and 3 lie in the limits and the maximum is 9.
  s.b->SetValuesXY(TValueArray{1, 2, 3}, TValueArray{7, 8, 9});
  s.Results().Run(1.5, 3);
  EXPECT_EQ(s.Table().CellText(1, 1), "9");
}

TEST(SearchTable, ResultsTextHasHeaderRowAndGraphRowsInEitherLayout) {
  SessionWorld s("Mean");
  ASSERT_TRUE(s.Table().ResultsInRows());
  // A tab in a title is printed as a blank, so the tab-separated text keeps its columns.
  s.a->SetTitle("a\tb");
  s.Results().Run(0, 0);
  const std::string expected =
      "\tAM (Arithmetic)\tGM (Geometric)\tHM (Harmonic)\tRMS (Quadratic)\r\n"
      "a b\t2\t1.81712059283214\t1.63636363636364\t2.16024689946929\r\n"
      "b\t5\t4.93242414866094\t4.86486486486486\t5.06622805119022\r\n"
      "c\t-0.333333333333333\tNAN\tNAN\t0.577350269189626\r\n";
  EXPECT_EQ(s.Table().ResultsText(), expected);
  s.Table().ToggleLayout();
  // The text always has graphs in rows, whatever the table's layout.
  EXPECT_EQ(s.Table().ResultsText(), expected);
  s.Results().ClearValues();
  EXPECT_NE(s.Table().ResultsText().find("\r\nc\t\t\t\t\r\n"), std::string::npos) << "cells not computed stay empty";
}

TEST(SearchSession, RenamedAndDeletedGraphsRebuildHeadings) {
  SessionWorld s("Max");
  s.Results().Run(0, 0);
  TGraph* other = s.w.AddValues("other", {1, 2}, {1, 2});
  other->SetTitle("renamed other");
  EXPECT_EQ(s.headingChanges, 0) << "not a listed graph";

  // Only a listed graph's new title rebuilds the headings.
  s.b->SetTitle("bee");
  EXPECT_EQ(s.headingChanges, 1);
  EXPECT_EQ(s.Table().RowHeading(1), "bee");

  // Deleting b drops its row, and c's values move up with it.
  s.w.Plot().DeleteGraph(s.b);
  EXPECT_EQ(s.headingChanges, 2);
  EXPECT_EQ(RowHeadings(s.Table()), (Texts{"a", "c"}));
  EXPECT_EQ(s.Table().CellText(1, 1), "0") << "the line of c moved up with its values";

  s.w.history.Undo();  // the graph comes back to the diagram, not to the search
  EXPECT_EQ(s.Results().GraphCount(), 2u);
  EXPECT_EQ(s.closeRequests, 0);
}

// The session asks to close only when its last graph is gone, and then it stops listening, so the
// later Reset asks nothing.
TEST(SearchSession, DeletingLastGraphClosesOnce) {
  SessionWorld s("Max");
  s.w.Plot().DeleteGraph(s.a);
  s.w.Plot().DeleteGraph(s.c);
  EXPECT_EQ(s.closeRequests, 0);
  s.w.Plot().DeleteGraph(s.b);
  EXPECT_EQ(s.closeRequests, 1);
  EXPECT_TRUE(s.session->IsClosed());
  EXPECT_EQ(s.Results().GraphCount(), 0u);
  s.w.plots.Reset();
  EXPECT_EQ(s.closeRequests, 1) << "no longer listening";
}

TEST(SearchSession, ProjectAndDiagramEventsClose) {
  struct Case {
    const char* what;
    std::function<void(SessionWorld&)> act;
  };
  const Case cases[] = {
      {"reset", [](SessionWorld& s) { s.w.plots.Reset(); }},
      {"diagram deleted", [](SessionWorld& s) { s.w.plots.DeletePlot(&s.w.Plot()); }},
      {"all graphs deleted", [](SessionWorld& s) { s.w.Plot().DeleteAllGraphs(); }},
      {"project cleared", [](SessionWorld& s) { s.w.plots.Clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each of these events closes the session exactly once and empties its graph list.
    SessionWorld s("Deviat");
    c.act(s);
    EXPECT_EQ(s.closeRequests, 1);
    EXPECT_TRUE(s.session->IsClosed());
    EXPECT_EQ(s.Results().GraphCount(), 0u) << "no graph is held past its diagram";
  }
}

// A graph from another diagram leaves on its own when that diagram goes. Only the diagram of the
// first listed graph closes the session.
TEST(SearchSession, GraphsOfAnotherDiagramLeaveWithIt) {
  SessionWorld s("Max");
  TPlot* second = s.w.plots.AddPlot("second");
  TValueArray x{1, 2}, y{3, 4};
  TGraphAppendParams params(&x, &y, "", "far");
  TGraph* far = second->AppendGraph(params);
  s.session->AddGraphs({far});
  ASSERT_EQ(s.Results().GraphCount(), 4u);
  s.headingChanges = 0;

  s.w.plots.DeletePlot(second);
  EXPECT_EQ(s.closeRequests, 0) << "the first graph's diagram stays";
  EXPECT_EQ(s.headingChanges, 1);
  EXPECT_EQ(RowHeadings(s.Table()), (Texts{"a", "b", "c"}));

  // The other way round: the first graph's diagram going closes the window.
  TPlot* third = s.w.plots.AddPlot("third");
  TValueArray x3{1, 2}, y3{3, 4};  // the first request took its arrays
  TGraphAppendParams params3(&x3, &y3, "", "first");
  TGraph* first = third->AppendGraph(params3);
  auto session = OpenSearch(SimpleSearches(), "Min", {first, s.a}, &s.w.plots);
  int closes = 0;
  session->OnCloseRequest = [&] { ++closes; };
  // first is listed first, so deleting its diagram closes the session even though a's diagram
  // remains.
  s.w.plots.DeletePlot(third);
  EXPECT_EQ(closes, 1);
}

// OpenSearch returns null for an empty graph list or an unknown name. The name matches regardless
// of letter case and comes back as "Allan", and a repeated graph is listed once.
TEST(SearchSession, OpenNeedsGraphsAndKnownName) {
  SessionWorld s;
  EXPECT_EQ(OpenSearch(SimpleSearches(), "Max", {}, &s.w.plots), nullptr);
  EXPECT_EQ(OpenSearch(SimpleSearches(), "Maximum", {s.a}, &s.w.plots), nullptr);
  auto session = OpenSearch(SimpleSearches(), "allan", {s.a, s.a, s.b}, &s.w.plots);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->Results().Search().SearchName(), "Allan");
  EXPECT_EQ(session->Results().GraphCount(), 2u);
}

// Both an explicit Close in the first block and destruction without Close in the second must leave
// no callback behind in w.plots.
TEST(SearchSession, EndingSessionStopsListening) {
  TModelWorld w;
  TGraph* g = w.AddValues("g", {1, 2}, {1, 2});
  {
    auto session = OpenSearch(SimpleSearches(), "Max", {g}, &w.plots);
    session->OnCloseRequest = [] { FAIL() << "a closed session asks nothing"; };
    session->Close();
    w.Plot().DeleteGraph(g);
  }
  TGraph* h = w.AddValues("h", {1, 2}, {1, 2});
  { auto session = OpenSearch(SimpleSearches(), "Max", {h}, &w.plots); }
  w.plots.Reset();  // a destroyed session still listening would be called here (ASan sees it)
}

TEST(SearchLimits, ClipboardTextRoundTripsAndPastesFirstTwoNumbers) {
  EXPECT_EQ(LimitsClipboardText("1.5", "-2"), "1.5\x14-2");
  struct Case {
    const char* text;
    std::optional<double> x1, x2;
  };
  // Parsing keeps the first two fields that read as numbers with the given separator and skips the
  // rest, so "x" and "foo" are passed over, "6E1" gives 60, and 7 is ignored.
  const Case cases[] = {
      {"1.5\x14-2", 1.5, -2},
      {"3\t4\r\n", 3, 4},
      {"x\t5\tfoo\t6E1\t7", 5, 60},
      {"8", 8, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"1,5\t2", 2, std::nullopt},  // "1,5" is no number with "." as separator
  };
  for (const Case& c : cases) {
    const TPastedLimits p = ParseLimitsClipboardText(c.text, '.');
    EXPECT_EQ(p.X1, c.x1) << c.text;
    EXPECT_EQ(p.X2, c.x2) << c.text;
  }
  const TPastedLimits comma = ParseLimitsClipboardText("1,5\x14" "2,25", ',');
  EXPECT_EQ(comma.X1, 1.5);
  EXPECT_EQ(comma.X2, 2.25);
}

TEST(SearchLimits, APickedLimitKeepsTheDigitsAPixelCanTell) {
  struct Case {
    double value, pixel;
    const char* shown;
  };
  // The value is rounded to the largest power of ten not above the pixel size: 1.6 rounds to ones,
  // 16 to tens, 0.0016 to thousandths, and 0.05 to hundredths, giving 1000000.12. A size of zero
  // or NaN leaves the value as it is.
  const Case cases[] = {
      {123.456789012345, 1.6, "123"},       // a pixel of 1.6 units: whole units
      {123.456789012345, 16, "120"},        // tens
      {0.123456789, 0.0016, "0.123"},       // thousandths
      {-2.34567, 0.01, "-2.35"},            // a power of ten itself
      {1e6 + 0.123, 0.05, "1000000.12"},
      {7.25, 0, "7.25"},                    // no resolution: the value as it is
      {7.25, std::numeric_limits<double>::quiet_NaN(), "7.25"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(RoundToResolution(c.value, c.pixel)), c.shown) << c.value;
}

TEST(SearchTable, AnXResultOfATimeGraphIsADateAndTime) {
  TZoneScope zone("UTC0", true);
  SessionWorld s("Max");
  s.a->SetValuesXY({1709251200, 1709251260, 1709251320.5}, {1, 2, 3});
  s.a->XIsTime = true;
  // The maximum of a is Y 3 at its last X, 1709251320.5. Because XIsTime is set and the zone is
  // UTC, that X is shown as a date and time with milliseconds.
  s.Results().Run(0, 2e9);
  EXPECT_EQ(s.Table().CellText(0, 0), "2024-03-01 00:02:00.500");
  EXPECT_EQ(s.Table().CellText(0, 1), "3") << "Y and the index stay numbers";
  EXPECT_EQ(s.Table().CellText(1, 0), "3") << "graph b has plain X";
  const std::string all = s.Table().ResultsText();
  EXPECT_NE(all.find("a\t2024-03-01 00:02:00.500\t3\t3\r\n"), std::string::npos) << all;
}
