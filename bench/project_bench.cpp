// Saving and loading a project holding one graph of many points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "core/model/plots.h"
#include "core/model/project_file.h"
#include "core/undo/history.h"

using namespace curvella;

namespace {

// The process id in the name keeps runs in separate processes from writing the same file; the
// extension follows the compressed flag.
std::string BenchFile(bool compressed) {
  return (std::filesystem::temp_directory_path() /
          ("curvella-bench-" + std::to_string(::getpid()) + (compressed ? ".cprjz" : ".cprj")))
      .string();
}

// Adds one plot holding one graph named "big" of n points, with X from 0 in steps of 0.001.
void FillProject(TPlots& plots, size_t n) {
  TPlot* p = plots.AddPlot();
  TValueArray x(n), y(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = static_cast<double>(i) * 0.001;
    y[i] = std::sin(x[i]) * 1234.5678;
  }
  TGraphAppendParams params(&x, &y, "", "big");
  p->AppendGraph(params);
}

void BM_ProjectSave(benchmark::State& state) {
  const bool compressed = state.range(1) != 0;
  TPlots plots;
  FillProject(plots, static_cast<size_t>(state.range(0)));
  const std::string file = BenchFile(compressed);
  // Every iteration overwrites the same file.
  for (auto _ : state) WriteProjectFile(plots, nullptr, file, compressed);
  // The size is taken from the last write and counted once per iteration.
  const auto bytes = std::filesystem::file_size(file);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  std::filesystem::remove(file);
}

void BM_ProjectLoad(benchmark::State& state) {
  const bool compressed = state.range(1) != 0;
  const std::string file = BenchFile(compressed);
  {
    TPlots plots;
    FillProject(plots, static_cast<size_t>(state.range(0)));
    WriteProjectFile(plots, nullptr, file, compressed);
  }
  TKavHistory history;
  // Only the first of the four services, the undo history, is given.
  TPlots plots(TModelServices{&history, nullptr, nullptr, nullptr});
  for (auto _ : state) LoadProject(plots, file, compressed);
  // Throughput in bytes of XML text, whatever the form on disk.
  std::uintmax_t xmlBytes = std::filesystem::file_size(file);
  if (compressed) {
    const std::string plain = BenchFile(false);
    // The plain file is written from the plots as they were loaded.
    WriteProjectFile(plots, nullptr, plain, false);
    xmlBytes = std::filesystem::file_size(plain);
    std::filesystem::remove(plain);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xmlBytes));
  std::filesystem::remove(file);
}

}  // namespace

// Four cases each (two sizes, plain and compressed), with exactly two iterations, since one pass
// over 10^7 points is already long.
BENCHMARK(BM_ProjectSave)->ArgsProduct({{1000000, 10000000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ProjectLoad)->ArgsProduct({{1000000, 10000000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(2);
