// What a script hands back, as the program takes it: two arrays of numbers
// with the places of elements that were no numbers, and the rule that turns
// them into a graph (or into a message).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/model/value_types.h"

namespace curvella {

class TPlot;
class TGraph;

struct TScriptValues {
  TValueArray Values;           // every element, a bad one as NaN so indexes stay
  std::vector<size_t> BadIndexes;  // ascending
};

using TScriptReport = std::function<void(const std::string& message)>;

// Adds the graph of X and Y to the plot and returns it, or reports why not:
// different counts (ScriptErr_CountXY). A bad element drops its point from
// both arrays, so X and Y never shift against each other. Nothing at all, or
// nothing left, adds nothing and says nothing. The graph is titled after the script.
TGraph* AddScriptGraph(TPlot& plot, const std::string& title, TScriptValues x, TScriptValues y,
                       const TScriptReport& report);

}  // namespace curvella
