// What a search window is without its widgets: the search with its results
// and grid, following the project as a listener so that the window only
// displays. It forgets graphs that leave the project and asks the window to
// close when nothing sensible remains to show.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "core/analysis/search_registry.h"
#include "core/analysis/search_results.h"
#include "core/analysis/search_table.h"
#include "core/model/plots_listener.h"

namespace curvella {

class TPlots;

class TSearchSession : public IPlotsListener {
public:
  // Listens to plots while open; plots may be null (nothing to follow). The
  // session must end before the project does.
  TSearchSession(TPlots* plots, std::unique_ptr<TSimpleSearch> search, const TGraphArray& graphs);
  ~TSearchSession() override;
  TSearchSession(const TSearchSession&) = delete;
  TSearchSession& operator=(const TSearchSession&) = delete;

  TSearchResults& Results() { return m_results; }
  const TSearchResults& Results() const { return m_results; }
  TSearchTable& Table() { return m_table; }
  const TSearchTable& Table() const { return m_table; }

  // Adds the graphs not yet listed (values not computed) and announces new headings.
  size_t AddGraphs(const TGraphArray& graphs);

  // Raised once, after the session has stopped listening and forgotten its
  // graphs: the project is being reset, the diagram of the first graph goes,
  // or the last graph was deleted.
  std::function<void()> OnCloseRequest;
  // The graph headings must be rebuilt: a listed graph was renamed or left the list.
  std::function<void()> OnHeadingsChanged;
  // The values of a listed graph changed; the window runs the search again.
  std::function<void()> OnValuesChanged;

  bool IsClosed() const { return m_closed; }
  // Stops listening and forgets the graphs; no close request is raised.
  void Close();

  void PlotsNotify(TPlotsEvent event, TPlot* plot, TGraph* graph) override;

private:
  void RequestClose();
  void HeadingsChanged();
  void DiagramGoing(const TPlot* plot);

  TPlots* m_plots;
  TSearchResults m_results;
  TSearchTable m_table;
  bool m_closed = false;
};

// A session for the named search over the graphs; null when the list is
// empty or no search has that name.
std::unique_ptr<TSearchSession> OpenSearch(const TSearchRegistry& registry, std::string_view name,
                                           const TGraphArray& graphs, TPlots* plots);

}  // namespace curvella
