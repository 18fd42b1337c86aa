#include "core/analysis/simple_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/fp_guard.h"
#include "core/model/graph.h"

namespace curvella {

std::vector<std::string> SplitNames(std::string_view text) {
  std::vector<std::string> names;
  if (text.empty()) return names;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\r', start);
    names.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return names;
}

std::vector<std::string> TSimpleSearch::ResultNames() const { return SplitNames(GetResultNames()); }
std::vector<std::string> TSimpleSearch::ParamNames() const { return SplitNames(GetParamNames()); }

void TSimpleSearch::SetParam(size_t index, double value) {
  if (index < Params.size()) Params[index] = value;
}

void TSimpleSearch::SetLimits(double a, double b) {
  X1 = std::min(a, b);
  X2 = std::max(a, b);
}

TPointRange TSimpleSearch::PointsInLimits(const TValueArray& x) const {
  const size_t n = x.size();
  if (X1 == X2) return {0, n};
  const double lo = std::min(X1, X2);
  const double hi = std::max(X1, X2);
  // Quiet comparisons: a NaN X must not raise the invalid-operation flag.
  size_t first = 0;
  while (first < n && std::isless(x[first], lo)) ++first;
  size_t last = first;
  while (last < n && !std::isgreater(x[last], hi)) ++last;
  return {first, last - first};
}

void TSimpleSearch::Calculate(const TGraph& graph, TSearchValues& results) const {
  results.assign(ResultCount(), std::numeric_limits<double>::quiet_NaN());
  const TValueArray& x = graph.ValuesX();
  const TValueArray& y = graph.ValuesY();
  TPointRange range = PointsInLimits(x);
  // Arrays of unequal length are a broken graph; read only what both hold.
  if (range.First >= y.size()) range.Count = 0;
  else range.Count = std::min(range.Count, y.size() - range.First);
  if (range.Count == 0) return;
  FpGuard([&] { CalculateRange(x, y, range, results); });
}

TSearchValues TSimpleSearch::Calculate(const TGraph& graph) const {
  TSearchValues results;
  Calculate(graph, results);
  return results;
}

}  // namespace curvella
