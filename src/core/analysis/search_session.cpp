/*
 * Keeps a TSearchResults in step with the project. It listens to TPlots events, drops graphs or
 * diagrams that are going, and reports changes through the OnHeadingsChanged, OnValuesChanged and
 * OnCloseRequest callbacks. Close can be called more than once: the first call unregisters the
 * listener and empties the list, and after that events and AddGraphs do nothing. RequestClose
 * closes first and then asks the owner to close.
 */
#include "core/analysis/search_session.h"

#include "core/model/plots.h"

namespace curvella {

TSearchSession::TSearchSession(TPlots* plots, std::unique_ptr<TSimpleSearch> search, const TGraphArray& graphs)
    : m_plots(plots), m_results(std::move(search), graphs), m_table(m_results) {
  // With null plots the session never hears of project changes.
  if (m_plots) m_plots->RegisterListener(this);
}

// Closing on destruction unregisters the listener, so TPlots keeps no pointer to a destroyed
// session.
TSearchSession::~TSearchSession() { Close(); }

size_t TSearchSession::AddGraphs(const TGraphArray& graphs) {
  if (m_closed) return 0;
  const size_t added = m_results.AddGraphs(graphs);
  if (added) HeadingsChanged();
  return added;
}

void TSearchSession::Close() {
  if (m_closed) return;
  m_closed = true;
  if (m_plots) m_plots->UnregisterListener(this);
  m_results.RemoveAllGraphs();
}

void TSearchSession::RequestClose() {
  Close();
  if (OnCloseRequest) OnCloseRequest();
}

void TSearchSession::HeadingsChanged() {
  if (OnHeadingsChanged) OnHeadingsChanged();
}

void TSearchSession::DiagramGoing(const TPlot* plot) {
  // If the diagram of the first line is going, the whole session closes.
  if (m_results.GraphCount() > 0 && m_results.PlotOf(0) == plot) return RequestClose();
  // Graphs added later from another diagram must not outlive it in the list.
  if (m_results.RemoveGraphsOf(plot) == 0) return;
  if (m_results.GraphCount() == 0) RequestClose();
  else HeadingsChanged();
}

void TSearchSession::PlotsNotify(TPlotsEvent event, TPlot* plot, TGraph* graph) {
  if (m_closed) return;
  switch (event) {
    case TPlotsEvent::peProjectResetting:
      RequestClose();
      break;
    case TPlotsEvent::pePlotDeleting:
    case TPlotsEvent::pePlotDeleted:  // clearing the project announces only this one
      DiagramGoing(plot);
      break;
    case TPlotsEvent::peGraphDeleted:
      // peGraphDeleted with no graph is treated as the whole diagram going.
      if (!graph) {
        DiagramGoing(plot);
      } else if (m_results.RemoveGraph(graph)) {
        if (m_results.GraphCount() == 0) RequestClose();
        else HeadingsChanged();
      }
      break;
    case TPlotsEvent::peGraphTitleChanged:
      if (m_results.IndexOf(graph) >= 0) HeadingsChanged();
      break;
    case TPlotsEvent::peGraphChanged:
      if (m_results.IndexOf(graph) >= 0 && OnValuesChanged) OnValuesChanged();
      break;
    default:
      break;
  }
}

std::unique_ptr<TSearchSession> OpenSearch(const TSearchRegistry& registry, std::string_view name,
                                           const TGraphArray& graphs, TPlots* plots) {
  // An empty graph list or an unknown search name gives null, and no session is made.
  if (graphs.empty()) return nullptr;
  std::unique_ptr<TSimpleSearch> search = registry.CreateSearch(name);
  if (!search) return nullptr;
  return std::make_unique<TSearchSession>(plots, std::move(search), graphs);
}

}  // namespace curvella
