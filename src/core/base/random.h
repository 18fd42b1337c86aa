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
  // Uniform integer in [0, n); n must be positive.
  std::uint64_t Below(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(m_engine); }
  // Uniform real in [0, 1).
  double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
  std::mt19937_64& Engine() { return m_engine; }

private:
  std::mt19937_64 m_engine;
};

}  // namespace curvella
