// The seven searches of the Find menu: extremes, means, statistical and Allan
// deviations, and a combined search. Sums and products run in extended
// precision (long double); results are stored as 64-bit values.
#pragma once

#include "core/analysis/simple_search.h"

namespace curvella {

// X @ Y_max, Y_max, Index (1-based in the whole graph); the first of equal maxima wins.
class TMaxSimpleSearch : public TSimpleSearch {
public:
  static constexpr const char* kSearchName = "Max";
  std::string_view SearchName() const override { return kSearchName; }
  std::string GetResultNames() const override { return "X @ Y_max\rY_max\rIndex"; }
  int IndexResult() const override { return 2; }
  std::string HelpTopic() const override { return "find-max.html"; }
  void CalculateRange(const TValueArray& x, const TValueArray& y, TPointRange range,
                      std::span<double> results) const override;
};

class TMinSimpleSearch : public TSimpleSearch {
public:
  static constexpr const char* kSearchName = "Min";
  std::string_view SearchName() const override { return kSearchName; }
  std::string GetResultNames() const override { return "X @ Y_min\rY_min\rIndex"; }
  int IndexResult() const override { return 2; }
  std::string HelpTopic() const override { return "find-min.html"; }
  void CalculateRange(const TValueArray& x, const TValueArray& y, TPointRange range,
                      std::span<double> results) const override;
};

class TMinMaxDeltaSimpleSearch : public TSimpleSearch {
public:
  static constexpr const char* kSearchName = "MinMaxDelta";
  std::string_view SearchName() const override { return kSearchName; }
  std::string GetResultNames() const override { return "Y_max\rY_min\rDelta\rMidrange"; }
  std::string HelpTopic() const override { return "find-delta.html"; }
  void CalculateRange(const TValueArray& x, const TValueArray& y, TPointRange range,
                      std::span<double> results) const override;
};

// GM and HM use only the positive values; GM is NaN when their product leaves
// the extended range.
class TMeanSimpleSearch : public TSimpleSearch {
public:
  static constexpr const char* kSearchName = "Mean";
  std::string_view SearchName() const override { return kSearchName; }
  std::string GetResultNames() const override {
    return "AM (Arithmetic)\rGM (Geometric)\rHM (Harmonic)\rRMS (Quadratic)";
  }
  bool ResultsInRows() const override { return true; }
  std::string HelpTopic() const override { return "find-mean.html"; }
  void CalculateRange(const TValueArray& x, const TValueArray& y, TPointRange range,
                      std::span<double> results) const override;
};

// Population variance and deviation, and the sample deviation; NaN below two points.
class TDeviatSimpleSearch : public TSimpleSearch {
public:
  static constexpr const char* kSearchName = "Deviat";
  std::string_view SearchName() const override { return kSearchName; }
  std::string GetResultNames() const override { return "VAR (Sigma^2)\rSDEV (Sigma)\rSSDEV (S)"; }
  bool ResultsInRows() const override { return true; }
  std::string HelpTopic() const override { return "find-dev.html"; }
  void CalculateRange(const TValueArray& x, const TValueArray& y, TPointRange range,
                      std::span<double> results) const override;
};

// Allan variance for an averaging time of one sampling step:
// sum of squared successive differences / (2 (m - 1)); NaN below two points.
class TAllanSimpleSearch : public TSimpleSearch {
public:
  static constexpr const char* kSearchName = "Allan";
  std::string_view SearchName() const override { return kSearchName; }
  std::string GetResultNames() const override { return "AVAR\rADEV"; }
  bool ResultsInRows() const override { return true; }
  void CalculateRange(const TValueArray& x, const TValueArray& y, TPointRange range,
                      std::span<double> results) const override;
};

// MIN, MAX, P-P, MEAN, ADEV taken from its own MinMaxDelta, Mean and Allan searches.
class TCombined1SimpleSearch : public TSimpleSearch {
public:
  static constexpr const char* kSearchName = "Combined1";
  std::string_view SearchName() const override { return kSearchName; }
  std::string GetResultNames() const override { return "MIN\rMAX\rP-P\rMEAN\rADEV"; }
  bool ResultsInRows() const override { return true; }
  void CalculateRange(const TValueArray& x, const TValueArray& y, TPointRange range,
                      std::span<double> results) const override;

private:
  TMinMaxDeltaSimpleSearch m_minMaxDelta;
  TMeanSimpleSearch m_mean;
  TAllanSimpleSearch m_allan;
};

}  // namespace curvella
