/*
 * Holds what every search shares. It splits the "\r"-separated name lists, keeps the X limits in
 * order, picks the points between them and drives the calculator. Calculate first sets every
 * result to NaN and then decides whether X ascends, remembered across calls by a TXOrderCache when
 * one is given. For ascending X it cuts one range by walking or by binary search. For unordered X
 * it gathers the in-limit points into new arrays. Either way the concrete CalculateRange runs
 * under FpGuard.
 */
#include "core/analysis/simple_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/fp_guard.h"
#include "core/model/graph.h"

namespace curvella {

std::vector<std::string> SplitNames(std::string_view text) {
  std::vector<std::string> names;
  // An empty text gives no names, but a trailing "\r" still yields a final empty name: "A\r"
  // splits into "A" and "".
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
  // Equal limits take every point, NaN X included.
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

TPointRange TSimpleSearch::PointsInLimits(const TValueArray& x, bool ascending) const {
  // For limits 2 and 5 over X = {1, 2, 3, 5, 6}, both paths give First 1 and Count 3.
  if (!ascending || X1 == X2) return PointsInLimits(x);
  const double lo = std::min(X1, X2);
  const double hi = std::max(X1, X2);
  // Same bounds as the walk: first X >= lo, then the first X > hi.
  const auto first = std::lower_bound(x.begin(), x.end(), lo);
  const auto last = std::upper_bound(first, x.end(), hi);
  return {static_cast<size_t>(first - x.begin()), static_cast<size_t>(last - first)};
}

bool IsAscending(const TValueArray& x) {
  const size_t n = x.size();
  if (n == 0) return true;
  // A single NaN gives the loop nothing to compare, so the first element is tested here.
  if (std::isnan(x[0])) return false;
  // Quiet comparison: false at a NaN, and no invalid-operation flag raised.
  for (size_t i = 1; i < n; ++i)
    if (!std::islessequal(x[i - 1], x[i])) return false;
  return true;
}

bool TXOrderCache::IsAscending(const TGraph& graph) {
  const TValueArray& x = graph.ValuesX();
  const std::uint64_t revision = graph.Series().Revision();
  // A different data pointer or size also counts as a change, not only a new revision, so a
  // replaced array refreshes the cache.
  if (!m_known || revision != m_revision || x.data() != m_data || x.size() != m_size) {
    m_ascending = curvella::IsAscending(x);
    m_known = true;
    m_revision = revision;
    m_data = x.data();
    m_size = x.size();
  }
  return m_ascending;
}

void TSimpleSearch::Calculate(const TGraph& graph, TSearchValues& results, TXOrderCache* order) const {
  results.assign(ResultCount(), std::numeric_limits<double>::quiet_NaN());
  const TValueArray& x = graph.ValuesX();
  const TValueArray& y = graph.ValuesY();
  // Equal limits skip the order test, since the whole graph is then taken in array order.
  const bool ascending = X1 == X2 || (order ? order->IsAscending(graph) : curvella::IsAscending(x));
  if (!ascending) return CalculateScattered(x, y, results);
  // With equal limits PointsInLimits returns the whole array, so the binary search is asked for
  // only when limits are set.
  TPointRange range = PointsInLimits(x, X1 != X2);
  // Arrays of unequal length are a broken graph; read only what both hold.
  if (range.First >= y.size()) range.Count = 0;
  else range.Count = std::min(range.Count, y.size() - range.First);
  if (range.Count == 0) return;
  // Only the calculator runs under FpGuard; the range and order work above is outside the flag
  // check.
  FpGuard([&] { CalculateRange(x, y, range, results); });
}

// X in no order: the points within the limits lie anywhere. They are taken in
// array order, and an index result names the point in the graph.
void TSimpleSearch::CalculateScattered(const TValueArray& x, const TValueArray& y, TSearchValues& results) const {
  const double lo = std::min(X1, X2);
  const double hi = std::max(X1, X2);
  const size_t n = std::min(x.size(), y.size());
  TValueArray xs, ys;
  std::vector<size_t> at;
  for (size_t i = 0; i < n; ++i)
    if (std::islessequal(lo, x[i]) && std::islessequal(x[i], hi)) {
      xs.push_back(x[i]);
      ys.push_back(y[i]);
      at.push_back(i);
    }
  if (xs.empty()) return;
  FpGuard([&] { CalculateRange(xs, ys, {0, xs.size()}, results); });
  const int slot = IndexResult();
  // The index written so far counts positions in xs, not in the graph.
  if (slot < 0 || static_cast<size_t>(slot) >= results.size() || !std::isfinite(results[slot])) return;
  const size_t k = static_cast<size_t>(results[slot]);
  // at maps the position back to the graph: if points 4, 9 and 12 lie in the limits and the search
  // reports 2, the result becomes 10.
  if (k >= 1 && k <= at.size()) results[slot] = static_cast<double>(at[k - 1] + 1);
}

TSearchValues TSimpleSearch::Calculate(const TGraph& graph) const {
  TSearchValues results;
  Calculate(graph, results);
  return results;
}

}  // namespace curvella
