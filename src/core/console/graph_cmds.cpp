// The commands that work on graphs and on the last result: overlap, sort,
// setPoint, plot, min/max, marks and regularity.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "core/base/error.h"
#include "core/base/texts.h"
#include "core/calc/derived_graphs.h"
#include "core/console/console.h"
#include "core/console/diagnostic_writer.h"
#include "core/console/standard_cmds.h"
#include "core/model/graph.h"
#include "core/model/plot.h"

namespace curvella {

namespace {

constexpr const char* kMsgNoDiagram = "There is no diagram.";

// The count is formatted through the "%d" in format, as in "12 point(s) calculated.".
std::string CountLine(const char* format, size_t count) { return FormatText(format, {count}); }

}  // namespace

// ---------------------------------------------------------------- overlap

std::string TOverlapGraphConCmd::Help() const {
  return "Command calculates overlap of two of selected graphs.\r\n\r\n"
         "Using:\r\n"
         "(X, Y1, Y2) = OVERLAP [all] [min=...] [max=...]\r\n"
         "  ALL - Create each-other overlapping.\r\n"
         "  MIN - Left limit of processed range.\r\n"
         "  MAX - Right limit of processed range.\r\n"
         "Use PLOT [Y1|Y2] command to plot the result (X,Y1) or (X,Y2). Plot both results if no arguments. "
         "Use MIN / MAX commands to minimize / maximize results - min(Y1, Y2) or max(Y1, Y2).\r\n\r\n"
         "Description:\r\n"
         "Of the two graphs, the one with more points in the common range is the reference. "
         "X and Y1 are copies of its points inside the range, with interpolated end points at the limits; "
         "Y2 are the values of the other graph interpolated at those X. "
         "With ALL the points of the other graph are added too, with the reference graph's values "
         "interpolated at them.";
}

TCmdResult TOverlapGraphConCmd::Execute(TConsole& console, const TCmdArgs& args) {
  IConsoleContext& ctx = console.Context();
  TGraphArray graphs = ctx.SelectedGraphs();
  // With fewer than two selected graphs, a diagram that holds exactly two graphs supplies both, in
  // diagram order.
  if (graphs.size() < 2) {
    TPlot* plot = ctx.CurrentPlot();
    if (plot && plot->GraphCount() == 2) graphs = {plot->GraphAt(0), plot->GraphAt(1)};
  }
  if (graphs.size() < 2) return console.Refuse("At least two graphs must be selected.");

  bool merge = false;
  TResampleLimits limits;
  // Unrecognised words are ignored. min= and max= match without case, a later repeat overrides an
  // earlier one, and a bad number throws.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (SameText(word, "all")) merge = true;
    else if (StartsWithText(word, "min=")) limits.Lo = ArgToFloat(word.substr(4));
    else if (StartsWithText(word, "max=")) limits.Hi = ArgToFloat(word.substr(4));
  }

  // Only the first two graphs take part, even when more are selected.
  const TGraph& a = *graphs[0];
  const TGraph& b = *graphs[1];
  TCombinedPair pair = ResampleGraphs(a.ValuesX(), a.ValuesY(), b.ValuesX(), b.ValuesY(), merge, limits);
  // The count goes to the diagnostic writer, so it reaches no one when no sink is connected.
  ctx.Diagnostics().Write(CountLine("%d point(s) calculated.", pair.X.size()));
  auto result = std::make_unique<TOverlapResult>();
  result->X = std::move(pair.X);
  result->Y1 = std::move(pair.Y1);
  result->Y2 = std::move(pair.Y2);
  // This replaces any previous last result, including one made by min or max.
  console.SetLastResult(std::move(result));
  return TCmdResult::Done;
}

// ---------------------------------------------------------------- sort

std::string TMiscGraphConCmds::Description() const { return HelpLine("sort", "Sort selected graph."); }

TCmdResult TMiscGraphConCmds::Execute(TConsole& console, const TCmdArgs& args) {
  // Only the keyword sort belongs to this class; any other keyword answers NotMine so the next
  // class is tried.
  if (!SameText(args[0], "sort")) return TCmdResult::NotMine;
  IConsoleContext& ctx = console.Context();
  TPlot* plot = ctx.CurrentPlot();
  if (!plot || plot->IsEmpty()) return console.Refuse(kMsgPlotEmpty);
  TGraph* graph = ctx.CurrentGraph();
  // With no current graph the command answers Done and changes nothing.
  if (!graph) return TCmdResult::Done;

  // A stable sort by X that moves Y along; a not-a-number X sorts last so
  // that the order stays a strict one.
  const TValueArray& x = graph->ValuesX();
  const TValueArray& y = graph->ValuesY();
  std::vector<size_t> order(x.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // A NaN X is never less than anything, and any number is less than NaN. Example: X {3, NaN, 1}
  // gives order {2, 0, 1}, so X becomes {1, 3, NaN}; points with equal X keep their order.
  std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) {
    if (std::isnan(x[i])) return false;
    return std::isnan(x[j]) || x[i] < x[j];
  });
  TValueArray sx(x.size()), sy(y.size());
  for (size_t k = 0; k < order.size(); ++k) {
    sx[k] = x[order[k]];
    sy[k] = y[order[k]];
  }
  // Both arrays are replaced before the diagram is told the graph changed.
  graph->MutableValuesX() = std::move(sx);
  graph->MutableValuesY() = std::move(sy);
  plot->GraphChanged(graph);
  return TCmdResult::Done;
}

// ---------------------------------------------------------------- setPoint

std::string TSetGraphValueConCmd::Help() const {
  return Description() +
         "\r\n\r\nUsing:\r\n"
         "SETPOINT X|Y index value\r\n"
         "  X or Y - Point coord to be set.\r\n"
         "  INDEX  - Unity based index of point.\r\n"
         "  VALUE  - New point coord value.\r\n"
         "\r\nExample:\r\n"
         "SETPOINT Y 5 25.6\r\n"
         "Set Y value of 5-th point to value 25.6.";
}

TCmdResult TSetGraphValueConCmd::Execute(TConsole& console, const TCmdArgs& args) {
  // The keyword plus coord, index and value are required.
  if (args.size() < 4) return console.Refuse("Not enough parameters.");
  IConsoleContext& ctx = console.Context();
  TPlot* plot = ctx.CurrentPlot();
  if (!plot || plot->IsEmpty()) return console.Refuse(kMsgPlotEmpty);

  // Only the first letter counts, so "xpos" acts as X; an empty word gives an empty coord, which
  // is thrown as illegal.
  const std::string coord = UpperCase(args[1].substr(0, 1));
  // The one-based index becomes zero-based: "5" becomes 4.
  const long long index = ArgToInt(args[2]) - 1;
  // Both numbers are parsed before the coord letter is checked, so a bad number throws first.
  const double value = ArgToFloat(args[3]);
  TGraph* graph = ctx.CurrentGraph();
  // With no current graph nothing is set, yet the answer is Done.
  if (coord == "X") {
    if (graph) graph->SetValueX(index, value);
  } else if (coord == "Y") {
    if (graph) graph->SetValueY(index, value);
  } else {
    throw ECurvellaError::Plain("Illegal coord marker: " + coord);
  }
  return TCmdResult::Done;
}

// ---------------------------------------------------------------- plot

TCmdResult TPlotResultConCmd::Execute(TConsole& console, const TCmdArgs&) {
  TConsoleResult* last = console.LastResult();
  // The kind of the last result chooses the output: an overlap result gives two graphs, a graph
  // result gives one.
  auto* overlap = dynamic_cast<TOverlapResult*>(last);
  auto* graphResult = dynamic_cast<TGraphResult*>(last);
  if (!overlap && !graphResult) return console.Refuse("There is no valid data to plot.");
  TPlot* plot = console.Context().CurrentPlot();
  if (!plot) return console.Refuse(kMsgNoDiagram);

  // The result stays for further commands: the graphs get copies.
  auto add = [plot](const TValueArray& x, const TValueArray& y, const std::string& source, const std::string& title) {
    // Copies are handed over so that the last result keeps its arrays for later plot, min or max
    // commands.
    TValueArray cx = x, cy = y;
    plot->AddGraph(std::make_unique<TGraphAppendParams>(&cx, &cy, source, title), nullptr);
  };
  if (overlap) {
    // The overlap graphs get fixed sources and titles; a graph result gets its own Source and an
    // empty title.
    add(overlap->X, overlap->Y1, "overlap1", "overlap1");
    add(overlap->X, overlap->Y2, "overlap2", "overlap2");
  } else {
    add(graphResult->X, graphResult->Y, graphResult->Source, "");
  }
  return TCmdResult::Done;
}

// ---------------------------------------------------------------- min, max

std::string TMinMaxConCmd::Description() const {
  std::string text = HelpLine("min", "Minimize result of previous command.");
  // The '\0' separates the two help lines, which HelpLines splits apart again.
  text += '\0';
  text += HelpLine("max", "Maximize result of previous command.");
  return text;
}

TCmdResult TMinMaxConCmd::Execute(TConsole& console, const TCmdArgs& args) {
  // One class serves both keywords; any other keyword answers NotMine.
  const bool isMin = SameText(args[0], "min");
  if (!isMin && !SameText(args[0], "max")) return TCmdResult::NotMine;
  auto* overlap = dynamic_cast<TOverlapResult*>(console.LastResult());
  // Only an overlap result can be processed; a min or max result cannot be processed again.
  if (!overlap) return console.Refuse("There is no valid data to process.");

  auto result = std::make_unique<TGraphResult>();
  result->X = overlap->X;
  result->Y.resize(overlap->X.size());
  for (size_t i = 0; i < result->Y.size(); ++i) {
    // With NaN the comparison fails, so the second value wins: min(2, NaN) is NaN but min(NaN, 2)
    // is 2.
    const double a = overlap->Y1[i], b = overlap->Y2[i];
    // The first value wins only when strictly smaller (larger).
    result->Y[i] = isMin ? (a < b ? a : b) : (a > b ? a : b);
  }
  // This Source becomes the graph's source when plot adds the result.
  result->Source = isMin ? "min(overlap)" : "max(overlap)";
  console.Context().Diagnostics().Write(CountLine("%d point(s) processed.", result->Y.size()));
  console.SetLastResult(std::move(result));
  return TCmdResult::Done;
}

// ---------------------------------------------------------------- marks

std::string TPointMarksConCmd::Help() const {
  return Description() +
         "\r\n\r\nUsing:\r\n"
         "MARKS [all] [on|off|toggle]\r\n"
         "  ALL    - process all graphs, only selected otherwise.\r\n"
         "  ON     - show markers. Default value.\r\n"
         "  OFF    - hide markers.\r\n"
         "  TOGGLE - show hidden markers and hide visible.";
}

TCmdResult TPointMarksConCmd::Execute(TConsole& console, const TCmdArgs& args) {
  enum class TMode { Show, Hide, Toggle };
  bool all = false;
  TMode mode = TMode::Show;
  // From the last word to the first, so the first of "off" and "toggle" wins.
  for (size_t i = args.size() - 1; i >= 1; --i) {
    if (SameText(args[i], "all")) all = true;
    else if (SameText(args[i], "off")) mode = TMode::Hide;
    else if (SameText(args[i], "toggle")) mode = TMode::Toggle;
  }
  IConsoleContext& ctx = console.Context();
  TPlot* plot = ctx.CurrentPlot();
  // With no diagram the command answers Done silently.
  if (!plot) return TCmdResult::Done;
  TGraphArray graphs;
  // With all, every graph of the diagram is used; otherwise the selected graphs, or the current
  // graph alone.
  if (all) {
    for (size_t i = 0; i < plot->GraphCount(); ++i) graphs.push_back(plot->GraphAt(i));
  } else {
    graphs = ctx.SelectedGraphs();
  }
  for (TGraph* g : graphs) {
    bool& visible = g->Series().Format().Pointer.Visible;
    // Toggle flips each graph on its own, so graphs with mixed states stay mixed, each reversed.
    visible = mode == TMode::Show ? true : mode == TMode::Hide ? false : !visible;
  }
  // The chart is told of the change only when at least one graph was touched.
  if (!graphs.empty()) plot->Chart().Changed();
  return TCmdResult::Done;
}

// ---------------------------------------------------------------- regularity

std::string TRegularityComCmd::Help() const {
  return Description() + " Regularity shows distance between adjacent points: X[i] - X[i-1]. " +
         "For normal regular graph regularity should be straight line parallel to the X axis.";
}

TCmdResult TRegularityComCmd::Execute(TConsole& console, const TCmdArgs&) {
  IConsoleContext& ctx = console.Context();
  const TGraphArray graphs = ctx.SelectedGraphs();
  TPlot* plot = ctx.CurrentPlot();
  // Both a diagram and at least one selected or current graph are required.
  if (graphs.empty() || !plot) return console.Refuse(kMsgPlotEmpty);
  AddRegularity(*plot, graphs);
  return TCmdResult::Done;
}

}  // namespace curvella
