/*
 * Tests the selector tool a chart gets from EnsureMultiSelector. It covers clicks on lines, parts,
 * titles and annotations, Ctrl multi-selection, right and double clicks, and dragging shapes. It
 * also covers resizing from the control's corner, the cursor, select-all and invert, and what
 * happens when a selected line leaves the chart. Hit testing goes through an IChartPartLocator,
 * here a fake built from rectangles and pixel maps, so the tool's decisions are checked without
 * drawing. The TWorld fixture logs the tool's callbacks in order, so each test can see which
 * notifications a step sends.
 */
#include "core/chart/multi_selector.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/model/plot.h"

using namespace curvella;

namespace {

// A chart layout made of rectangles: annotations first, then parts in order,
// and single pixels that belong to a line.
class TFakeLocator : public IChartPartLocator {
public:
  struct TRegion {
    TPixelRect Rect;
    TPartHit Hit;
  };
  // Annotation rectangles, searched in order before any other part.
  std::vector<std::pair<TPixelRect, TAnnotationTool*>> Notes;
  std::vector<TRegion> Regions;
  // Each pixel maps to the line drawn there, and a hit here wins over every region.
  std::map<std::pair<int, int>, TLineSeries*> LinePixels;
  // Shape rectangles keyed by the address of the annotation, legend or title they belong to.
  std::map<const void*, TPixelRect> Shapes;

  TAnnotationTool* AnnotationAt(int x, int y) const override {
    for (const auto& [r, a] : Notes)
      if (r.Contains(x, y)) return a;
    return nullptr;
  }
  TPartHit PartAt(int x, int y) const override {
    // A line pixel reports the Series part with point index 7, which the Ctrl-click test reads
    // back.
    if (auto it = LinePixels.find({x, y}); it != LinePixels.end()) return {TChartPart::Series, it->second, nullptr, 7};
    // Regions are tried in insertion order, so an earlier region hides a later one where they
    // overlap. The frame area is pushed last as the background.
    for (const auto& r : Regions)
      if (r.Rect.Contains(x, y)) return r.Hit;
    return {};
  }
  TPixelRect ShapeRect(const TDragShape& s) const override {
    // The key is the annotation if set, else the legend, else the title, and an unknown shape
    // gives an empty rectangle.
    const void* key = s.Annotation ? static_cast<const void*>(s.Annotation)
                      : s.Legend   ? static_cast<const void*>(s.Legend)
                                   : static_cast<const void*>(s.Title);
    auto it = Shapes.find(key);
    return it == Shapes.end() ? TPixelRect{} : it->second;
  }
};

// A chart with three lines drawn as horizontal pixel rows y = 10, 20, 30
// between x = 0 and 99, a legend box and a frame area behind them.
struct TWorld {
  TChart chart;
  TLineSeries a{nullptr}, b{nullptr}, c{nullptr};
  // Bound to the selector owned by chart, which must be declared first for this initializer to run
  // after it.
  TMultiSelectorTool& sel = EnsureMultiSelector(chart);
  TFakeLocator loc;
  // Names of the callbacks in the order the tool fired them.
  std::vector<std::string> log;

  TWorld() {
    for (TLineSeries* s : {&a, &b, &c}) chart.AddSeries(s);
    for (int x = 0; x < 100; ++x) {
      loc.LinePixels[{x, 10}] = &a;
      loc.LinePixels[{x, 20}] = &b;
      loc.LinePixels[{x, 30}] = &c;
    }
    // Rectangles read as left, top, width, height: the legend at x 200 to 249, the bottom axis
    // below the plot, and the frame area behind the three lines.
    loc.Regions.push_back({{200, 0, 50, 40}, {TChartPart::Legend}});
    loc.Regions.push_back({{0, 100, 100, 20}, {TChartPart::Axis, nullptr, &chart.BottomAxis}});
    loc.Regions.push_back({{0, 0, 150, 100}, {TChartPart::ChartRect}});
    // The legend's shape matches its region, so a drag starts from that rectangle.
    loc.Shapes[&chart.Legend] = {200, 0, 50, 40};
    sel.OnRepaint = [this] { log.push_back("repaint"); };
    sel.OnSelected = [this](TMultiSelectorTool&) { log.push_back("selected"); };
    sel.OnDragging = [this](TMultiSelectorTool&) { log.push_back("dragging"); };
    sel.OnDragged = [this](TMultiSelectorTool&) { log.push_back("dragged"); };
  }

  // Sends a press and a release together on a 400 by 300 control, and returns whether the tool
  // took the press.
  bool Click(int x, int y, bool ctrl = false, TMouseButton button = TMouseButton::Left) {
    TMouseInput in;
    in.X = x;
    in.Y = y;
    in.Ctrl = ctrl;
    in.Button = button;
    in.ControlWidth = 400;
    in.ControlHeight = 300;
    const bool taken = sel.MouseDown(in, loc);
    sel.MouseUp();
    return taken;
  }
  std::vector<TLineSeries*> Selected() const { return sel.SelectedSeries(); }
};

}  // namespace

TEST(MultiSelector, MadeForAChartWithMultipleAndRightSelection) {
  TChart chart;
  TMultiSelectorTool& sel = EnsureMultiSelector(chart);
  EXPECT_TRUE(sel.AllowMultiSelect());
  EXPECT_TRUE(sel.AllowRightSelect);
  EXPECT_TRUE(sel.AllowDrag);
  EXPECT_FALSE(sel.AllowResizeChart);
  EXPECT_EQ(sel.HandleSize, 3);
  // A second call must return the same tool, not add another.
  EXPECT_EQ(&EnsureMultiSelector(chart), &sel) << "a chart keeps one selector";
  EXPECT_EQ(sel.Part(), TChartPart::None);
}

TEST(MultiSelector, SelectSeriesNotifiesOnlyOnChangeRepaintFirst) {
  TWorld w;
  // A change of selection sends repaint before selected.
  w.sel.SelectSeries(&w.b);
  EXPECT_EQ(w.log, (std::vector<std::string>{"repaint", "selected"}));
  EXPECT_EQ(w.sel.Part(), TChartPart::Series);
  EXPECT_EQ(w.sel.CurrentSeries(), &w.b);
  EXPECT_EQ(w.Selected(), std::vector<TLineSeries*>{&w.b});
  // Selecting through code sets no point, so the index is -1.
  EXPECT_EQ(w.sel.PointIndex(), -1);

  w.log.clear();
  w.sel.SelectSeries(&w.b);
  EXPECT_TRUE(w.log.empty()) << "already the selection";

  w.sel.SelectSeries(nullptr);
  EXPECT_EQ(w.sel.Part(), TChartPart::None);
  EXPECT_TRUE(w.Selected().empty());
  w.log.clear();
  w.sel.ClearSelection();
  // With nothing selected, selecting nothing again sends no notification.
  w.sel.SelectSeries(nullptr);
  EXPECT_TRUE(w.log.empty()) << "nothing selected, nothing to announce";
}

TEST(MultiSelector, CtrlClickAddsAndRemovesLines) {
  TWorld w;
  // A plain click selects a alone, and Ctrl-clicks then add b and c in click order while a stays
  // current.
  w.Click(5, 10);
  w.Click(5, 20, true);
  w.Click(5, 30, true);
  ASSERT_EQ(w.Selected(), (std::vector<TLineSeries*>{&w.a, &w.b, &w.c}));
  EXPECT_EQ(w.sel.CurrentSeries(), &w.a);
  EXPECT_EQ(w.sel.PreviousSeries(), (std::vector<TLineSeries*>{&w.a, &w.b}));

  // A Ctrl-click on a selected line removes it.
  w.Click(50, 10, true);
  EXPECT_EQ(w.Selected(), (std::vector<TLineSeries*>{&w.b, &w.c}));
  EXPECT_EQ(w.sel.CurrentSeries(), &w.b) << "the first remaining line is current";
  EXPECT_EQ(w.sel.Part(), TChartPart::Series);
  // The point index comes from the hit the locator reported.
  EXPECT_EQ(w.sel.PointIndex(), 7);

  w.Click(50, 30);
  EXPECT_EQ(w.Selected(), std::vector<TLineSeries*>{&w.c}) << "without Ctrl the line alone";
  w.Click(50, 30, true);
  EXPECT_TRUE(w.Selected().empty());
  EXPECT_EQ(w.sel.Part(), TChartPart::None) << "removing the only line leaves nothing";
  EXPECT_EQ(w.sel.CurrentSeries(), nullptr);
}

TEST(MultiSelector, WithoutMultipleSelectionCtrlIsIgnored) {
  TWorld w;
  w.sel.SetAllowMultiSelect(false);
  w.Click(5, 10);
  // With multiple selection off, the Ctrl-click replaces the selection.
  w.Click(5, 20, true);
  EXPECT_EQ(w.Selected(), std::vector<TLineSeries*>{&w.b});
  EXPECT_TRUE(w.sel.PreviousSeries().empty());
  w.sel.SelectAllVisible();
  EXPECT_EQ(w.Selected(), std::vector<TLineSeries*>{&w.b}) << "select all needs multiple selection";
}

TEST(MultiSelector, ThinLinesHaveOnePixelTolerance) {
  struct TCase {
    int dx, dy;
  };
  // Each diagonal neighbour of (120, 60) counts as a line hit, though the click itself lies in the
  // frame area.
  for (TCase c : {TCase{-1, -1}, TCase{1, -1}, TCase{-1, 1}, TCase{1, 1}}) {
    TWorld w;
    w.loc.LinePixels.clear();
    w.loc.LinePixels[{120 + c.dx, 60 + c.dy}] = &w.c;
    w.Click(120, 60);
    EXPECT_EQ(w.sel.Part(), TChartPart::Series) << c.dx << "," << c.dy;
    EXPECT_EQ(w.sel.CurrentSeries(), &w.c);
  }
  TWorld w;
  w.loc.LinePixels.clear();
  // Two pixels off is beyond the tolerance, so the frame-area region is hit.
  w.loc.LinePixels[{118, 60}] = &w.c;
  w.Click(120, 60);
  EXPECT_EQ(w.sel.Part(), TChartPart::ChartRect) << "two pixels beside is the frame area";
  EXPECT_TRUE(w.sel.BackWallSelected());
}

TEST(MultiSelector, PartsAndShapes) {
  TWorld w;
  // A legend click also makes the legend the drag shape, while the axis below has no shape.
  w.Click(210, 10);
  EXPECT_EQ(w.sel.Part(), TChartPart::Legend);
  EXPECT_EQ(w.sel.Shape().Legend, &w.chart.Legend);
  w.Click(10, 110);
  EXPECT_EQ(w.sel.Part(), TChartPart::Axis);
  EXPECT_EQ(w.sel.Axis(), &w.chart.BottomAxis);
  EXPECT_TRUE(w.sel.Shape().IsEmpty());
  // (390, 290) lies outside every region, so nothing is selected.
  w.Click(390, 290);
  EXPECT_EQ(w.sel.Part(), TChartPart::None);

  const std::pair<TChartPart, TChartTitle*> titles[] = {{TChartPart::Title, &w.chart.Title},
                                                        {TChartPart::Foot, &w.chart.Foot},
                                                        {TChartPart::SubTitle, &w.chart.SubTitle},
                                                        {TChartPart::SubFoot, &w.chart.SubFoot}};
  for (auto [part, title] : titles) {
    // Each title part gets a temporary region, erased after its pass, and must map to its own
    // TChartTitle as both the selection and the shape.
    w.loc.Regions.insert(w.loc.Regions.begin(), {{300, 200, 20, 20}, {part}});
    w.Click(305, 205);
    EXPECT_EQ(w.sel.Part(), part);
    EXPECT_EQ(w.sel.SelectedTitle(), title);
    EXPECT_EQ(w.sel.Shape().Title, title);
    w.loc.Regions.erase(w.loc.Regions.begin());
  }
}

TEST(MultiSelector, AnnotationsComeBeforeEveryPart) {
  TWorld w;
  // AddTool returns the tool as its base type, so it is cast back to reach the annotation.
  auto* note = static_cast<TAnnotationTool*>(w.chart.AddTool(std::make_unique<TAnnotationTool>()));
  w.loc.Notes.push_back({{0, 5, 40, 10}, note});
  w.Click(5, 10);  // a line and the annotation share this pixel
  // The annotation wins over the line, and no part or series is selected with it.
  EXPECT_EQ(w.sel.Annotation(), note);
  EXPECT_EQ(w.sel.Part(), TChartPart::None);
  EXPECT_EQ(w.sel.CurrentSeries(), nullptr);
  EXPECT_EQ(w.sel.Shape().Annotation, note);

  w.log.clear();
  // It is already selected, so nothing is announced.
  w.sel.SelectAnnotation(note);
  EXPECT_TRUE(w.log.empty());
  w.chart.RemoveTool(note);  // deleting it drops the selection
  EXPECT_EQ(w.sel.Annotation(), nullptr);
  // Dropping the selection on removal sends repaint and then selected.
  EXPECT_EQ(w.log, (std::vector<std::string>{"repaint", "selected"}));
}

TEST(MultiSelector, RightButtonSelectsOnlyWhenAllowed) {
  TWorld w;
  // The right button selects while AllowRightSelect is on.
  w.Click(5, 20, false, TMouseButton::Right);
  EXPECT_EQ(w.sel.CurrentSeries(), &w.b);
  w.sel.AllowRightSelect = false;
  w.Click(5, 30, false, TMouseButton::Right);
  EXPECT_EQ(w.sel.CurrentSeries(), &w.b) << "the right button leaves the selection alone";
  // The middle button does not select either.
  w.Click(5, 30, false, TMouseButton::Middle);
  EXPECT_EQ(w.sel.CurrentSeries(), &w.b);
  TMouseInput dbl;
  dbl.X = 5;
  dbl.Y = 10;
  dbl.DoubleClick = true;
  EXPECT_FALSE(w.sel.MouseDown(dbl, w.loc));
  EXPECT_EQ(w.sel.CurrentSeries(), &w.b) << "a double click is not the tool's";
}

TEST(MultiSelector, DragStartsBeyondTwoPixels) {
  TWorld w;
  TMouseInput in;
  in.X = 210;
  in.Y = 10;
  ASSERT_TRUE(w.sel.MouseDown(in, w.loc)) << "the chart must not zoom from a drag press";
  w.log.clear();
  // While pressed, a move is taken even when it stays within jitter.
  EXPECT_TRUE(w.sel.MouseMove(212, 8, w.loc));
  EXPECT_FALSE(w.chart.Legend.CustomPosition) << "two pixels is jitter";
  w.sel.MouseUp();
  // Releasing after only jitter logs one dragging and no dragged.
  EXPECT_EQ(w.log, std::vector<std::string>{"dragging"}) << "no drag event without a move";

  ASSERT_TRUE(w.sel.MouseDown(in, w.loc));
  w.log.clear();
  int changes = 0;
  auto old = w.chart.OnChanged;
  w.chart.OnChanged = [&] {
    ++changes;
    old();
  };
  // 213 is three pixels from 210, past the jitter, so the legend goes to its custom position at
  // 200 + 3 = 203. Top stays 0 because y is back at 10.
  w.sel.MouseMove(213, 10, w.loc);
  EXPECT_TRUE(w.chart.Legend.CustomPosition);
  EXPECT_EQ(w.chart.Legend.Left, 203);
  EXPECT_EQ(w.chart.Legend.Top, 0) << "the top did not move";
  EXPECT_EQ(changes, 1);
  w.sel.MouseMove(214, 11, w.loc);
  EXPECT_EQ(w.chart.Legend.Left, 204) << "once moving, every pixel counts";
  EXPECT_EQ(w.chart.Legend.Top, 1);
  w.sel.MouseUp();
  // Each move sends dragging, and the release sends dragged.
  EXPECT_EQ(w.log, (std::vector<std::string>{"dragging", "dragging", "dragged"}));

  w.sel.AllowDrag = false;
  // With dragging off the press on the legend is not taken.
  EXPECT_FALSE(w.sel.MouseDown(in, w.loc));
  EXPECT_FALSE(w.sel.Dragging());
}

TEST(MultiSelector, ResizeFromTheCornerWhenAllowed) {
  TWorld w;
  std::vector<std::pair<int, int>> sizes;
  w.sel.ResizeControl = [&](int width, int height) { sizes.push_back({width, height}); };
  int resized = 0;
  w.sel.OnResized = [&](TMultiSelectorTool&) { ++resized; };
  TMouseInput in;
  // The press is 5 and 8 pixels in from the right and bottom edges of the 400 by 300 control.
  in.X = 395;
  in.Y = 292;
  in.ControlWidth = 400;
  in.ControlHeight = 300;
  EXPECT_FALSE(w.sel.MouseDown(in, w.loc)) << "off by default: an ordinary click";
  w.sel.MouseUp();
  w.sel.AllowResizeChart = true;
  w.log.clear();
  ASSERT_TRUE(w.sel.MouseDown(in, w.loc));
  EXPECT_TRUE(w.log.empty()) << "a resize selects nothing";
  w.sel.MouseMove(450, 320, w.loc);
  w.sel.MouseUp();
  // The new size follows the pointer, 450 by 320. It is reported once, and OnResized fires once.
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{450, 320}}));
  EXPECT_EQ(resized, 1);
  in.X = 391;  // nine pixels off
  // Nine pixels from the right edge is outside the corner zone.
  EXPECT_FALSE(w.sel.MouseDown(in, w.loc));
}

TEST(MultiSelector, CursorOverSelectableParts) {
  TWorld w;
  bool show = true;
  // With the default cursor the tool takes no cursor over the legend and turns show off.
  EXPECT_FALSE(w.sel.MouseMove(210, 10, w.loc, &show)) << "the default cursor turns this off";
  EXPECT_FALSE(show);
  w.sel.Cursor = 2;
  EXPECT_TRUE(w.sel.MouseMove(210, 10, w.loc, &show));
  EXPECT_TRUE(show);
  // The frame area and the background never take the cursor.
  EXPECT_FALSE(w.sel.MouseMove(120, 60, w.loc, &show)) << "not over the frame area";
  EXPECT_FALSE(w.sel.MouseMove(390, 290, w.loc, &show)) << "nor over the background";
}

TEST(MultiSelector, SelectAllVisibleAndInvert) {
  TWorld w;
  w.b.Visible = false;
  w.sel.SelectAllVisible();
  // The hidden b is skipped, and a, the first line, becomes current.
  EXPECT_EQ(w.Selected(), (std::vector<TLineSeries*>{&w.a, &w.c}));
  EXPECT_EQ(w.sel.CurrentSeries(), &w.a);
  w.sel.InvertSelection();
  EXPECT_EQ(w.Selected(), std::vector<TLineSeries*>{&w.b}) << "hidden lines take part in inverting";
  w.sel.SelectAllVisible();
  w.b.Visible = true;
  w.sel.SelectSeries(&w.a);
  w.sel.InvertSelection();
  // Inverting twice brings back the selection it started from.
  w.sel.InvertSelection();
  EXPECT_EQ(w.Selected(), std::vector<TLineSeries*>{&w.a});
  w.sel.SelectAllVisible();
  w.sel.InvertSelection();
  // Inverting a full selection leaves nothing, so part and current line are cleared.
  EXPECT_EQ(w.sel.Part(), TChartPart::None);
  EXPECT_EQ(w.sel.CurrentSeries(), nullptr);
}

TEST(MultiSelector, RemovingTheCurrentLineClearsTheSelection) {
  // The plot owns the graphs and the chart whose selector is used here.
  TPlot plot(nullptr, "p");
  TGraph* g1 = plot.CreateGraph("one");
  TGraph* g2 = plot.CreateGraph("two");
  TGraph* g3 = plot.CreateGraph("three");
  TMultiSelectorTool& sel = EnsureMultiSelector(plot.Chart());
  int selected = 0;
  sel.OnSelected = [&](TMultiSelectorTool&) { ++selected; };
  sel.SelectAllVisible();
  ASSERT_EQ(sel.SelectedSeries().size(), 3u);

  // Deleting a line that is not current only shrinks the list, and g1 stays current.
  plot.DeleteGraph(g2);
  EXPECT_EQ(sel.SelectedSeries(), (std::vector<TLineSeries*>{&g1->Series(), &g3->Series()}))
      << "another line leaving only shrinks the list";
  EXPECT_EQ(sel.CurrentSeries(), &g1->Series());
  selected = 0;
  // Removing the current line clears the whole selection with a single OnSelected.
  plot.RemoveGraph(g1);
  EXPECT_EQ(sel.Part(), TChartPart::None);
  EXPECT_EQ(sel.CurrentSeries(), nullptr);
  EXPECT_TRUE(sel.SelectedSeries().empty());
  EXPECT_EQ(selected, 1);
}

TEST(MultiSelector, HandlesAtEveryKthPoint) {
  std::vector<double> x(1000);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
  const auto idx = HandlePointIndices(x, 0, 999);
  ASSERT_FALSE(idx.empty());
  EXPECT_EQ(idx.front(), 0u);
  EXPECT_EQ(idx[1], 28u) << "n = 998, 998 / 35 = 28";
  EXPECT_EQ(idx.back(), 980u);
  // Handles sit at multiples of 28 from 0 to 35 × 28 = 980, which makes 36 indices.
  EXPECT_EQ(idx.size(), 36u);

  struct TCase {
    std::vector<double> x;
    double min, max;
    std::vector<size_t> expected;
  };
  const TCase cases[] = {
      {{0, 1, 2, 3}, 0, 10, {0, 1, 2, 3}},          // few points: every one, up to the last
      {{0, 1, 2, 3}, 1.5, 2.5, {2}},                // from the first point inside
      {{0, 1, 2, 3}, 5, 10, {}},                    // none reaches the minimum
      {{3, 2, 1, 0}, 0, 10, {0, 1, 2, 3}},          // data order, not sorted
      {{0, 1, 2, 3}, 0, 0, {}},                     // the first point is already at the maximum
  };
  // Indices start at the first point whose X reaches the minimum, follow data order and stop at
  // the maximum.
  for (const auto& c : cases) EXPECT_EQ(HandlePointIndices(c.x, c.min, c.max), c.expected);
}
