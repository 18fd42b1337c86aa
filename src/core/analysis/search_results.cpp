/*
 * Holds one search and a list of graph lines, each with its diagram, its last values and an X
 * order cache. AddGraphs and the remove calls edit the list. Run stores the limits in the search
 * and then computes the lines in order.
 */
#include "core/analysis/search_results.h"

#include <algorithm>

#include "core/model/graph.h"

namespace curvella {

TSearchResults::TSearchResults(std::unique_ptr<TSimpleSearch> search, const TGraphArray& graphs)
    : m_search(std::move(search)), m_resultNames(m_search->ResultNames()) {
  AddGraphs(graphs);
}

int TSearchResults::IndexOf(const TGraph* graph) const {
  for (size_t i = 0; i < m_lines.size(); ++i)
    if (m_lines[i].Graph == graph) return static_cast<int>(i);
  return -1;
}

size_t TSearchResults::AddGraphs(const TGraphArray& graphs) {
  size_t added = 0;
  for (TGraph* g : graphs) {
    // Null entries and graphs already listed are skipped; the diagram is recorded now so that
    // RemoveGraphsOf still works after the graph is gone.
    if (!g || IndexOf(g) >= 0) continue;
    m_lines.push_back({g, g->Plot(), {}, {}});
    ++added;
  }
  return added;
}

bool TSearchResults::RemoveGraph(const TGraph* graph) {
  const int i = IndexOf(graph);
  if (i < 0) return false;
  m_lines.erase(m_lines.begin() + i);
  return true;
}

size_t TSearchResults::RemoveGraphsOf(const TPlot* plot) {
  const size_t before = m_lines.size();
  std::erase_if(m_lines, [plot](const TLine& line) { return line.Plot == plot; });
  return before - m_lines.size();
}

void TSearchResults::Run(double x1, double x2) {
  m_search->SetLimits(x1, x2);
  // One buffer is reused for every line and copied into each line's Values.
  TSearchValues values;
  for (TLine& line : m_lines) {
    m_search->Calculate(*line.Graph, values, &line.Order);
    line.Values = values;
  }
}

void TSearchResults::ClearValues() {
  for (TLine& line : m_lines) line.Values.clear();
}

std::optional<double> TSearchResults::Value(size_t line, size_t result) const {
  const TSearchValues& values = m_lines.at(line).Values;
  // A line that has not been computed has no values and gives nullopt for any result; a line index
  // out of range throws through at().
  if (result >= values.size()) return std::nullopt;
  return values[result];
}

}  // namespace curvella
