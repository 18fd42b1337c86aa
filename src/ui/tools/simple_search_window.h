// TwndSimpleSearch: the stay-on-top window of one search over a list of
// graphs: the X limits, the result grid in either layout (F4), limits taken
// from the graphs, their charts, the clipboard or picked on a chart. The
// search and its following of the project are core's TSearchSession; the
// window shows them and closes when the session asks.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/model/graph_array.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;

namespace curvella {
class TPlot;
class TPlots;
class TSearchRegistry;
class TSearchSession;
}  // namespace curvella

namespace curvella::ui {

class IChartPage;

// What the window needs of the main window: the chart of a diagram (visible
// limits) and the chart of the current diagram (point picking).
struct TSearchCharts {
  std::function<IChartPage*(const TPlot*)> PageOf;
  std::function<IChartPage*()> CurrentPage;
};

class TwndSimpleSearch : public QWidget {
  Q_OBJECT
public:
  enum class TPickMode { None, First, Second, Both };

  TwndSimpleSearch(std::unique_ptr<TSearchSession> session, TSearchCharts charts, QWidget* parent);
  ~TwndSimpleSearch() override;

  // Opens and shows a window for the named search over the graphs (deleted
  // when closed); null when the list is empty or no search has that name.
  static TwndSimpleSearch* Open(const TSearchRegistry& registry, std::string_view name, const TGraphArray& graphs,
                                TPlots* plots, TSearchCharts charts, QWidget* parent);
  // The search window activated last; null when it closed.
  static TwndSimpleSearch* Current();

  // Adds the graphs not yet listed; their cells stay empty until the next run.
  void AddGraphs(const TGraphArray& graphs);

  // "Find": the limits from the fields, every graph computed.
  void Find();
  void ToggleLayout();
  // Copy: the limits when a limit field has the focus, else the selected cells.
  void Copy();
  // Every result with the graph titles and a header row of result names.
  void CopyResultsTable();
  void Paste();
  void Clear();
  // Picks X1 or X2 (by the focused field), or both one after the other.
  void StartPick(bool both);
  void CancelPick();
  TPickMode PickMode() const { return m_pickMode; }

  TSearchSession& Session() const { return *m_session; }
  QLineEdit* X1Edit() const { return m_x1; }
  QLineEdit* X2Edit() const { return m_x2; }
  QTableWidget* Grid() const { return m_grid; }
  QToolBar* ToolBar() const { return m_toolBar; }
  QPushButton* FindButton() const { return m_find; }
  // The toolbar's and context menu's actions by object name.
  QAction* Action(const char* name) const;

protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ApplyTexts();
  void FillGrid();
  void FitLayout();
  void RebuildHeadings();
  void RunSearch();
  void ValuesChanged();
  TGraph* SelectedGraph() const;
  double FieldValue(const QLineEdit* field) const;
  void SetField(QLineEdit* field, double value);
  void GraphLimits(bool left, bool right);
  void VisibleLimits(bool left, bool right);
  void PickNext(QLineEdit* target);
  void Picked(QLineEdit* target, double x);
  void Highlight(QLineEdit* field);
  bool LimitFieldFocused() const;
  char DecimalSeparator() const;
  QAction* AddAction(const char* name, bool withIcon, const std::function<void()>& run);

  std::unique_ptr<TSearchSession> m_session;
  TSearchCharts m_charts;
  TPickMode m_pickMode = TPickMode::None;
  bool m_hasRun = false;
  bool m_runPending = false;
  int m_languageListener = 0;

  QGroupBox* m_limits;
  QLineEdit* m_x1;
  QLineEdit* m_x2;
  QPushButton* m_find;
  QToolBar* m_toolBar;
  QTableWidget* m_grid;
  QTimer m_highlight;
  QPointer<QLineEdit> m_highlighted;
};

}  // namespace curvella::ui
