// The main window's reactions: project and history events, tabs, the graph
// list and line toolbar, chart mouse events, view toggles, keyboard dispatch
// and dropped files.
#include <algorithm>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include "core/base/texts.h"
#include "core/chart/format_files.h"
#include "core/model/plot.h"
#include "core/readers/csv_reader.h"
#include "core/readers/table_reader.h"
#include "core/settings/settings_location.h"
#include "core/undo/chart_commands.h"
#include "core/undo/history.h"
#include "ui/app/app_context.h"
#include "ui/app/chart_page.h"
#include "ui/app/key_codes.h"
#include "ui/app/main_window.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/check_list.h"
#include "ui/controls/color_button.h"
#include "ui/controls/line_style_button.h"
#include "ui/tools/data_table.h"
#include "ui/tools/graphs_visibility.h"
#include "ui/tools/pick_point.h"

namespace curvella::ui {

// Index: project events, history, tabs, graph list and line toolbar, chart
// events, view toggles, keyboard, dropped files.

// ===========================================================================
// project events
// ===========================================================================

void TwndCurvellaMain::AssignProjectEvents() {
  // Each model callback drops its TPlots& argument and forwards to the window's handler of the
  // same name; those handlers reach the project through m_plots.
  TPlots& p = *m_plots;
  p.OnGraphAdded = [this](TPlots&, TPlot* plot, TGraph* g) { GraphAdded(plot, g); };
  p.OnGraphDeleted = [this](TPlots&, TPlot* plot, TGraph* g) { GraphDeleted(plot, g); };
  p.OnGraphTitleChanged = [this](TPlots&, TPlot* plot, TGraph* g) { GraphTitleChanged(plot, g); };
  p.OnGraphChanged = [this](TPlots&, TPlot* plot, TGraph* g) { GraphChanged(plot, g); };
  p.OnPlotAdded = [this](TPlots&, TPlot* plot) { PlotAdded(plot); };
  p.OnPlotDeleted = [this](TPlots&, TPlot* plot) { PlotDeleted(plot); };
  p.OnPlotTitleChanged = [this](TPlots&, TPlot* plot) { PlotTitleChanged(plot); };
  p.OnProjectSaved = [this](TPlots&) { ProjectSaved(); };
  p.OnProjectLoaded = [this](TPlots&) { ProjectLoaded(); };
  p.OnProjectReset = [this](TPlots&) { ProjectReset(); };
}

TPlot* TwndCurvellaMain::CurrentPlot() const { return m_activePlot; }

// Gives null for a diagram that has no page, for example before PlotAdded has registered it or
// after PlotDeleted has erased it.
IChartPage* TwndCurvellaMain::PageOf(const TPlot* plot) const {
  const auto it = m_pages.find(plot);
  return it == m_pages.end() ? nullptr : it->second;
}

IChartPage* TwndCurvellaMain::CurrentPage() const { return PageOf(m_activePlot); }

TGraph* TwndCurvellaMain::CurrentGraph() const {
  // Each combo entry stores its graph pointer as item data. With no active diagram, an empty list
  // or no selection (index -1), the result is null.
  if (!m_activePlot || m_cbxGraph->currentIndex() < 0) return nullptr;
  return static_cast<TGraph*>(m_cbxGraph->currentData().value<void*>());
}

namespace {

// Activates a tab, running the change handler also when it is active already.
void ActivateTab(QTabWidget* tabs, int index, const std::function<void(int)>& change) {
  // An out-of-range index does nothing. QTabWidget emits its change signal only when the index
  // actually changes, so for the tab that is already current the handler is called directly. That
  // still rebuilds the graph list and the status.
  if (index < 0 || index >= tabs->count()) return;
  if (tabs->currentIndex() == index) change(index);
  else tabs->setCurrentIndex(index);
}

}  // namespace

void TwndCurvellaMain::PlotAdded(TPlot* plot) {
  // The page is registered in m_pages before any handler is wired. Later lookups through PageOf
  // and TabsChange find a plot's page only through this map.
  IChartPage* page = CreateChartPage(*plot, m_tabs);
  m_pages[plot] = page;
  // Selection and double click go through RunGuarded. Scrolling clears m_chartPopupAllowed and a
  // mouse-up sets it again. ChartRightButtonUp opens the menu only while the flag is set.
  page->OnSelected = [this, page] { RunGuarded([&] { ChartSelected(page); }); };
  page->OnScrolled = [this] { m_chartPopupAllowed = false; };
  page->OnRightButtonUp = [this](const QPoint& pos) { ChartRightButtonUp(pos); };
  page->OnMouseUp = [this] { m_chartPopupAllowed = true; };
  page->OnDoubleClick = [this, page] { RunGuarded([&] { ChartDoubleClick(page); }); };
  // A new page takes the hint toggle, the chart preferences and the diagram's own axis factors
  // from the current state, so it matches the other pages from the start.
  page->SetPointHints(Action("actnToolToogleHintValues")->isChecked());
  page->ApplyPreferences(m_app.Preferences.AnimatedChartZoom, m_app.Preferences.ScrollAxesByMouse);
  page->SetFactors(plot->FactorX, plot->FactorY);
  {
    // With tab signals blocked, the insertion cannot call TabsChange. Activation happens
    // explicitly below, and not at all while a project is loading.
    const QSignalBlocker block(m_tabs);
    // A diagram put back by redo goes back to its place among the tabs.
    m_tabs->insertTab(m_plots->IndexOf(plot), page->Widget(), Qs(plot->Title()));
  }
  // While loading, no tab is activated and no default format is applied. ProjectLoaded activates
  // the first tab once loading is done.
  if (m_plots->Loading) return;
  ActivateTab(m_tabs, m_tabs->indexOf(page->Widget()), [this](int i) { TabsChange(i); });
  // The default diagram format goes only onto diagrams created here. Diagrams that are being
  // loaded or restored keep their own format.
  if (m_app.Preferences.LoadDefChartSetting && !m_plots->Restoring)
    RestoreDefaultDiagramFormat(DefaultDiagramFormatPath(m_app.Paths.SettingsFile, m_app.Paths.ProgramFile),
                                plot->Chart(), kLoadNoTexts);
}

void TwndCurvellaMain::TPageReleaser::PlotsNotify(TPlotsEvent event, TPlot* plot, TGraph*) {
  // Every change of the project may change its modified mark, in whichever diagram.
  if (!Window->m_destroying) Window->UpdateModifiedPanel();
  // Only the deletion of one specific diagram detaches its page. Other events, and a deletion
  // event with a null plot, stop after the modified mark is updated.
  if (event != TPlotsEvent::pePlotDeleted || !plot) return;
  if (IChartPage* page = Window->PageOf(plot)) page->Detach();
}

void TwndCurvellaMain::PlotDeleted(TPlot* plot) {
  // A null plot stands for the whole project being cleared, not one diagram.
  if (!plot) {
    // The diagrams are gone already: their views only go away.
    const QSignalBlocker block(m_tabs);
    // Later: a key press may still be on its way to the chart that had the focus.
    for (auto& [p, page] : m_pages) {
      m_tabs->removeTab(m_tabs->indexOf(page->Widget()));
      page->Widget()->deleteLater();
    }
    // After every tab is gone, the map, the active diagram and the graph list are all emptied, so
    // nothing points at the old plots.
    m_pages.clear();
    m_activePlot = nullptr;
    m_cbxGraph->clear();
    if (!m_destroying) UpdateStatus();
    return;
  }
  IChartPage* page = PageOf(plot);
  if (!page) return;
  // This is recorded before the page is erased, because afterwards m_activePlot is reset and the
  // comparison could no longer be made.
  const bool wasCurrent = plot == m_activePlot;
  // The index is taken before removal so that a neighbouring tab can be chosen in its place
  // afterwards.
  int index = m_tabs->indexOf(page->Widget());
  page->Detach();
  {
    // Without the blocker, removing the current tab would run TabsChange while the page is still
    // in m_pages. It would then store a graph index into the plot being deleted.
    const QSignalBlocker block(m_tabs);
    m_tabs->removeTab(index);
  }
  m_pages.erase(plot);
  page->Widget()->deleteLater();
  if (wasCurrent) {
    m_activePlot = nullptr;
    m_cbxGraph->clear();
  }
  if (m_destroying) return;
  // Deleting the last diagram adds a new empty one, so the window keeps at least one tab.
  if (m_plots->Count() == 0) {
    m_plots->AddPlot();
  } else if (wasCurrent) {
    // Example: removing index 2 of three tabs leaves two tabs, so the index becomes 1, the new
    // last tab. Removing index 0 keeps 0, which now shows the former second tab.
    if (index >= m_tabs->count()) index = m_tabs->count() - 1;
    ActivateTab(m_tabs, index, [this](int i) { TabsChange(i); });
  }
}

void TwndCurvellaMain::PlotTitleChanged(TPlot* plot) {
  if (IChartPage* page = PageOf(plot)) m_tabs->setTabText(m_tabs->indexOf(page->Widget()), Qs(plot->Title()));
}

void TwndCurvellaMain::GraphAdded(TPlot* plot, TGraph* graph) {
  // Only the active diagram's graphs are mirrored in the combo. While loading, entries are skipped
  // because TabsChange rebuilds the whole list.
  if (m_plots->Loading || plot != m_activePlot) return;
  // Inserting at the graph's own index keeps combo position i equal to GraphAt(i). TabsChange and
  // CurrentGraphIndex rely on that equality.
  m_cbxGraph->insertItem(plot->IndexOfGraph(graph), Qs(graph->Title()),
                         QVariant::fromValue(static_cast<void*>(graph)));
  if (m_app.Preferences.SelectJustAdded) {
    if (IChartPage* page = CurrentPage()) page->SelectOnly(&graph->Series());
    MakeCurrentGraph(graph);
  }
  UpdateStatus(1);
}

void TwndCurvellaMain::GraphDeleted(TPlot* plot, TGraph* graph) {
  if (plot != m_activePlot || m_destroying) return;
  // A null graph means all of the diagram's graphs went at once, so the whole list is cleared.
  if (!graph) {
    m_cbxGraph->clear();
  } else {
    // The entry is found by its stored pointer. A graph that has no entry (i = -1) leaves the list
    // unchanged.
    const int i = m_cbxGraph->findData(QVariant::fromValue(static_cast<void*>(graph)));
    if (i >= 0) m_cbxGraph->removeItem(i);
  }
  UpdateStatus(1 | 2 | 16);
}

void TwndCurvellaMain::GraphTitleChanged(TPlot* plot, TGraph* graph) {
  // The legend shows the title; the chart hears nothing of it from the model.
  if (IChartPage* page = PageOf(plot)) page->Repaint();
  if (plot != m_activePlot) return;
  const int i = m_cbxGraph->findData(QVariant::fromValue(static_cast<void*>(graph)));
  // The renamed graph also becomes the selected entry in the list.
  if (i >= 0) {
    m_cbxGraph->setItemText(i, Qs(graph->Title()));
    m_cbxGraph->setCurrentIndex(i);
  }
  UpdateStatus();
}

void TwndCurvellaMain::GraphChanged(TPlot*, TGraph* graph) {
  // The table is emptied and then given the same series again, so its rows are rebuilt from the
  // changed data rather than left as they were shown.
  if (m_dataTableDock->isVisible()) {
    m_dataTable->ShowSeries(nullptr);
    m_dataTable->ShowSeries(&graph->Series());
  }
  UpdateStatus();
}

// The window title becomes the application title, " - " and the project's file name. ProjectLoaded
// reuses this.
void TwndCurvellaMain::ProjectSaved() { setWindowTitle(kAppTitle + QStringLiteral(" - ") + Qs(m_plots->FileName)); }

void TwndCurvellaMain::ProjectLoaded() {
  ProjectSaved();
  // PlotAdded skips activation while loading, so the first tab is activated here. The handler runs
  // even if that tab is already current.
  ActivateTab(m_tabs, 0, [this](int i) { TabsChange(i); });
}

void TwndCurvellaMain::ProjectReset() {
  setWindowTitle(kAppTitle);
  // A reset project gets one empty diagram, except when a load is in progress or the window is
  // closing.
  if (!m_plots->Loading && !m_destroying) m_plots->AddPlot();
}

// ===========================================================================
// history
// ===========================================================================

void TwndCurvellaMain::SetActionCaption(const std::string& name, const QString& caption) {
  QAction* a = Action(name);
  // The bare caption is kept as a property. The displayed text adds the shortcut after a tab
  // character, which Qt menus show in their shortcut column.
  a->setProperty("caption", caption);
  const QString sc = a->property("shortcutText").toString();
  // Example: caption "Undo Delete" with shortcut text "Ctrl+Z" becomes "Undo Delete\tCtrl+Z". An
  // empty shortcut leaves the caption alone.
  a->setText(sc.isEmpty() ? caption : caption + QChar('\t') + sc);
}

void TwndCurvellaMain::HistoryChanged() {
  // The caption is the translated word followed by the pending command's title. With no command,
  // the bare word is shown and the action is disabled.
  auto set = [this](const char* action, const char* word, TKavUndoCommand* cmd) {
    QString caption = TxtQ(word);
    if (cmd) caption += QChar(' ') + Qs(cmd->Title());
    SetActionCaption(action, caption);
    Action(action)->setToolTip(caption);
    Action(action)->setStatusTip(caption);
    Action(action)->setEnabled(cmd != nullptr);
  };
  set("actnEditUndo", "KavEdit_Undo", m_app.History.UndoCommand());
  set("actnEditRedo", "KavEdit_Redo", m_app.History.RedoCommand());
}

// An undone or redone factor step changes what the status bar shows. Not on
// every history change: a diagram being destroyed clears the history.
void TwndCurvellaMain::SyncFactors() {
  TPlot* plot = CurrentPlot();
  // Nothing happens when there is no diagram, or when the cached factors already equal the
  // diagram's.
  if (!plot || (m_factorX == plot->FactorX && m_factorY == plot->FactorY)) return;
  m_factorX = plot->FactorX;
  m_factorY = plot->FactorY;
  // Both factor fields of the status bar are refreshed, because an undo can change either factor.
  UpdateStatus(4 | 8);
  if (IChartPage* page = CurrentPage()) page->SetFactors(m_factorX, m_factorY);
}

void TwndCurvellaMain::HistoryUndone(bool graphAppend) {
  // This runs only when the undone step had appended graphs. The graph that was current may be
  // gone, so the first remaining graph is selected, or none if the diagram is empty.
  if (!graphAppend || !m_activePlot) return;
  MakeCurrentGraph(m_activePlot->IsEmpty() ? nullptr : m_activePlot->GraphAt(0));
}

// ===========================================================================
// tabs
// ===========================================================================

void TwndCurvellaMain::TabsChange(int index) {
  // A pick is bound to the chart it started on: the diagram stays.
  if (PointPickingActive() && m_activePlot && m_pages.count(m_activePlot) &&
      m_tabs->widget(index) != m_pages[m_activePlot]->Widget()) {
    // The blocker keeps the switch back to the original tab from running TabsChange again.
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentWidget(m_pages[m_activePlot]->Widget());
    return;
  }
  // Leaving a diagram keeps its chosen graph.
  if (m_activePlot && m_pages.count(m_activePlot)) m_activePlot->CurrentGraphIndex = m_cbxGraph->currentIndex();
  // The list is rebuilt from scratch for the newly shown diagram. A tab whose widget has no page
  // in m_pages leaves m_activePlot null and the list empty.
  m_cbxGraph->clear();
  m_activePlot = nullptr;
  for (const auto& [plot, page] : m_pages)
    if (page->Widget() == m_tabs->widget(index)) m_activePlot = const_cast<TPlot*>(plot);
  if (m_activePlot) {
    for (size_t i = 0; i < m_activePlot->GraphCount(); ++i) {
      TGraph* g = m_activePlot->GraphAt(i);
      m_cbxGraph->addItem(Qs(g->Title()), QVariant::fromValue(static_cast<void*>(g)));
    }
    // A stored index past the end gives no selection. Example: a stored 3 with only two graphs
    // gives -1. A stored -1 passes through unchanged.
    m_cbxGraph->setCurrentIndex(m_activePlot->CurrentGraphIndex < m_cbxGraph->count() ? m_activePlot->CurrentGraphIndex
                                                                                       : -1);
    // The factors are cached so that SyncFactors can later tell whether an undo changed them.
    m_factorX = m_activePlot->FactorX;
    m_factorY = m_activePlot->FactorY;
  }
  UpdateStatus();
  if (m_dataTableDock->isVisible()) ShowDataTableGraph();
}

void TwndCurvellaMain::TabsDblClick(int tabIndex) {
  // A negative index means a double click on the empty strip. It asks for a title and adds a
  // diagram; a cancelled prompt adds nothing.
  if (tabIndex < 0) {
    const auto title = m_prompts->InputText(Txt("EnterText_PlotTitleNew"), "");
    if (title) m_plots->AddPlot(*title);
    return;
  }
  // m_tabsContextPlot is set only while the rename action runs, so the action renames the clicked
  // tab rather than the current one. It is reset right afterwards.
  for (const auto& [plot, page] : m_pages)
    if (page->Widget() == m_tabs->widget(tabIndex)) m_tabsContextPlot = const_cast<TPlot*>(plot);
  ExecuteAction("actnDiagRename");
  m_tabsContextPlot = nullptr;
}

void TwndCurvellaMain::TabsContextMenu(const QPoint& globalPos, int tabIndex) {
  // The target diagram is the one whose page fills the clicked tab. A click outside any tab (index
  // -1) leaves it null.
  m_tabsContextPlot = nullptr;
  for (const auto& [plot, page] : m_pages)
    if (tabIndex >= 0 && page->Widget() == m_tabs->widget(tabIndex)) m_tabsContextPlot = const_cast<TPlot*>(plot);
  // Each menu entry copies its text, icon and enabled state from the main action with the same
  // object name. Without a target diagram, only the new-diagram entry stays visible.
  for (QAction* a : m_menuTabsContext->actions()) {
    QAction* target = Action(Ss(a->objectName()));
    a->setText(target->text());
    a->setIcon(target->icon());
    a->setEnabled(target->isEnabled());
    a->setVisible(a->objectName() == QLatin1String("actnDiagNew") || m_tabsContextPlot);
  }
  // Dismissing the menu without choosing an entry clears the target diagram.
  if (!m_menuTabsContext->exec(globalPos)) m_tabsContextPlot = nullptr;
}

// ===========================================================================
// graph list and line toolbar
// ===========================================================================

void TwndCurvellaMain::MakeCurrentGraph(TGraph* graph) {
  // A null graph, or one that is not in the list, gives index -1 and clears the selection.
  const int i = graph ? m_cbxGraph->findData(QVariant::fromValue(static_cast<void*>(graph))) : -1;
  m_cbxGraph->setCurrentIndex(i);
  UpdateStatus(2 | 16 | 32 | 64 | 128);
  // When the data table is visible it follows the new current graph, or becomes empty when there
  // is none.
  if (m_dataTableDock->isVisible()) m_dataTable->ShowSeries(graph ? &graph->Series() : nullptr);
}

void TwndCurvellaMain::CurrentGraphMoved() {
  // Calls that arrive while the window is being destroyed, or before the dock exists, do nothing.
  if (m_destroying || !m_dataTableDock) return;
  UpdateStatus(2 | 16 | 32 | 64 | 128);
  TGraph* g = CurrentGraph();
  // An entry inserted above keeps the graph: the table keeps its place in it.
  if (const TLineSeries* s = g ? &g->Series() : nullptr; m_dataTableDock->isVisible() && m_dataTable->ShownSeries() != s)
    m_dataTable->ShowSeries(s);
}

void TwndCurvellaMain::CbxGraphChange(int index) {
  // The index argument is not used; the graph comes from the combo's current item data. The chart
  // selection changes only when both a page and a graph exist.
  TGraph* graph = CurrentGraph();
  if (IChartPage* page = CurrentPage(); page && graph) page->SelectOnly(&graph->Series());
  MakeCurrentGraph(graph);
}

void TwndCurvellaMain::ApplyToLines(const std::function<void(TLineSeries&)>& change) {
  TPlot* plot = CurrentPlot();
  // An empty diagram, or no diagram at all, records no format change.
  if (!plot || plot->IsEmpty()) return;
  ChangeChart(plot, "TChart_UndoFormatSeries", [&](TChart& chart) {
    // Series selected on the chart take precedence. The list's current graph is used only when the
    // selection is not of lines, and with neither the lambda reports false.
    if (SelectedIsLine()) {
      for (TLineSeries* s : chart.SelectedSeries()) change(*s);
    } else if (TGraph* g = CurrentGraph()) {
      change(g->Series());
    } else {
      return false;
    }
    // Changed is called only after a series was actually edited, once for all of them.
    chart.Changed();
    return true;
  });
}

void TwndCurvellaMain::LineWidthChange(int width) {
  // Changes are dropped while m_updatingLineControls is set.
  if (m_updatingLineControls) return;
  ApplyToLines([width](TLineSeries& s) { s.Format().LinePen.Width = width; });
}

void TwndCurvellaMain::LineStyleChange(int style, bool smallDots) {
  if (m_updatingLineControls) return;
  ApplyToLines([style, smallDots](TLineSeries& s) {
    // The control's ordinal is converted into the pen style enum; the small-dots flag is stored
    // next to it.
    OrdinalToEnum(style, s.Format().LinePen.Style);
    s.Format().LinePen.SmallDots = smallDots;
  });
}

void TwndCurvellaMain::LineColorChange(std::uint32_t color) {
  if (m_updatingLineControls) return;
  TPlot* plot = CurrentPlot();
  // Every recoloured series sends a title-changed notification for its graph. That event makes
  // GraphTitleChanged repaint the page.
  ApplyToLines([this, plot, color](TLineSeries& s) {
    s.Format().Color = color;
    // Windows that show line colours repaint on this event.
    m_plots->Notify(TPlotsEvent::peGraphTitleChanged, plot, s.Graph());
  });
}

// ===========================================================================
// chart events
// ===========================================================================

void TwndCurvellaMain::ChartSelected(IChartPage* page) {
  // Selection events from pages other than the current one are ignored.
  if (page != CurrentPage()) return;
  const auto& selected = page->Plot()->Chart().SelectedSeries();
  // An empty selection leaves the current graph unchanged. Otherwise the last selected series'
  // graph becomes current.
  if (selected.empty()) return;
  MakeCurrentGraph(selected.back()->Graph());
}

void TwndCurvellaMain::ChartDoubleClick(IChartPage* page) {
  // Only the bottom axis counts as X; any other selected axis is treated as Y.
  const bool axisX = page->SelectedAxis() == &page->Plot()->Chart().BottomAxis;
  switch (page->SelectedPart()) {
    case cpBackground:
      // A double click on the background edits the selected annotation if there is one, and
      // otherwise starts adding.
      if (page->SelectedAnnotation()) RunGuarded([&] { EditSelectedAnnotation(); });
      else ExecuteAction("actnAdd");
      break;
    case cpLegend: ExecuteAction("actnFmtLegend"); break;
    case cpAxis:
    case cpAxisTitle:
      // The preference decides whether a double click on an axis opens its limits or its format.
      if (m_app.Preferences.AxisDblClickShowLimits) ExecuteAction(axisX ? "actnLimitsX" : "actnLimitsY");
      else ExecuteAction(axisX ? "actnFmtAxisX" : "actnFmtAxisY");
      break;
    case cpSeries: ExecuteAction("actnGrLineProp"); break;
    case cpTitle: ExecuteAction("actnFmtTitle"); break;
    case cpFoot: ExecuteAction("actnFmtFoot"); break;
    case cpSubtitle: ExecuteAction("actnFmtSubtitle"); break;
    case cpSubfoot: ExecuteAction("actnFmtSubfoot"); break;
    default: break;
  }
}

void TwndCurvellaMain::ChartRightButtonUp(const QPoint& globalPos) {
  // No menu opens while m_chartPopupAllowed is cleared by scrolling. popup does not block, unlike
  // the tab menu's exec.
  if (m_chartPopupAllowed) {
    PrepareChartContextMenu();
    m_menuChartContext->popup(globalPos);
  }
}

void TwndCurvellaMain::SetFactor(bool axisX, int factor) {
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  (axisX ? m_factorX : m_factorY) = factor;
  int& current = axisX ? plot->FactorX : plot->FactorY;
  if (current != factor) {
    // The undo step is built from the plot before the field changes, and appended once the new
    // value is in place. Example: FactorX 1 set to 1000 builds the step while it is still 1.
    auto step = std::make_unique<TAxisFactorCommand>(*plot);
    current = factor;
    m_app.History.Append(std::move(step));
  }
  UpdateStatus(axisX ? 4 : 8);
  if (IChartPage* page = CurrentPage()) page->SetFactors(plot->FactorX, plot->FactorY);
}

// ===========================================================================
// view toggles
// ===========================================================================

namespace {

// Each view menu name maps to one chart visibility flag. Any other name gives null, which
// ViewMenuPopup shows as a disabled entry.
bool* ViewFlag(TChart& c, std::string_view item) {
  if (item == "Title") return &c.Title.Visible;
  if (item == "Subtitle") return &c.SubTitle.Visible;
  if (item == "First caption") return &c.Foot.Visible;
  if (item == "Second caption") return &c.SubFoot.Visible;
  if (item == "Legend") return &c.Legend.Visible;
  if (item == "Frame") return &c.Frame.Visible;
  if (item == "X-axis") return &c.BottomAxis.Visible;
  if (item == "X-axis grid") return &c.BottomAxis.Grid.Visible;
  if (item == "Y-axis") return &c.LeftAxis.Visible;
  if (item == "Y-axis grid") return &c.LeftAxis.Grid.Visible;
  return nullptr;
}

}  // namespace

void TwndCurvellaMain::ViewMenuPopup() {
  TPlot* plot = CurrentPlot();
  // The data table entry reflects the dock. Chart entries are disabled and unchecked when there is
  // no diagram.
  for (auto& [name, a] : m_viewToggles) {
    if (name == "Data table") {
      a->setChecked(m_dataTableDock->isVisible());
      continue;
    }
    bool* flag = plot ? ViewFlag(plot->Chart(), name) : nullptr;
    a->setEnabled(flag != nullptr);
    a->setChecked(flag && *flag);
  }
}

void TwndCurvellaMain::ViewToggle(std::string_view item, bool on) {
  if (item == "Data table") {
    m_dataTableDock->setVisible(on);
    return;
  }
  TPlot* plot = CurrentPlot();
  if (!plot) return;
  // An undo step is recorded only when the flag actually changes value.
  if (bool* flag = ViewFlag(plot->Chart(), item); flag && *flag != on) {
    ChangeChart(plot, "TChart_UndoVisibility", [&](TChart& chart) {
      *flag = on;
      chart.Changed();
      return true;
    });
  }
}

// ===========================================================================
// keyboard
// ===========================================================================

bool TwndCurvellaMain::eventFilter(QObject* watched, QEvent* event) {
  // Every key press goes to HandleKey, whose result decides whether the event is consumed at this
  // widget.
  if (event->type() == QEvent::KeyPress) return HandleKey(watched, static_cast<QKeyEvent*>(event));
  if ((watched == m_tabs || watched == m_tabs->tabBar()) && event->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(event);
    QTabBar* bar = m_tabs->tabBar();
    // The click is mapped into the tab bar's coordinates. tabAt gives -1 for a point that is not
    // on a tab.
    const QPoint inBar = bar->mapFrom(static_cast<QWidget*>(watched), me->position().toPoint());
    // Only the strip along the bottom counts, not the chart above it.
    if (me->button() == Qt::RightButton && inBar.y() >= -3) {
      TabsContextMenu(me->globalPosition().toPoint(), bar->tabAt(inBar));
      return true;
    }
  }
  // A double click on the tab widget's strip, outside the bar's own tabs, is treated as a double
  // click on empty space and adds a diagram.
  if (watched == m_tabs && event->type() == QEvent::MouseButtonDblClick) {
    auto* me = static_cast<QMouseEvent*>(event);
    if (m_tabs->tabBar()->mapFrom(m_tabs, me->position().toPoint()).y() >= -3) {
      RunGuarded([&] { TabsDblClick(-1); });
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

namespace {

bool IsTextField(QWidget* w) {
  if (!w) return false;
  // An editable combo takes typing and counts as a text field; a plain combo does not.
  return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
         (qobject_cast<QComboBox*>(w) && static_cast<QComboBox*>(w)->isEditable());
}

// These shortcut codes are left to a focused text field instead of starting commands.
constexpr TShortCut kTextFieldKeys[] = {46, 8237, 8238, 16429, 16451, 16470, 16472};

// A key that puts a character into a text field: no Ctrl or Alt, and printable text.
bool TypesText(const QKeyEvent& e) {
  if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = e.text();
  // Keys that produce no text, such as arrows or function keys, do not count as typing.
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

bool IsVisibilityList(QWidget* w) {
  // The walk goes up to the nearest visibility window and returns true only when w is that
  // window's list widget itself, not a child of it.
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* window = qobject_cast<TwndGraphsVisibility*>(p)) return window->List() == w;
  return false;
}

}  // namespace

bool TwndCurvellaMain::HandleKey(QObject* watched, QKeyEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // No shortcuts are handled while a modal dialog or a popup is open, or before the project
  // exists.
  if (!widget || !m_plots || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
  QWidget* top = widget->window();
  // A key counts as ours when it comes from the main window or from one of its docks. A floating
  // dock is its own window.
  const bool ours = top == this || (qobject_cast<QDockWidget*>(top) && top->parentWidget() == this);
  QWidget* focus = QApplication::focusWidget();
  // Seen once, at the widget that has the focus, before it acts.
  if (!ours || widget != (focus ? focus : this)) return false;
  if (event->key() == Qt::Key_Escape) {
    // Escape is consumed only to cancel an active point pick; otherwise it is passed on to the
    // widget.
    if (!PointPickingActive()) return false;
    TPickPointObject::Cancel();
    return true;
  }
  const TShortCut code = ShortCutFromEvent(*event);
  // A code of zero has no shortcut and is passed on.
  if (!code) return false;
  if (std::find(std::begin(kTextFieldKeys), std::end(kTextFieldKeys), code) != std::end(kTextFieldKeys) &&
      IsTextField(focus))
    return false;
  // Typing into a field must not start commands ("T" trims, keypad "+" offsets).
  if (IsTextField(focus) && TypesText(*event)) return false;
  // The visibility window's list selects its own entries with the selection keys.
  if (TCheckAll mode; CheckAllForKey(code, m_app.Preferences, mode) && IsVisibilityList(focus)) return false;
  // Reserved shortcuts are searched before the user's, so a reserved code wins. A match consumes
  // the key even when its action is missing or disabled.
  for (const auto* table : {&m_reserved, &m_shortCuts})
    if (const TKeyboardShortCut* entry = FindShortCut(*table, code)) {
      // Run from the event loop: the command may delete the widget this key is for.
      if (QAction* a = Action(entry->Action); a && a->isEnabled())
        QMetaObject::invokeMethod(
            a, [this, a] { ExecuteAction(Ss(a->objectName())); }, Qt::QueuedConnection);
      return true;
    }
  return false;
}

// ===========================================================================
// dropped files
// ===========================================================================

const TReaderClass* TwndCurvellaMain::DelimitedReader() { return ReaderClassOf<TCSVFileReader>(); }

void TwndCurvellaMain::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag that carries URLs is accepted here; files that are not local are filtered out only
  // when dropped.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TwndCurvellaMain::dropEvent(QDropEvent* event) {
  std::vector<std::string> files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files.push_back(Ss(url.toLocalFile()));
  // A drop with no local file is not accepted and leaves the project unchanged.
  if (files.empty()) return;
  event->acceptProposedAction();
  // The keys held as the files were let go, as the drop reports them.
  const bool table = event->modifiers() & Qt::ControlModifier;
  RunGuarded([&] {
    // A table opens its window once per file.
    AddGraphFiles(files, table ? ReaderClassOf<TTableFileReader>() : DelimitedReader());
  });
  // Files are usually dropped from another application, which stays active, so this window is
  // brought forward.
  activateWindow();
  raise();
}

void TwndCurvellaMain::ShowDataTableGraph() {
  // The table is cleared first and reloaded, and it stays empty when there is no current graph.
  m_dataTable->ShowSeries(nullptr);
  if (TGraph* g = CurrentGraph()) m_dataTable->ShowSeries(&g->Series());
}

}  // namespace curvella::ui
