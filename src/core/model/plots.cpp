/*
 * Owns the project's diagrams in order and sends out project-wide notices. Each add, delete or
 * title change sets Modified, calls the matching callback and then tells every registered listener
 * through Notify. For undo, DetachPlot takes a diagram out whole and InsertPlot puts it back;
 * while detached it has no project, so it records and announces nothing. Reset empties diagrams
 * and history and returns the project to a new, unmodified state.
 */
#include "core/model/plots.h"

#include <algorithm>

#include "core/undo/history.h"

namespace curvella {

TPlots::TPlots(TModelServices services) : m_services(services) {}

TPlots::~TPlots() {
  // Quietly: nobody is listening to a project that is going away.
  m_listeners.clear();
  // With listeners and callbacks gone, the Clear below reaches no one.
  OnGraphAdded = OnGraphDeleted = OnGraphTitleChanged = OnGraphChanged = nullptr;
  OnPlotAdded = OnPlotDeleted = OnPlotTitleChanged = nullptr;
  Clear();
}

int TPlots::IndexOf(const TPlot* plot) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].get() == plot) return static_cast<int>(i);
  return -1;
}

TPlot* TPlots::AddPlot(const std::string& title) {
  m_items.push_back(std::make_unique<TPlot>(this, title));
  TPlot* plot = m_items.back().get();
  PlotAdded(plot);
  return plot;
}

// The diagram points to this project, which numbers its default title, but it is not listed until
// AdoptPlot.
std::unique_ptr<TPlot> TPlots::CreateDetachedPlot() { return std::make_unique<TPlot>(this, std::string()); }

TPlot* TPlots::AdoptPlot(std::unique_ptr<TPlot> plot) {
  m_items.push_back(std::move(plot));
  TPlot* p = m_items.back().get();
  PlotAdded(p);
  return p;
}

void TPlots::PlotAdded(TPlot* plot) {
  // The automatic first diagram of a new project does not make it modified.
  if (m_items.size() > 1) Modified = true;
  if (OnPlotAdded) OnPlotAdded(*this, plot);
  Notify(TPlotsEvent::pePlotAdded, plot, nullptr);
}

void TPlots::DeletePlot(TPlot* plot) {
  const int i = IndexOf(plot);
  if (i < 0) return;
  // pePlotDeleting goes out while the diagram is still listed; pePlotDeleted follows after it is
  // erased.
  Notify(TPlotsEvent::pePlotDeleting, plot, nullptr);
  std::unique_ptr<TPlot> owned = std::move(m_items[i]);
  m_items.erase(m_items.begin() + i);
  PlotDeleted(plot);
  // Destroyed only after the announcements, so listeners could still read it; its destructor
  // clears the history.
  owned.reset();
}

std::unique_ptr<TPlot> TPlots::DetachPlot(TPlot* plot) {
  const int i = IndexOf(plot);
  if (i < 0) return nullptr;
  Notify(TPlotsEvent::pePlotDeleting, plot, nullptr);
  std::unique_ptr<TPlot> owned = std::move(m_items[i]);
  m_items.erase(m_items.begin() + i);
  PlotDeleted(plot);
  // Cleared after the announcements: from now on the diagram records no undo and announces
  // nothing.
  owned->m_plots = nullptr;
  return owned;
}

TPlot* TPlots::InsertPlot(std::unique_ptr<TPlot> plot, int index) {
  if (!plot) return nullptr;
  plot->m_plots = this;
  // An out-of-range index appends.
  if (index < 0 || index > static_cast<int>(m_items.size())) index = static_cast<int>(m_items.size());
  TPlot* p = m_items.insert(m_items.begin() + index, std::move(plot))->get();
  const bool restoring = Restoring;
  // Restoring is true while PlotAdded runs, and the previous value comes back even on a throw.
  Restoring = true;
  try {
    PlotAdded(p);
  } catch (...) {
    Restoring = restoring;
    throw;
  }
  Restoring = restoring;
  return p;
}

void TPlots::PlotDeleted(TPlot* plot) {
  Modified = true;
  if (OnPlotDeleted) OnPlotDeleted(*this, plot);
  Notify(TPlotsEvent::pePlotDeleted, plot, nullptr);
}

void TPlots::PlotTitleChanged(TPlot* plot) {
  Modified = true;
  if (OnPlotTitleChanged) OnPlotTitleChanged(*this, plot);
  Notify(TPlotsEvent::pePlotTitleChanged, plot, nullptr);
}

void TPlots::Clear() {
  // Diagrams are announced in reverse order, each before its graphs are released; DeleteAllGraphs
  // still has this project, so it announces and clears the history.
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
    Notify(TPlotsEvent::pePlotDeleted, it->get(), nullptr);
    (*it)->DeleteAllGraphs();
  }
  m_items.clear();
  // One closing PlotDeleted(nullptr) sets Modified; Reset then sets it back to false.
  PlotDeleted(nullptr);
}

bool TPlots::Reset() {
  Notify(TPlotsEvent::peProjectResetting, nullptr, nullptr);
  Clear();
  if (History()) History()->Clear();
  FileName.clear();
  IsNew = true;
  Compressed = false;
  // Default diagram numbers restart at 1.
  m_defaultTitleCounter = 1;
  Modified = false;
  if (OnProjectReset) OnProjectReset(*this);
  Notify(TPlotsEvent::peProjectReset, nullptr, nullptr);
  return true;
}

void TPlots::ProjectSaved() {
  Modified = false;
  if (OnProjectSaved) OnProjectSaved(*this);
  Notify(TPlotsEvent::peProjectSaved, nullptr, nullptr);
}

void TPlots::ProjectLoaded() {
  Modified = false;
  if (OnProjectLoaded) OnProjectLoaded(*this);
  Notify(TPlotsEvent::peProjectLoaded, nullptr, nullptr);
}

void TPlots::RegisterListener(IPlotsListener* listener) {
  // A listener registered twice is kept once.
  if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
    m_listeners.push_back(listener);
}

void TPlots::UnregisterListener(IPlotsListener* listener) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void TPlots::Notify(TPlotsEvent event, TPlot* plot, TGraph* graph) {
  // A listener may unregister itself while being told; walk a copy.
  const auto listeners = m_listeners;
  // Listeners are told in reverse order of registration; one removed during an earlier call is
  // skipped by the check below.
  for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
    if (std::find(m_listeners.begin(), m_listeners.end(), *it) != m_listeners.end())
      (*it)->PlotsNotify(event, plot, graph);
  }
}

}  // namespace curvella
