// The chart widget driven by mouse events: hit-testing of every part, the
// multi-selector's clicks and drags, zoom, scroll and the pick tools.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>

#include <cmath>

#include "chart_world.h"
#include "ui/chart/chart_tools.h"
#include "ui/chart/chart_view.h"
#include "ui/chart/selection_handles.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::test;

namespace {

// Builds the event with the local point and its global mapping, then delivers it with sendEvent.
// Delivery is synchronous, so the view's handlers have finished before the next test line reads
// any state.
void Send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers) {
  QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), button, buttons, modifiers);
  QApplication::sendEvent(&w, &e);
}
// The pressed button is passed both as the event's button and as the held set, as a real press
// reports it.
void Press(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
  Send(w, QEvent::MouseButtonPress, p, b, b, m);
}
// A move changes no button and reports only the held set. Passing Qt::NoButton as held gives a
// hover, which the cursor-line test uses.
void Move(QWidget& w, QPoint p, Qt::MouseButtons held = Qt::LeftButton) {
  Send(w, QEvent::MouseMove, p, Qt::NoButton, held, {});
}
// After a release no button is held, so the held set is empty.
void Release(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton) { Send(w, QEvent::MouseButtonRelease, p, b, {}, {}); }
// Press and release fall on the same point with no move between them, so no drag threshold is ever
// crossed.
void Click(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
  Press(w, p, b, m);
  Release(w, p, b);
}
// The coordinates are floored rather than cast, so a rect centre at 12.5 lands on pixel 12, the
// pixel that contains it. For negatives, floor(-0.5) is -1 where a cast would give 0.
QPoint At(const QPointF& p) { return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))); }

// A diagram with fixed limits 0..10 on both axes and lines laid exactly on
// pixel rows, in a 600 x 400 view.
struct TViewWorld {
  // Members are built in declaration order. The world exists before the view that takes its plot,
  // and sel refers into the view, so this order is required.
  TChartWorld w;
  TChartView view{w.plot};
  TMultiSelectorTool& sel = view.Selector();

  TViewWorld() {
    // Fixed 0..10 limits on both axes and a fixed size make every axis map, and so every pixel the
    // tests compute, repeatable.
    w.chart.BottomAxis.SetMinMax(0, 10);
    w.chart.LeftAxis.SetMinMax(0, 10);
    view.resize(600, 400);
  }
  // A horizontal one-pixel line whose centre is the middle of a pixel row.
  TGraph* LineOnRow(const std::string& title, double y, int* row = nullptr) {
    // The value is mapped to a pixel and floored to its row. The middle of that row (r + 0.5) is
    // then mapped back, so the line lands centred on row r. For example, if y maps to 187.3 the
    // row is 187, and the line's value is the one that maps to 187.5.
    const int r = static_cast<int>(std::floor(view.Layout().Left.Map.Transform(y)));
    const double v = view.Layout().Left.Map.Invert(r + 0.5);
    if (row) *row = r;
    // Two points at x 0 and 10 with the same y give a horizontal line across the whole fixed X
    // range.
    return w.Add(title, {0, 10}, {v, v});
  }
  const TChartLayout& L() { return view.Layout(); }
  // The centre of the plot area is truncated to a whole pixel; the tests use it as a point that is
  // sure to lie inside the plot.
  int MidX() { return static_cast<int>(L().Plot.center().x()); }
};

}  // namespace

TEST(ChartView, EveryPartAnswersItsKind) {
  TViewWorld v;
  v.LineOnRow("line", 5);
  TChart& c = v.w.chart;
  c.Title.Lines = {"Title"};
  c.SubTitle.Lines = {"Subtitle"};
  c.Foot.Lines = {"Foot"};
  c.SubFoot.Lines = {"Subfoot"};
  c.LeftAxis.Title.Caption = "Voltage";
  c.BottomAxis.Title.Caption = "Time";
  // Changed follows the edits, so the layout read next holds the title, subtitle, foot, subfoot
  // and axis-title blocks.
  c.Changed();
  const TChartLayout& l = v.L();
  struct TCase {
    QPointF at;
    TChartPart part;
    TChartAxis* axis;
  };
  // Each case probes the centre of a laid-out block. The axis line is probed 30 px below the plot
  // top, the plot 40 px right and 30 px down from its corner, and (2, 2) sits in the control's
  // corner, outside every part. Labels[1] needs at least two labels on each axis.
  const TCase cases[] = {
      {l.Legend.Rect.center(), TChartPart::Legend, nullptr},
      {l.Title.Rect.center(), TChartPart::Title, nullptr},
      {l.SubTitle.Rect.center(), TChartPart::SubTitle, nullptr},
      {l.Foot.Rect.center(), TChartPart::Foot, nullptr},
      {l.SubFoot.Rect.center(), TChartPart::SubFoot, nullptr},
      {l.Left.TitleRect.center(), TChartPart::AxisTitle, &c.LeftAxis},
      {l.Bottom.TitleRect.center(), TChartPart::AxisTitle, &c.BottomAxis},
      {l.Left.Labels[1].Rect.center(), TChartPart::Axis, &c.LeftAxis},
      {l.Bottom.Labels[1].Rect.center(), TChartPart::Axis, &c.BottomAxis},
      {QPointF(l.Left.LinePos, l.Plot.top() + 30), TChartPart::Axis, &c.LeftAxis},
      {QPointF(l.Plot.left() + 40, l.Plot.top() + 30), TChartPart::ChartRect, nullptr},
      {QPointF(2, 2), TChartPart::None, nullptr},
  };
  for (const TCase& t : cases) {
    const TPartHit hit = v.view.PartAt(At(t.at));
    EXPECT_EQ(hit.Part, t.part) << "at " << t.at.x() << "," << t.at.y();
    EXPECT_EQ(hit.Axis, t.axis);
  }
  // Clicking them selects them, with the shape that a drag would move.
  Click(v.view, At(l.Foot.Rect.center()));
  // Selecting a title block also records which title it is, here the chart's foot.
  EXPECT_EQ(v.sel.Part(), TChartPart::Foot);
  EXPECT_EQ(v.sel.SelectedTitle(), &c.Foot);
  Click(v.view, At(l.Bottom.TitleRect.center()));
  EXPECT_EQ(v.sel.Part(), TChartPart::AxisTitle);
  EXPECT_EQ(v.sel.Axis(), &c.BottomAxis);
  Click(v.view, At(QPointF(l.Plot.left() + 40, l.Plot.top() + 30)));
  // A click in the plot area away from any series selects the back wall.
  EXPECT_TRUE(v.sel.BackWallSelected());
}

TEST(ChartView, ClickOnePixelBesideAThinLineSelectsIt) {
  TViewWorld v;
  int row = 0;
  TGraph* g = v.LineOnRow("thin", 5, &row);
  const int x = v.MidX();
  // PartAt reports the series only on the line's own row, one row below is already frame area. Yet
  // the clicks below select the line from one pixel above or below, so a click's hit is wider than
  // PartAt's.
  EXPECT_EQ(v.view.PartAt({x, row}).Part, TChartPart::Series);
  EXPECT_EQ(v.view.PartAt({x, row + 1}).Part, TChartPart::ChartRect) << "the pixel itself misses";
  for (int dy : {-1, 1}) {
    // The selection is cleared each pass, so the second pass can't pass on what the first
    // selected.
    v.sel.ClearSelection();
    Click(v.view, {x, row + dy});
    EXPECT_EQ(v.sel.Part(), TChartPart::Series) << dy;
    EXPECT_EQ(v.sel.CurrentSeries(), &g->Series());
  }
  // Two rows away the click selects the frame area, and the current series is reset to none.
  Click(v.view, {x, row + 2});
  EXPECT_EQ(v.sel.Part(), TChartPart::ChartRect) << "two pixels away is the frame area";
  EXPECT_EQ(v.sel.CurrentSeries(), nullptr);
}

TEST(ChartView, AnnotationsAreHitFirst) {
  TViewWorld v;
  int row = 0;
  v.LineOnRow("line", 5, &row);
  auto note = std::make_unique<TAnnotationTool>();
  note->Text = "peak";
  note->Left = v.MidX() - 10;
  note->Top = row - 8;
  // The chart takes ownership of the tool and returns a base pointer. The cast back is valid
  // because an annotation was just added, and raw stays usable while the chart keeps the tool.
  TAnnotationTool* raw = static_cast<TAnnotationTool*>(v.w.chart.AddTool(std::move(note)));
  // The note is placed 10 px left of and 8 px above this click point. The click falls on it and
  // selects it instead of the line on the same row, leaving no part and no series selected.
  Click(v.view, {v.MidX(), row});
  EXPECT_EQ(v.sel.Annotation(), raw);
  EXPECT_EQ(v.sel.Part(), TChartPart::None);
  EXPECT_EQ(v.sel.CurrentSeries(), nullptr);

  // It moves with the mouse, and so does a title block.
  const int left = raw->Left, top = raw->Top;
  Press(v.view, {v.MidX(), row});
  Move(v.view, {v.MidX() + 25, row - 12});
  Release(v.view, {v.MidX() + 25, row - 12});
  // The note moves by exactly the mouse's offset, (+25, -12).
  EXPECT_EQ(raw->Left, left + 25);
  EXPECT_EQ(raw->Top, top - 12);
  // The title is given a line and the chart is told it changed, so it has a rect in the layout to
  // grab.
  v.w.chart.Title.Lines = {"Drag me"};
  v.w.chart.Changed();
  const QRectF title = v.L().Title.Rect;
  Press(v.view, At(title.center()));
  Move(v.view, At(title.center()) + QPoint(0, 40));
  Release(v.view, At(title.center()) + QPoint(0, 40));
  // The drag marks the title as custom-placed, and the layout draws it 40 px lower.
  EXPECT_TRUE(v.w.chart.Title.CustomPosition);
  EXPECT_EQ(v.L().Title.Rect.topLeft(), title.topLeft() + QPointF(0, 40));
}

// An annotation placed in a 600 x 400 view points at a spot of the plot
// area; a picture of another size (an export, a print, a smaller window)
// places it at the same spot of its own plot area, inside the picture, while
// at the size it was placed at it keeps its pixels.
TEST(ChartView, AnAnnotationKeepsItsPlaceInThePlotAreaAtAnotherSize) {
  TViewWorld v;
  int row = 0;
  v.LineOnRow("line", 5, &row);
  auto note = std::make_unique<TAnnotationTool>();
  note->Text = "peak";
  note->Left = v.MidX() - 10;
  note->Top = row - 8;
  TAnnotationTool* raw = static_cast<TAnnotationTool*>(v.w.chart.AddTool(std::move(note)));
  Press(v.view, {v.MidX(), row});
  Move(v.view, {v.MidX() + 100, row - 50});
  Release(v.view, {v.MidX() + 100, row - 50});
  const QRectF placed = v.L().Annotations.at(0).Rect;
  const QRectF plot = v.L().Plot;
  // The note's top-left as a fraction of the plot area. For example, a left edge at 300 in a plot
  // starting at 50 with width 500 gives 0.5.
  const QPointF spot((placed.left() - plot.left()) / plot.width(), (placed.top() - plot.top()) / plot.height());

  // The sizes cover a larger picture, one of other proportions, and the size it was placed at;
  // each allows 1 px for rounding.
  for (const QSize size : {QSize(1200, 800), QSize(900, 300), QSize(600, 400)}) {
    SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
    v.w.Render(size);
    const TChartLayout& l = v.w.Layout();
    ASSERT_EQ(l.Annotations.size(), 1u);
    const QRectF r = l.Annotations[0].Rect;
    EXPECT_NEAR(r.left(), l.Plot.left() + spot.x() * l.Plot.width(), 1);
    EXPECT_NEAR(r.top(), l.Plot.top() + spot.y() * l.Plot.height(), 1);
  }
  // The loop's last render was 600 x 400, so this layout is at the size of placement.
  EXPECT_EQ(v.w.Layout().Annotations[0].Rect, placed) << "at its own size, its own pixels";
  // A small picture still shows it whole.
  v.w.Render({250, 150});
  EXPECT_TRUE(QRectF(0, 0, 250, 150).contains(v.w.Layout().Annotations[0].Rect));
  // At twice the resolution (a printer, a scaled screen) the same chart size
  // is the same place, in device pixels.
  QImage hiDpi(1200, 800, QImage::Format_ARGB32_Premultiplied);
  // Dots per metre is dots per inch divided by 0.0254, the metres in an inch. The image has twice
  // the view's pixels in each direction at matching density, so the expected top-left is the
  // placed one doubled.
  hiDpi.setDotsPerMeterX(static_cast<int>(std::lround(192 / 0.0254)));
  hiDpi.setDotsPerMeterY(static_cast<int>(std::lround(192 / 0.0254)));
  {
    QPainter p(&hiDpi);
    v.w.painter.Paint(p, hiDpi.rect(), v.w.plot);
  }
  EXPECT_EQ(v.w.Layout().Annotations[0].Rect.topLeft(), placed.topLeft() * 2);

  // Without its place in the plot area (a file of an older version) it keeps
  // its pixels at every size.
  raw->Anchor = {};
  v.w.Render({1200, 800});
  EXPECT_EQ(v.w.Layout().Annotations[0].Rect.topLeft(), QPointF(raw->Left, raw->Top));
}

TEST(ChartView, CtrlClicksBuildAndShrinkTheSelection) {
  TViewWorld v;
  int r1, r2, r3;
  TGraph* a = v.LineOnRow("a", 2, &r1);
  TGraph* b = v.LineOnRow("b", 5, &r2);
  TGraph* c = v.LineOnRow("c", 8, &r3);
  QSignalSpy changed(&v.view, &TChartView::SelectionChanged);
  const int x = v.MidX();
  // A plain click starts the selection and each ctrl-click adds a line, in click order; each of
  // the three clicks emits one SelectionChanged.
  Click(v.view, {x, r1});
  Click(v.view, {x, r2}, Qt::LeftButton, Qt::ControlModifier);
  Click(v.view, {x, r3}, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(v.sel.SelectedSeries(), (std::vector<TLineSeries*>{&a->Series(), &b->Series(), &c->Series()}));
  EXPECT_EQ(changed.count(), 3);
  // Ctrl-clicking a selected line removes it, and the current series moves to the first one left,
  // b.
  Click(v.view, {x, r1}, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(v.sel.SelectedSeries(), (std::vector<TLineSeries*>{&b->Series(), &c->Series()}));
  EXPECT_EQ(v.sel.CurrentSeries(), &b->Series());
  // The chart's list of selected series is the selector's own list, so it shrinks along with it.
  EXPECT_EQ(v.w.chart.SelectedSeries().size(), 2u) << "the chart's list is the selector's";

  // A plain click replaces the selection with c alone. The ctrl-click then removes c, leaving
  // nothing selected and no part.
  Click(v.view, {x, r3});
  Click(v.view, {x, r3}, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(v.sel.Part(), TChartPart::None);
  EXPECT_TRUE(v.sel.SelectedSeries().empty());
}

TEST(ChartView, RightButtonSelectsScrollsAndAsksForTheMenu) {
  TViewWorld v;
  int row = 0;
  TGraph* g = v.LineOnRow("line", 5, &row);
  QSignalSpy menu(&v.view, &TChartView::ContextMenuRequested);
  QSignalSpy scrolled(&v.view, &TChartView::ScrollStarted);
  // A right click both selects the line under it and emits one menu request.
  Click(v.view, {v.MidX(), row}, Qt::RightButton);
  EXPECT_EQ(v.sel.CurrentSeries(), &g->Series());
  EXPECT_EQ(menu.count(), 1);

  const double span = v.w.chart.BottomAxis.Maximum - v.w.chart.BottomAxis.Minimum;
  const double pixels = v.L().Plot.width();
  // The press is 40 px below the line, in the plot area.
  const QPoint from(v.MidX(), row + 40);
  Press(v.view, from, Qt::RightButton);
  Move(v.view, from + QPoint(50, 0), Qt::RightButton);
  Release(v.view, from + QPoint(50, 0), Qt::RightButton);
  EXPECT_EQ(menu.count(), 1) << "a scroll's release opens no menu";
  EXPECT_EQ(scrolled.count(), 1);
  // A 50 px drag to the right moves the X range left by 50 pixels' worth of units. With a 500 px
  // plot, the minimum goes from 0 to -50 * 10 / 500 = -1.
  EXPECT_NEAR(v.w.chart.BottomAxis.Minimum, -50 * span / pixels, 1e-9) << "the content follows the mouse";
  // A horizontal drag leaves the Y range unchanged.
  EXPECT_NEAR(v.w.chart.LeftAxis.Minimum, 0, 1e-9);
}

TEST(ChartView, DraggingTheLegendNeedsMoreThanTwoPixels) {
  TViewWorld v;
  v.LineOnRow("line", 5);
  QSignalSpy dragged(&v.view, &TChartView::ShapeDragged);
  QSignalSpy limits(&v.view, &TChartView::LimitsChanged);
  const QRectF box = v.L().Legend.Rect;
  const QPoint grab = At(box.center());
  Press(v.view, grab);
  Move(v.view, grab + QPoint(2, 0));
  // A 2 px move is still treated as a press in place: the legend keeps its automatic place and no
  // drag is reported.
  Release(v.view, grab + QPoint(2, 0));
  EXPECT_FALSE(v.w.chart.Legend.CustomPosition);
  EXPECT_EQ(dragged.count(), 0);

  Press(v.view, grab);
  Move(v.view, grab + QPoint(-3, 0));
  // At 3 px the drag starts, the legend becomes custom-placed, and Left moves by the 3 px while
  // Top keeps the box's top.
  EXPECT_TRUE(v.w.chart.Legend.CustomPosition);
  EXPECT_EQ(v.w.chart.Legend.Left, static_cast<int>(box.left()) - 3);
  EXPECT_EQ(v.w.chart.Legend.Top, static_cast<int>(box.top()));
  Move(v.view, grab + QPoint(-20, 15));
  Release(v.view, grab + QPoint(-20, 15));
  // The whole drag reports ShapeDragged once, not once per move, and changes no axis limits.
  EXPECT_EQ(dragged.count(), 1);
  EXPECT_EQ(v.L().Legend.Rect.topLeft(), box.topLeft() + QPointF(-20, 15)) << "drawn where it was dropped";
  EXPECT_EQ(limits.count(), 0) << "a drag is no zoom";
}

TEST(ChartView, HandlesOnEveryKthPointOfASelectedLine) {
  TViewWorld v;
  // An automatic X axis spans the data, so the range reaches the last x (999) instead of the fixed
  // 0..10.
  v.w.chart.BottomAxis.SetAutomatic(true);  // the last X is the axis maximum
  std::vector<double> x(1000), y(1000);
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<double>(i);
    y[i] = 5;
  }
  TGraph* g = v.w.Add("long", x, y);
  v.sel.SelectSeries(&g->Series());
  const TChartLayout& l = v.L();
  const std::vector<QPointF> handles = SelectionHandlePoints(v.sel, l, v.view.rect());
  // The 36 handles sit on every 28th point, covering point 0 through point 980.
  ASSERT_EQ(handles.size(), 36u);
  for (size_t k = 0; k < handles.size(); ++k)
    EXPECT_DOUBLE_EQ(handles[k].x(), l.Bottom.Map.Transform(28.0 * k)) << k;

  // Drawn on screen: the outline of the handle at point 28.
  const QImage shot = v.view.grab().toImage();
  const int hs = v.sel.HandleSize;
  // The handle's box starts HandleSize pixels up and left of its point; the corner pixel is the
  // black outline and the next pixel inside is the white fill.
  const QPoint corner(static_cast<int>(std::floor(handles[1].x())) - hs, static_cast<int>(std::floor(handles[1].y())) - hs);
  EXPECT_EQ(shot.pixelColor(corner), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(corner + QPoint(1, 1)), QColor(Qt::white)) << "white inside";

  v.sel.ClearSelection();
  const std::vector<QPointF> none = SelectionHandlePoints(v.sel, v.L(), v.view.rect());
  // With nothing selected, the handles mark the control's four corners, inset by HandleSize, the
  // first at (hs, hs).
  ASSERT_EQ(none.size(), 4u) << "nothing selected: the control's corners";
  EXPECT_EQ(none[0], QPointF(hs, hs));
}

TEST(ChartView, RemovingTheSelectedGraphClearsTheSelection) {
  TViewWorld v;
  int row = 0;
  TGraph* g = v.LineOnRow("line", 5, &row);
  Click(v.view, {v.MidX(), row});
  ASSERT_EQ(v.sel.CurrentSeries(), &g->Series());
  // The spy is created after the click, so it counts only what the removal emits.
  QSignalSpy changed(&v.view, &TChartView::SelectionChanged);
  v.w.plot.RemoveGraph(g);
  EXPECT_EQ(v.sel.Part(), TChartPart::None);
  EXPECT_EQ(v.sel.CurrentSeries(), nullptr);
  EXPECT_EQ(changed.count(), 1);
}

TEST(ChartView, RubberBandZoomAndUpLeftRestore) {
  TViewWorld v;
  v.w.chart.BottomAxis.SetAutomatic(true);
  v.w.chart.LeftAxis.SetAutomatic(true);
  v.w.Add("diag", {0, 100}, {0, 50});
  const TChartLayout& l0 = v.L();
  const QPoint a = At(QPointF(l0.Plot.left() + 100, l0.Plot.top() + 50));
  const QPoint b = a + QPoint(120, 80);
  // Pixel y grows downward, so the upper corner a gives the Y maximum and the lower corner b the
  // minimum.
  const double x0 = l0.Bottom.Map.Invert(a.x()), x1 = l0.Bottom.Map.Invert(b.x());
  const double y1 = l0.Left.Map.Invert(a.y()), y0 = l0.Left.Map.Invert(b.y());
  Press(v.view, a);
  Move(v.view, b);
  Release(v.view, b);
  const TChartAxis& bx = v.w.chart.BottomAxis;
  const TChartAxis& ly = v.w.chart.LeftAxis;
  // A rubber-band zoom sets fixed limits and so turns the automatic range off.
  EXPECT_FALSE(bx.Automatic());
  EXPECT_NEAR(bx.Minimum, x0, 1e-9);
  EXPECT_NEAR(bx.Maximum, x1, 1e-9);
  EXPECT_NEAR(ly.Minimum, y0, 1e-9);
  EXPECT_NEAR(ly.Maximum, y1, 1e-9);

  // A 5 x 5 px band counts as a click and leaves the limits as they were.
  Press(v.view, b);
  Move(v.view, b + QPoint(5, 5));
  Release(v.view, b + QPoint(5, 5));
  EXPECT_NEAR(bx.Minimum, x0, 1e-9) << "a tiny band is a click";

  // A band dragged up and to the left restores automatic ranges on both axes, so X returns to the
  // data's 0..100.
  Press(v.view, b);
  Move(v.view, a);
  Release(v.view, a);
  EXPECT_TRUE(bx.Automatic());
  EXPECT_TRUE(ly.Automatic());
  EXPECT_DOUBLE_EQ(v.L().Bottom.Map.Max(), 100);
}

// While the zoom rectangle moves, the chart under it is the picture drawn at
// the start; a change of the chart still shows at once.
TEST(ChartView, PictureUnderTheZoomRectangleIsTheChartAndFollowsChanges) {
  TViewWorld v;
  int row = 0;
  v.LineOnRow("line", 5, &row);
  const QImage plain = v.view.grab().toImage();
  const QRectF plot = v.L().Plot;
  const QPoint a = At(QPointF(plot.left() + 10, plot.top() + 10));
  Press(v.view, a);
  Move(v.view, a + QPoint(30, 30));
  QImage banded = v.view.grab().toImage();
  // These pixels lie right of the band, which spans about plot left +10 to +40: on the line's row,
  // the rows beside it, and 5 px below the plot. They must match the picture taken before the
  // drag.
  for (int x = static_cast<int>(plot.left()) + 60; x < static_cast<int>(plot.right()); ++x)
    for (int y : {row - 1, row, row + 1, static_cast<int>(plot.bottom()) + 5})
      ASSERT_EQ(banded.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
  // This point is on the band's top edge, so it must differ from the plain picture.
  EXPECT_NE(banded.pixel(a.x() + 15, a.y()), plain.pixel(a.x() + 15, a.y())) << "the rectangle is drawn";

  int row7 = 0;
  v.LineOnRow("second", 7, &row7);
  Move(v.view, a + QPoint(40, 40));
  banded = v.view.grab().toImage();
  // The second line, added mid-drag, shows at the centre, outside the band, on the next move.
  EXPECT_NE(banded.pixel(v.MidX(), row7), plain.pixel(v.MidX(), row7)) << "the new line shows while dragging";
  Release(v.view, a + QPoint(40, 40));
}

TEST(ChartView, ZoomByPercentAroundTheCentre) {
  TViewWorld v;
  v.w.chart.LeftAxis.SetAutomatic(true);
  v.w.Add("line", {0, 10}, {0, 4});
  v.view.ZoomPercent(105, TZoomDirection::Horizontal);
  const TChartAxis& x = v.w.chart.BottomAxis;
  // 105 % divides the span by 1.05, giving 10 / 1.05 ≈ 9.524, and keeps the centre at 5.
  EXPECT_NEAR(x.Maximum - x.Minimum, 10 / 1.05, 1e-9);
  EXPECT_NEAR((x.Maximum + x.Minimum) / 2, 5, 1e-9);
  EXPECT_TRUE(v.w.chart.LeftAxis.Automatic()) << "the other direction is left alone";
  v.view.ZoomPercent(95, TZoomDirection::Vertical);
  // 95 % widens the automatic 0..4 range to 4 / 0.95.
  EXPECT_NEAR(v.w.chart.LeftAxis.Maximum - v.w.chart.LeftAxis.Minimum, 4 / 0.95, 1e-9);

  v.w.chart.BottomAxis.Logarithmic = true;
  v.w.chart.BottomAxis.SetMinMax(1, 10000);
  v.w.chart.Changed();
  // 1..10000 spans four decades. At 200 % two decades remain, centred on 100 in log terms, so the
  // range is 10..1000.
  v.view.ZoomPercent(200, TZoomDirection::Horizontal);
  EXPECT_NEAR(x.Minimum, 10, 1e-6) << "a log axis zooms in its decades";
  EXPECT_NEAR(x.Maximum, 1000, 1e-6);
}

TEST(ChartView, AnimatedZoomEndsAtTheTarget) {
  TViewWorld v;
  v.w.Add("line", {0, 10}, {0, 10});
  v.view.show();
  v.view.SetAnimatedZoom(true);
  QSignalSpy limits(&v.view, &TChartView::LimitsChanged);
  // 200 % on 0..10 halves the span to 5 around centre 5, giving 2.5..7.5 once the animation ends.
  v.view.ZoomPercent(200, TZoomDirection::Both);
  EXPECT_TRUE(v.view.ZoomAnimating());
  QElapsedTimer timer;
  timer.start();
  while (v.view.ZoomAnimating() && timer.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_FALSE(v.view.ZoomAnimating());
  EXPECT_NEAR(v.w.chart.BottomAxis.Minimum, 2.5, 1e-9);
  EXPECT_NEAR(v.w.chart.BottomAxis.Maximum, 7.5, 1e-9);
  // The animation emits LimitsChanged once, not once per frame.
  EXPECT_EQ(limits.count(), 1);
}

TEST(ChartView, CursorLinePicksAnXValue) {
  TViewWorld v;
  int row = 0;
  v.LineOnRow("line", 5, &row);
  QSignalSpy picked(&v.view, &TChartView::CursorLinePicked);
  // Only after StartCursorLine does a click pick an X value instead of selecting.
  v.view.StartCursorLine();
  const int x = v.MidX() + 37;
  Click(v.view, {x, row});
  ASSERT_EQ(picked.count(), 1);
  EXPECT_DOUBLE_EQ(picked.at(0).at(0).toDouble(), v.view.XValueAt(x));
  EXPECT_EQ(v.sel.Part(), TChartPart::None) << "the press belongs to the pick, not the selection";
  EXPECT_FALSE(v.w.chart.BottomAxis.Automatic()) << "nor to a zoom";

  // The red line follows the mouse inside the plot area.
  Move(v.view, {x, row + 30}, Qt::NoButton);
  const QImage shot = v.view.grab().toImage();
  EXPECT_EQ(shot.pixelColor(x, row + 60), QColor(Qt::red));
  v.view.StopCursorLine();
  EXPECT_FALSE(v.view.CursorLineActive());
}

TEST(ChartView, PointHintShowsXAndY) {
  TViewWorld v;
  v.w.chart.BottomAxis.SetMinMax(0, 20);
  v.w.chart.LeftAxis.SetMinMax(0, 500);
  std::vector<double> x, y;
  for (int i = 0; i <= 20; ++i) {
    x.push_back(i);
    y.push_back(i * i);
  }
  v.w.Add("square", x, y);
  const TChartLayout& l = v.L();
  const QPoint on = At(QPointF(l.Bottom.Map.Transform(15), l.Left.Map.Transform(225)));
  // At x = 15 the series holds y = 15 * 15 = 225, so the point on the curve reports both values.
  EXPECT_EQ(v.view.HintTextAt(on), "X: 15   Y: 225");
  EXPECT_EQ(v.view.HintTextAt(on + QPoint(0, 40)), "") << "nothing near";
}

TEST(ChartView, AxisScrollToolsFollowThePreference) {
  TViewWorld v;
  v.LineOnRow("line", 5);
  // With (true, true), animated zoom is on and a scroll tool exists for each axis.
  v.view.ApplyPreferences(true, true);
  EXPECT_TRUE(v.view.AnimatedZoom());
  ASSERT_NE(FindAxisScrollTool(v.w.chart, &v.w.chart.BottomAxis), nullptr);
  ASSERT_NE(FindAxisScrollTool(v.w.chart, &v.w.chart.LeftAxis), nullptr);
  v.view.ApplyPreferences(false, true);
  // Applying the second flag again adds no second scroll tool: the selector plus one per axis
  // makes three.
  EXPECT_EQ(v.w.chart.ToolCount(), 3u) << "selector and two scroll tools, none twice";

  const QPoint onAxis = At(v.L().Bottom.Labels[2].Rect.center());
  const double pixelsPerUnit = v.L().Plot.width() / 10;
  Press(v.view, onAxis);
  Move(v.view, onAxis + QPoint(-40, 0));
  Release(v.view, onAxis + QPoint(-40, 0));
  // Dragging a bottom-axis label 40 px left shifts only the X range, by 40 / pixels-per-unit. With
  // a 500 px plot that is 50 px per unit, so the minimum becomes 0.8.
  EXPECT_NEAR(v.w.chart.BottomAxis.Minimum, 40 / pixelsPerUnit, 1e-9);
  EXPECT_NEAR(v.w.chart.LeftAxis.Minimum, 0, 1e-12) << "only its own axis";

  v.view.ApplyPreferences(false, false);
  EXPECT_EQ(FindAxisScrollTool(v.w.chart, &v.w.chart.BottomAxis), nullptr);
  // With the second flag off, the scroll tools are removed and only the selector remains.
  EXPECT_EQ(v.w.chart.ToolCount(), 1u);
}

TEST(ChartView, ResizeFromTheCornerWhenAllowed) {
  TViewWorld v;
  v.sel.AllowResizeChart = true;
  QSignalSpy resized(&v.view, &TChartView::ChartResized);
  // The press is 3 px inside the bottom-right corner of the 600 x 400 view. Dropping at (500, 300)
  // makes the view 500 x 300 and emits ChartResized once.
  Press(v.view, {597, 397});
  Move(v.view, {500, 300});
  Release(v.view, {500, 300});
  EXPECT_EQ(v.view.size(), QSize(500, 300));
  ASSERT_EQ(resized.count(), 1);
}
