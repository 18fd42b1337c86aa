// Speed of the chart renderer: big lines and many lines drawn into a
// 1200 x 800 image on the offscreen platform, the way an export or a repaint
// draws them. Three states of the painter's caches:
//   cold - a new painter: value statistics, geometry and drawing (first paint, export)
//   warm - the same painter again: drawing only (repaint of an unchanged chart)
//   zoom - other X limits every time: geometry and drawing (scrolling, zooming)
// The data formulas are the ones bench/compare_render gives gnuplot and matplotlib.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/graph.h"
#include "core/model/plot.h"
#include "ui/chart/chart_painter.h"
#include "ui/chart/chart_view.h"

using namespace curvella;

namespace {

void EnsureApp() {
  static int argc = 1;
  static char name[] = "curvella_render_bench";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
  }
}

// Deterministic noise in [-0.5, 0.5): a multiplicative hash of the index.
double Noise(std::uint64_t i) { return static_cast<double>((i * 2654435761ull) % 4294967296ull) / 4294967296.0 - 0.5; }

void Monotonic(size_t n, std::vector<double>& x, std::vector<double>& y) {
  x.resize(n);
  y.resize(n);
  const double period = static_cast<double>(n) / 10;
  for (size_t i = 0; i < n; ++i) {
    const double d = static_cast<double>(i);
    x[i] = d;
    y[i] = std::sin(d * 2 * M_PI / period) + 0.3 * std::sin(d * 0.37) + 0.2 * Noise(i);
  }
}

// A Lissajous figure with a little noise: X goes back and forth.
void Unsorted(size_t n, std::vector<double>& x, std::vector<double>& y) {
  x.resize(n);
  y.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
    x[i] = std::sin(3 * t) + 0.01 * Noise(i);
    y[i] = std::cos(2 * t) + 0.01 * Noise(i + 7);
  }
}

void AddUnsorted(TPlot& plot, size_t n) {
  std::vector<double> x, y;
  Unsorted(n, x, y);
  plot.CreateGraph("line")->SetValuesXY(std::move(x), std::move(y));
}

enum TMode { kCold = 0, kWarm = 1, kZoom = 2 };

void Render(benchmark::State& state, TPlot& plot, TMode mode) {
  QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
  auto painter = std::make_unique<ui::TChartPainter>();
  TChartAxis& x = plot.Chart().BottomAxis;
  double xMin = 0, xMax = 0;
  if (mode == kZoom) {
    // Two views of the middle of the data, taken in turn.
    QPainter p(&image);
    painter->Paint(p, image.rect(), plot);
    xMin = painter->LastLayout().Bottom.Map.Min();
    xMax = painter->LastLayout().Bottom.Map.Max();
  }
  if (mode == kWarm) {
    QPainter p(&image);
    painter->Paint(p, image.rect(), plot);
  }
  bool flip = false;
  for (auto _ : state) {
    if (mode == kCold) painter = std::make_unique<ui::TChartPainter>();
    if (mode == kZoom) {
      const double span = xMax - xMin;
      flip = !flip;
      x.SetMinMax(xMin + span * (flip ? 0.10 : 0.12), xMax - span * (flip ? 0.10 : 0.08));
    }
    QPainter p(&image);
    painter->Paint(p, image.rect(), plot);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  x.SetAutomatic(true);
}

void BM_RenderLine(benchmark::State& state) {
  EnsureApp();
  const size_t n = static_cast<size_t>(state.range(0));
  const bool monotonic = state.range(1) != 0;
  TPlot plot(nullptr, "bench");
  TGraph* g = plot.CreateGraph("line");
  std::vector<double> x, y;
  if (monotonic) Monotonic(n, x, y);
  else Unsorted(n, x, y);
  g->SetValuesXY(std::move(x), std::move(y));
  Render(state, plot, static_cast<TMode>(state.range(2)));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

void BM_RenderMany(benchmark::State& state) {
  EnsureApp();
  TPlot plot(nullptr, "bench");
  for (int k = 0; k < 50; ++k) {
    std::vector<double> x, y;
    Monotonic(100000, x, y);
    for (double& v : y) v += k * 0.5;
    plot.CreateGraph("line " + std::to_string(k))->SetValuesXY(std::move(x), std::move(y));
  }
  Render(state, plot, static_cast<TMode>(state.range(0)));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 50 * 100000));
}

void SendMouse(ui::TChartView& view, QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, p, view.mapToGlobal(p), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&view, &e);
}

// One frame of a rubber-band zoom over a line: the view moves the rectangle
// over the picture it drew when the drag began.
void BM_ViewZoomBand(benchmark::State& state) {
  EnsureApp();
  TPlot plot(nullptr, "bench");
  AddUnsorted(plot, static_cast<size_t>(state.range(0)));
  ui::TChartView view(plot);
  view.resize(1200, 800);
  view.grab();
  // A corner of the plot, away from the line, so the press starts a zoom.
  const QPointF start = view.Layout().Plot.topLeft() + QPointF(3, 3);
  auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButton button) {
    SendMouse(view, type, p, button, Qt::LeftButton);
  };
  send(QEvent::MouseButtonPress, start, Qt::LeftButton);
  send(QEvent::MouseMove, start + QPointF(100, 80), Qt::NoButton);
  view.grab();  // the picture the drag keeps
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 50;
    send(QEvent::MouseMove, start + QPointF(100 + step, 80 + step), Qt::NoButton);
    const QPixmap frame = view.grab();
    benchmark::DoNotOptimize(frame.cacheKey());
  }
  send(QEvent::MouseButtonRelease, start, Qt::LeftButton);
}

// One frame of a right-button drag that scrolls the axes: each move draws the
// line again at new limits.
void BM_ViewPan(benchmark::State& state) {
  EnsureApp();
  TPlot plot(nullptr, "bench");
  AddUnsorted(plot, static_cast<size_t>(state.range(0)));
  ui::TChartView view(plot);
  view.resize(1200, 800);
  view.grab();
  const QPointF start = view.Layout().Plot.center();
  SendMouse(view, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
  int step = 0;
  for (auto _ : state) {
    step = (step + 7) % 200;
    SendMouse(view, QEvent::MouseMove, start + QPointF(step - 100, (step - 100) / 2), Qt::NoButton, Qt::RightButton);
    const QPixmap frame = view.grab();
    benchmark::DoNotOptimize(frame.cacheKey());
  }
  SendMouse(view, QEvent::MouseButtonRelease, start, Qt::RightButton, Qt::NoButton);
}

// A press that starts a zoom or a scroll, after the limits changed: the view
// asks what lies under the mouse, on the line or off it.
void BM_ViewPress(benchmark::State& state) {
  EnsureApp();
  const size_t n = static_cast<size_t>(state.range(0));
  const bool onLine = state.range(1) != 0;
  TPlot plot(nullptr, "bench");
  std::vector<double> x, y;
  Unsorted(n, x, y);
  const double x0 = x[n * 9 / 10], y0 = y[n * 9 / 10];  // late in the values: a search reads most
  plot.CreateGraph("line")->SetValuesXY(std::move(x), std::move(y));
  ui::TChartView view(plot);
  view.resize(1200, 800);
  view.grab();
  TChartAxis& axis = plot.Chart().BottomAxis;
  bool flip = false;
  for (auto _ : state) {
    state.PauseTiming();
    flip = !flip;
    axis.SetMinMax(flip ? -1.2 : -1.1, 1.2);
    view.grab();
    const ui::TChartLayout& l = view.Layout();
    const QPointF at = onLine ? QPointF(l.Bottom.Map.Transform(x0), l.Left.Map.Transform(y0))
                              : l.Plot.topLeft() + QPointF(3, 3);
    state.ResumeTiming();
    SendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
}

}  // namespace

BENCHMARK(BM_ViewPress)
    ->ArgNames({"points", "online"})
    ->ArgsProduct({{10000000}, {0, 1}})
    ->Iterations(10)  // each also paints, untimed
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewPan)->ArgNames({"points"})->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewZoomBand)->ArgNames({"points"})->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderLine)
    ->ArgNames({"points", "sorted", "cache"})
    ->ArgsProduct({{1000000, 10000000}, {1, 0}, {kCold, kWarm, kZoom}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMany)->ArgNames({"cache"})->Arg(kCold)->Arg(kWarm)->Arg(kZoom)->Unit(benchmark::kMillisecond);
