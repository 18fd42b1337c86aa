// Undo commands for graphs and diagrams. Graphs are held by shared pointer so
// a graph taken out of its diagram lives as long as a command can bring it back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/calc/formula.h"
#include "core/model/value_types.h"
#include "core/undo/history.h"

namespace curvella {

class TGraph;
class TPlot;
class TPlots;

// Renaming a graph (keeps its AutoTitle flag too) or a diagram.
class TTitleEditCommand : public TKavUndoCommand {
public:
  explicit TTitleEditCommand(TGraph& graph);
  explicit TTitleEditCommand(TPlot& plot);
  void Swap() override;

private:
  std::shared_ptr<TGraph> m_graph;
  TPlot* m_plot = nullptr;
  std::string m_title;
  bool m_autoTitle = false;
};

class TGraphAppendCommand : public TKavUndoCommand {
public:
  explicit TGraphAppendCommand(TGraph& graph);
  void Undo() override;
  void Redo() override;
  TGraph* Graph() const { return m_graph.get(); }

private:
  std::shared_ptr<TGraph> m_graph;
};

class TGraphDeleteCommand : public TKavUndoCommand {
public:
  TGraphDeleteCommand(TGraph& graph, int index);
  void Undo() override;
  void Redo() override;

private:
  std::shared_ptr<TGraph> m_graph;
  int m_index;
};

// A diagram made with its graphs in one step: undo takes it out of the project
// whole and redo puts it back at its place. The command owns it while undone.
class TPlotAppendCommand : public TKavUndoCommand {
public:
  TPlotAppendCommand(TPlots& plots, TPlot& plot, std::string title);
  void Undo() override;
  void Redo() override;

private:
  TPlots& m_plots;
  TPlot* m_plot;
  int m_index = -1;
  std::unique_ptr<TPlot> m_detached;
};

enum class TReversibleKind { SwapXY, FlipX, FlipY };

// A self-inverse change over several graphs: records no values, only the graphs.
class TReversibleGraphCommand : public TKavUndoCommand {
public:
  TReversibleGraphCommand(TReversibleKind kind, const std::vector<TGraph*>& graphs);
  void Swap() override;

private:
  TReversibleKind m_kind;
  std::vector<std::shared_ptr<TGraph>> m_graphs;
  // Formulas of the graphs while their changed values stand.
  std::vector<std::unique_ptr<TFormulaParams>> m_formulas;
};

// Keeps a full copy of a graph's values. undoName is a text constant ("" for no title).
// Both commands that change values in place turn a formula graph into a data graph
// (made before the change), so a saved project keeps what the user sees.
class TFullDataGraphCommand : public TKavUndoCommand {
public:
  TFullDataGraphCommand(TGraph& graph, const std::string& undoName);
  void Swap() override;

private:
  std::shared_ptr<TGraph> m_graph;
  TValueArray m_x, m_y;
  std::unique_ptr<TFormulaParams> m_formula;
  // The time marks go with the values (normalising X drops its mark).
  bool m_xTime, m_yTime;
};

// Keeps the formula and range from before an edit; each swap recomputes the graph.
class TEditFormulaCommand : public TKavUndoCommand {
public:
  explicit TEditFormulaCommand(TGraph& graph);
  void Swap() override;

private:
  std::shared_ptr<TGraph> m_graph;
  TFormulaParams m_formula;
};

}  // namespace curvella
