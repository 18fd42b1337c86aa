// The reduced line geometry draws what every point would draw, and is kept
// until the values, the size or the limits change.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "chart_world.h"
#include "ui/chart/series_geometry.h"
#include "ui/chart/series_stats.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::test;

namespace {

// Noisy sorted data: many points per pixel column, sharp spikes, a NaN gap.
std::pair<std::vector<double>, std::vector<double>> DenseData(size_t n, unsigned seed, bool gap = false) {
  // Each test passes its own fixed seed, so the noise is the same on every run and the pixel-count
  // limits stay repeatable.
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0, 0.2);
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    // x rises strictly by 0.01 per index, so 60000 points span 0 to 599.99 and the data count as
    // sorted.
    x[i] = static_cast<double>(i) * 0.01;
    // A slow sine plus Gaussian noise with sigma 0.2. Every index divisible by 9973, index 0
    // included, gets +3: a one-point spike that the reduction must not drop.
    y[i] = std::sin(x[i] / 7) + noise(rng) + (i % 9973 == 0 ? 3 : 0);
  }
  // A single NaN at n/3 (index 20000 for n = 60000) splits the line into two parts.
  if (gap) y[n / 3] = NAN;
  return {x, y};
}

// Counts pixels whose red, green or blue differs by more than tolerance, ignoring alpha. Only a's
// size is walked, so b must be at least as large as a.
int DifferentPixels(const QImage& a, const QImage& b, int tolerance) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      if (std::abs(p.red() - q.red()) > tolerance || std::abs(p.green() - q.green()) > tolerance ||
          std::abs(p.blue() - q.blue()) > tolerance)
        ++count;
    }
  return count;
}

// Both images in a comparison use the same size, so they line up pixel for pixel.
QImage RenderWith(TChartWorld& w, bool decimate, bool antialias, QSize size = {500, 350}) {
  TPaintOptions o;
  // Decimate chooses between the column-reduced geometry and drawing every point. Antialias
  // changes only the edge shading, so the tests compare those images with looser tolerances.
  o.Decimate = decimate;
  o.Antialias = antialias;
  return w.Render(size, o);
}

}  // namespace

TEST(SeriesStats, MonotonicAndRanges) {
  const std::vector<double> x{1, 2, 2, 5}, y{3, -1, NAN, 7};
  // x holds a tie (2, 2) and y holds a NaN: the tie must keep the series sorted, and the NaN must
  // stay out of the y range.
  TSeriesStats s = ComputeSeriesStats(x.data(), y.data(), x.size());
  EXPECT_TRUE(s.Monotonic) << "equal neighbours are still sorted";
  EXPECT_EQ(s.X.Min, 1);
  EXPECT_EQ(s.X.Max, 5);
  EXPECT_EQ(s.Y.Min, -1) << "NaN is skipped";
  EXPECT_EQ(s.Y.Max, 7);
  // MinPositive ignores -1 and takes the smallest y above zero, which is 3.
  EXPECT_EQ(s.Y.MinPositive, 3);

  // back runs 1, 3, 2, so it is not sorted; inf holds +infinity at index 2, which must not become
  // Y.Max.
  const std::vector<double> back{1, 3, 2, 4, 5, 6, 7}, inf{0, 1, INFINITY, 2, 3, 4, 5};
  EXPECT_FALSE(ComputeSeriesStats(back.data(), inf.data(), back.size()).Monotonic);
  const TSeriesStats withInf = ComputeSeriesStats(back.data(), inf.data(), back.size());
  EXPECT_EQ(withInf.Y.Max, 5) << "infinities do not stretch the axis";
  // X.Min is still found when x is unsorted: the smallest of 1, 3, 2, 4, 5, 6, 7.
  EXPECT_EQ(withInf.X.Min, 1);
  const std::vector<double> nanFirst{NAN, 1, 2};
  // A NaN as the first x makes the series count as unsorted, even though the x values after it
  // rise.
  EXPECT_FALSE(ComputeSeriesStats(nanFirst.data(), nanFirst.data(), 3).Monotonic);
}

TEST(SeriesGeometry, ColumnReductionDrawsTheSamePicture) {
  for (bool gap : {false, true}) {
    TChartWorld w;
    auto [x, y] = DenseData(60000, 7, gap);
    TGraph* g = w.Add("dense", x, y);
    const QImage reduced = RenderWith(w, true, false);
    // The point count is read between the two renders, so it belongs to the reduced pass.
    const size_t drawn = w.painter.GeometryOf(&g->Series())->Points.size();
    const QImage every = RenderWith(w, false, false);
    // 500 is the render width. Up to four points per pixel column limits 60000 inputs to fewer
    // than 2000.
    EXPECT_LT(drawn, 4 * 500u) << "at most four points per column";
    // The rasteriser rounds a few segment ends differently: a handful of
    // pixels in 175 000 (4 seen), nothing a reader of the chart could see.
    EXPECT_LE(DifferentPixels(reduced, every, 0), 12) << "without antialiasing the pictures are the same";
  }
  // Antialiased, every point's overlapping segments darken the band a little
  // more; the reduced line differs in edge shading only.
  TChartWorld w;
  // A different seed from the loop above, so the antialiased comparison runs on other data.
  auto [x, y] = DenseData(60000, 9);
  w.Add("dense", x, y);
  const QImage reduced = RenderWith(w, true, true);
  const QImage every = RenderWith(w, false, true);
  // Fewer than 1750 pixels (1% of 500 x 350) may differ by more than 128 in a channel.
  EXPECT_LT(DifferentPixels(reduced, every, 128), 500 * 350 / 100);
}

TEST(SeriesGeometry, ZoomedInKeepsOnlyTheVisibleRun) {
  TChartWorld w;
  auto [x, y] = DenseData(200000, 3);
  TGraph* g = w.Add("dense", x, y);
  // x steps by 0.01, so the range 500 to 501 covers indices 50000 to 50100, 101 points.
  w.chart.BottomAxis.SetMinMax(500, 501);  // 100 points across the plot
  const QImage reduced = RenderWith(w, true, false);
  const TSeriesGeometry* geometry = w.painter.GeometryOf(&g->Series());
  ASSERT_NE(geometry, nullptr);
  EXPECT_LE(geometry->Points.size(), 104u);
  // A first index of at least 49998 allows at most two points before x = 500, kept so that the
  // line reaches the plot's left edge.
  EXPECT_GE(geometry->Indices.front(), 49998);
  // With fewer points than pixel columns nothing is merged, so the images must match exactly
  // rather than within the 12-pixel allowance.
  EXPECT_EQ(DifferentPixels(reduced, RenderWith(w, false, false), 0), 0);
}

TEST(SeriesGeometry, UnsortedLinesMergePointsInOnePixel) {
  TChartWorld w;
  const size_t n = 200000;
  std::vector<double> x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    // One full turn of t traces a closed Lissajous figure whose x goes back and forth. The data
    // are unsorted, so the per-pixel merge is tested instead of the column reduction.
    const double t = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
    x[i] = std::sin(3 * t);
    y[i] = std::cos(2 * t);
  }
  TGraph* g = w.Add("lissajous", x, y);
  const QImage merged = RenderWith(w, true, true);
  const TSeriesGeometry* geometry = w.painter.GeometryOf(&g->Series());
  ASSERT_NE(geometry, nullptr);
  // n / 10 is 20000: 200000 points on a curve a few thousand pixels long must merge well below
  // that.
  EXPECT_LT(geometry->Points.size(), n / 10) << "each pixel keeps one point";
  // At most 875 pixels (0.5% of the image) may differ by more than 64 in a channel.
  EXPECT_LT(DifferentPixels(merged, RenderWith(w, false, true), 64), 500 * 350 / 200);
}

TEST(SeriesGeometry, FarOffSegmentsAreClippedNotLost) {
  // Zoomed so far in that the line's ends lie billions of pixels away: it must
  // still cross the plot area where it should.
  TChartWorld w;
  // Two points on the diagonal y = x, 1e12 away from the origin. With both axes set to 0..1, its
  // ends map to about 1e12 plot sizes off screen.
  TGraph* g = w.Add("steep", {-1e12, 1e12}, {-1e12, 1e12});
  // A wider pen, so the line covers the centre pixel tested below.
  g->Series().Format().LinePen.Width = 3;
  w.chart.BottomAxis.SetMinMax(0, 1);
  w.chart.LeftAxis.SetMinMax(0, 1);
  const QImage image = w.Render();
  const TChartLayout& l = w.Layout();
  const TSeriesGeometry* geometry = w.painter.GeometryOf(&g->Series());
  ASSERT_NE(geometry, nullptr);
  // Every stored point must be clipped to within 10000 pixels instead of lying about 1e12 plot
  // sizes away.
  for (const QPointF& p : geometry->Points) {
    EXPECT_LT(std::fabs(p.x()), 10000);
    EXPECT_LT(std::fabs(p.y()), 10000);
  }
  const QColor colour = Rgb(g->Series().Format().Color);
  // The diagonal from (0,0) to (1,1) passes through the plot centre, so that pixel must have
  // exactly the line colour.
  const QPointF centre = l.Plot.center();
  EXPECT_EQ(image.pixelColor(static_cast<int>(centre.x()), static_cast<int>(centre.y())), colour);
}

TEST(SeriesGeometry, KeptUntilValuesSizeOrLimitsChange) {
  TChartWorld w;
  auto [x, y] = DenseData(10000, 5);
  TGraph* g = w.Add("dense", x, y);
  // The cache reference is taken once; its build counter adds up over all the renders below.
  const TSeriesCache& cache = w.painter.Cache();
  w.Render();
  EXPECT_EQ(cache.GeometryBuilds(), 1u);
  w.Render();
  EXPECT_EQ(cache.GeometryBuilds(), 1u) << "an unchanged chart reuses it";

  // 100 is far above sin + noise + spike (about 4 at most), so it becomes the new y maximum and a
  // new revision of the values.
  g->SetValueY(5000, 100);  // a new revision of the values
  w.Render();
  EXPECT_EQ(cache.GeometryBuilds(), 2u);
  const TSeriesGeometry* changed = w.painter.GeometryOf(&g->Series());
  // The smallest screen y is the highest point drawn. With the left axis stretched to 100, it must
  // lie within a pixel of the plot's top edge.
  double top = 1e9;
  for (const QPointF& p : changed->Points) top = std::min(top, p.y());
  EXPECT_NEAR(top, w.Layout().Plot.top(), 1) << "the new maximum is drawn";

  w.Render({640, 400});
  EXPECT_EQ(cache.GeometryBuilds(), 3u) << "another size";
  w.chart.BottomAxis.SetMinMax(10, 20);
  w.Render({640, 400});
  EXPECT_EQ(cache.GeometryBuilds(), 4u) << "other limits";
  // The title changes neither values, size nor limits; the rebuild comes from the plot rectangle
  // it moves.
  w.chart.Title.Lines = {"A title moves the plot area"};
  w.Render({640, 400});
  EXPECT_EQ(cache.GeometryBuilds(), 5u);
  // The count stays at 5: only inputs that move points (values, render size, limits, plot area)
  // rebuild the geometry.
  g->Series().Format().Color = RgbColor(1, 2, 3);
  w.Render({640, 400});
  EXPECT_EQ(cache.GeometryBuilds(), 5u) << "a colour does not change the geometry";
}

TEST(SeriesGeometry, MarkersOnePerPixel) {
  TChartWorld w;
  auto [x, y] = DenseData(50000, 11);
  TGraph* g = w.Add("dense", x, y);
  // Markers are only collected when the pointer is visible.
  g->Series().Format().Pointer.Visible = true;
  w.Render();
  const TSeriesGeometry* geometry = w.painter.GeometryOf(&g->Series());
  std::set<std::pair<int, int>> distinct;
  // Markers are integer pixel positions. The set removes duplicates, so equal sizes mean no pixel
  // holds two markers.
  for (const QPoint& p : geometry->Markers) distinct.insert({p.x(), p.y()});
  EXPECT_EQ(distinct.size(), geometry->Markers.size());
  EXPECT_LT(geometry->Markers.size(), 50000u);
  // MarkerIndices runs parallel to Markers: one source index for each marker.
  EXPECT_EQ(geometry->Markers.size(), geometry->MarkerIndices.size());
}

TEST(SeriesGeometry, BlockExtremesGiveTheSamePointsAsReadingEverything) {
  // Columns of thousands of values: the reduction takes whole blocks from the
  // statistics and must pick exactly the points a full scan picks.
  auto [x, y] = DenseData(3000000, 13);
  // The run is three blocks long, so wherever the block boundaries fall, it covers at least two
  // whole blocks that hold nothing but NaN.
  for (size_t i = 1500000; i < 1500000 + 3 * kStatsBlock; ++i) y[i] = NAN;  // blocks of NaN only
  const TSeriesStats stats = ComputeSeriesStats(x.data(), y.data(), x.size());
  ASSERT_TRUE(stats.Monotonic);
  // One BlockMin entry per block, rounded up, so a last partial block still gets its own entry.
  ASSERT_EQ(stats.BlockMin.size(), (x.size() + kStatsBlock - 1) / kStatsBlock);
  TGeometryRequest r;
  r.X = x.data();
  r.Y = y.data();
  r.Count = x.size();
  r.Monotonic = true;
  r.Plot = QRectF(40, 20, 700, 400);
  // x maps the data minimum and maximum onto the plot's left and right edges.
  r.XMap.Set(stats.X.Min, stats.X.Max, r.Plot.left(), r.Plot.right(), false);
  // y maps the minimum to the bottom and the maximum to the top, because screen y grows downward.
  r.YMap.Set(stats.Y.Min, stats.Y.Max, r.Plot.bottom(), r.Plot.top(), false);
  TSeriesGeometry withBlocks, fullScan;
  // The same request is built twice: once reading block extremes from stats, once with Stats null,
  // so that every value is read.
  r.Stats = &stats;
  BuildSeriesGeometry(r, withBlocks);
  r.Stats = nullptr;
  BuildSeriesGeometry(r, fullScan);
  // Equal Indices means the same source points were chosen, not only an alike picture.
  EXPECT_EQ(withBlocks.Indices, fullScan.Indices);
  EXPECT_EQ(withBlocks.PartStarts, fullScan.PartStarts);
  EXPECT_EQ(withBlocks.PartCount(), 2u) << "the NaN run breaks the line";
  // Four points for each of the 700 columns, plus 8 to spare.
  EXPECT_LE(withBlocks.Points.size(), 4u * 700 + 8);
}

TEST(SeriesGeometry, ColumnReductionOnInvertedAndLogarithmicAxes) {
  struct TCase {
    bool inverted, logarithmic;
  };
  for (TCase c : {TCase{true, false}, TCase{false, true}, TCase{true, true}}) {
    TChartWorld w;
    auto [x, y] = DenseData(80000, 17);
    // After the shift x runs from 1 to 800.99, all positive, as the logarithmic axis needs.
    for (double& v : x) v += 1;  // positive for the log axis
    TGraph* g = w.Add("dense", x, y);
    w.chart.BottomAxis.Inverted = c.inverted;
    w.chart.BottomAxis.Logarithmic = c.logarithmic;
    const QImage reduced = RenderWith(w, true, false);
    // The inverted and logarithmic mappings must keep the same four-points-per-column limit and
    // the same 12-pixel allowance as the linear axis.
    EXPECT_LT(w.painter.GeometryOf(&g->Series())->Points.size(), 4u * 500) << c.inverted << c.logarithmic;
    EXPECT_LE(DifferentPixels(reduced, RenderWith(w, false, false), 0), 12) << c.inverted << c.logarithmic;
  }
}
