// Axis options that move lines and labels, and a layout that keeps its
// proportions at any resolution.
#include <gtest/gtest.h>

#include <cmath>

#include "chart_world.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::test;

namespace {

struct TAxisWorld : TChartWorld {
  TAxisWorld() { Add("line", {0, 100}, {0, 10}); }
  const TAxisLayout& X() { return Layout().Bottom; }
  const TAxisLayout& Y() { return Layout().Left; }
};

}  // namespace

TEST(AxisOptions, LabelPlacement) {
  TAxisWorld w;
  w.chart.BottomAxis.LabelsAngle = 90;
  w.Render();
  for (const TAxisLabel& l : w.X().Labels) {
    EXPECT_NEAR(l.Rect.height(), l.Text.Size.width(), 1e-6) << "turned labels stand up";
    EXPECT_NEAR(l.Rect.width(), l.Text.Size.height(), 1e-6);
  }

  w.chart.BottomAxis.LabelsAngle = 0;
  w.chart.BottomAxis.LabelsAlternate = true;
  w.Render();
  const auto& alt = w.X().Labels;
  ASSERT_GE(alt.size(), 3u);
  EXPECT_GT(alt[1].Rect.top(), alt[0].Rect.bottom()) << "every other label one row further out";
  EXPECT_EQ(alt[2].Rect.top(), alt[0].Rect.top());

  w.chart.LeftAxis.LabelsMultiLine = true;
  w.chart.LeftAxis.AxisValuesFormat = "0 'V'";
  w.Render();
  ASSERT_FALSE(w.Y().Labels.empty());
  EXPECT_EQ(w.Y().Labels.back().Text.Lines.size(), 2u) << "a blank breaks the label";

  w.chart.BottomAxis.LabelsOnAxis = false;
  w.chart.BottomAxis.LabelsAlternate = false;
  w.Render();
  for (const TAxisLabel& l : w.X().Labels) {
    EXPECT_GE(l.Rect.left(), w.X().SpanStart - 0.5);
    EXPECT_LE(l.Rect.right(), w.X().SpanEnd + 0.5);
  }
  w.chart.BottomAxis.Labels = false;
  w.Render();
  EXPECT_TRUE(w.X().Labels.empty());
  EXPECT_GT(w.X().Div.Major.size(), 1u) << "ticks and grid stay";
}

TEST(AxisOptions, OtherSidePositionAndSpan) {
  TAxisWorld w;
  w.chart.LeftAxis.OtherSide = true;
  w.chart.BottomAxis.OtherSide = true;
  w.chart.Legend.Visible = false;
  w.Render();
  const QRectF plot = w.Layout().Plot;
  EXPECT_EQ(w.Y().LinePos, plot.right() - 1);
  EXPECT_EQ(w.X().LinePos, plot.top());
  for (const TAxisLabel& l : w.Y().Labels) EXPECT_GE(l.Rect.left(), plot.right());
  for (const TAxisLabel& l : w.X().Labels) EXPECT_LE(l.Rect.bottom(), plot.top());
  EXPECT_LT(plot.left(), 30) << "no room kept on the usual sides";

  TAxisWorld p;
  p.chart.LeftAxis.PositionPercent = 50;
  p.chart.LeftAxis.StartPosition = 0;
  p.chart.LeftAxis.EndPosition = 50;
  const QImage image = p.Render();
  const QRectF area = p.Layout().Plot;
  EXPECT_NEAR(p.Y().LinePos, area.left() + area.width() / 2, 1) << "moved into the plot area";
  EXPECT_DOUBLE_EQ(p.Y().Map.Transform(0), area.top() + area.height() / 2) << "the lower end at half height";
  EXPECT_DOUBLE_EQ(p.Y().Map.Transform(10), area.top());
  EXPECT_EQ(image.pixelColor(static_cast<int>(p.Y().LinePos), static_cast<int>(area.top()) + 10), QColor(Qt::black));
}

TEST(AxisOptions, TicksInnerTicksAndHiddenAxis) {
  TAxisWorld w;
  TChartAxis& y = w.chart.LeftAxis;
  y.TickInnerLength = 6;
  y.TicksInner = MakePen(RgbColor(255, 0, 255));
  y.Grid.Visible = false;
  y.MinorTickCount = 4;
  const QImage image = w.Render();
  const TAxisLayout& a = w.Y();
  const int row = static_cast<int>(std::floor(a.Map.Transform(a.Div.Major[1])));
  EXPECT_EQ(image.pixelColor(static_cast<int>(a.LinePos) + 3, row), QColor(255, 0, 255)) << "inner tick";
  EXPECT_EQ(image.pixelColor(static_cast<int>(a.LinePos) - 2, row), QColor(Qt::black)) << "outer tick";
  const double majorStep = a.Div.Major[1] - a.Div.Major[0];
  EXPECT_NEAR(a.Div.Minor[1] - a.Div.Minor[0], majorStep / 5, 1e-9);

  y.Visible = false;
  w.Render();
  EXPECT_TRUE(w.Y().Labels.empty());
  EXPECT_EQ(w.Y().Room, 0);
  EXPECT_LT(w.Layout().Plot.left(), 20) << "a hidden axis takes no room";
}

TEST(AxisOptions, LayoutKeepsItsProportionsAtAnyResolution) {
  TAxisWorld w;
  w.chart.Title.Lines = {"Resolution"};
  w.chart.LeftAxis.Title.Caption = "Y";
  w.chart.BottomAxis.Title.Caption = "X";
  auto fractions = [&](int dpi, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    QPainter p(&image);
    TPaintOptions o;
    o.Locale = QLocale::c();
    w.painter.Paint(p, image.rect(), w.plot, o);
    const QRectF plot = w.Layout().Plot;
    return std::vector<double>{plot.left() / size.width(), plot.top() / size.height(), plot.width() / size.width(),
                               plot.height() / size.height(), w.Layout().Scale};
  };
  const auto screen = fractions(96, {800, 533});
  const auto printer = fractions(600, {5000, 3331});
  EXPECT_DOUBLE_EQ(screen[4], 1);
  EXPECT_NEAR(printer[4], 6.25, 0.01);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(printer[k], screen[k], 0.01) << k;
}
