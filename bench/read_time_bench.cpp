// Reading 10^6 time stamps against reading 10^6 plain numbers: the same
// lines with X as seconds or as an ISO 8601 stamp (UTC, local, with
// milliseconds). The files are written once into the temporary folder.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/readers/csv_reader.h"
#include "core/time/time_zone.h"

namespace {

// The enum values number the cached files and are the benchmark arguments 0 to 3, so their order
// must match the BENCHMARK registration below.
enum TForm { kNumbers, kIsoUtc, kIsoLocal, kDayMonthYear };

// One reading a second from 2024-03-01, Y a sine.
std::string SampleFile(TForm form) {
  const auto dir = std::filesystem::temp_directory_path() / "curvella-bench";
  std::filesystem::create_directories(dir);
  // One file per form, such as "time_2.txt" for kIsoLocal.
  const auto path = dir / ("time_" + std::to_string(static_cast<int>(form)) + ".txt");
  if (std::filesystem::exists(path)) return path.string();
  std::string t;
  const long long start = 1709251200;
  char line[96];
  for (long i = 0; i < 1000000; ++i) {
    const long long s = start + i;
    const double y = 1e3 * std::sin(i * 1e-3);
    if (form == kNumbers) {
      // Plain seconds carrying the same ".125" fraction as the stamps.
      std::snprintf(line, sizeof line, "%lld.125\t%.15g\n", s, y);
    } else {
      const time_t tt = static_cast<time_t>(s);
      struct tm tm;
      // gmtime_r splits the seconds in UTC; kIsoLocal prints the same digits as kIsoUtc and
      // differs only by the missing "Z".
      gmtime_r(&tt, &tm);
      // For example "01.03.2024 00:00:00.125" followed by a tab and Y.
      if (form == kDayMonthYear)
        std::snprintf(line, sizeof line, "%02d.%02d.%04d %02d:%02d:%02d.125\t%.15g\n", tm.tm_mday, tm.tm_mon + 1,
                      tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec, y);
      else
        std::snprintf(line, sizeof line, "%04d-%02d-%02dT%02d:%02d:%02d.125%s\t%.15g\n", tm.tm_year + 1900,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, form == kIsoUtc ? "Z" : "", y);
    }
    // All 10^6 lines are built in memory and written with one fwrite.
    t += line;
  }
  // Writing to ".part" and renaming afterwards keeps a cut-off write from leaving a file that the
  // exists check above would reuse.
  const std::string tmp = path.string() + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  std::fwrite(t.data(), 1, t.size(), f);
  std::fclose(f);
  std::filesystem::rename(tmp, path);
  return path.string();
}

}  // namespace

static void BM_ReadTimeColumn(benchmark::State& state) {
  // tzset runs after setenv so the C library reads the new TZ, and TimeZoneChanged is called only
  // after both.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  curvella::TimeZoneChanged();
  const TForm form = static_cast<TForm>(state.range(0));
  const std::string file = SampleFile(form);
  size_t points = 0;
  bool time = false;
  for (auto _ : state) {
    curvella::TValueArray x, y;
    curvella::TGraphAppendParams params(nullptr, file);
    params.ValuesX = &x;
    params.ValuesY = &y;
    curvella::TCSVFileReader reader(params);
    reader.ReadData();
    points = x.size();
    // XIsTime is read back from params after ReadData.
    time = params.XIsTime;
    benchmark::DoNotOptimize(x.data());
  }
  // A run is wrong unless all 10^6 lines were read and X is marked as time for every form except
  // kNumbers.
  if (points != 1000000 || time != (form != kNumbers)) state.SkipWithError("wrong read");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
}
// 0 plain numbers "1709251200.125", 1 ISO with Z, 2 ISO in local time, 3 dd.mm.yyyy hh:mm:ss.
BENCHMARK(BM_ReadTimeColumn)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
