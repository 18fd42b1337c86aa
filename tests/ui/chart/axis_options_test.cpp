// Axis options that move lines and labels, and a layout that keeps its
// proportions at any resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "chart_world.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::test;

namespace {

// A chart with one line from (0, 0) to (100, 10). X and Y read the bottom and left axis layouts of
// the last render, so they mean something only after Render.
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
    // At 90 degrees the label box swaps the text's width and height.
    EXPECT_NEAR(l.Rect.height(), l.Text.Size.width(), 1e-6) << "turned labels stand up";
    EXPECT_NEAR(l.Rect.width(), l.Text.Size.height(), 1e-6);
  }

  w.chart.BottomAxis.LabelsAngle = 0;
  w.chart.BottomAxis.LabelsAlternate = true;
  w.Render();
  const auto& alt = w.X().Labels;
  ASSERT_GE(alt.size(), 3u);
  // With alternating labels, the second label starts below the first one's box and the third
  // returns to the first row.
  EXPECT_GT(alt[1].Rect.top(), alt[0].Rect.bottom()) << "every other label one row further out";
  EXPECT_EQ(alt[2].Rect.top(), alt[0].Rect.top());

  w.chart.LeftAxis.LabelsMultiLine = true;
  // The quoted V is literal text after the number; with multi-line labels, the blank before it
  // splits the label into two lines.
  w.chart.LeftAxis.AxisValuesFormat = "0 'V'";
  w.Render();
  ASSERT_FALSE(w.Y().Labels.empty());
  EXPECT_EQ(w.Y().Labels.back().Text.Lines.size(), 2u) << "a blank breaks the label";

  // With labels off the axis line, each label is kept within the axis span, allowing half a pixel
  // of rounding, instead of overhanging its end.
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
  // On the other side, the left axis line lies on the plot's last pixel column and the bottom one
  // on its top row, with the labels outside both.
  EXPECT_EQ(w.Y().LinePos, plot.right() - 1);
  EXPECT_EQ(w.X().LinePos, plot.top());
  for (const TAxisLabel& l : w.Y().Labels) EXPECT_GE(l.Rect.left(), plot.right());
  for (const TAxisLabel& l : w.X().Labels) EXPECT_LE(l.Rect.bottom(), plot.top());
  EXPECT_LT(plot.left(), 30) << "no room kept on the usual sides";

  TAxisWorld p;
  p.chart.LeftAxis.PositionPercent = 50;
  // The axis line moves to half the plot width, and the axis covers only the upper half: value 0
  // maps to the top plus half the height, and value 10 maps to the top.
  p.chart.LeftAxis.StartPosition = 0;
  p.chart.LeftAxis.EndPosition = 50;
  const QImage image = p.Render();
  const QRectF area = p.Layout().Plot;
  EXPECT_NEAR(p.Y().LinePos, area.left() + area.width() / 2, 1) << "moved into the plot area";
  EXPECT_DOUBLE_EQ(p.Y().Map.Transform(0), area.top() + area.height() / 2) << "the lower end at half height";
  EXPECT_DOUBLE_EQ(p.Y().Map.Transform(10), area.top());
  // Ten pixels below the top, the moved axis line itself is drawn in black.
  EXPECT_EQ(image.pixelColor(static_cast<int>(p.Y().LinePos), static_cast<int>(area.top()) + 10), QColor(Qt::black));
}

TEST(AxisOptions, TicksInnerTicksAndHiddenAxis) {
  TAxisWorld w;
  TChartAxis& y = w.chart.LeftAxis;
  y.TickInnerLength = 6;
  y.TicksInner = MakePen(RgbColor(255, 0, 255));
  // The grid is off so that it cannot paint over the inner tick on its row.
  y.Grid.Visible = false;
  y.MinorTickCount = 4;
  const QImage image = w.Render();
  const TAxisLayout& a = w.Y();
  const int row = static_cast<int>(std::floor(a.Map.Transform(a.Div.Major[1])));
  // Inner ticks run into the plot area in their own pen, while outer ticks keep the black default
  // outside the line.
  EXPECT_EQ(image.pixelColor(static_cast<int>(a.LinePos) + 3, row), QColor(255, 0, 255)) << "inner tick";
  EXPECT_EQ(image.pixelColor(static_cast<int>(a.LinePos) - 2, row), QColor(Qt::black)) << "outer tick";
  const double majorStep = a.Div.Major[1] - a.Div.Major[0];
  // Four minor ticks split each major step into five parts.
  EXPECT_NEAR(a.Div.Minor[1] - a.Div.Minor[0], majorStep / 5, 1e-9);

  y.Visible = false;
  w.Render();
  EXPECT_TRUE(w.Y().Labels.empty());
  // A hidden axis draws no labels and reserves no room.
  EXPECT_EQ(w.Y().Room, 0);
  EXPECT_LT(w.Layout().Plot.left(), 20) << "a hidden axis takes no room";
}

TEST(AxisOptions, LayoutKeepsItsProportionsAtAnyResolution) {
  TAxisWorld w;
  w.chart.Title.Lines = {"Resolution"};
  w.chart.LeftAxis.Title.Caption = "Y";
  w.chart.BottomAxis.Title.Caption = "X";
  // Renders at the given resolution and returns the plot rectangle as fractions of the picture
  // size, followed by the layout's scale.
  auto fractions = [&](int dpi, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Qt stores resolution in dots per metre: 96 dpi is 96 / 0.0254, about 3780.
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
  // The printer picture is 6.25 times the screen one in each direction, the ratio of 600 to 96
  // dpi. So the scale must be 6.25, and each fraction must match the screen one within 0.01.
  const auto printer = fractions(600, {5000, 3331});
  EXPECT_DOUBLE_EQ(screen[4], 1);
  EXPECT_NEAR(printer[4], 6.25, 0.01);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(printer[k], screen[k], 0.01) << k;
}

TEST(AxisOptions, LabelsReadCleanlyAtAnyMagnitude) {
  // Tick values are sums like 532.1 + 7 * 0.1: their labels must read as the
  // decimals they stand for, every tick labelled where there is room.
  struct TCase {
    const char* name;
    double lo, hi;
    bool log;
    const char* format;  // null: the default
    size_t minLabels;
    const char* part;    // in every label
  };
  const TCase cases[] = {
      {"zoomed decimals", 532.1, 532.9, false, nullptr, 5, "532."},
      {"thousands", 1000.3, 1000.4, false, nullptr, 4, "1000."},
      {"tiny", 1e-18, 5e-18, false, nullptr, 4, "E-18"},
      {"huge", 5e21, 6e21, false, nullptr, 4, "E21"},
      {"six decades", 1.5, 2.5e6, true, nullptr, 6, ""},
  };
  for (const TCase& c : cases) {
    TChartWorld w;
    // Three points at both ends and the middle of the range; only the X axis is checked.
    w.Add("line", {c.lo, (c.lo + c.hi) / 2, c.hi}, {0, 1, 0.5});
    w.chart.BottomAxis.Logarithmic = c.log;
    w.Render({600, 400});
    const TAxisLayout& x = w.Layout().Bottom;
    EXPECT_EQ(x.Labels.size(), x.Div.Major.size()) << c.name;
    EXPECT_GE(x.Labels.size(), c.minLabels) << c.name;
    std::set<QString> texts;
    for (const TAxisLabel& l : x.Labels) {
      const QString text = l.Text.Lines.join(' ');
      texts.insert(text);
      // Labels longer than 15 characters count as unreadable.
      EXPECT_LE(text.size(), 15) << c.name << ": " << text.toStdString();
      EXPECT_TRUE(text.contains(QLatin1String(c.part))) << c.name << ": " << text.toStdString();
    }
    // The texts must be distinct: no two ticks may print the same value, which rounding to too few
    // digits would cause.
    EXPECT_EQ(texts.size(), x.Labels.size()) << c.name << ": ticks read differently";
  }

  TChartWorld log;
  log.Add("line", {1.5, 2.5e6}, {0, 1});
  log.chart.BottomAxis.Logarithmic = true;
  log.Render({600, 400});
  QStringList decades;
  for (const TAxisLabel& l : log.Layout().Bottom.Labels) decades << l.Text.Lines.join(' ');
  // From 1.5 to 2.5e6, the decades 10 to 1000000 lie within the range, and each one gets a label
  // written out in full.
  EXPECT_EQ(decades.join(' ').toStdString(), "10 100 1000 10000 100000 1000000") << "every decade";
}

TEST(AxisOptions, OwnFormatsStayAsSet) {
  TChartWorld w;
  w.Add("line", {1e-18, 5e-18}, {0, 1});
  w.chart.BottomAxis.AxisValuesFormat = "0.00";
  w.Render({600, 400});
  ASSERT_FALSE(w.Layout().Bottom.Labels.empty());
  // An explicit format is kept even where every label becomes 0.00.
  for (const TAxisLabel& l : w.Layout().Bottom.Labels) EXPECT_EQ(l.Text.Lines.join(' ').toStdString(), "0.00");

  // Hints follow the axis: a value the default format would show as 0.
  const TAxisContext context;
  w.chart.BottomAxis.AxisValuesFormat = kDefaultAxisValuesFormat;
  // With the default format, a value too small to show gets an exponent, a large one gets digit
  // grouping, and zero stays 0.
  EXPECT_EQ(AxisLabelText(w.chart.BottomAxis, 1.5e-18, context).toStdString(), "1.5E-18");
  EXPECT_EQ(AxisLabelText(w.chart.BottomAxis, 1000.34, context).toStdString(), "1,000.34");
  EXPECT_EQ(AxisLabelText(w.chart.BottomAxis, 0, context).toStdString(), "0");
  w.chart.BottomAxis.AxisValuesFormat = "0.00";
  EXPECT_EQ(AxisLabelText(w.chart.BottomAxis, 1.5e-18, context).toStdString(), "0.00");
}
