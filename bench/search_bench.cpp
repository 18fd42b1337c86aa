// Searches run over whole graphs of millions of points; they must stay linear
// (10 million points well under a second).
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/analysis/search_results.h"
#include "core/analysis/searches.h"
#include "core/model/graph.h"

namespace {

// Positive values, so the mean search takes its slowest path (product and reciprocal per point).
void FillGraph(curvella::TGraph& g, size_t n) {
  curvella::TValueArray x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = static_cast<double>(i);
    y[i] = 1.0 + 0.5 * std::sin(static_cast<double>(i) * 1e-3);
  }
  g.SetValuesXY(std::move(x), std::move(y));
}

template <class TSearch>
void RunSearch(benchmark::State& state) {
  curvella::TGraph g(nullptr);
  FillGraph(g, static_cast<size_t>(state.range(0)));
  TSearch search;  // X1 = X2: the whole graph
  curvella::TSearchValues values;
  for (auto _ : state) {
    search.Calculate(g, values);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

static void BM_SearchMean(benchmark::State& state) { RunSearch<curvella::TMeanSimpleSearch>(state); }
BENCHMARK(BM_SearchMean)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

static void BM_SearchAllan(benchmark::State& state) { RunSearch<curvella::TAllanSimpleSearch>(state); }
BENCHMARK(BM_SearchAllan)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// Moving a limit in the search window: a 1 % interval of an ascending graph,
// all results of the combined search. The order of X is checked once per
// value revision, so each run costs the interval, not the graph.
static void BM_SearchLimited(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  curvella::TGraph g(nullptr);
  FillGraph(g, n);
  curvella::TGraphArray graphs;
  graphs.Append(&g);
  curvella::TSearchResults results(std::make_unique<curvella::TCombined1SimpleSearch>(), graphs);
  const double width = static_cast<double>(n) / 100;
  double start = 0;
  for (auto _ : state) {
    // A different interval each time, as a dragged limit gives.
    start = start + width * 0.37 > static_cast<double>(n) - width ? 0 : start + width * 0.37;
    results.Run(start, start + width);
    benchmark::DoNotOptimize(results.Value(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n) / 100);
}
BENCHMARK(BM_SearchLimited)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// The same runs walking the array from its start (no order known), for comparison.
static void BM_SearchLimitedWalk(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  curvella::TGraph g(nullptr);
  FillGraph(g, n);
  curvella::TCombined1SimpleSearch search;
  curvella::TSearchValues values;
  const double width = static_cast<double>(n) / 100;
  double start = 0;
  for (auto _ : state) {
    start = start + width * 0.37 > static_cast<double>(n) - width ? 0 : start + width * 0.37;
    search.SetLimits(start, start + width);
    search.Calculate(g, values);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n) / 100);
}
BENCHMARK(BM_SearchLimitedWalk)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
