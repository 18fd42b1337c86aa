// Offscreen pictures checked pixel by pixel at places the layout computes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QSvgGenerator>

#include <cmath>
#include <limits>

#include "core/chart/format_edit.h"
#include "chart_world.h"
#include "ui/chart/axis_painter.h"
#include "ui/chart/chart_hit_test.h"
#include "ui/chart/paint_style.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::test;

namespace {

// Exact colours for pixel checks where the edge is not blended.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// The best match for a colour among the pixels of a column around a row.
bool ColourNearRow(const QImage& image, int x, double y, const QColor& colour, int rows = 1) {
  // Checks rows floor(y) - rows to floor(y) + rows of column x; with y = 120.6 and rows = 1, that
  // is rows 119, 120 and 121. Returns on the first pixel Near the colour.
  for (int r = static_cast<int>(std::floor(y)) - rows; r <= static_cast<int>(std::floor(y)) + rows; ++r)
    if (Near(image.pixelColor(x, r), colour)) return true;
  return false;
}

const TAxisLabel* LabelAt(const TAxisLayout& axis, double value) {
  for (const auto& l : axis.Labels)
    if (std::fabs(l.Value - value) < 1e-9 * std::max(1.0, std::fabs(value))) return &l;
  // Null when no label has the value; callers assert on it before use.
  return nullptr;
}

}  // namespace

TEST(ChartRender, AxesFrameBackWallAndCurve) {
  TChartWorld w;
  TGraph* g = w.Add("line", {0, 10}, {0, 10});
  // A three-pixel pen leaves enough colour to find in a three-row search.
  g->Series().Format().LinePen.Width = 3;
  const QImage image = w.Render();
  const TChartLayout& l = w.Layout();
  ASSERT_FALSE(l.Plot.isEmpty());

  // Both axis lines are crisp one-pixel black lines on the plot's edges.
  const int midY = static_cast<int>(l.Plot.center().y()), midX = static_cast<int>(l.Plot.center().x());
  EXPECT_EQ(image.pixelColor(static_cast<int>(l.Left.LinePos), midY), kBlack);
  // One pixel left of the line and three rows lower, the picture is still plain white.
  EXPECT_EQ(image.pixelColor(static_cast<int>(l.Left.LinePos) - 1, midY + 3), kWhite) << "no smear beside the line";
  EXPECT_EQ(image.pixelColor(midX + 2, static_cast<int>(l.Bottom.LinePos)), kBlack);
  EXPECT_EQ(l.Left.LinePos, l.Plot.left());
  // Both axis lines lie inside the plot rectangle: the left one on its first column, the bottom
  // one on its last row.
  EXPECT_EQ(l.Bottom.LinePos, l.Plot.bottom() - 1);

  // A point of the curve where the maps put it.
  const QColor red = Rgb(g->Series().Format().Color);
  // The data runs 0 to 10 on both axes, so 7 lies 70 % of the way across.
  const double px = l.Bottom.Map.Transform(7), py = l.Left.Map.Transform(7);
  EXPECT_TRUE(ColourNearRow(image, static_cast<int>(px), py, red));
  EXPECT_NEAR(px, l.Plot.left() + 0.7 * l.Plot.width(), 1e-9) << "automatic limits are the data's";

  // Back wall inside, chart background outside, the frame's right edge.
  EXPECT_EQ(Pixel(image, l.Plot.left() + 5, l.Plot.top() + 40), kWhite);
  // The corner of the picture is the chart background, white by default.
  EXPECT_EQ(image.pixelColor(2, 2), kWhite);
  // The frame's right edge is the plot's last pixel column; the column at right() is outside it.
  EXPECT_EQ(image.pixelColor(static_cast<int>(l.Plot.right()) - 1, midY), kBlack);
  EXPECT_EQ(image.pixelColor(static_cast<int>(l.Plot.right()), midY), kWhite);
}

TEST(ChartRender, GridTicksAndLabels) {
  TChartWorld w;
  w.Add("line", {0, 100}, {-1, 1});
  w.chart.LeftAxis.Grid = MakePen(RgbColor(0, 0, 255));  // solid blue, easy to find
  const QImage image = w.Render();
  const TChartLayout& l = w.Layout();
  ASSERT_GE(l.Left.Labels.size(), 4u);
  // With default formatting, each label reads as QString::number of its value.
  for (const TAxisLabel& label : l.Left.Labels) EXPECT_EQ(label.Text.Lines, QStringList{QString::number(label.Value)});
  const TAxisLabel* half = &l.Left.Labels[2];
  // AxisTickPixel gives the row on which the tick and its grid line are drawn.
  const double row = AxisTickPixel(l.Left, half->Value);
  EXPECT_EQ(image.pixelColor(static_cast<int>(l.Plot.center().x()) + 7, static_cast<int>(row)), QColor(0, 0, 255));
  // The tick reaches out of the plot to the left, the label sits left of it.
  EXPECT_EQ(image.pixelColor(static_cast<int>(l.Left.LinePos) - 2, static_cast<int>(row)), kBlack);
  // The label's right edge stays left of the tick's outer end.
  EXPECT_LT(half->Rect.right(), l.Left.LinePos - w.chart.LeftAxis.TickLength);
  // Labels are centred on their tick within a pixel.
  EXPECT_NEAR(half->Rect.center().y(), l.Left.Map.Transform(half->Value), 1);
  for (const auto& label : l.Bottom.Labels) EXPECT_GE(label.Rect.top(), l.Plot.bottom());
}

TEST(ChartRender, LegendSymbolBoxInSeriesColour) {
  TChartWorld w;
  TGraph* a = w.Add("first", {0, 1}, {0, 1});
  TGraph* b = w.Add("second", {0, 1}, {1, 0});
  TGraph* hidden = w.Add("hidden", {0, 1}, {0.5, 0.5});
  hidden->Series().Visible = false;
  // b is put in the legend explicitly; the hidden line stays out of it all the same.
  b->Series().Format().ShowInLegend = true;
  w.chart.Legend.Symbol.Continuous = true;  // a filled box per entry
  const QImage image = w.Render();
  const TLegendLayout& legend = w.Layout().Legend;
  ASSERT_TRUE(legend.Shown);
  ASSERT_EQ(legend.Entries.size(), 2u) << "hidden lines have no entry";
  EXPECT_EQ(legend.Entries[0].Series, &a->Series());
  // The centre of each filled symbol box has the series colour.
  for (const auto& e : legend.Entries)
    EXPECT_EQ(Pixel(image, e.Symbol.center().x(), e.Symbol.center().y()), Rgb(e.Series->Format().Color));
  EXPECT_GT(legend.Rect.left(), w.Layout().Plot.right()) << "at the right, beside the plot area";

  // An inverted legend lists the lines last first.
  w.chart.Legend.Inverted = true;
  w.Render();
  EXPECT_EQ(w.Layout().Legend.Entries[0].Series, &b->Series());
  w.chart.Legend.Alignment = TLegendAlignment::laBottom;
  w.Render();
  EXPECT_GT(w.Layout().Legend.Rect.top(), w.Layout().Plot.bottom());
  w.chart.Legend.Visible = false;
  w.Render();
  EXPECT_FALSE(w.Layout().Legend.Shown);
}

TEST(ChartRender, BackgroundGradientEnds) {
  struct TCase {
    TGradientDirection direction;
    bool startAtTop;
  };
  for (TCase c : {TCase{TGradientDirection::gdBottomTop, true}, TCase{TGradientDirection::gdTopBottom, false}}) {
    TChartWorld w;
    w.Add("line", {0, 1}, {0, 1});
    w.chart.BackGradient.Visible = true;
    w.chart.BackGradient.Direction = c.direction;
    w.chart.BackGradient.StartColor = RgbColor(255, 0, 0);
    w.chart.BackGradient.EndColor = RgbColor(0, 0, 255);
    const QImage image = w.Render();
    const QColor top = image.pixelColor(300, 0), bottom = image.pixelColor(300, image.height() - 1);
    // The bottom-top direction puts the start colour on the top row and the end colour on the
    // bottom one; top-bottom does the reverse.
    EXPECT_TRUE(Near(top, c.startAtTop ? Qt::red : Qt::blue)) << top.name().toStdString();
    EXPECT_TRUE(Near(bottom, c.startAtTop ? Qt::blue : Qt::red)) << bottom.name().toStdString();
    const QColor middle = image.pixelColor(2, image.height() / 2);
    // Halfway down, between red and blue, the blend is near (128, 0, 128), within 12 per channel.
    EXPECT_TRUE(Near(middle, QColor(128, 0, 128), 12)) << "an even blend halfway";
  }
}

TEST(ChartRender, AxisFactorLabels) {
  TChartWorld w;
  w.Add("line", {0, 3000}, {0, 2e-6});
  // An increment of 500 makes 1500 a tick.
  w.chart.BottomAxis.Increment = 500;
  // A factor divides the labels by ten to its power: 1500 with FactorX 3 reads 1.5, and 1e-6 with
  // FactorY -6 reads 1.
  w.plot.FactorX = 3;
  w.plot.FactorY = -6;
  w.Render();
  const TAxisLabel* x = LabelAt(w.Layout().Bottom, 1500);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Text.Lines, QStringList{"1.5"}) << "1500 over 10^3";
  const TAxisLabel* y = LabelAt(w.Layout().Left, 1e-6);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->Text.Lines, QStringList{"1"});

  w.plot.FactorX = 0;
  // Without a factor, an explicit exponent format writes 1500 as 1.50E+03.
  w.chart.BottomAxis.AxisValuesFormat = "0.00E+00";
  w.Render();
  ASSERT_NE(LabelAt(w.Layout().Bottom, 1500), nullptr);
  EXPECT_EQ(LabelAt(w.Layout().Bottom, 1500)->Text.Lines, QStringList{"1.50E+03"});
}

TEST(ChartRender, GermanLocaleSeparators) {
  TChartWorld w;
  w.Add("line", {0, 3000}, {0, 0.5});
  w.chart.BottomAxis.Increment = 500;
  // The increments put 1500 and 0.25 among the ticks.
  w.chart.LeftAxis.Increment = 0.25;
  TPaintOptions options;
  QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  // German separators: a dot groups thousands and a comma marks decimals.
  options.Locale = QLocale(QLocale::German);
  w.painter.Paint(p, image.rect(), w.plot, options);
  ASSERT_NE(LabelAt(w.Layout().Bottom, 1500), nullptr);
  EXPECT_EQ(LabelAt(w.Layout().Bottom, 1500)->Text.Lines, QStringList{"1.500"});
  ASSERT_NE(LabelAt(w.Layout().Left, 0.25), nullptr);
  EXPECT_EQ(LabelAt(w.Layout().Left, 0.25)->Text.Lines, QStringList{"0,25"});
}

// Digit grouping follows the locale; the C locale groups nothing, also the
// system's C locale that Qt makes without its omit-grouping option.
TEST(ChartRender, DigitGroupingFollowsTheLocale) {
  // The C locale with default number options, which do not omit grouping; it must still group
  // nothing.
  QLocale systemC = QLocale::c();
  systemC.setNumberOptions(QLocale::DefaultNumberOptions);
  QLocale noGrouping(QLocale::English, QLocale::UnitedStates);
  noGrouping.setNumberOptions(QLocale::OmitGroupSeparator);
  // The Russian group separator is taken from the locale itself rather than written out.
  const QLocale russian(QLocale::Russian);
  const struct {
    QLocale locale;
    QString label;
  } cases[] = {
      {QLocale::c(), QStringLiteral("1500")},
      {systemC, QStringLiteral("1500")},
      {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("1,500")},
      {noGrouping, QStringLiteral("1500")},
      {QLocale(QLocale::German), QStringLiteral("1.500")},
      {russian, QStringLiteral("1") + russian.groupSeparator() + QStringLiteral("500")},
  };
  for (const auto& c : cases) {
    // The locale's name tags any failure inside the loop.
    SCOPED_TRACE(c.locale.name().toStdString());
    TChartWorld w;
    w.Add("line", {0, 3000}, {0, 0.5});
    w.chart.BottomAxis.Increment = 500;
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    TPaintOptions options;
    options.Locale = c.locale;
    w.painter.Paint(p, image.rect(), w.plot, options);
    ASSERT_NE(LabelAt(w.Layout().Bottom, 1500), nullptr);
    EXPECT_EQ(LabelAt(w.Layout().Bottom, 1500)->Text.Lines, QStringList{c.label});
  }
}

TEST(ChartRender, LogarithmicAxis) {
  TChartWorld w;
  TGraph* g = w.Add("decades", {0, 1, 2, 3}, {1, 10, 100, 1000});
  g->Series().Format().LinePen.Width = 3;
  w.chart.LeftAxis.Logarithmic = true;
  const QImage image = w.Render();
  const TAxisLayout& y = w.Layout().Left;
  std::vector<double> rows;
  for (double v : {1.0, 10.0, 100.0, 1000.0}) {
    ASSERT_NE(LabelAt(y, v), nullptr) << v;
    rows.push_back(y.Map.Transform(v));
  }
  // Decades lie equally far apart on a log axis.
  EXPECT_NEAR(rows[0] - rows[1], rows[1] - rows[2], 1e-6) << "decades equally spaced";
  EXPECT_NEAR(rows[1] - rows[2], rows[2] - rows[3], 1e-6);
  EXPECT_EQ(LabelAt(y, 1000)->Text.Lines, QStringList{"1000"});
  // The straight line through the decades crosses 10 a third of the way up.
  const double px = w.Layout().Bottom.Map.Transform(1);
  EXPECT_TRUE(ColourNearRow(image, static_cast<int>(px), rows[1], Rgb(g->Series().Format().Color)));
  // The axis spans three decades, 1 to 1000, so 10 lies one third of the height above the bottom.
  EXPECT_NEAR(rows[1], w.Layout().Plot.bottom() - w.Layout().Plot.height() / 3, 1e-6);
}

// Points a logarithmic axis cannot show do not scale the other axis: a
// log X drops the points with X <= 0, so Y spans only the points left, and
// a log Y does the same for X.
TEST(ChartRender, PointsALogAxisDropsDoNotScaleTheOther) {
  // Log X drops the points with X <= 0, the first three, leaving (1, 1), (2, 2) and (4, 3). Log Y
  // swaps the data and drops those with Y <= 0, leaving (1, 1), (2, 2) and (3, 4). Either way the
  // other axis spans 1 to 3 and the log one 1 to 4.
  for (const bool logX : {true, false}) {
    SCOPED_TRACE(logX ? "log X" : "log Y");
    TChartWorld w;
    const std::vector<double> a{-2, -1, 0, 1, 2, 4}, b{1000, -500, 700, 1, 2, 3};
    w.Add("line", logX ? a : b, logX ? b : a);
    (logX ? w.chart.BottomAxis : w.chart.LeftAxis).Logarithmic = true;
    w.Render();
    const TScaleMap& other = logX ? w.Layout().Left.Map : w.Layout().Bottom.Map;
    EXPECT_EQ(other.Min(), 1) << "the points left: (1, 1), (2, 2), (4, 3)";
    EXPECT_EQ(other.Max(), 3);
    const TScaleMap& log = logX ? w.Layout().Bottom.Map : w.Layout().Left.Map;
    EXPECT_EQ(log.Min(), 1);
    EXPECT_EQ(log.Max(), 4);
    EXPECT_FALSE(w.Layout().NoPositiveX || w.Layout().NoPositiveY);
  }
}

// A logarithmic axis whose lines have values, none of them above zero, says
// so in the plot area instead of showing an empty decade.
TEST(ChartRender, LogAxisWithoutPositiveValuesSaysSo) {
  for (const bool logX : {true, false}) {
    SCOPED_TRACE(logX ? "log X" : "log Y");
    TChartWorld w;
    // Grids are off so that only the message is dark inside the plot.
    w.chart.BottomAxis.Grid.Visible = w.chart.LeftAxis.Grid.Visible = false;
    const std::vector<double> up{1, 2, 3}, negative{-1, -5, -2};
    w.Add("line", logX ? negative : up, logX ? up : negative);
    (logX ? w.chart.BottomAxis : w.chart.LeftAxis).Logarithmic = true;
    const QImage image = w.Render();
    const TChartLayout& l = w.Layout();
    // Only the logarithmic axis raises its flag.
    EXPECT_EQ(l.NoPositiveX, logX);
    EXPECT_EQ(l.NoPositiveY, !logX);
    // With no point left to draw, the other axis still shows its values.
    const TScaleMap& other = logX ? l.Left.Map : l.Bottom.Map;
    EXPECT_EQ(other.Min(), 1);
    EXPECT_EQ(other.Max(), 3);
    // Dark text across the middle of the plot area.
    int dark = 0, left = l.Plot.right(), right = l.Plot.left();
    // A band 17 rows high around the middle, two pixels in from each side, counting pixels darker
    // than grey level 100.
    for (int y = static_cast<int>(l.Plot.center().y()) - 8; y <= l.Plot.center().y() + 8; ++y)
      for (int x = static_cast<int>(l.Plot.left()) + 2; x < l.Plot.right() - 2; ++x)
        if (qGray(image.pixel(x, y)) < 100) {
          ++dark;
          left = std::min(left, x);
          right = std::max(right, x);
        }
    EXPECT_GT(dark, 100);
    // The dark band's midpoint lies within 4 pixels of the plot centre.
    EXPECT_NEAR((left + right) / 2.0, l.Plot.center().x(), 4) << "centred";
  }
  // Nothing to say about an empty chart, or a linear axis.
  TChartWorld empty;
  empty.chart.LeftAxis.Logarithmic = true;
  // An empty chart has no values, so there is nothing to report.
  empty.Render();
  EXPECT_FALSE(empty.Layout().NoPositiveY);
  TChartWorld linear;
  // Negative values on linear axes are ordinary data and raise no flag.
  linear.Add("line", {1, 2}, {-1, -2});
  linear.Render();
  EXPECT_FALSE(linear.Layout().NoPositiveY);
}

TEST(ChartRender, InvertedAxesPutTheMinimumAtTheOtherEnd) {
  TChartWorld w;
  TGraph* g = w.Add("pts", {0, 10}, {0, 10});
  g->Series().Format().Pointer.Visible = true;
  g->Series().Format().Pointer.HorizSize = g->Series().Format().Pointer.VertSize = 4;
  g->Series().Format().LinePen.Visible = false;
  w.chart.BottomAxis.Inverted = true;
  w.chart.LeftAxis.Inverted = true;
  const QImage image = w.Render();
  const TChartLayout& l = w.Layout();
  // Inverted axes map 0 to the right and top edges of the plot.
  EXPECT_DOUBLE_EQ(l.Bottom.Map.Transform(0), l.Plot.right());
  EXPECT_DOUBLE_EQ(l.Left.Map.Transform(0), l.Plot.top());
  // The marker of (0, 0) sits in the top-right corner, partly clipped.
  const QColor marker = Rgb(g->Series().Format().Color);
  // The marker of (0, 0) shows two pixels in from the top-right corner, while the top-left corner
  // stays clear.
  EXPECT_EQ(image.pixelColor(static_cast<int>(l.Plot.right()) - 2, static_cast<int>(l.Plot.top()) + 2), marker);
  EXPECT_NE(image.pixelColor(static_cast<int>(l.Plot.left()) + 2, static_cast<int>(l.Plot.top()) + 2), marker);
  const auto& labels = l.Bottom.Labels;
  ASSERT_GE(labels.size(), 2u);
  // The first label, the smallest value, lies right of the last.
  EXPECT_GT(labels.front().Rect.center().x(), labels.back().Rect.center().x()) << "small values to the right";
}

TEST(ChartRender, CustomLegendAndTitlePositions) {
  TChartWorld w;
  w.Add("line", {0, 1}, {0, 1});
  w.chart.Title.Lines = {"Spectrum"};
  w.Render();
  const double plotTopWithTitle = w.Layout().Plot.top();
  EXPECT_LT(w.Layout().Title.Rect.bottom(), plotTopWithTitle) << "a title row sits above the plot";
  // Without a custom position, the title is centred on the picture.
  EXPECT_NEAR(w.Layout().Title.Rect.center().x(), 300, 1) << "centred";

  w.chart.Title.CustomPosition = true;
  w.chart.Title.Left = 200;
  w.chart.Title.Top = 300;
  w.chart.Legend.CustomPosition = true;
  w.chart.Legend.Left = 50;
  w.chart.Legend.Top = 60;
  w.chart.Legend.Color = RgbColor(255, 255, 0);
  const QImage image = w.Render();
  const TChartLayout& l = w.Layout();
  // Custom positions are used as given, in pixels.
  EXPECT_EQ(l.Title.Rect.topLeft(), QPointF(200, 300));
  EXPECT_EQ(l.Legend.Rect.topLeft(), QPointF(50, 60));
  EXPECT_LT(l.Plot.top(), plotTopWithTitle) << "a placed title takes no row";
  EXPECT_GT(l.Plot.right(), l.Legend.Rect.right()) << "nor does a placed legend";
  // Two pixels inside the placed legend, the box shows its yellow colour.
  EXPECT_EQ(image.pixelColor(52, 62), QColor(255, 255, 0)) << "the legend box is drawn where placed";

  w.chart.Title.Alignment = TTextAlignment::taRightJustify;
  w.chart.Title.CustomPosition = false;
  w.Render();
  // Right justification ends the title at 590, ten pixels in from the picture edge.
  EXPECT_NEAR(w.Layout().Title.Rect.right(), 590, 1) << "right aligned inside the outer margin";
}

TEST(ChartRender, TitleBlocksStackAtTopAndBottom) {
  TChartWorld w;
  w.Add("line", {0, 1}, {0, 1});
  w.chart.Title.Lines = {"Title", "second line"};
  w.chart.SubTitle.Lines = {"Subtitle"};
  w.chart.Foot.Lines = {"Foot"};
  w.chart.SubFoot.Lines = {"Subfoot"};
  w.chart.Title.Transparent = false;
  w.chart.Title.Color = RgbColor(0, 255, 0);
  const QImage image = w.Render();
  const TChartLayout& l = w.Layout();
  // Title and subtitle stack downward above the plot, foot and subfoot below it, with the subfoot
  // lowest.
  EXPECT_LT(l.Title.Rect.bottom(), l.SubTitle.Rect.top());
  EXPECT_LT(l.SubTitle.Rect.bottom(), l.Plot.top());
  EXPECT_GT(l.Foot.Rect.top(), l.Plot.bottom());
  EXPECT_LT(l.Foot.Rect.bottom(), l.SubFoot.Rect.top()) << "the subfoot is the lowest";
  // The title has two lines and a larger font, so its block is taller.
  EXPECT_GT(l.Title.Rect.height(), l.SubTitle.Rect.height()) << "two lines in a bigger font";
  // The non-transparent title fills its box in green.
  EXPECT_EQ(image.pixelColor(static_cast<int>(l.Title.Rect.left()) + 1, static_cast<int>(l.Title.Rect.top()) + 1),
            QColor(0, 255, 0));
}

// The captions keep their first line at the bottom, as files store them and their
// dialog lists them (reversed, top to bottom): what the dialog shows is what is drawn.
TEST(ChartRender, CaptionLinesReadAsTheirDialogListsThem) {
  TChartWorld w;
  w.Add("line", {0, 1}, {0, 1});
  w.chart.Foot.Lines = {"bottom", "top"};
  w.chart.SubFoot.Lines = {"lowest", "above it"};
  w.chart.Title.Lines = {"first", "second"};
  w.Render();
  const TChartLayout& l = w.Layout();
  // The dialog's order comes from TitleLinesForBox.
  const QStringList box = [&] {
    QStringList out;
    for (const std::string& line : TitleLinesForBox(w.chart.Foot.Lines, true)) out << QString::fromStdString(line);
    return out;
  }();
  EXPECT_EQ(l.Foot.Text.Lines, box);
  // Foot lines are stored bottom first, so the last stored line is drawn on top.
  EXPECT_EQ(l.Foot.Text.Lines, (QStringList{"top", "bottom"}));
  EXPECT_EQ(l.SubFoot.Text.Lines, (QStringList{"above it", "lowest"}));
  EXPECT_EQ(l.Title.Text.Lines, (QStringList{"first", "second"})) << "titles read from the top";
}

TEST(ChartRender, LongTitlesWrapOrLoseTheirEndNotTheirStart) {
  TChartWorld w;
  w.Add("line", {0, 1}, {0, 1});
  w.chart.Title.Lines = {"Temperature of the north-east corner of the cooling tower during the night shift"};
  // A 300-pixel picture is too narrow for the sentence.
  w.Render({300, 400});
  const TTitleLayout& t = w.Layout().Title;
  EXPECT_GE(t.Rect.left(), 0);
  EXPECT_LE(t.Rect.right(), 300);
  // The title wraps at spaces into two or three lines, the first starting with the sentence's
  // first words.
  ASSERT_GT(t.Text.Lines.size(), 1u) << "wrapped at spaces";
  EXPECT_LE(t.Text.Lines.size(), 3u);
  EXPECT_TRUE(t.Text.Lines[0].startsWith("Temperature of")) << t.Text.Lines[0].toStdString();
  EXPECT_LT(t.Rect.bottom(), w.Layout().Plot.top());

  // One word with no blank cannot wrap: it keeps its start and ends in an ellipsis, U+2026, within
  // the width.
  w.chart.Title.Lines = {"Run_2026-12-13_north-east-corner_cooling-tower_night-shift_sensor-0042"};
  w.Render({300, 400});
  ASSERT_EQ(w.Layout().Title.Text.Lines.size(), 1u);
  const QString cut = w.Layout().Title.Text.Lines[0];
  EXPECT_TRUE(cut.startsWith("Run_2026")) << cut.toStdString();
  EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << "one word too long is cut at its end";
  EXPECT_LE(w.Layout().Title.Rect.width(), 300);
}

TEST(ChartRender, MarkersOnTheEndPointsAreWhole) {
  // Automatic limits put the first and last points on the plot area's edge:
  // their markers reach over the frame and must not be cut there.
  TChartWorld w;
  TGraph* g = w.Add("ends", {0, 5, 10}, {0, 10, 5});
  TSeriesFormat& f = g->Series().Format();
  f.Color = RgbColor(220, 0, 0);
  f.Pointer.Visible = true;
  // Markers of size 5 reach past the plot edge.
  f.Pointer.HorizSize = f.Pointer.VertSize = 5;
  w.chart.Legend.Visible = false;
  const QColor red(220, 0, 0);
  QImage image = w.Render();
  QRectF plot = w.Layout().Plot;
  const double lastY = w.Layout().Left.Map.Transform(5);
  // Just beyond the plot's corner and edges, the markers of the first, last and top points are
  // still red.
  EXPECT_TRUE(Near(Pixel(image, plot.left() - 3, plot.bottom() + 2), red)) << "first point, outside the corner";
  EXPECT_TRUE(Near(Pixel(image, plot.right() + 3, lastY), red)) << "last point, right of the frame";
  EXPECT_TRUE(Near(Pixel(image, w.Layout().Bottom.Map.Transform(5) + 0.5, plot.top() - 3), red)) << "the top one";

  // A point just outside the plot area shows no part of its marker.
  w.chart.BottomAxis.SetMinMax(0.3, 10);
  image = w.Render();
  plot = w.Layout().Plot;
  int red_pixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < static_cast<int>(plot.left()); ++x) red_pixels += Near(image.pixelColor(x, y), red, 60);
  EXPECT_EQ(red_pixels, 0);
}

TEST(ChartRender, PenStyles) {
  struct TCase {
    TPenStyle style;
    bool smallDots;
    bool gaps;
    bool drawn;
  };
  const TCase cases[] = {{TPenStyle::psSolid, false, false, true},  {TPenStyle::psDash, false, true, true},
                         {TPenStyle::psDot, false, true, true},     {TPenStyle::psDashDot, false, true, true},
                         {TPenStyle::psDashDotDot, false, true, true}, {TPenStyle::psSolid, true, true, true},
                         {TPenStyle::psClear, false, false, false}};
  for (const TCase& c : cases) {
    TChartWorld w;
    // Y is fixed at 0..10 to give the flat line at 5 room, since with both points at 5 automatic
    // limits would have no span.
    w.chart.LeftAxis.SetMinMax(0, 10);
    TGraph* g = w.Add("h", {0, 10}, {5, 5});
    g->Series().Format().LinePen.Style = c.style;
    g->Series().Format().LinePen.SmallDots = c.smallDots;
    w.chart.LeftAxis.Grid.Visible = false;
    TPaintOptions crisp;
    // Without antialiasing, line pixels have exactly the series colour.
    crisp.Antialias = false;
    const QImage image = w.Render({600, 400}, crisp);
    const TChartLayout& l = w.Layout();
    const int row = static_cast<int>(std::floor(l.Left.Map.Transform(5)));
    const QColor colour = Rgb(g->Series().Format().Color);
    int on = 0, off = 0;
    // The row of y = 5 is walked from five pixels in at each end, counting pixels in and not in
    // the line colour.
    for (int x = static_cast<int>(l.Plot.left()) + 5; x < l.Plot.right() - 5; ++x) {
      if (image.pixelColor(x, row) == colour) ++on;
      else ++off;
    }
    EXPECT_EQ(on > 0, c.drawn) << static_cast<int>(c.style);
    // Gaps are expected from dashed styles and small dots, and the whole row is off when the pen
    // is clear.
    EXPECT_EQ(off > 0, c.gaps || !c.drawn) << static_cast<int>(c.style);
  }
}

// A point with no neighbour to join (a graph of one point, or a finite point
// between NaN and infinite values) has no segment: it is drawn as a dot of
// the line's pen, and a click on it selects the graph at that point.
TEST(ChartRender, PointsWithoutASegmentAreDots) {
  const double inf = std::numeric_limits<double>::infinity();
  // In "between gaps" the finite values 3, 7, 5 and 2 sit at indices 1, 3, 5 and 7, each between
  // NaN or infinite neighbours. In "wide pen" a NaN parts the two finite points.
  const struct {
    const char* name;
    std::vector<double> x, y;
    std::vector<size_t> dots;  // indices
    int width;
  } cases[] = {
      {"one point", {5}, {5}, {0}, 1},
      {"between gaps", {1, 2, 3, 4, 5, 6, 7, 8}, {NAN, 3, NAN, 7, inf, 5, -inf, 2}, {1, 3, 5, 7}, 1},
      {"wide pen", {2, 3, 8}, {2, NAN, 8}, {0, 2}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TChartWorld w;
    w.chart.BottomAxis.SetMinMax(0, 10);
    w.chart.LeftAxis.SetMinMax(0, 10);
    // Grids are off so only the dots carry the line colour.
    w.chart.BottomAxis.Grid.Visible = w.chart.LeftAxis.Grid.Visible = false;
    TGraph* g = w.Add("g", c.x, c.y);
    g->Series().Format().LinePen.Width = c.width;
    const QColor colour = Rgb(g->Series().Format().Color);
    const QImage image = w.Render();
    const TChartLayout& l = w.Layout();
    const TChartHitTester tester(w.chart, w.painter);
    for (size_t i : c.dots) {
      const QPointF at(l.Bottom.Map.Transform(c.x[i]), l.Left.Map.Transform(c.y[i]));
      int inked = 0;
      // A square window 2 * width + 1 pixels wide around the point counts pixels near the colour.
      for (int dy = -c.width; dy <= c.width; ++dy)
        for (int dx = -c.width; dx <= c.width; ++dx) inked += Near(Pixel(image, at.x() + dx, at.y() + dy), colour, 120);
      // A one-pixel pen needs one such pixel. A width of 5 needs 0.7 * π * 25 / 4, about 13.7, so
      // 13 pixels: seven tenths of a round dot's area.
      EXPECT_GE(inked, c.width == 1 ? 1 : static_cast<int>(0.7 * M_PI * c.width * c.width / 4)) << "point " << i;
      // The hit tester reports the series and the index of the dot's point.
      const TPartHit hit = tester.PartAt(static_cast<int>(at.x()), static_cast<int>(at.y()));
      EXPECT_EQ(hit.Part, TChartPart::Series) << "point " << i;
      EXPECT_EQ(hit.PointIndex, static_cast<int>(i));
    }
  }
}

// Values at the ends of the double range: the axis spans them with labels
// and the line runs between them, along Y and along X. A line of the largest
// double alone lies on the plot area's edge, as no axis reaches past it.
TEST(ChartRender, ValuesNearTheLargestDoubleStillDraw) {
  const double big = std::numeric_limits<double>::max();
  const struct {
    const char* name;
    std::vector<double> x, y;
    // inside marks lines that run through the plot area; all-largest or all-lowest lines lie on
    // its edge.
    bool inside;
  } cases[] = {
      {"Y both ends", {1, 2, 3}, {-big, big, 0}, true},
      {"Y near the largest", {1, 2, 3}, {big, 0.9 * big, big}, true},
      {"X both ends", {-big, 0, big}, {1, 3, 2}, true},
      {"Y all largest", {1, 2, 3}, {big, big, big}, false},
      {"Y all lowest", {1, 2, 3}, {-big, -big, -big}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TChartWorld w;
    w.chart.BottomAxis.Grid.Visible = w.chart.LeftAxis.Grid.Visible = false;
    TGraph* g = w.Add("g", c.x, c.y);
    g->Series().Format().LinePen.Width = 2;
    const QImage image = w.Render();
    const TChartLayout& l = w.Layout();
    EXPECT_GE(l.Left.Labels.size(), 3u);
    EXPECT_GE(l.Bottom.Labels.size(), 3u);
    for (const TAxisLayout* a : {&l.Left, &l.Bottom}) {
      // Labels stay at most 15 characters long even at the ends of the double range.
      for (const TAxisLabel& label : a->Labels) EXPECT_LE(label.Text.Lines.join(' ').size(), 15);
      // Labels all along the axis, not bunched at one end.
      ASSERT_FALSE(a->Labels.empty());
      const double spread = std::fabs(a->Map.Transform(a->Labels.back().Value) - a->Map.Transform(a->Labels.front().Value));
      // The first and last labels lie more than half the axis span apart.
      EXPECT_GT(spread, 0.5 * (a->SpanEnd - a->SpanStart));
    }
    int inked = 0;
    for (size_t i = 0; i < c.x.size(); ++i) {
      const double px = l.Bottom.Map.Transform(c.x[i]), py = l.Left.Map.Transform(c.y[i]);
      // Each point maps within one pixel of the plot area, even at the largest double.
      EXPECT_TRUE(l.Plot.adjusted(-1, -1, 1, 1).contains(px, py)) << i << ": " << px << ", " << py;
    }
    const QColor colour = Rgb(g->Series().Format().Color);
    for (int y = static_cast<int>(l.Plot.top()); y < l.Plot.bottom(); ++y)
      for (int x = static_cast<int>(l.Plot.left()); x < l.Plot.right(); ++x) inked += Near(image.pixelColor(x, y), colour);
    // Only lines that cross the plot area must ink more than 300 pixels inside it.
    if (c.inside) EXPECT_GT(inked, 300) << "the line";
  }
}

TEST(ChartRender, EveryPointerStyleDrawsButNothing) {
  // Every value of TPointerStyle in turn, as one point at (5, 5) on fixed 0..10 axes.
  for (int style = 0; style < EnumCount<TPointerStyle>(); ++style) {
    TChartWorld w;
    w.chart.BottomAxis.SetMinMax(0, 10);
    w.chart.LeftAxis.SetMinMax(0, 10);
    TGraph* g = w.Add("p", {5}, {5});
    g->Series().Format().LinePen.Visible = false;  // the line's own dot is not a pointer
    TSeriesPointer& p = g->Series().Format().Pointer;
    p.Visible = true;
    p.Style = static_cast<TPointerStyle>(style);
    p.HorizSize = p.VertSize = 5;
    p.Color = RgbColor(0, 160, 0);
    const QImage image = w.Render();
    const TChartLayout& l = w.Layout();
    const int cx = static_cast<int>(std::floor(l.Bottom.Map.Transform(5)));
    const int cy = static_cast<int>(std::floor(l.Left.Map.Transform(5)));
    int painted = 0;
    for (int y = cy - 6; y <= cy + 6; ++y)
      for (int x = cx - 6; x <= cx + 6; ++x)
        if (image.pixelColor(x, y) != kWhite && image.pixelColor(x, y) != QColor(0xC0, 0xC0, 0xC0)) ++painted;
    // psNothing must paint nothing, psSmallDot at least one pixel, and every other style at least
    // nine pixels in the 13-pixel square.
    if (p.Style == TPointerStyle::psNothing) EXPECT_EQ(painted, 0);
    else if (p.Style == TPointerStyle::psSmallDot) EXPECT_GE(painted, 1);
    else EXPECT_GE(painted, 9) << "style " << style;
  }
}

TEST(ChartRender, SamePathForVectorOutput) {
  TChartWorld w;
  // 5000 points of a sine, with markers and a title, go through the same Paint call as pictures.
  TGraph* g = w.AddFunction("sine", 5000, 0, 10, [](double x) { return std::sin(x); });
  g->Series().Format().Pointer.Visible = true;
  w.chart.Title.Lines = {"Vector"};
  QByteArray svg;
  QBuffer buffer(&svg);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(600, 400));
  generator.setResolution(96);
  {
    // The painter is scoped so it ends, and the SVG is complete, before the buffer is read.
    QPainter p(&generator);
    w.painter.Paint(p, QRect(0, 0, 600, 400), w.plot);
  }
  EXPECT_TRUE(svg.contains("<svg"));
  EXPECT_TRUE(svg.contains("Vector"));
  // Lines come out as SVG polylines or paths, not as a bitmap.
  EXPECT_TRUE(svg.contains("polyline") || svg.contains("<path")) << "lines stay vectors";
}
