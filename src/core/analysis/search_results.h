// The results of one search over a list of graphs: the graphs in display
// order, each with its values of the last run (or none yet). The search
// window shows it through TSearchTable and keeps it in step with the project
// through TSearchSession.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis/simple_search.h"
#include "core/model/graph_array.h"

namespace curvella {

class TGraph;
class TPlot;

class TSearchResults {
public:
  // Graphs are not owned; a graph listed twice is kept once.
  TSearchResults(std::unique_ptr<TSimpleSearch> search, const TGraphArray& graphs);

  TSimpleSearch& Search() { return *m_search; }
  const TSimpleSearch& Search() const { return *m_search; }
  const std::vector<std::string>& ResultNames() const { return m_resultNames; }

  size_t GraphCount() const { return m_lines.size(); }
  TGraph* Graph(size_t line) const { return m_lines.at(line).Graph; }
  // The diagram the graph belonged to when it was listed: still known after
  // the graph itself is gone.
  TPlot* PlotOf(size_t line) const { return m_lines.at(line).Plot; }
  int IndexOf(const TGraph* graph) const;

  // Appends the graphs not already listed, in order, with empty cells (the
  // values are not computed). Returns how many were added.
  size_t AddGraphs(const TGraphArray& graphs);
  bool RemoveGraph(const TGraph* graph);
  // Forgets every graph listed with that diagram without touching the graphs,
  // which may already be released. Returns how many were forgotten.
  size_t RemoveGraphsOf(const TPlot* plot);
  void RemoveAllGraphs() { m_lines.clear(); }

  // Stores the limits in ascending order in the search and computes every
  // graph in order (on ascending X a limited range is found by binary search). An error stops the run and passes on: graphs before the
  // failing one keep their new values, the others their previous ones.
  void Run(double x1, double x2);
  void ClearValues();

  // Empty while the graph has not been computed since it was listed or cleared.
  std::optional<double> Value(size_t line, size_t result) const;

private:
  struct TLine {
    TGraph* Graph;
    TPlot* Plot;
    TSearchValues Values;  // empty: not computed
    TXOrderCache Order;    // so that moving a limit on a long graph stays quick
  };

  std::unique_ptr<TSimpleSearch> m_search;
  std::vector<std::string> m_resultNames;
  std::vector<TLine> m_lines;
};

}  // namespace curvella
