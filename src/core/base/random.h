// The program's pseudo-random generator. One instance is made by the program
// (seeded from the clock) and handed to what needs it; tests seed their own.
#pragma once

#include <cstdint>
#include <random>

namespace curvella {

class TRandom {
public:
  TRandom();  // seeded from the clock
  explicit TRandom(std::uint64_t seed) : m_engine(seed) {}
  void Seed(std::uint64_t seed) { m_engine.seed(seed); }
  // Uniform integer in [0, n); n must be positive. Multiply-and-shift with
  // rejection: unbiased and without a division in the common case.
  std::uint64_t Below(std::uint64_t n) {
    unsigned __int128 m = static_cast<unsigned __int128>(m_engine()) * n;
    std::uint64_t low = static_cast<std::uint64_t>(m);
    if (low < n) {
      const std::uint64_t threshold = -n % n;
      while (low < threshold) {
        m = static_cast<unsigned __int128>(m_engine()) * n;
        low = static_cast<std::uint64_t>(m);
      }
    }
    return static_cast<std::uint64_t>(m >> 64);
  }
  // Uniform real in [0, 1).
  double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
  std::mt19937_64& Engine() { return m_engine; }

private:
  std::mt19937_64 m_engine;
};

}  // namespace curvella
