// The project: the ordered diagrams, the project file's name and the modified
// flag. It announces every change twice: to the main window's events and to
// the registered listeners (tool windows).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/plot.h"
#include "core/model/plots_listener.h"

namespace curvella {

class TKavHistory;
class IUserPrompts;
class TFileReaders;
class TRandom;
class IProgress;
class IReadAdvisor;

// What the model needs from the program; the application, the command-line
// tool and tests each make their own. Any may be null.
struct TModelServices {
  TKavHistory* History = nullptr;
  IUserPrompts* Prompts = nullptr;
  const TFileReaders* Readers = nullptr;
  TRandom* Random = nullptr;  // the program's generator, for "rnd" in formulas
  IProgress* Progress = nullptr;  // long reads and writes report here and may be cancelled
  IReadAdvisor* ReadAdvisor = nullptr;  // explains failed reads of files
};

class TPlots {
public:
  using TGraphEvent = std::function<void(TPlots&, TPlot*, TGraph*)>;
  using TPlotEvent = std::function<void(TPlots&, TPlot*)>;
  using TProjectEvent = std::function<void(TPlots&)>;

  explicit TPlots(TModelServices services = {});
  ~TPlots();
  TPlots(const TPlots&) = delete;
  TPlots& operator=(const TPlots&) = delete;

  TKavHistory* History() const { return m_services.History; }
  IUserPrompts* Prompts() const { return m_services.Prompts; }
  const TFileReaders* Readers() const { return m_services.Readers; }
  IProgress* Progress() const { return m_services.Progress; }
  TRandom* Random() const { return m_services.Random; }
  IReadAdvisor* ReadAdvisor() const { return m_services.ReadAdvisor; }

  size_t Count() const { return m_items.size(); }
  TPlot* Items(size_t i) const { return m_items[i].get(); }
  int IndexOf(const TPlot* plot) const;

  bool IsNew = true;
  bool Compressed = false;
  std::string FileName;
  bool Loading = false;
  // Set while undo or redo puts a diagram back: it comes with its own format.
  bool Restoring = false;
  bool Modified = false;

  TGraphEvent OnGraphAdded, OnGraphDeleted, OnGraphTitleChanged, OnGraphChanged;
  TPlotEvent OnPlotAdded, OnPlotDeleted, OnPlotTitleChanged;
  TProjectEvent OnProjectSaved, OnProjectLoaded, OnProjectReset;

  TPlot* AddPlot(const std::string& title = {});
  // For loading: a diagram of this project that is not in the list yet (its
  // default title advances the counter), and putting it in with PlotAdded.
  std::unique_ptr<TPlot> CreateDetachedPlot();
  TPlot* AdoptPlot(std::unique_ptr<TPlot> plot);
  void PlotAdded(TPlot* plot);
  // Not undoable; clears the history.
  void DeletePlot(TPlot* plot);
  // For undo: takes a diagram out of the project whole, announced as deleted,
  // and puts it back at its place, announced as added (with Restoring set).
  // A detached diagram belongs to no project and announces nothing.
  std::unique_ptr<TPlot> DetachPlot(TPlot* plot);
  TPlot* InsertPlot(std::unique_ptr<TPlot> plot, int index);
  void PlotDeleted(TPlot* plot);
  void PlotTitleChanged(TPlot* plot);
  void Clear();
  bool Reset();
  void ProjectSaved();
  void ProjectLoaded();

  void RegisterListener(IPlotsListener* listener);
  void UnregisterListener(IPlotsListener* listener);
  // Last registered first.
  void Notify(TPlotsEvent event, TPlot* plot, TGraph* graph);

  // The default-title counter: returns the current number and advances it.
  int NextDefaultTitleNumber() { return m_defaultTitleCounter++; }
  int DefaultTitleCounter() const { return m_defaultTitleCounter; }

private:
  TModelServices m_services;
  std::vector<std::unique_ptr<TPlot>> m_items;
  std::vector<IPlotsListener*> m_listeners;
  int m_defaultTitleCounter = 1;
};

}  // namespace curvella
