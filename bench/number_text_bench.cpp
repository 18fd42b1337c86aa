// Number conversion is the inner loop of every reader.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/number_text.h"

static void BM_ParseNumber(benchmark::State& state) {
  std::vector<std::string> texts;
  for (int i = 0; i < 1000; ++i) {
    char b[32];
    // "%.15g" of 1.2345678901234 * i - 17.5 gives a mix of signs and lengths; i = 0 gives "-17.5".
    std::snprintf(b, sizeof b, "%.15g", 1.2345678901234 * i - 17.5);
    texts.emplace_back(b);
  }
  size_t bytes = 0;
  for (auto& t : texts) bytes += t.size();
  double sum = 0;
  for (auto _ : state) {
    for (auto& t : texts) {
      double v;
      // Only texts that parse with '.' as the decimal separator add to sum.
      if (curvella::ParseNumber(t, '.', v)) sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  // bytes is the length of all 1000 texts, counted once per pass.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseNumber);
