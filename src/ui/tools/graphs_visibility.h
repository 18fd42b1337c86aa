// TwndGraphsVisibility: a floating, dockable list of one diagram's graphs
// with a check mark per visible line. Follows its diagram as a project
// listener and closes itself when the diagram or its graphs go away.
#pragma once

#include <QDockWidget>

#include "core/model/plots_listener.h"

class QListWidget;
class QListWidgetItem;

namespace curvella {
class TPlots;
class TPreferences;
}  // namespace curvella

namespace curvella::ui {

class IChartPage;

class TwndGraphsVisibility : public QDockWidget, public IPlotsListener {
  Q_OBJECT
public:
  TwndGraphsVisibility(TPlots& plots, TPlot& plot, IChartPage* page, const TPreferences& prefs, QWidget* parent);
  ~TwndGraphsVisibility() override;

  QListWidget* List() const { return m_list; }
  TPlot* Plot() const { return m_plot; }
  void SelectAll();
  void SelectNone();
  void InvertSelection();

  void PlotsNotify(TPlotsEvent event, TPlot* plot, TGraph* graph) override;

signals:
  void VisibilityChanged();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void UpdateCaption();
  QListWidgetItem* AddEntry(TGraph* graph);
  QListWidgetItem* EntryOf(const TGraph* graph) const;
  void CloseWindow();

  TPlots* m_plots;
  TPlot* m_plot;
  IChartPage* m_page;
  const TPreferences& m_prefs;
  QListWidget* m_list;
  bool m_filling = false;
};

}  // namespace curvella::ui
