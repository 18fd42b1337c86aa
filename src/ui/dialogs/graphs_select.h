// TwndGraphsSelect: the graph selection dialog. Lists the diagram's graphs
// with check marks (and, when ordering is allowed, Move up / Move down);
// the result is the checked graphs in the dialog's row order.
#pragma once

#include <QDialog>
#include <QString>

#include "core/model/graph_array.h"

class QListWidget;
class QPushButton;

namespace curvella {
class TPlot;
class TPreferences;
}  // namespace curvella

namespace curvella::ui {

class TwndGraphsSelect : public QDialog {
  Q_OBJECT
public:
  // initial: the graphs checked at first. caption: empty for "Select Graphs".
  TwndGraphsSelect(TPlot& plot, const TGraphArray& initial, bool ordering, const TPreferences& prefs,
                   const QString& caption, QWidget* parent);
  ~TwndGraphsSelect() override;

  TGraphArray Chosen() const;
  QListWidget* List() const { return m_list; }
  void SelectAll();
  void SelectNone();
  void InvertSelection();
  void MoveCurrent(int delta);

  // Runs the dialog; true on OK with `chosen` filled.
  static bool Execute(QWidget* parent, TPlot& plot, const TGraphArray& initial, bool ordering,
                      const TPreferences& prefs, const QString& caption, TGraphArray& chosen);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The list would take Ctrl+A and letters itself.
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool HandleSelectKey(const QKeyEvent& event);

private:
  QListWidget* m_list;
  const TPreferences& m_prefs;
};

}  // namespace curvella::ui
