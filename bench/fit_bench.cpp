// Curve fitting on a large graph: a Gaussian with offset on 10^6 noisy points,
// started from the preset's guess, as the window and the fit command do it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "core/fit/fit.h"
#include "core/fit/fit_presets.h"

using namespace curvella;

static void BM_FitGaussian(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  TValueArray x(n), y(n);
  std::mt19937_64 engine(7);
  std::normal_distribution<double> noise(0.0, 0.05);
  for (size_t i = 0; i < n; ++i) {
    x[i] = -10 + 20.0 * static_cast<double>(i) / static_cast<double>(n - 1);
    y[i] = 3.0 * std::exp(-(x[i] - 1.2) * (x[i] - 1.2) / (2 * 1.7 * 1.7)) + 0.4 + noise(engine);
  }
  TFitOptions o;
  o.Model = FitPresetModel(TFitPreset::Gaussian);
  int iterations = 0;
  for (auto _ : state) {
    o.Params = GuessFitStart(TFitPreset::Gaussian, 0, x, y, NAN, NAN);
    const TFitResult r = FitCurve(x, y, o);
    iterations = r.Iterations;
    benchmark::DoNotOptimize(r.Values.data());
  }
  state.counters["iterations"] = iterations;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
// The CPU time is the whole process's: the sums run on every core.
BENCHMARK(BM_FitGaussian)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
