// The base of the searches: a search computes a fixed list of numbers for one
// graph over the points between its X limits. Searches are plain calculators;
// the graph list and the result table live in TSearchResults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/value_types.h"

namespace curvella {

class TGraph;

// Whether a graph's X never descends (a NaN counts as descending), asked
// again only when the graph's values changed: a limited search on ascending
// X finds its range by binary search instead of walking the array.
class TXOrderCache {
public:
  bool IsAscending(const TGraph& graph);

private:
  bool m_known = false;
  bool m_ascending = false;
  std::uint64_t m_revision = 0;
  const double* m_data = nullptr;
  size_t m_size = 0;
};

bool IsAscending(const TValueArray& x);

using TSearchValues = std::vector<double>;

// A run of consecutive points of a graph: [First, First + Count).
struct TPointRange {
  size_t First = 0;
  size_t Count = 0;
};

class TSimpleSearch {
public:
  TSimpleSearch() = default;
  virtual ~TSimpleSearch() = default;
  TSimpleSearch(const TSimpleSearch&) = delete;
  TSimpleSearch& operator=(const TSimpleSearch&) = delete;

  // The registered name, also the search window's caption.
  virtual std::string_view SearchName() const = 0;
  // Names separated by "\r", in the order Calculate writes the values.
  virtual std::string GetResultNames() const = 0;
  virtual std::string GetParamNames() const { return {}; }
  // Whether result names are rows and graphs columns in the initial layout.
  virtual bool ResultsInRows() const { return false; }
  virtual std::string HelpTopic() const { return {}; }
  // The result that holds a point's 1-based index, or -1.
  virtual int IndexResult() const { return -1; }

  std::vector<std::string> ResultNames() const;
  std::vector<std::string> ParamNames() const;
  size_t ResultCount() const { return ResultNames().size(); }

  // No current search has parameters; the store is kept for those that will.
  std::vector<double> Params;
  // An index outside Params does nothing.
  void SetParam(size_t index, double value);

  // X1 = X2 means the whole graph.
  double X1 = 0;
  double X2 = 0;
  // Stores the limits in ascending order.
  void SetLimits(double a, double b);

  // From the first point with X >= X1, walking in array order, up to the
  // first point with X > X2 (X is taken to be ascending). Limits stored the
  // wrong way round are used as if swapped.
  TPointRange PointsInLimits(const TValueArray& x) const;
  // The same range; with ascending X found by binary search.
  TPointRange PointsInLimits(const TValueArray& x, bool ascending) const;

  // One graph's results over the points in the limits, stored as 64-bit
  // values. No point in the limits gives NaN for every result. Division by
  // zero, invalid operations and overflow raise EMathError.
  // The points with X within the limits count, in any X order: a binary search
  // where X ascends, a scan otherwise. order: remembers per graph whether its X
  // ascends (null: looked at each time).
  void Calculate(const TGraph& graph, TSearchValues& results, TXOrderCache* order = nullptr) const;
  TSearchValues Calculate(const TGraph& graph) const;

  // The computation itself over a range known to hold at least one point;
  // results has ResultCount() elements. Floating-point flags are checked by
  // the caller.
  virtual void CalculateRange(const TValueArray& x, const TValueArray& y, TPointRange range,
                              std::span<double> results) const = 0;

private:
  void CalculateScattered(const TValueArray& x, const TValueArray& y, TSearchValues& results) const;
};

// Splits a "\r"-separated list of names; an empty text gives no names.
std::vector<std::string> SplitNames(std::string_view text);

}  // namespace curvella
