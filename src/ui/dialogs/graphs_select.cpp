/*
 * Builds the graph selection dialog: one checkable row per graph of the plot, each row holding its
 * graph pointer and line color. Buttons check all rows, none, or the inverse, and, when ordering
 * is allowed, move the current row up or down. The select shortcuts from the preferences work both
 * on the dialog and inside the list: an event filter on the list and keyPressEvent both feed
 * HandleSelectKey. Chosen reads the checked rows from top to bottom, so the row order after moves
 * is the order of the result. Execute runs the dialog modally and fills its output only on OK.
 */
#include "ui/dialogs/graphs_select.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "core/model/plot.h"
#include "core/settings/preferences.h"
#include "ui/app/key_codes.h"
#include "ui/chart/paint_style.h"
#include "ui/controls/check_list.h"
#include "ui/controls/dialog_buttons.h"
#include "ui/controls/form_text.h"
#include "ui/controls/graph_list_delegate.h"

namespace curvella::ui {

namespace {


// Kept while the program runs.
QRect g_lastGeometry;

// Adds the shortcut in brackets after the hint when one is set; a zero code leaves the hint as it
// is.
QString HintWithKey(const QString& hint, TShortCut code) {
  return code ? hint + QStringLiteral(" (") + ShortCutText(code) + QChar(')') : hint;
}

}  // namespace

TwndGraphsSelect::TwndGraphsSelect(TPlot& plot, const TGraphArray& initial, bool ordering, const TPreferences& prefs,
                                   const QString& caption, QWidget* parent)
    : QDialog(parent), m_prefs(prefs) {
  setObjectName(QStringLiteral("wndGraphsSelect"));
  setWindowTitle(caption.isEmpty() ? FormText("Select Graphs") : caption);
  auto* layout = new QHBoxLayout(this);
  m_list = new QListWidget(this);
  // The filter lets the select shortcuts reach HandleSelectKey before the list's own key handling.
  m_list->installEventFilter(this);
  m_list->setItemDelegate(new TGraphListDelegate(m_list));
  for (size_t i = 0; i < plot.GraphCount(); ++i) {
    TGraph* g = plot.GraphAt(i);
    auto* item = new QListWidgetItem(QString::fromStdString(g->Title()), m_list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // A graph starts checked when its pointer is in initial; entries of initial that are not
    // graphs of the plot are ignored.
    item->setCheckState(std::find(initial.begin(), initial.end(), g) != initial.end() ? Qt::Checked : Qt::Unchecked);
    // The row keeps a raw pointer into the plot, which Chosen casts back, so the plot must keep
    // these graphs until the result is read.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(g)));
    item->setData(kLineColorRole, ToQColor(g->Series().Format().Color));
  }
  if (m_list->count() > 0) m_list->setCurrentRow(0);
  // A double click toggles the check mark, in addition to the check box itself.
  connect(m_list, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  layout->addWidget(m_list, 1);

  auto* side = new QVBoxLayout;
  // Creates a side button with its tooltip and handler and returns it, so the move buttons can be
  // hidden afterwards.
  auto button = [&](const QString& text, const QString& hint, auto slot) {
    auto* b = new QPushButton(text, this);
    b->setToolTip(hint);
    connect(b, &QPushButton::clicked, this, slot);
    side->addWidget(b);
    return b;
  };
  button(FormText("Select all"), HintWithKey(FormText("Select all graphs"), prefs.ShortCutSelectAll), [this] { SelectAll(); });
  button(FormText("Deselect all"), HintWithKey(FormText("Deselect all graphs"), prefs.ShortCutSelectNone), [this] { SelectNone(); });
  button(FormText("Invert selection"), HintWithKey(FormText("Invert selection"), prefs.ShortCutSelectInverse),
         [this] { InvertSelection(); });
  side->addSpacing(12);
  QPushButton* up = button(FormText("Move up"), FormText("Move up"), [this] { MoveCurrent(-1); });
  QPushButton* down = button(FormText("Move down"), FormText("Move down"), [this] { MoveCurrent(1); });
  // The move buttons are always created and only hidden when ordering is off; MoveCurrent can
  // still be called directly.
  up->setVisible(ordering);
  down->setVisible(ordering);
  side->addStretch(1);
  auto* buttons = MakeDialogButtons(this, true, Qt::Vertical);
  // The box is built with a Help button, which this dialog leaves disabled.
  buttons->button(QDialogButtonBox::Help)->setEnabled(false);
  side->addWidget(buttons);
  layout->addLayout(side);
  resize(440, 340);
  // A geometry stored by an earlier dialog of this run replaces the default 440 by 340 size and
  // also restores the position.
  if (g_lastGeometry.isValid()) setGeometry(g_lastGeometry);
}

// The geometry is stored whether the dialog ended with OK or cancel.
TwndGraphsSelect::~TwndGraphsSelect() { g_lastGeometry = geometry(); }

TGraphArray TwndGraphsSelect::Chosen() const {
  TGraphArray out;
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->checkState() == Qt::Checked)
      out.Append(static_cast<TGraph*>(m_list->item(i)->data(Qt::UserRole).value<void*>()));
  return out;
}

void TwndGraphsSelect::SelectAll() { SetListChecks(*m_list, TCheckAll::All); }
void TwndGraphsSelect::SelectNone() { SetListChecks(*m_list, TCheckAll::None); }
void TwndGraphsSelect::InvertSelection() { SetListChecks(*m_list, TCheckAll::Invert); }

// takeItem and insertItem move the item itself, so its check state and graph pointer move with it.
// For example, row 2 with delta -1 ends at row 1 and stays current. With no current row, or a
// target outside the list, nothing happens.
void TwndGraphsSelect::MoveCurrent(int delta) {
  const int row = m_list->currentRow(), target = row + delta;
  if (row < 0 || target < 0 || target >= m_list->count()) return;
  QListWidgetItem* item = m_list->takeItem(row);
  m_list->insertItem(target, item);
  m_list->setCurrentRow(target);
}

// Returns true only when the preferences map the key to a check mode; every other key is left to
// normal handling.
bool TwndGraphsSelect::HandleSelectKey(const QKeyEvent& event) {
  TCheckAll mode;
  if (!CheckAllForKey(ShortCutFromEvent(event), m_prefs, mode)) return false;
  SetListChecks(*m_list, mode);
  return true;
}

void TwndGraphsSelect::keyPressEvent(QKeyEvent* event) {
  if (!HandleSelectKey(*event)) QDialog::keyPressEvent(event);
}

bool TwndGraphsSelect::eventFilter(QObject* watched, QEvent* event) {
  // Returning true keeps the key from the list, so it cannot also act on it.
  if (watched == m_list && event->type() == QEvent::KeyPress && HandleSelectKey(*static_cast<QKeyEvent*>(event)))
    return true;
  return QDialog::eventFilter(watched, event);
}

bool TwndGraphsSelect::Execute(QWidget* parent, TPlot& plot, const TGraphArray& initial, bool ordering,
                               const TPreferences& prefs, const QString& caption, TGraphArray& chosen) {
  TwndGraphsSelect dlg(plot, initial, ordering, prefs, caption, parent);
  // On cancel, chosen is left untouched.
  if (dlg.exec() != QDialog::Accepted) return false;
  chosen = dlg.Chosen();
  return true;
}

}  // namespace curvella::ui
