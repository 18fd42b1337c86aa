// In-place operations and derived graphs on large graphs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/base/random.h"
#include "core/calc/allan_deviation.h"
#include "core/calc/derived_graphs.h"
#include "core/calc/formula.h"
#include "core/calc/graph_ops.h"
#include "core/model/graph.h"

using namespace curvella;

namespace {
// Builds n points on an evenly spaced grid: x runs from offset in steps of step, and y is a slow
// sine plus a spike of 50 at every index divisible by 997. With step 1 and offset 0, point 997 has
// x = 997 and y = sin(0.997) + 50, so a 10^6-point graph carries 1004 spikes.
void Fill(TGraph& g, size_t n, double step, double offset) {
  TValueArray x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = offset + static_cast<double>(i) * step;
    y[i] = std::sin(x[i] * 0.001) + ((i % 997) == 0 ? 50.0 : 0.0);
  }
  g.SetValuesXY(std::move(x), std::move(y));
}
}  // namespace

static void BM_Despike(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  TGraph g(nullptr);
  TRandom random(1);
  for (auto _ : state) {
    // DespikeGraph changes g in place, so the graph is rebuilt untimed each iteration; otherwise
    // every iteration after the first would work on an already despiked graph.
    state.PauseTiming();
    Fill(g, n, 1.0, 0.0);
    state.ResumeTiming();
    // random is built once outside the loop, so its state carries over from one iteration to the
    // next.
    DespikeGraph(g, {0, 5, 5}, random);
  }
  // Items are points: iterations times n.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_Despike)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

static void BM_Combine(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  TGraph a(nullptr), b(nullptr);
  Fill(a, n, 1.0, 0.0);
  // b's X values are 0.35 + 0.7k, and 7k + 3.5 is never a multiple of 10, so none of them equals
  // one of a's integer X values.
  Fill(b, n, 0.7, 0.35);  // another grid
  for (auto _ : state) {
    auto pair = ResampleGraphs(a.ValuesX(), a.ValuesY(), b.ValuesX(), b.ValuesY(), false);
    TValueArray sum(pair.X.size());
    // The pair gives one common X array with Y1 and Y2 on it, summed point by point.
    for (size_t i = 0; i < sum.size(); ++i) sum[i] = pair.Y1[i] + pair.Y2[i];
    benchmark::DoNotOptimize(sum.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_Combine)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

static void BM_Envelope(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  TGraph a(nullptr), b(nullptr);
  Fill(a, n, 1.0, 0.0);
  // Step 1.3 from 0.5 gives a second grid whose X values mostly fall between a's.
  Fill(b, n, 1.3, 0.5);
  for (auto _ : state) {
    // The same resampling as above with the last argument true; only the merged X array is kept.
    auto pair = ResampleGraphs(a.ValuesX(), a.ValuesY(), b.ValuesX(), b.ValuesY(), true);
    benchmark::DoNotOptimize(pair.X.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_Envelope)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

static void BM_FormulaCompute(benchmark::State& state) {
  // The formula text holds a definition and the Y line separated by "\r\n"; state.range(0) goes in
  // as the fourth parameter, and the item count below uses that same value.
  TFormulaParams f{"a = 10;\r\nY = sin(X)*exp(-X/a) + X^2", {0, 100, 0, static_cast<std::int32_t>(state.range(0)), false}};
  TValueArray x, y;
  for (auto _ : state) {
    // x and y live outside the loop, so every call after the first gets arrays that are already
    // filled.
    ComputeFormula(f, x, y);
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}
BENCHMARK(BM_FormulaCompute)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

// Overlapping Allan deviation of white noise, octave spacing (23 averaging times for 10^7 points).
static void BM_AllanSeries(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  TValueArray y(n);
  TRandom random(1);
  // The noise is filled once, untimed, from random.Unit() shifted down by 0.5.
  for (double& v : y) v = random.Unit() - 0.5;
  for (auto _ : state) {
    auto points = DeviationSeries(y, 1.0, TDeviationKind::Allan, TTauSpacing::Octave);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_AllanSeries)->Arg(10000000)->Unit(benchmark::kMillisecond);
