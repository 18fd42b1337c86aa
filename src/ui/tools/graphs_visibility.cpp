/*
 * A dock window listing the graphs of one plot as checkable items; checking or unchecking an item
 * sets that series' Visible flag, marks the chart changed and emits VisibilityChanged. Each item
 * carries its TGraph pointer in Qt::UserRole and its line colour in kLineColorRole, and EntryOf
 * finds items by that pointer. The m_filling flag keeps the itemChanged handler from acting while
 * items are created by code. As a plots listener it follows its own plot's title and graph
 * changes, and closes itself when the plot goes. CloseWindow nulls its pointers first, so every
 * later handler returns early.
 */
#include "ui/tools/graphs_visibility.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "core/model/plot.h"
#include "core/model/plots.h"
#include "core/settings/preferences.h"
#include "ui/app/chart_page.h"
#include "ui/app/key_codes.h"
#include "ui/chart/paint_style.h"
#include "ui/controls/check_list.h"
#include "ui/controls/form_text.h"
#include "ui/controls/graph_list_delegate.h"

namespace curvella::ui {

TwndGraphsVisibility::TwndGraphsVisibility(TPlots& plots, TPlot& plot, IChartPage* page, const TPreferences& prefs,
                                           QWidget* parent)
    : QDockWidget(parent), m_plots(&plots), m_plot(&plot), m_page(page), m_prefs(prefs) {
  setObjectName(QStringLiteral("wndGraphsVisibility"));
  // close() therefore deletes the window; the destructor unregisters only if CloseWindow has not
  // done so already.
  setAttribute(Qt::WA_DeleteOnClose);
  m_list = new QListWidget(this);
  m_list->setItemDelegate(new TGraphListDelegate(m_list));
  m_list->installEventFilter(this);
  setWidget(m_list);
  m_filling = true;
  for (size_t i = 0; i < plot.GraphCount(); ++i) AddEntry(plot.GraphAt(i));
  m_filling = false;
  if (m_list->count()) m_list->setCurrentRow(0);
  connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // AddEntry's setCheckState fires itemChanged, so while items are being filled in, the flag
    // stops their initial state from being written back to the series and the chart. A null m_plot
    // means the window is closing.
    if (m_filling || !m_plot) return;
    auto* g = static_cast<TGraph*>(item->data(Qt::UserRole).value<void*>());
    g->Series().Visible = item->checkState() == Qt::Checked;
    // A hidden line's selection marks would stand alone where its points were.
    if (!g->Series().Visible && m_page) m_page->Unselect(&g->Series());
    // Marks the chart changed after the visibility switch.
    m_plot->Chart().Changed();
    emit VisibilityChanged();
  });
  connect(m_list, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* item) {
    // Flipping the check fires itemChanged, so a double-click takes the same path as a click on
    // the box.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  });
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu menu(this);
    menu.addAction(FormText("Select all"), this, &TwndGraphsVisibility::SelectAll);
    menu.addAction(FormText("Deselect all"), this, &TwndGraphsVisibility::SelectNone);
    menu.addAction(FormText("Invert selection"), this, &TwndGraphsVisibility::InvertSelection);
    menu.exec(m_list->viewport()->mapToGlobal(pos));
  });
  UpdateCaption();
  resize(260, 300);
  plots.RegisterListener(this);
}

TwndGraphsVisibility::~TwndGraphsVisibility() {
  if (m_plots) m_plots->UnregisterListener(this);
}

void TwndGraphsVisibility::UpdateCaption() {
  setWindowTitle(QString::fromStdString(m_plot->Title()) + QStringLiteral(" - ") +
                 QString::fromStdString(Txt("wndGraphsVisibility_Title")));
}

QListWidgetItem* TwndGraphsVisibility::AddEntry(TGraph* graph) {
  auto* item = new QListWidgetItem(QString::fromStdString(graph->Title()), m_list);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(graph)));
  item->setData(kLineColorRole, ToQColor(graph->Series().Format().Color));
  item->setCheckState(graph->Series().Visible ? Qt::Checked : Qt::Unchecked);
  return item;
}

QListWidgetItem* TwndGraphsVisibility::EntryOf(const TGraph* graph) const {
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->data(Qt::UserRole).value<void*>() == graph) return m_list->item(i);
  return nullptr;
}

void TwndGraphsVisibility::SelectAll() { SetListChecks(*m_list, TCheckAll::All); }

void TwndGraphsVisibility::SelectNone() {
  SetListChecks(*m_list, TCheckAll::None);
  // The chart's selection is also cleared, but only when it holds any series.
  if (m_page && m_plot && !m_plot->Chart().SelectedSeries().empty()) m_page->ClearSelection();
}

void TwndGraphsVisibility::InvertSelection() { SetListChecks(*m_list, TCheckAll::Invert); }

void TwndGraphsVisibility::CloseWindow() {
  // Listener and pointers are dropped before close() so that nothing reacts to further events
  // while the window is being deleted.
  if (m_plots) m_plots->UnregisterListener(this);
  m_plots = nullptr;
  m_plot = nullptr;
  m_page = nullptr;
  close();
}

void TwndGraphsVisibility::PlotsNotify(TPlotsEvent event, TPlot* plot, TGraph* graph) {
  // Events for other plots are ignored, and so is everything once CloseWindow has nulled m_plot.
  if (plot != m_plot || !m_plot) return;
  switch (event) {
    case TPlotsEvent::pePlotTitleChanged: UpdateCaption(); break;
    case TPlotsEvent::pePlotDeleted: CloseWindow(); break;
    case TPlotsEvent::peGraphAdded: {
      // Guarded so the new item's initial check state is not written back as a user change.
      m_filling = true;
      AddEntry(graph);
      m_filling = false;
      break;
    }
    case TPlotsEvent::peGraphTitleChanged:
      if (QListWidgetItem* item = EntryOf(graph)) {
        item->setText(QString::fromStdString(graph->Title()));
        // The colour is refreshed together with the title.
        item->setData(kLineColorRole, ToQColor(graph->Series().Format().Color));
      }
      break;
    case TPlotsEvent::peGraphDeleted:
      // A null graph closes the window. Otherwise deleting the item removes it from the list; an
      // unknown graph gives nullptr, and deleting that does nothing.
      if (!graph) CloseWindow();
      else delete EntryOf(graph);
      break;
    default: break;
  }
}

bool TwndGraphsVisibility::eventFilter(QObject* watched, QEvent* event) {
  TCheckAll mode;
  if (watched == m_list && event->type() == QEvent::KeyPress &&
      CheckAllForKey(ShortCutFromEvent(*static_cast<QKeyEvent*>(event)), m_prefs, mode)) {
    if (mode == TCheckAll::None) SelectNone();  // it also clears the chart's selection
    else SetListChecks(*m_list, mode);
    return true;
  }
  return QDockWidget::eventFilter(watched, event);
}

}  // namespace curvella::ui
