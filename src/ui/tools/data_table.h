// The docked "Data table": the points of the current graph as a read-only
// X/Y grid with striped rows, block selection from the row numbers, and copy
// of the selection as tab-separated text. Follows the project as a listener.
#pragma once

#include <QTableView>
#include <QWidget>

#include "core/model/plots_listener.h"

namespace curvella {
class TPlots;
class TLineSeries;
}  // namespace curvella

namespace curvella::ui {

class TGraphGridModel;

class TGraphGrid : public QTableView {
  Q_OBJECT
public:
  explicit TGraphGrid(QWidget* parent);
  // Nothing happens when the series is shown already.
  void ShowSeries(const TLineSeries* series);
  const TLineSeries* ShownSeries() const;
  // After the shown graph's values changed.
  void Refresh();
  bool Stripes = true;

  // Text of the selected cells (or of all rows): per row X, or X TAB Y, or Y; CR LF after each.
  QString SelectionText() const;
  QString AllText() const;
  void SelectAllCells();
  // A click on a row number: the block from that row to the focused cell's row.
  void SelectRowBlock(int row);
  void UpdateColumnWidths();
  // What a data cell shows: its value, or the value's start and an ellipsis
  // when the column is too narrow for all of it.
  QString CellText(const QModelIndex& index) const;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  TGraphGridModel* m_model;
};

class TtoolwndDataTable : public QWidget, public IPlotsListener {
  Q_OBJECT
public:
  TtoolwndDataTable(TPlots& plots, QWidget* parent);
  ~TtoolwndDataTable() override;
  // The project is going away before the window.
  void DetachProject();

  void ShowSeries(const TLineSeries* series) { m_grid->ShowSeries(series); }
  const TLineSeries* ShownSeries() const { return m_grid->ShownSeries(); }
  bool HasFocus() const { return m_grid->hasFocus(); }
  void CopySelection();
  void CopyAll();
  void SelectAll() { m_grid->SelectAllCells(); }
  TGraphGrid* Grid() const { return m_grid; }

  void PlotsNotify(TPlotsEvent event, TPlot* plot, TGraph* graph) override;

private:
  TPlots* m_plots;
  TGraphGrid* m_grid;
};

}  // namespace curvella::ui
