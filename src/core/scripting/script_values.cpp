/*
 * Turns the two arrays a script returned into a graph on a plot. AddScriptGraph checks that the
 * counts match, merges the bad indexes of both and removes those points from both with
 * DropIndexes, then creates the graph only if points remain.
 */
#include "core/scripting/script_values.h"

#include <algorithm>

#include "core/base/texts.h"
#include "core/model/graph.h"
#include "core/model/plot.h"

namespace curvella {

namespace {

// Keeps the values whose index is not in the sorted list `drop`.
void DropIndexes(TValueArray& values, const std::vector<size_t>& drop) {
  if (drop.empty()) return;
  // Compacts in place in one pass: {a,b,c,d} with drop {1,3} gives {a,c}.
  size_t out = 0, d = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    if (d < drop.size() && drop[d] == i) {
      ++d;
      continue;
    }
    values[out++] = values[i];
  }
  values.resize(out);
}

}  // namespace

TGraph* AddScriptGraph(TPlot& plot, const std::string& title, TScriptValues x, TScriptValues y,
                       const TScriptReport& report) {
  if (x.Values.empty() && y.Values.empty()) return nullptr;
  if (x.Values.size() != y.Values.size()) {
    report(TxtFmt("ScriptErr_CountXY", {static_cast<std::int64_t>(x.Values.size()),
                                        static_cast<std::int64_t>(y.Values.size())}));
    return nullptr;
  }
  std::vector<size_t> drop;
  // Both lists are ascending, so the union is too, and an index bad in both appears once.
  std::set_union(x.BadIndexes.begin(), x.BadIndexes.end(), y.BadIndexes.begin(), y.BadIndexes.end(),
                 std::back_inserter(drop));
  DropIndexes(x.Values, drop);
  DropIndexes(y.Values, drop);
  // Both arrays have the same size here, so checking X is enough.
  if (x.Values.empty()) return nullptr;
  // As AddEmptyGraph, with a title the legend can show.
  TGraph* graph = plot.CreateGraph(title);
  plot.GraphAdded(graph);
  graph->SetValuesXY(std::move(x.Values), std::move(y.Values));
  return graph;
}

}  // namespace curvella
