/*
 * Tests TChart itself: the defaults of a fresh chart, how axis limits switch automatic scaling,
 * how palette colours go to added lines and are freed again, how tools are owned, ordered and
 * filtered, and that a format undo step keeps a graph alive after everyone else has let go of it.
 */
#include "core/chart/chart.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/model/graph.h"
#include "core/undo/chart_commands.h"

using namespace curvella;

namespace {
// A tool that is not an annotation, used to show that Annotations() skips other tool types.
class TOtherTool : public TChartTool {};
}  // namespace

TEST(Chart, FreshChartDefaults) {
  TChart c;
  EXPECT_EQ(c.BackWallColor, kClWhite);
  EXPECT_FALSE(c.BackWallTransparent);
  EXPECT_EQ(c.LeftAxis.AxisValuesFormat, "#,##0.###############");
  EXPECT_EQ(c.BottomAxis.AxisValuesFormat, "#,##0.###############");
  EXPECT_EQ(c.LeftAxis.Title.Angle, 90);
  EXPECT_EQ(c.BottomAxis.Title.Angle, 0);
  EXPECT_TRUE(c.LeftAxis.Automatic());
  EXPECT_EQ(c.Foot.Alignment, TTextAlignment::taCenter);
  EXPECT_TRUE(c.Foot.Transparent);
  EXPECT_EQ(c.Foot.Color, kClWhite);
}

TEST(Chart, SetMinMaxTurnsAutomaticOff) {
  TChartAxis a;
  a.SetMinMax(-1, 5);
  EXPECT_FALSE(a.AutomaticMinimum);
  EXPECT_FALSE(a.AutomaticMaximum);
  EXPECT_FALSE(a.Automatic());
  // Switching automatic back on keeps the fixed Minimum.
  a.SetAutomatic(true);
  EXPECT_TRUE(a.AutomaticMinimum && a.AutomaticMaximum);
  EXPECT_EQ(a.Minimum, -1);
}

TEST(Chart, NewLinesTakeFreePaletteColours) {
  TChart c;
  TLineSeries a(nullptr), b(nullptr), fixed(nullptr), d(nullptr);
  fixed.Format().Color = 0x00123456;
  c.AddSeries(&a);
  c.AddSeries(&b);
  c.AddSeries(&fixed);
  EXPECT_NE(a.Format().Color, kClDefault);
  EXPECT_NE(a.Format().Color, b.Format().Color);
  EXPECT_EQ(a.Format().LinePen.Color, a.Format().Color);
  EXPECT_EQ(fixed.Format().Color, 0x00123456u) << "a chosen colour stays";

  const TColor aColor = a.Format().Color;
  c.RemoveSeries(&a);
  c.AddSeries(&d);
  EXPECT_EQ(d.Format().Color, aColor) << "the colour freed by a removed line is reused";
  c.AddSeries(&a);
  EXPECT_EQ(a.Format().Color, aColor) << "a line put back keeps its colour";
}

TEST(Chart, ToolsAreOwnedAndOrdered) {
  TChart c;
  int changes = 0;
  c.OnChanged = [&] { ++changes; };
  auto* n1 = c.AddTool(std::make_unique<TAnnotationTool>());
  auto* other = c.AddTool(std::make_unique<TOtherTool>());
  auto* n0 = c.InsertTool(0, std::make_unique<TAnnotationTool>());
  // An index past the end appends instead of failing.
  auto* last = c.InsertTool(99, std::make_unique<TAnnotationTool>());
  EXPECT_EQ(c.ToolCount(), 4u);
  EXPECT_EQ(c.ToolAt(0), n0);
  EXPECT_EQ(c.ToolAt(3), last);
  EXPECT_EQ(c.IndexOfTool(other), 2);
  const auto notes = c.Annotations();
  EXPECT_EQ(notes.size(), 3u) << "other tools are skipped";
  EXPECT_EQ(static_cast<TChartTool*>(notes[1]), n1);

  std::unique_ptr<TChartTool> taken = c.RemoveTool(n1);
  EXPECT_EQ(taken.get(), n1);
  EXPECT_EQ(c.RemoveTool(n1), nullptr);
  EXPECT_EQ(c.IndexOfTool(n1), -1);
  // Four additions and the one successful removal make five; the second removal of n1 returns null
  // and fires nothing.
  EXPECT_EQ(changes, 5);
}

TEST(Chart, FormatStepKeepsAGraphTakenOutAlive) {
  TChart chart;
  auto graph = std::make_shared<TGraph>(nullptr);
  TLineSeries& series = graph->Series();
  series.Format().LinePen.Width = 1;
  std::weak_ptr<TGraph> watch = graph;
  {
    TKavHistory history;
    history.Append(std::make_unique<TChartFormatCommand>(chart, series));
    series.Format().LinePen.Width = 5;
    graph.reset();  // the diagram and its delete step let go of it
    ASSERT_FALSE(watch.expired());
    history.Undo();
    // The undo still reaches the graph through the step, which keeps it alive.
    EXPECT_EQ(watch.lock()->Series().Format().LinePen.Width, 1);
  }
  EXPECT_TRUE(watch.expired()) << "released with the step";
}
