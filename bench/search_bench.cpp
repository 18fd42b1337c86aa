// Searches run over whole graphs of millions of points; they must stay linear
// (10 million points well under a second).
#include <benchmark/benchmark.h>

#include <cmath>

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
