// curvella_read_file: reads one delimited-text file the way "Add From File"
// does and prints what it got, so that whole-process time and peak memory can
// be compared with other tools. With --generate it writes the sample file.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "core/readers/csv_reader.h"

namespace {

int Generate(long lines, const char* path) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) {
    std::perror(path);
    return 1;
  }
  // The same lines as the benchmark BM_ReadDelimited.
  for (long i = 0; i < lines; ++i) {
    const double x = i * 1e-3;
    std::fprintf(f, "%.15g\t%.15g\n", x, 1e3 * std::sin(x) + x);
  }
  return std::fclose(f) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--generate") == 0) return Generate(std::atol(argv[2]), argv[3]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: curvella_read_file FILE\n       curvella_read_file --generate LINES FILE\n");
    return 2;
  }
  try {
    const auto t0 = std::chrono::steady_clock::now();
    curvella::TValueArray x, y;
    curvella::TGraphAppendParams params(nullptr, argv[1]);
    params.ValuesX = &x;
    params.ValuesY = &y;
    {
      curvella::TCSVFileReader reader(params);
      reader.ReadData();
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double sum = 0;
    for (size_t i = 0; i < x.size(); ++i) sum += x[i] + y[i];
    std::printf("points %zu checksum %.17g seconds %.3f\n", x.size(), sum, secs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
