/*
 * Checks that TFormatSession writes Preview and Ok changes into a chart element. Cancel puts back
 * the copy taken when the command was made, and Close(true) records one undo step in the history.
 * The command comes from the factory passed in, and with no history that factory is never called.
 */
#include "core/undo/format_session.h"

#include <gtest/gtest.h>

#include "core/chart/chart.h"
#include "core/model/graph.h"
#include "core/model/plot.h"

using namespace curvella;

namespace {

// chart is a reference into plot, so plot must be declared first for the reference to bind to an
// object that has already been built.
struct TWorld {
  TKavHistory history;
  TPlot plot{nullptr, "p"};
  TChart& chart = plot.Chart();
};

TEST(FormatSession, PreviewTwiceThenOkIsOneStepThatRestoresTheAxis) {
  TWorld w;
  TChartAxis& axis = w.chart.LeftAxis;
  const TChartAxis before = axis;
  TFormatSession s(&w.history, [&] { return std::make_unique<TChartFormatCommand>(w.chart, axis); });
  s.Preview([&] { axis.Title.Caption = "first"; });
  s.Preview([&] { axis.Title.Caption = "second"; axis.Logarithmic = true; });
  s.Ok([&] { axis.Title.Caption = "third"; });
  // Two previews and an Ok make one step. Undo goes back to the state before the first Preview,
  // and Redo returns to the Ok state, including the Logarithmic flag set during a preview.
  s.Close(true);
  ASSERT_EQ(w.history.Count(), 1u);
  EXPECT_EQ(w.history.UndoCommand()->Title(), "format axis");
  EXPECT_EQ(axis.Title.Caption, "third");
  w.history.Undo();
  EXPECT_EQ(axis, before);
  w.history.Redo();
  EXPECT_EQ(axis.Title.Caption, "third");
  EXPECT_TRUE(axis.Logarithmic);
}

TEST(FormatSession, CancelAfterPreviewRestoresAndRecordsNothing) {
  TWorld w;
  TChartLegend& legend = w.chart.Legend;
  const TChartLegend before = legend;
  TFormatSession s(&w.history, [&] { return std::make_unique<TChartFormatCommand>(w.chart, legend); });
  s.Preview([&] { legend.Visible = false; legend.Alignment = TLegendAlignment::laTop; });
  // Cancel restores the state copied before the first Preview, and Close(false) then adds nothing
  // to the history.
  s.Cancel();
  s.Close(false);
  EXPECT_EQ(legend, before);
  EXPECT_EQ(w.history.Count(), 0u);

  // Cancel without Preview: nothing to put back, nothing made.
  TFormatSession quiet(&w.history, [&] { return std::make_unique<TChartFormatCommand>(w.chart, legend); });
  quiet.Cancel();
  quiet.Close(false);
  EXPECT_EQ(legend, before);
  EXPECT_EQ(w.history.Count(), 0u);
}

// A sub-dialog (the gradient's) writes into the element: the copy taken
// before it opened makes Cancel and Undo cover it.
TEST(FormatSession, CopyTakenBeforeASubDialogCoversItsChange) {
  TWorld w;
  TChartTitle& title = w.chart.Foot;
  const TChartTitle before = title;
  auto make = [&] { return std::make_unique<TChartFormatCommand>(w.chart, title); };
  {
    TFormatSession s(&w.history, make);
    // EnsureCommand builds the command and its copy right now, before the direct edits below, so
    // those edits fall inside this session.
    s.EnsureCommand();
    title.Gradient.Visible = true;
    title.Gradient.StartColor = kClBlack;
    s.Cancel();
    s.Close(false);
  }
  EXPECT_EQ(title, before);
  {
    TFormatSession s(&w.history, make);
    s.EnsureCommand();
    title.Gradient.Visible = true;
    s.Ok([&] { title.Lines = {"x"}; });
    s.Close(true);
  }
  ASSERT_EQ(w.history.Count(), 1u);
  // The title follows the element: for the chart's Foot it is "format first caption", whereas the
  // axis gave "format axis".
  EXPECT_EQ(w.history.UndoCommand()->Title(), "format first caption");
  w.history.Undo();
  EXPECT_EQ(title, before);
}

TEST(FormatSession, SeveralLinesAreOneStep) {
  TWorld w;
  std::vector<TLineSeries*> lines;
  for (const char* name : {"a", "b", "c"}) lines.push_back(&w.plot.CreateGraph(name)->Series());
  std::vector<TSeriesFormat> before;
  for (TLineSeries* s : lines) before.push_back(s->Format());
  // A single command covers all three series, so one Undo restores every format.
  TFormatSession s(&w.history, [&] { return std::make_unique<TChartFormatCommand>(w.chart, lines); });
  s.Ok([&] {
    for (TLineSeries* l : lines) {
      l->Format().LinePen.Width = 4;
      l->Format().Pointer.Visible = true;
    }
  });
  s.Close(true);
  ASSERT_EQ(w.history.Count(), 1u);
  EXPECT_EQ(w.history.UndoCommand()->Title(), "format graph line");
  w.history.Undo();
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]->Format(), before[i]);
}

TEST(FormatSession, WithoutHistoryOkWritesAndRecordsNothing) {
  TWorld w;
  int made = 0;
  TFormatSession s(nullptr, [&] {
    ++made;
    return std::make_unique<TChartFormatCommand>(w.chart, w.chart.Title);
  });
  s.Ok([&] { w.chart.Title.Lines = {"t"}; });
  s.Close(true);
  // With no history the factory is never called, yet Ok still applies the change to the chart.
  EXPECT_EQ(made, 0);
  EXPECT_EQ(w.chart.Title.Lines, std::vector<std::string>{"t"});
}

}  // namespace
