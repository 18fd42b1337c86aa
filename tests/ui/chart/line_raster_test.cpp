// The coverage-buffer line against QPainter's 1-pixel stroke of the same
// points, on its own and through the chart painter.
#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <random>

#include "chart_world.h"
#include "ui/chart/chart_hit_test.h"
#include "ui/chart/line_raster.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::test;

namespace {

constexpr QSize kImage(460, 340);
const QRect kClip(30, 20, 400, 300);

// A random walk of segments 2 to 30 pixels long (so no two points share a
// pixel), with jumps far outside the clip and a few NaN breaks.
void RandomWalk(size_t n, unsigned seed, std::vector<double>& x, std::vector<double>& y) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> angle(0, 2 * M_PI), length(2, 30), unit(0, 1);
  x.assign(1, 200);
  y.assign(1, 150);
  for (size_t i = 1; i < n; ++i) {
    const double r = unit(rng);
    if (r < 0.003) {
      x.push_back(NAN), y.push_back(NAN);
      continue;
    }
    double px = x.back(), py = y.back();
    if (!std::isfinite(px)) px = 200, py = 150;
    if (r < 0.01) {  // far out and back in
      x.push_back(px + (unit(rng) < 0.5 ? -3000 : 3000));
      y.push_back(py + (unit(rng) < 0.5 ? -800 : 900));
      continue;
    }
    const double a = angle(rng), l = length(rng);
    double nx = px + l * std::cos(a), ny = py + l * std::sin(a);
    if (nx < -20 || nx > 420) nx = px - l * std::cos(a);  // stay around the clip
    if (ny < -20 || ny > 320) ny = py - l * std::sin(a);
    x.push_back(nx);
    y.push_back(ny);
  }
}

// A Lissajous loop of n noisy points, as an unsorted measurement gives.
void NoisyLoop(size_t n, unsigned seed, std::vector<double>& x, std::vector<double>& y) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0, 0.004);
  x.resize(n);
  y.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
    x[i] = std::sin(3 * t) + noise(rng);
    y[i] = std::cos(2 * t) + noise(rng);
  }
}

TRasterRequest RequestFor(const std::vector<double>& x, const std::vector<double>& y, bool antialias) {
  TRasterRequest r;
  r.X = x.data();
  r.Y = y.data();
  r.Count = x.size();
  r.XMap.Set(0, 400, kClip.left(), kClip.left() + 400, false);
  r.YMap.Set(0, 300, kClip.top() + 300, kClip.top(), false);  // upwards, as a chart's Y
  r.Clip = kClip;
  r.Antialias = antialias;
  return r;
}

QImage White() {
  QImage image(kImage, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

QImage ThroughQPainter(const TRasterRequest& r) {
  QImage image = White();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, r.Antialias);
  p.setClipRect(r.Clip);
  QPen pen(Qt::black, 1);
  pen.setJoinStyle(Qt::BevelJoin);
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  std::vector<QPointF> part;
  auto flush = [&] {
    if (part.size() > 1) p.drawPolyline(part.data(), static_cast<int>(part.size()));
    part.clear();
  };
  for (size_t i = 0; i < r.Count; ++i) {
    if (!std::isfinite(r.X[i]) || !std::isfinite(r.Y[i])) {
      flush();
      continue;
    }
    part.emplace_back(r.XMap.Transform(r.X[i]), r.YMap.Transform(r.Y[i]));
  }
  flush();
  return image;
}

QImage ThroughCoverage(const TRasterRequest& r, TCoverage* keep = nullptr) {
  TCoverage coverage;
  RasterizeLine(r, coverage);
  QImage image = White();
  QPainter p(&image);
  p.drawImage(coverage.Rect.topLeft(), CoverageImage(coverage, Qt::black));
  if (keep) *keep = std::move(coverage);
  return image;
}

int Ink(const QImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
  return 255 - qGray(image.pixel(x, y));
}

struct TComparison {
  double InkRatio = 0;   // total ink of b over a
  int Strong = 0;        // pixels dark in one picture, light in the other
  int Unexplained = 0;   // of those, with no ink in the other picture around them
  int Inked = 0;         // pixels with ink in a
};

// Pictures of the same line differ at anti-aliasing edges: where one has a
// dark pixel the other has ink in the pixel or next to it.
TComparison Compare(const QImage& a, const QImage& b) {
  TComparison c;
  double inkA = 0, inkB = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const int ia = Ink(a, x, y), ib = Ink(b, x, y);
      inkA += ia;
      inkB += ib;
      if (ia > 0) ++c.Inked;
      if (std::abs(ia - ib) <= 128) continue;
      ++c.Strong;
      const QImage& other = ia > ib ? b : a;
      int around = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) around = std::max(around, Ink(other, x + dx, y + dy));
      if (around < 64) ++c.Unexplained;
    }
  c.InkRatio = inkA > 0 ? inkB / inkA : 0;
  return c;
}

}  // namespace

TEST(LineRaster, DrawsWhatQPainterDraws) {
  std::vector<double> x, y;
  RandomWalk(3000, 5, x, y);
  for (bool antialias : {true, false}) {
    const TRasterRequest r = RequestFor(x, y, antialias);
    const QImage qt = ThroughQPainter(r), fast = ThroughCoverage(r);
    const TComparison c = Compare(qt, fast);
    SCOPED_TRACE(antialias ? "antialiased" : "aliased");

    EXPECT_GT(c.Inked, 10000) << "a busy picture";
    EXPECT_NEAR(c.InkRatio, 1.0, 0.05) << "as dark overall";
    // Antialiased, 27 of 22 600 inked pixels differ by more than half (seen);
    // aliased, QPainter rounds ties across the line the other way, so one
    // pixel in six sits one step over (2 100 of 13 100 seen).
    EXPECT_LT(c.Strong, c.Inked / (antialias ? 200 : 5)) << "few pixels differ much";
    EXPECT_LE(c.Unexplained, c.Inked / 2000) << "and those sit at the line's edge";
    int outside = 0;
    for (int yy = 0; yy < kImage.height(); ++yy)
      for (int xx = 0; xx < kImage.width(); ++xx) outside += !kClip.contains(xx, yy) && Ink(fast, xx, yy) > 0;
    EXPECT_EQ(outside, 0) << "nothing outside the clip";
  }
}

// A point between breaks, or a run of points inside one pixel, has no
// segment to show: it is a dot, as the chart painter draws one through
// QPainter, and drawn once whichever share of the work it falls in.
TEST(LineRaster, RunsWithoutASegmentAreDots) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> ux(3, 396), uy(3, 296);
  std::vector<double> x, y;
  std::vector<QPointF> dots;
  for (int i = 0; i < 700; ++i) {
    // Pixel centres: the buffer's pixels are centred on the clip's half pixels.
    x.push_back(ux(rng) + 0.5), y.push_back(uy(rng) + 0.5);
    dots.emplace_back(kClip.left() + x.back(), kClip.top() + 300 - y.back());
    if (i % 3 == 1) x.push_back(x.back() + 0.2), y.push_back(y.back() - 0.1);  // the same pixel
    if (i % 5 != 4) x.push_back(NAN), y.push_back(NAN);
    else x.push_back(ux(rng) + 0.5), y.push_back(NAN);  // a break by Y alone
  }
  for (bool antialias : {true, false}) {
    SCOPED_TRACE(antialias ? "antialiased" : "aliased");
    const TRasterRequest r = RequestFor(x, y, antialias);
    QImage qt = White();
    {
      QPainter p(&qt);
      p.setRenderHint(QPainter::Antialiasing, antialias);
      p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
      p.drawPoints(dots.data(), static_cast<int>(dots.size()));
    }
    const QImage fast = ThroughCoverage(r);
    const TComparison c = Compare(qt, fast);
    EXPECT_GT(c.Inked, 600);
    EXPECT_NEAR(c.InkRatio, 1.0, 0.05);
    EXPECT_LE(c.Unexplained, c.Inked / 100);
    TCoverage one;
    TRasterRequest shared = r;
    shared.Threads = 1;
    RasterizeLine(shared, one);
    for (int threads = 2; threads <= 7; ++threads) {
      TCoverage several;
      shared.Threads = threads;
      RasterizeLine(shared, several);
      EXPECT_EQ(one.Alpha, several.Alpha) << threads << " threads";
    }
  }
}

TEST(LineRaster, SharesOnSeveralThreadsGiveTheSamePicture) {
  // Each share ends on the next one's first point: the joining segment must
  // be drawn once, not twice or never.
  std::vector<double> x, y;
  RandomWalk(5000, 8, x, y);
  TRasterRequest r = RequestFor(x, y, true);
  TCoverage one, three;
  r.Threads = 1;
  RasterizeLine(r, one);
  r.Threads = 3;
  RasterizeLine(r, three);
  EXPECT_EQ(one.Alpha, three.Alpha) << "the buffers add up exactly";
}

TEST(LineRaster, VectorWalkDrawsWhatThePlainWalkDraws) {
  // A noisy loop of short segments in every direction, as dense measurements
  // give, crossing the clip's edges, with long jumps and breaks: the segments
  // the vector walk takes, and those it leaves to the plain one, and points
  // the plain loop would map the same.
  std::mt19937 rng(11);
  std::normal_distribution<double> noise(0, 3);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> x, y;
  for (int i = 0; i < 60000; ++i) {
    const double t = 2 * M_PI * i / 60000.0, r = unit(rng);
    if (r < 0.001) {
      x.push_back(NAN), y.push_back(NAN);
    } else if (r < 0.01) {
      x.push_back(200 + 300 * std::cos(7 * t)), y.push_back(150 + 300 * std::sin(5 * t));
    } else {
      x.push_back(200 + 215 * std::sin(3 * t) + noise(rng)), y.push_back(150 + 160 * std::cos(2 * t) + noise(rng));
    }
  }
  x[100] = 1e30, y[200] = INFINITY, x[300] = -1e300;  // cells far out, a break
  TRasterRequest r = RequestFor(x, y, true);
  TCoverage vector, plain;
  RasterizeLine(r, vector);
  r.Vector = false;
  RasterizeLine(r, plain);
  ASSERT_EQ(vector.Alpha.size(), plain.Alpha.size());
  size_t differ = 0, inked = 0;
  for (size_t k = 0; k < plain.Alpha.size(); ++k) {
    differ += vector.Alpha[k] != plain.Alpha[k];
    inked += plain.Alpha[k] != 0;
  }
  EXPECT_GT(inked, 20000u) << "a busy picture";
  EXPECT_EQ(differ, 0u);
}

TEST(LineRaster, LogAxesAndColourWithTransparency) {
  // Through a log map the points land where the chart's own map puts them.
  const std::vector<double> x{1, 10, 100, 1000}, y{1000, 1, 1000, 1};
  TRasterRequest r;
  r.X = x.data();
  r.Y = y.data();
  r.Count = x.size();
  r.XMap.Set(1, 1000, 0, 300, true);
  r.YMap.Set(1, 1000, 300, 0, true);
  r.Clip = QRect(0, 0, 300, 300);
  TCoverage coverage;
  RasterizeLine(r, coverage);
  auto row = [&](int y, int from, int to) {
    int sum = 0, peak = from;
    for (int x = from; x < to; ++x) {
      const int a = coverage.Alpha[static_cast<size_t>(y) * 300 + x];
      sum += a;
      if (a > coverage.Alpha[static_cast<size_t>(y) * 300 + peak]) peak = x;
    }
    return std::pair{sum, peak};
  };
  // Row 150 crosses the first segment at x 50 and the second at x 150: each
  // gives the row one pixel's worth of coverage there, nothing elsewhere.
  EXPECT_NEAR(row(150, 40, 60).first, 255, 3);
  EXPECT_NEAR(row(150, 140, 160).first, 255, 3);
  EXPECT_NEAR(row(150, 145, 155).second, 149.5, 1);
  EXPECT_EQ(row(150, 60, 140).first, 0);
  const int peak = row(150, 140, 160).second;
  const int alpha = coverage.Alpha[150 * 300 + peak];
  const QImage image = CoverageImage(coverage, QColor(255, 0, 0, 128));
  const QColor full = image.pixelColor(peak, 150);
  EXPECT_EQ(full.red(), 255) << "the colour stays, its alpha is scaled";
  EXPECT_NEAR(full.alpha(), 128 * alpha / 255.0, 2);
}

TEST(LineRaster, ChartPainterDrawsLongUnsortedLinesThroughIt) {
  TChartWorld w;
  std::vector<double> x, y;
  NoisyLoop(120000, 3, x, y);
  TGraph* g = w.Add("loop", x, y);
  g->Series().Format().Color = RgbColor(0, 0, 0);
  const TSeriesCache& cache = w.painter.Cache();
  TPaintOptions fast, qt;
  qt.FastLines = false;
  const QImage a = w.Render({600, 400}, fast);
  EXPECT_EQ(cache.CoverageBuilds(), 1u);
  EXPECT_EQ(cache.GeometryBuilds(), 0u) << "no polylines for a line drawn into the buffer";
  w.Render({600, 400}, fast);
  EXPECT_EQ(cache.CoverageBuilds(), 1u) << "a repaint reuses the buffer";

  const QImage b = w.Render({600, 400}, qt);
  const TComparison c = Compare(b, a);
  EXPECT_NEAR(c.InkRatio, 1.0, 0.15);
  EXPECT_LT(c.Strong, c.Inked / 20);
  EXPECT_LE(c.Unexplained, c.Inked / 2000);

  // The hit tester still finds the line: its geometry is built when asked.
  w.Render({600, 400}, fast);
  const TSeriesGeometry* geometry = w.painter.GeometryOf(&g->Series());
  ASSERT_NE(geometry, nullptr);
  EXPECT_GT(geometry->Points.size(), 1000u);

  // Wider or dashed pens keep QPainter's stroke.
  for (auto pen : {std::pair{2, TPenStyle::psSolid}, std::pair{1, TPenStyle::psDash}}) {
    g->Series().Format().LinePen.Width = pen.first;
    g->Series().Format().LinePen.Style = pen.second;
    const size_t before = cache.CoverageBuilds();
    w.chart.BottomAxis.SetMinMax(-0.5, 0.5);  // new limits: a buffer would be made again
    w.Render({600, 400}, fast);
    EXPECT_EQ(cache.CoverageBuilds(), before) << pen.first;
    w.chart.BottomAxis.SetAutomatic(true);
  }
}

TEST(LineRaster, ALineDrawnIntoTheBufferIsHitWhereItHasInkWithoutPolylines) {
  // A press must not build ten million points' polylines to learn that
  // nothing is under the mouse; where there is ink, the values say which
  // point is nearest.
  TChartWorld w;
  std::vector<double> x, y;
  NoisyLoop(120000, 4, x, y);
  TGraph* g = w.Add("loop", x, y);
  w.Render({600, 400});
  const TCoverage* coverage = w.painter.Cache().LastCoverage(g->Series());
  ASSERT_NE(coverage, nullptr);
  const QRect& rect = coverage->Rect;
  auto ink = [&](int px, int py) {
    if (!rect.contains(px, py)) return 0;
    return static_cast<int>(coverage->Alpha[static_cast<size_t>(py - rect.top()) * rect.width() + px - rect.left()]);
  };
  QPoint inked, bare;
  for (int py = rect.top() + 5; py < rect.bottom() - 5; ++py)
    for (int px = rect.left() + 5; px < rect.right() - 5; ++px) {
      if (inked.isNull() && ink(px, py) == 255) inked = {px, py};
      int around = 0;
      for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) around += ink(px + dx, py + dy);
      if (bare.isNull() && around == 0) bare = {px, py};
    }
  ASSERT_FALSE(inked.isNull());
  ASSERT_FALSE(bare.isNull());

  const TChartHitTester tester(w.chart, w.painter);
  EXPECT_EQ(tester.PartAt(bare.x(), bare.y()).Part, TChartPart::ChartRect);
  const TPartHit hit = tester.PartAt(inked.x(), inked.y());
  ASSERT_EQ(hit.Part, TChartPart::Series);
  EXPECT_EQ(hit.Series, &g->Series());
  const TChartLayout& l = w.painter.LastLayout();
  const QPointF at(l.Bottom.Map.Transform(x[hit.PointIndex]), l.Left.Map.Transform(y[hit.PointIndex]));
  EXPECT_LT(std::hypot(at.x() - inked.x() - 0.5, at.y() - inked.y() - 0.5), 4) << "a point next to the ink";
  EXPECT_EQ(w.painter.Cache().GeometryBuilds(), 0u);
}
