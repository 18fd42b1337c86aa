/*
 * Undo commands for graph and diagram edits. Four record the prior state when made and exchange it
 * with the live one in Swap, so one call both undoes and redoes; the other three take an object
 * out and put it back. Graphs are held through shared_from_this, so a graph out of its diagram
 * stays alive while a command holds it.
 */
#include "core/undo/graph_commands.h"

#include "core/base/texts.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/model/plots.h"

namespace curvella {

TTitleEditCommand::TTitleEditCommand(TGraph& graph)
    : TKavUndoCommand(Txt("Undo_TitleGraph")),
      m_graph(graph.shared_from_this()),
      m_title(graph.Title()),
      m_autoTitle(graph.AutoTitle) {}

TTitleEditCommand::TTitleEditCommand(TPlot& plot)
    : TKavUndoCommand(Txt("Undo_TitlePlot")), m_plot(&plot), m_title(plot.Title()) {}

// Reads the live values before writing the stored ones, so the next Swap restores them; only the
// graph branch carries AutoTitle.
void TTitleEditCommand::Swap() {
  if (m_graph) {
    std::string title = m_graph->Title();
    const bool autoTitle = m_graph->AutoTitle;
    m_graph->SetTitle(m_title);
    m_graph->AutoTitle = m_autoTitle;
    m_title = std::move(title);
    m_autoTitle = autoTitle;
  } else {
    std::string title = m_plot->Title();
    m_plot->SetTitle(m_title);
    m_title = std::move(title);
  }
}

TGraphAppendCommand::TGraphAppendCommand(TGraph& graph)
    : TKavUndoCommand(Txt("Undo_AddGraph")), m_graph(graph.shared_from_this()) {}

void TGraphAppendCommand::Undo() { m_graph->Plot()->RemoveGraph(m_graph.get()); }
void TGraphAppendCommand::Redo() { m_graph->Plot()->InsertGraph(m_graph, -1); }

TGraphDeleteCommand::TGraphDeleteCommand(TGraph& graph, int index)
    : TKavUndoCommand(Txt("Undo_DeleteGraph")), m_graph(graph.shared_from_this()), m_index(index) {}

void TGraphDeleteCommand::Undo() { m_graph->Plot()->InsertGraph(m_graph, m_index); }
void TGraphDeleteCommand::Redo() { m_graph->Plot()->RemoveGraph(m_graph.get()); }

TPlotAppendCommand::TPlotAppendCommand(TPlots& plots, TPlot& plot, std::string title)
    : TKavUndoCommand(std::move(title)), m_plots(plots), m_plot(&plot) {}

// The index is read at each undo, just before detaching, so redo puts the diagram back where it
// last stood.
void TPlotAppendCommand::Undo() {
  m_index = m_plots.IndexOf(m_plot);
  m_detached = m_plots.DetachPlot(m_plot);
}

void TPlotAppendCommand::Redo() {
  // Before any Undo nothing is detached and Redo does nothing; the move empties m_detached again.
  if (m_detached) m_plots.InsertPlot(std::move(m_detached), m_index);
}

namespace {
const char* ReversibleTitle(TReversibleKind kind) {
  switch (kind) {
    case TReversibleKind::SwapXY: return "Undo_SwapXY";
    case TReversibleKind::FlipX: return "Undo_FlipX";
    case TReversibleKind::FlipY: return "Undo_FlipY";
  }
  return "Undo_SwapXY";
}
}  // namespace

TReversibleGraphCommand::TReversibleGraphCommand(TReversibleKind kind, const std::vector<TGraph*>& graphs)
    : TKavUndoCommand(Txt(ReversibleTitle(kind))), m_kind(kind) {
  m_graphs.reserve(graphs.size());
  m_formulas.resize(graphs.size());
  for (size_t i = 0; i < graphs.size(); ++i) {
    m_graphs.push_back(graphs[i]->shared_from_this());
    // Each graph's formula is exchanged into its pre-sized, empty slot, so the graph holds none
    // while the change stands.
    graphs[i]->ExchangeFormula(m_formulas[i]);
  }
}

void TReversibleGraphCommand::Swap() {
  // Formulas go back first, then the self-inverse change is applied, so the same steps serve undo
  // and redo.
  for (size_t i = 0; i < m_graphs.size(); ++i) m_graphs[i]->ExchangeFormula(m_formulas[i]);
  for (auto& g : m_graphs) {
    switch (m_kind) {
      case TReversibleKind::SwapXY: g->SwapXY(); break;
      case TReversibleKind::FlipX: g->FlipX(); break;
      case TReversibleKind::FlipY: g->FlipY(); break;
    }
  }
}

TFullDataGraphCommand::TFullDataGraphCommand(TGraph& graph, const std::string& undoName)
    : TKavUndoCommand(undoName.empty() ? std::string() : Txt(undoName)),
      m_graph(graph.shared_from_this()),
      m_x(graph.ValuesX()),
      m_y(graph.ValuesY()),
      m_xTime(graph.XIsTime),
      m_yTime(graph.YIsTime) {
  // Exchanging with the empty m_formula moves the graph's formula into the command.
  graph.ExchangeFormula(m_formula);
}

void TFullDataGraphCommand::Swap() {
  // Exchanged without copying: the recorded arrays go in, the live ones come out.
  m_graph->MutableValuesX().swap(m_x);
  m_graph->MutableValuesY().swap(m_y);
  std::swap(m_graph->XIsTime, m_xTime);
  std::swap(m_graph->YIsTime, m_yTime);
  m_graph->ExchangeFormula(m_formula);
  // A graph in a diagram is reported to it; one outside a diagram only refreshes its own series.
  if (TPlot* plot = m_graph->Plot()) plot->GraphChanged(m_graph.get());
  else m_graph->UpdateSeries();
}

TEditFormulaCommand::TEditFormulaCommand(TGraph& graph)
    : TKavUndoCommand(Txt("Undo_FormulaEdit")), m_graph(graph.shared_from_this()), m_formula(*graph.FormulaParams) {}

void TEditFormulaCommand::Swap() {
  // The whole parameter block is swapped, then FormulaChanged recomputes the graph from it.
  std::swap(*m_graph->FormulaParams, m_formula);
  m_graph->FormulaChanged();
}

}  // namespace curvella
