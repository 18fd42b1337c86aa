// Index: opening and the current window, building, texts, grid, running,
// limits, clipboard, picking, events.
#include "ui/tools/simple_search_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/analysis/search_limits.h"
#include "core/analysis/search_session.h"
#include "core/base/error.h"
#include "core/base/language.h"
#include "core/base/number_text.h"
#include "core/model/graph.h"
#include "ui/app/app_icons.h"
#include "ui/app/chart_page.h"
#include "ui/app/chart_view_page.h"
#include "ui/chart/chart_view.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/form_text.h"
#include "ui/controls/help_topic.h"
#include "ui/controls/window_place.h"
#include "ui/tools/pick_point.h"

namespace curvella::ui {

namespace {

// This is the search window that last opened or became active; the QPointer turns null when that
// window is deleted.
QPointer<TwndSimpleSearch> g_current;

// The tool buttons by object name; their hints are below, their pictures are
// the tool icons "search.<name>".
constexpr const char* kTools[] = {
    "actnLeftGraph", "actnRightGraph", "actnBothGraph", "actnLeftVisible", "actnRightVisible",
    "actnBothVisible", "actnCopy", "actnPaste", "actnClear", "actnPick", "actnPickBoth", "actnLayout", "actnHelp",
};

// The hints are looked up here, one literal each, so the language files can be checked.
QString ToolHint(const char* name) {
  const std::string_view n(name);
  if (n == "actnLeftGraph") return FormText("Left limit = minimal X of graph");
  if (n == "actnRightGraph") return FormText("Right limit = maximal X of graph");
  // The both-limit hints join the two single hints with a newline. ApplyTexts uses the first line
  // as the action's text and the whole hint as its tip.
  if (n == "actnBothGraph") return ToolHint("actnLeftGraph") + '\n' + ToolHint("actnRightGraph");
  if (n == "actnLeftVisible") return FormText("Left limit = visible minimum");
  if (n == "actnRightVisible") return FormText("Right limit = visible maximum");
  if (n == "actnBothVisible") return ToolHint("actnLeftVisible") + '\n' + ToolHint("actnRightVisible");
  if (n == "actnCopy") return FormText("Copy limits or results");
  if (n == "actnPaste") return FormText("Paste limits");
  if (n == "actnClear") return FormText("Clear limits or results");
  if (n == "actnPick") return FormText("Pick point on plot");
  if (n == "actnPickBoth") return FormText("Pick both points on plot");
  if (n == "actnLayout") return FormText("Change table layout");
  if (n == "actnHelp") return FormText("Help");
  // An unknown name gives an empty hint.
  return {};
}

// The window is named as the command that opened it.
QString SearchCaption(std::string_view name) {
  if (name == "Max") return FormText("Maximum");
  if (name == "Min") return FormText("Minimum");
  if (name == "MinMaxDelta") return FormText("Maximum, Minimum and Delta");
  if (name == "Mean") return FormText("Mean");
  if (name == "Deviat") return FormText("Statistical Deviations");
  if (name == "Allan") return FormText("Allan Deviations");
  if (name == "Combined1") return FormText("Combined search 1");
  // Any other command name is shown as it stands.
  return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
}

QFont FieldFont(const QFont& base, bool highlighted) {
  QFont f = base;
  // A highlighted field is drawn bold at 11 points; a plain field is drawn at 10.
  f.setPointSize(highlighted ? 11 : 10);
  f.setBold(highlighted);
  return f;
}

}  // namespace

// ===========================================================================
// opening and the current window
// ===========================================================================

TwndSimpleSearch* TwndSimpleSearch::Open(const TSearchRegistry& registry, std::string_view name,
                                         const TGraphArray& graphs, TPlots* plots, TSearchCharts charts,
                                         QWidget* parent) {
  // A null session means no window is made and Open returns null.
  std::unique_ptr<TSearchSession> session = OpenSearch(registry, name, graphs, plots);
  if (!session) return nullptr;
  auto* window = new TwndSimpleSearch(std::move(session), std::move(charts), parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  PlaceOverOwner(window, parent);
  window->show();
  window->activateWindow();
  // The new window becomes current at once, without waiting for an activation event.
  g_current = window;
  // The whole graphs at once: the limits start equal, which means no limits.
  window->Find();
  return window;
}

// This returns null once the current window is deleted; closeEvent also clears it.
TwndSimpleSearch* TwndSimpleSearch::Current() { return g_current; }

// ===========================================================================
// building
// ===========================================================================

TwndSimpleSearch::TwndSimpleSearch(std::unique_ptr<TSearchSession> session, TSearchCharts charts, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_session(std::move(session)), m_charts(std::move(charts)) {
  setObjectName(QStringLiteral("TwndSimpleSearch"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);

  auto* top = new QHBoxLayout;
  m_limits = new QGroupBox(this);
  auto* limitsLayout = new QHBoxLayout(m_limits);
  m_x1 = new QLineEdit(m_limits);
  m_x2 = new QLineEdit(m_limits);
  m_x1->setObjectName(QStringLiteral("edtX1"));
  m_x2->setObjectName(QStringLiteral("edtX2"));
  // Both fields start at 0, and Return in either runs Find.
  for (QLineEdit* field : {m_x1, m_x2}) {
    field->setFont(FieldFont(field->font(), false));
    field->setText(QStringLiteral("0"));
    field->setMinimumWidth(90);
    connect(field, &QLineEdit::returnPressed, this, &TwndSimpleSearch::Find);
  }
  limitsLayout->addWidget(m_x1, 1);
  limitsLayout->addWidget(new QLabel(QStringLiteral("…"), m_limits));
  limitsLayout->addWidget(m_x2, 1);
  top->addWidget(m_limits, 1);
  m_find = new QPushButton(this);
  m_find->setMinimumSize(80, 44);
  QFont big = m_find->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 2);
  m_find->setFont(big);
  connect(m_find, &QPushButton::clicked, this, &TwndSimpleSearch::Find);
  top->addWidget(m_find);
  layout->addLayout(top);

  m_toolBar = new QToolBar(this);
  m_toolBar->setIconSize(QSize(16, 16));
  // The runs follow kTools' order and the loop pairs them by index, so the two lists must change
  // together.
  const std::function<void()> runs[] = {
      [this] { GraphLimits(true, false); },   [this] { GraphLimits(false, true); },
      [this] { GraphLimits(true, true); },    [this] { VisibleLimits(true, false); },
      [this] { VisibleLimits(false, true); }, [this] { VisibleLimits(true, true); },
      [this] { Copy(); },                     [this] { Paste(); },
      [this] { Clear(); },                    [this] { StartPick(false); },
      [this] { StartPick(true); },            [this] { ToggleLayout(); },
      [this] {
        const std::string topic = m_session->Results().Search().HelpTopic();
        OpenHelpTopic(topic.empty() ? "find-wnd.html" : topic);
      },
  };
  for (size_t i = 0; i < std::size(kTools); ++i) {
    QAction* a = AddAction(kTools[i], true, runs[i]);
    m_toolBar->addAction(a);
    // Separators follow indices 2, 5, 8, 10 and 11. They close the graph-limit group, the
    // visible-limit group, the clipboard group, the two picks and the layout button.
    if (i == 2 || i == 5 || i == 8 || i == 10 || i == 11) m_toolBar->addSeparator();
  }
  // F4 anywhere in the window, also while the grid has the focus.
  Action("actnLayout")->setShortcut(Qt::Key_F4);
  Action("actnLayout")->setShortcutContext(Qt::WindowShortcut);
  addAction(Action("actnLayout"));
  layout->addWidget(m_toolBar);

  m_grid = new QTableWidget(this);
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The filter lets Escape in the grid cancel a pick.
  m_grid->installEventFilter(this);
  QAction* copyCells = AddAction("actnCopyCells", false, [this] {
    // Only the first selected range is copied; with no selection the clipboard stays as it was.
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    if (ranges.isEmpty()) return;
    const QTableWidgetSelectionRange& r = ranges.front();
    QApplication::clipboard()->setText(Qs(m_session->Table().CopyText(
        static_cast<size_t>(r.topRow()), static_cast<size_t>(r.leftColumn()), static_cast<size_t>(r.bottomRow()),
        static_cast<size_t>(r.rightColumn()), DecimalSeparator())));
  });
  AddAction("actnCopyTable", false, [this] { CopyResultsTable(); });
  copyCells->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
  // With WidgetShortcut, Ctrl+C and Ctrl+Insert copy cells only while the grid has focus, so the
  // limit fields keep those keys.
  copyCells->setShortcutContext(Qt::WidgetShortcut);
  m_grid->addAction(copyCells);
  connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu menu(this);
    menu.addAction(Action("actnCopyCells"));
    menu.addAction(Action("actnCopyTable"));
    menu.exec(m_grid->viewport()->mapToGlobal(pos));
  });
  layout->addWidget(m_grid, 1);

  m_highlight.setSingleShot(true);
  // 300 ms after a highlight, the field returns to the plain font and colour.
  m_highlight.setInterval(300);
  connect(&m_highlight, &QTimer::timeout, this, [this] {
    if (m_highlighted) {
      m_highlighted->setFont(FieldFont(m_highlighted->font(), false));
      m_highlighted->setStyleSheet(QString());
    }
  });

  // These session callbacks let the session close the window, rebuild the headings, or rerun after
  // value changes.
  m_session->OnCloseRequest = [this] { close(); };
  m_session->OnHeadingsChanged = [this] { RebuildHeadings(); };
  m_session->OnValuesChanged = [this] { ValuesChanged(); };

  ApplyTexts();
  m_languageListener = TLanguage::Instance().AddLanguageChangedListener([this] {
    ApplyTexts();
    FillGrid();  // the result names
  });
  FillGrid();
  // A height of 0 leaves the height to FitLayout, which sets it from the rows.
  resize(520, 0);
  FitLayout();
}

TwndSimpleSearch::~TwndSimpleSearch() {
  // CancelPick drops a pick this window still owns, so the chart loses its cursor line when the
  // window goes.
  if (m_languageListener) TLanguage::Instance().RemoveLanguageChangedListener(m_languageListener);
  CancelPick();
}

QAction* TwndSimpleSearch::AddAction(const char* name, bool withIcon, const std::function<void()>& run) {
  auto* a = new QAction(this);
  a->setObjectName(QString::fromLatin1(name));
  if (withIcon) a->setIcon(ToolIcon(std::string("search.") + name));
  // run is copied into the slot because the constructor's array of functions goes out of scope
  // afterwards.
  connect(a, &QAction::triggered, this, [run] { run(); });
  return a;
}

QAction* TwndSimpleSearch::Action(const char* name) const {
  // This finds actions made by AddAction by their object names, searching direct children only.
  return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// ===========================================================================
// texts
// ===========================================================================

void TwndSimpleSearch::ApplyTexts() {
  setWindowTitle(SearchCaption(m_session->Results().Search().SearchName()));
  m_limits->setTitle(FormText("Search area limits"));
  m_find->setText(FormText("Find"));
  for (const char* name : kTools) {
    QAction* a = Action(name);
    // The text is the hint's first line, and the tip is the whole hint, so the both-limit buttons
    // show both lines there.
    a->setText(ToolHint(name).section('\n', 0, 0));
    a->setToolTip(ToolHint(name));
  }
  Action("actnCopyCells")->setText(FormText("Copy"));
  Action("actnCopyTable")->setText(FormText("Copy All Results with Names"));
}

// ===========================================================================
// grid
// ===========================================================================

void TwndSimpleSearch::FillGrid() {
  const TSearchTable& table = m_session->Table();
  const int rows = static_cast<int>(table.RowCount()), columns = static_cast<int>(table.ColumnCount());
  m_grid->setRowCount(rows);
  m_grid->setColumnCount(columns);
  QStringList rowHeads, columnHeads;
  for (int r = 0; r < rows; ++r) rowHeads << Qs(table.RowHeading(static_cast<size_t>(r)));
  for (int c = 0; c < columns; ++c) columnHeads << Qs(table.ColumnHeading(static_cast<size_t>(c)));
  m_grid->setVerticalHeaderLabels(rowHeads);
  m_grid->setHorizontalHeaderLabels(columnHeads);
  const char sep = DecimalSeparator();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const QString text = Qs(table.CellText(static_cast<size_t>(r), static_cast<size_t>(c), sep));
      // Existing items are reused and only their text changes; setRowCount and setColumnCount drop
      // the cells past a smaller size.
      if (QTableWidgetItem* item = m_grid->item(r, c)) item->setText(text);
      else m_grid->setItem(r, c, new QTableWidgetItem(text));
    }
}

// Graphs as rows: the window is as high as its rows need. Graphs as
// columns: the columns share the width and the window is sized freely.
void TwndSimpleSearch::FitLayout() {
  m_grid->resizeRowsToContents();
  // The height is the header, both frame edges and 2 pixels, plus each row's height after fitting
  // to contents.
  int h = m_grid->horizontalHeader()->sizeHint().height() + 2 * m_grid->frameWidth() + 2;
  for (int r = 0; r < m_grid->rowCount(); ++r) h += m_grid->rowHeight(r);
  // Earlier fixed heights are released before the new ones are set.
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  // With results in columns (graphs as rows), the grid and then the window get a fixed height that
  // fits every row.
  if (!m_session->Table().ResultsInRows()) {
    m_grid->setFixedHeight(h);
    adjustSize();
    setFixedHeight(sizeHint().height());
  } else {
    // Every result row in sight at first; the user may make the window smaller or larger.
    const int w = width();
    m_grid->setFixedHeight(h);
    adjustSize();
    // The width taken before adjustSize is restored, so only the height follows the rows; the
    // grid's height bounds are then freed.
    resize(w, height());
    m_grid->setMinimumHeight(0);
    m_grid->setMaximumHeight(QWIDGETSIZE_MAX);
  }
}

void TwndSimpleSearch::RebuildHeadings() {
  FillGrid();
  FitLayout();
}

void TwndSimpleSearch::ToggleLayout() {
  m_session->Table().ToggleLayout();
  FillGrid();
  FitLayout();
}

TGraph* TwndSimpleSearch::SelectedGraph() const {
  const TSearchResults& results = m_session->Results();
  if (results.GraphCount() == 0) return nullptr;
  // With no current cell (-1), the first row and column are used.
  const int row = std::max(m_grid->currentRow(), 0), column = std::max(m_grid->currentColumn(), 0);
  const size_t line = m_session->Table().LineAt(static_cast<size_t>(row), static_cast<size_t>(column));
  // A cell that maps to no valid line falls back to the first graph.
  return line < results.GraphCount() ? results.Graph(line) : results.Graph(0);
}

// ===========================================================================
// running
// ===========================================================================

void TwndSimpleSearch::RunSearch() {
  // The wait cursor is restored on both paths before the grid is filled or the error box shows.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    m_session->Results().Run(FieldValue(m_x1), FieldValue(m_x2));
  } catch (const std::exception& e) {
    QApplication::restoreOverrideCursor();
    // The grid is refilled after a failed run as well, before the error box.
    FillGrid();
    ShowErrorBox(this, QString::fromStdString(e.what()));
    return;
  }
  QApplication::restoreOverrideCursor();
  FillGrid();
}

void TwndSimpleSearch::Find() {
  // This marks that the user has searched; only after that do graph changes rerun the search.
  m_hasRun = true;
  RunSearch();
}

// A listed graph changed: once the user has searched, the values follow.
// Several changes in one command give one run.
void TwndSimpleSearch::ValuesChanged() {
  // When a rerun is already queued, further changes add nothing.
  if (!m_hasRun || m_runPending) return;
  m_runPending = true;
  // The run waits for the event loop and checks again, because Clear or a close may come first.
  QTimer::singleShot(0, this, [this] {
    m_runPending = false;
    if (m_hasRun && !m_session->IsClosed()) RunSearch();
  });
}

// ===========================================================================
// limits
// ===========================================================================

char TwndSimpleSearch::DecimalSeparator() const {
  const QString point = locale().decimalPoint();
  // This uses the locale's decimal point when it is a single ASCII character and '.' otherwise; a
  // German locale gives ','.
  return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

double TwndSimpleSearch::FieldValue(const QLineEdit* field) const {
  const std::string text = Ss(field->text().trimmed());
  double v = 0;
  // An empty or blank field counts as 0.
  if (text.empty()) return 0;
  // The locale separator is tried first and then '.', so "1.5" is accepted under a comma locale.
  // Any other text throws ParamErr_WrongFloat with the text.
  if (ParseNumber(text, DecimalSeparator(), v) || ParseNumber(text, '.', v)) return v;
  throw ECurvellaError("ParamErr_WrongFloat", {text});
}

void TwndSimpleSearch::SetField(QLineEdit* field, double value) {
  field->setText(Qs(FormatNumber(value, DecimalSeparator())));
}

void TwndSimpleSearch::GraphLimits(bool left, bool right) {
  TGraph* g = SelectedGraph();
  // Without a graph, or with a graph that has no values, the fields are left unchanged.
  if (!g || g->ValueCount() == 0) return;
  double min, max;
  g->MinMaxX(min, max);
  if (left) SetField(m_x1, min);
  if (right) SetField(m_x2, max);
}

void TwndSimpleSearch::VisibleLimits(bool left, bool right) {
  TGraph* g = SelectedGraph();
  // Without a PageOf service, or a page for the graph's plot, the fields stay as they are.
  IChartPage* page = g && m_charts.PageOf ? m_charts.PageOf(g->Plot()) : nullptr;
  if (!page) return;
  const TVisibleRange range = page->VisibleRangeX();
  if (left) SetField(m_x1, range.Min);
  if (right) SetField(m_x2, range.Max);
}

bool TwndSimpleSearch::LimitFieldFocused() const {
  const QWidget* f = focusWidget();
  return f == m_x1 || f == m_x2;
}

// ===========================================================================
// clipboard
// ===========================================================================

void TwndSimpleSearch::Copy() {
  // With a limit field focused, Copy takes both limits; otherwise it copies the grid's selected
  // cells.
  if (LimitFieldFocused()) {
    QApplication::clipboard()->setText(Qs(LimitsClipboardText(Ss(m_x1->text()), Ss(m_x2->text()))));
    return;
  }
  Action("actnCopyCells")->trigger();
}

void TwndSimpleSearch::CopyResultsTable() {
  QApplication::clipboard()->setText(Qs(m_session->Table().ResultsText(DecimalSeparator())));
}

void TwndSimpleSearch::Paste() {
  // Each limit changes only when the clipboard text supplies it, so one value fills one field.
  const TPastedLimits limits = ParseLimitsClipboardText(Ss(QApplication::clipboard()->text()), DecimalSeparator());
  if (limits.X1) SetField(m_x1, *limits.X1);
  if (limits.X2) SetField(m_x2, *limits.X2);
}

void TwndSimpleSearch::Clear() {
  // In a limit field, Clear resets both limits to 0, which means no limits. Elsewhere it empties
  // the results and stops automatic reruns.
  if (LimitFieldFocused()) {
    m_x1->setText(QStringLiteral("0"));
    m_x2->setText(QStringLiteral("0"));
    return;
  }
  m_hasRun = false;
  m_session->Results().ClearValues();
  FillGrid();
}

// ===========================================================================
// picking
// ===========================================================================

void TwndSimpleSearch::StartPick(bool both) {
  if (both) {
    m_pickMode = TPickMode::Both;
    PickNext(m_x1);
    return;
  }
  // A single pick fills X1 only while X1 has focus; otherwise it fills X2.
  const bool first = focusWidget() == m_x1;
  m_pickMode = first ? TPickMode::First : TPickMode::Second;
  PickNext(first ? m_x1 : m_x2);
}

void TwndSimpleSearch::PickNext(QLineEdit* target) {
  IChartPage* page = m_charts.CurrentPage ? m_charts.CurrentPage() : nullptr;
  auto* viewPage = dynamic_cast<TChartViewPage*>(page);
  TChartView* view = viewPage ? viewPage->View() : nullptr;
  // Picking needs a chart view page. Without one the mode returns to None and nothing starts; the
  // lost callback below does the same when a started pick ends without a point.
  if (!view) {
    m_pickMode = TPickMode::None;
    return;
  }
  // A pixel tells no more digits than its span.
  TPickPointObject::Start(
      view, this, [this, target](double x, double span) { Picked(target, RoundToResolution(x, span)); },
      [this] { m_pickMode = TPickMode::None; });
}

void TwndSimpleSearch::Picked(QLineEdit* target, double x) {
  SetField(target, x);
  Highlight(target);
  // In Both mode, a picked X1 starts the pick for X2 at once. The second pick, or a single pick,
  // ends the mode and runs Find.
  if (m_pickMode == TPickMode::Both && target == m_x1) {
    PickNext(m_x2);
    return;
  }
  m_pickMode = TPickMode::None;
  Find();
}

void TwndSimpleSearch::CancelPick() {
  // Only a pick this window owns is cancelled, so another window's pick goes on.
  if (TPickPointObject* pick = TPickPointObject::Active(); pick && pick->Owner() == this) TPickPointObject::Cancel();
  m_pickMode = TPickMode::None;
}

void TwndSimpleSearch::Highlight(QLineEdit* field) {
  // A different field that still has the highlight loses it now instead of waiting for the timer.
  if (m_highlighted && m_highlighted != field) {
    m_highlighted->setFont(FieldFont(m_highlighted->font(), false));
    m_highlighted->setStyleSheet(QString());
  }
  m_highlighted = field;
  field->setFont(FieldFont(field->font(), true));
  field->setStyleSheet(QStringLiteral("color: blue;"));
  // Restarting the timer gives the newest field the full 300 ms.
  m_highlight.start();
}

// ===========================================================================
// events
// ===========================================================================

void TwndSimpleSearch::changeEvent(QEvent* event) {
  // Activating the window makes it the one Current() returns.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) g_current = this;
  QWidget::changeEvent(event);
}

void TwndSimpleSearch::closeEvent(QCloseEvent* event) {
  // The pick is cancelled and the session closed before the window goes; the global pointer is
  // released only if it names this window.
  CancelPick();
  m_session->Close();
  if (g_current == this) g_current = nullptr;
  QWidget::closeEvent(event);
}

void TwndSimpleSearch::keyPressEvent(QKeyEvent* event) {
  // Escape cancels a pick in progress; with no pick, the key goes on to the default handling.
  if (event->key() == Qt::Key_Escape && m_pickMode != TPickMode::None) {
    CancelPick();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TwndSimpleSearch::eventFilter(QObject* watched, QEvent* event) {
  // This is the same Escape check for keys the grid receives, and returning true keeps the key
  // from the grid.
  if (watched == m_grid && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_pickMode != TPickMode::None) {
    CancelPick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The graphs are forwarded to the session.
void TwndSimpleSearch::AddGraphs(const TGraphArray& graphs) { m_session->AddGraphs(graphs); }

}  // namespace curvella::ui
