// The floor the delimited reader is measured against: the whole file read into
// memory at once, then nothing but blank skipping and std::from_chars into two
// growing arrays. It checks no syntax and knows no lines.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: curvella_bare_from_chars FILE\n");
    return 2;
  }
  const auto t0 = std::chrono::steady_clock::now();
  std::FILE* f = std::fopen(argv[1], "rb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  std::string text(static_cast<size_t>(size), '\0');
  const size_t got = std::fread(text.data(), 1, text.size(), f);
  std::fclose(f);
  text.resize(got);

  std::vector<double> x, y;
  const char* p = text.data();
  const char* end = p + text.size();
  bool isX = true;
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    if (p == end) break;
    double v;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc()) break;
    (isX ? x : y).push_back(v);
    isX = !isX;
    p = r.ptr;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  double sum = 0;
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) sum += x[i] + y[i];
  std::printf("points %zu checksum %.17g seconds %.3f\n", y.size(), sum, secs);
  return 0;
}
