// A diagram: one chart page with its ordered list of graphs. All changes to
// its graphs go through its operations, which record undo steps and announce
// the change once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/chart/chart.h"
#include "core/model/append_params.h"
#include "core/model/graph.h"
#include "core/model/graph_array.h"

namespace curvella {

class TPlots;
class TKavHistory;
class TLineSeries;

class TPlot {
public:
  // An empty title gives the default "Diagram N" title and advances the project's counter.
  TPlot(TPlots* plots, const std::string& title);
  ~TPlot();
  TPlot(const TPlot&) = delete;
  TPlot& operator=(const TPlot&) = delete;

  TPlots* Plots() const { return m_plots; }
  TKavHistory* History() const;

  const std::string& Title() const { return m_title; }
  void SetTitle(const std::string& title);
  bool EditTitle();

  int FactorX = 0;
  int FactorY = 0;
  // 0 until a tab change stores one: a loaded diagram opens at its first graph.
  int CurrentGraphIndex = 0;

  TChart& Chart() { return m_chart; }
  const TChart& Chart() const { return m_chart; }

  size_t GraphCount() const { return m_graphs.size(); }
  TGraph* GraphAt(size_t i) const { return m_graphs[i].get(); }
  bool IsEmpty() const { return m_graphs.empty(); }
  int IndexOfGraph(const TGraph* g) const;

  // Appends a new graph with Title and Source set and records its undo step.
  // Does not announce it: the caller fills it and calls GraphAdded.
  TGraph* CreateGraph(const std::string& title);
  TGraph* AddEmptyGraph();
  // A new graph loaded from the request; on failure nothing remains of it
  // (neither in the list nor in the history) and the error passes on.
  TGraph* AppendGraph(TGraphAppendParams& params);
  // Adds graphs from files (fileNames given) or from the request alone;
  // reports errors through the user prompts. Returns the last graph appended.
  TGraph* AddGraph(std::unique_ptr<TGraphAppendParams> params, const std::vector<std::string>* fileNames);
  TGraph* AddGraphFromFile(std::unique_ptr<TGraphAppendParams> params, const std::string& fileName);

  // Puts a graph back (undo): at the end for a negative index.
  void InsertGraph(const std::shared_ptr<TGraph>& graph, int index);
  // Takes a graph out without an undo record; whoever holds it keeps it.
  void RemoveGraph(TGraph* graph);
  // Takes a graph out, recording the step that can bring it back.
  void DeleteGraph(TGraph* graph);
  void DeleteGraphOfSeries(const TLineSeries* series);
  // Not undoable: releases all graphs and clears the whole history.
  void DeleteAllGraphs();

  // What graph commands act on: the graphs of the selected lines in selection
  // order, else the current graph alone (none for an empty diagram).
  TGraphArray SelectedGraphsOr(TGraph* current) const;

  // The frame of operations that change several graphs: one full-data undo
  // step per graph, grouped under undoName when there is more than one.
  void ModifyGraphs(const TGraphArray& graphs, const std::string& undoName);

  void GraphAdded(TGraph* graph);
  void GraphDeleted(TGraph* graph);
  void GraphTitleChanged(TGraph* graph);
  void GraphChanged(TGraph* graph);

private:
  friend class TPlots;  // detaches a diagram for undo and puts it back

  std::shared_ptr<TGraph> NewGraph(const std::string& title);
  void TakeOut(TGraph* graph);

  TPlots* m_plots;
  std::string m_title;
  TChart m_chart;  // declared before the graphs: graphs detach from it when they die
  std::vector<std::shared_ptr<TGraph>> m_graphs;
};

}  // namespace curvella
