// The main-window actions that curvella-cli can run with "exec": those whose
// work is in the core and needs no window, no dialog and no chart view.
#include <algorithm>

#include "cli/cli_context.h"
#include "core/calc/derived_graphs.h"
#include "core/calc/graph_ops.h"
#include "core/model/graph.h"
#include "core/model/plot.h"

namespace curvella {

namespace {

// Graph commands do nothing on an empty diagram, as in the main window.
template <class F>
void OnSelected(TCliContext& cli, F&& f) {
  // Without a diagram, or with one that holds no graphs, the action does nothing; f also runs only
  // when SelectedGraphs gives at least one graph.
  TPlot* plot = cli.CurrentPlot();
  if (!plot || plot->IsEmpty()) return;
  const TGraphArray graphs = cli.SelectedGraphs();
  if (!graphs.empty()) f(*plot, graphs);
}

// Moves the current diagram by step places and wraps around at both ends; a project without
// diagrams is left alone.
void StepPlot(TCliContext& cli, int step) {
  TPlots& plots = cli.Project();
  if (plots.Count() == 0) return;
  const int n = static_cast<int>(plots.Count());
  const int index = plots.IndexOf(cli.CurrentPlot());
  // The double modulo keeps a negative sum inside 0..n-1. For example, with n = 3, index 0 and
  // step -1 give ((-1 % 3) + 3) % 3 = 2, the last diagram. CurrentPlot always gives a listed
  // diagram here, because the project has at least one.
  cli.SetCurrentPlot(plots.Items(static_cast<size_t>(((index + step) % n + n) % n)));
}

// With inverse false, every visible series is selected. With inverse true, exactly the series that
// were not selected before are selected, whether visible or not.
void SelectWhere(TCliContext& cli, bool inverse) {
  TPlot* plot = cli.CurrentPlot();
  if (!plot) return;
  TChart& chart = plot->Chart();
  // The choice is collected first and applied after ClearSelection, because the inverse test reads
  // the very selection that ClearSelection empties.
  std::vector<TLineSeries*> chosen;
  for (size_t i = 0; i < chart.SeriesCount(); ++i) {
    TLineSeries* s = chart.SeriesAt(i);
    const auto& sel = chart.SelectedSeries();
    const bool selected = std::find(sel.begin(), sel.end(), s) != sel.end();
    if (inverse ? !selected : s->Visible) chosen.push_back(s);
  }
  chart.ClearSelection();
  for (TLineSeries* s : chosen) chart.SelectSeries(s);
}

// Axis limits are part of the chart's appearance: saved with the project,
// without marking it modified.
void AutoLimits(TCliContext& cli, bool x, bool y) {
  // Without a current diagram nothing changes; Changed runs once, after whichever axes were
  // switched to automatic.
  TPlot* plot = cli.CurrentPlot();
  if (!plot) return;
  TChart& chart = plot->Chart();
  if (x) chart.BottomAxis.SetAutomatic(true);
  if (y) chart.LeftAxis.SetAutomatic(true);
  chart.Changed();
}

}  // namespace

// Built on the first call and shared by every context. ExecuteAction scans this list in order, so
// the entry order decides which entry a name finds first.
const std::vector<TCliAction>& TCliContext::Actions() {
  static const std::vector<TCliAction> actions = {
      {"ProjectNew", "new project with one empty diagram", [](TCliContext& cli) { cli.NewProject(); }},
      {"ProjectSave", "save the project under its own file name", [](TCliContext& cli) { cli.SaveProject({}); }},
      {"DiagNew", "add a diagram and make it current",
       [](TCliContext& cli) { cli.SetCurrentPlot(cli.Project().AddPlot()); }},
      {"ResSelectNextPlot", "make the next diagram current", [](TCliContext& cli) { StepPlot(cli, 1); }},
      {"ResSelectPrevPlot", "make the previous diagram current", [](TCliContext& cli) { StepPlot(cli, -1); }},
      {"EditUndo", "undo the last change",
       [](TCliContext& cli) {
         // Undo runs only when the history has a command to undo, so on an empty history the
         // action does nothing.
         if (cli.History().UndoCommand()) cli.History().Undo();
       }},
      {"EditRedo", "redo the last undone change",
       [](TCliContext& cli) {
         // Redo likewise runs only when there is an undone command to repeat.
         if (cli.History().RedoCommand()) cli.History().Redo();
       }},
      {"EditSelectAll", "select every visible graph", [](TCliContext& cli) { SelectWhere(cli, false); }},
      {"EditSelectInverse", "invert the selection", [](TCliContext& cli) { SelectWhere(cli, true); }},
      {"ModAxesSwap", "swap X and Y of the selected graphs",
       [](TCliContext& cli) { OnSelected(cli, [](TPlot& p, const TGraphArray& g) { ModSwapAxes(p, g); }); }},
      {"ModFlipX", "flip the selected graphs along X",
       [](TCliContext& cli) { OnSelected(cli, [](TPlot& p, const TGraphArray& g) { ModFlipX(p, g); }); }},
      {"ModFlipY", "flip the selected graphs along Y",
       [](TCliContext& cli) { OnSelected(cli, [](TPlot& p, const TGraphArray& g) { ModFlipY(p, g); }); }},
      {"PlotDeriv", "first derivative of each selected graph",
       [](TCliContext& cli) { OnSelected(cli, [](TPlot& p, const TGraphArray& g) { AddDerivatives(p, g); }); }},
      {"PlotDeriv2", "second derivative of each selected graph",
       [](TCliContext& cli) { OnSelected(cli, [](TPlot& p, const TGraphArray& g) { AddDerivatives2(p, g); }); }},
      {"LimitAuto", "automatic limits for both axes", [](TCliContext& cli) { AutoLimits(cli, true, true); }},
      {"LimitAutoX", "automatic limits of the X axis", [](TCliContext& cli) { AutoLimits(cli, true, false); }},
      {"LimitAutoY", "automatic limits of the Y axis", [](TCliContext& cli) { AutoLimits(cli, false, true); }},
  };
  return actions;
}

}  // namespace curvella
