// Whole-file reading of delimited text, the path every "Add From File" takes.
// The files are generated once into the temporary folder and kept for reruns.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/readers/csv_reader.h"

namespace {

// Lines "x<TAB>y" printed with "%.15g"; curvella_read_file --generate writes the same.
// comma: "x,y" lines under a header, as a .csv, which the reader must recognise first.
std::string SampleFile(long lines, bool comma = false) {
  const auto dir = std::filesystem::temp_directory_path() / "curvella-bench";
  std::filesystem::create_directories(dir);
  const auto path = dir / ("delimited_" + std::to_string(lines) + (comma ? ".csv" : ".txt"));
  if (std::filesystem::exists(path)) return path.string();
  const auto tmp = path.string() + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (comma) std::fprintf(f, "\"time\",\"value\"\n");
  for (long i = 0; i < lines; ++i) {
    const double x = i * 1e-3;
    std::fprintf(f, comma ? "%.15g,%.15g\n" : "%.15g\t%.15g\n", x, 1e3 * std::sin(x) + x);
  }
  std::fclose(f);
  std::filesystem::rename(tmp, path);
  return path.string();
}

}  // namespace

static void BM_ReadDelimited(benchmark::State& state) {
  const std::string file = SampleFile(state.range(0), state.range(1) != 0);
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(file));
  size_t points = 0;
  for (auto _ : state) {
    curvella::TValueArray x, y;
    curvella::TGraphAppendParams params(nullptr, file);
    params.ValuesX = &x;
    params.ValuesY = &y;
    curvella::TCSVFileReader reader(params);
    reader.ReadData();
    points = x.size();
    benchmark::DoNotOptimize(x.data());
  }
  if (points != static_cast<size_t>(state.range(0))) state.SkipWithError("wrong point count");
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["points"] = static_cast<double>(points);
}
// Second argument: 0 tab-separated, 1 a comma table with a header.
BENCHMARK(BM_ReadDelimited)
    ->Args({1000000, 0})
    ->Args({10000000, 0})
    ->Args({10000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
