/*
 * Shows the points of one line series' graph as a read-only two-column X/Y grid. TGraphGridModel
 * keeps no copy of the values: it reads them from the graph on each request, so a model reset is
 * enough to reflect any change. TCellDelegate paints stripes, selection frames and elided text.
 * TGraphGrid splits the viewport width between the columns, turns row-header clicks into block
 * selections, and builds tab-separated, CR LF-terminated text from the selection.
 * TtoolwndDataTable hosts the grid, offers copy actions in a context menu, and as a plots listener
 * clears or refreshes the grid when the shown graph or its plot changes or goes away.
 */
#include "ui/tools/data_table.h"

#include <algorithm>
#include <map>

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/base/number_text.h"
#include "core/chart/line_series.h"
#include "core/model/graph.h"
#include "core/model/plots.h"
#include "core/time/time_text.h"
#include "ui/controls/graph_list_delegate.h"

namespace curvella::ui {

// Index: model, cell painting, grid, window.

namespace {

// Every digit the value holds (up to 17), so two close readings never look alike.
QString ValueText(double v) {
  // FormatRoundTrip writes '.' as the decimal mark, and it is swapped for the first character of
  // the locale's separator: 1.5 shows as "1,5" under a comma locale.
  const QString point = QLocale().decimalPoint();
  QString text = QString::fromStdString(FormatRoundTrip(v));
  if (!point.isEmpty() && point != QLatin1String(".")) text.replace(QLatin1Char('.'), point.at(0));
  return text;
}

// Time values as dates and times; copied rows carry the same text.
QString ValueText(double v, bool time) { return time ? QString::fromStdString(TableTime(v)) : ValueText(v); }


}  // namespace

// ===========================================================================
// model
// ===========================================================================

class TGraphGridModel : public QAbstractTableModel {
public:
  using QAbstractTableModel::QAbstractTableModel;
  // The series is not owned; when it is null the grid shows a single empty row.
  const TLineSeries* Series = nullptr;

  const TGraph* Graph() const { return Series ? Series->Graph() : nullptr; }
  int PointCount() const { return Graph() ? static_cast<int>(Graph()->ValueCount()) : 0; }
  // Nothing sits between begin and end because the model caches nothing; the reset only makes
  // views ask again for counts and data.
  void Reset() {
    beginResetModel();
    endResetModel();
  }
  // Always at least one row: with 0 points a single blank row appears, with no row number, because
  // data() and headerData() both return nothing for rows at or past PointCount.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : std::max(1, PointCount()); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    // The tooltip gives the whole value of a cell too narrow for it.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || index.row() >= PointCount()) return {};
    const TGraph* g = Graph();
    return index.column() == 0 ? ValueText(g->ValueX(index.row()), g->XIsTime)
                               : ValueText(g->ValueY(index.row()), g->YIsTime);
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(o == Qt::Horizontal ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return section == 0 ? QStringLiteral("X") : QStringLiteral("Y");
    // Row numbers count from 1, so row index 0 is labelled "1".
    return section < PointCount() ? QVariant(section + 1) : QVariant();
  }
  // The item has no ItemIsEditable flag, so cells can be selected but never edited.
  Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }
};

// ===========================================================================
// cell painting
// ===========================================================================

namespace {

class TCellDelegate : public QStyledItemDelegate {
public:
  TCellDelegate(TGraphGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QPalette& pal = option.palette;
    // Data rows count from 1, so the first is odd.
    const bool even = m_grid->Stripes && (index.row() + 1) % 2 == 0;
    QColor base = pal.color(QPalette::Base);
    // A stripe is the base colour darkened by 10 in each channel, clamped at 0.
    if (even) base = QColor(std::max(0, base.red() - 10), std::max(0, base.green() - 10), std::max(0, base.blue() - 10));
    QColor fill = base;
    const bool selected = option.state & QStyle::State_Selected;
    // A selected cell blends highlight and base, with a different weight on striped rows (0.4)
    // than on plain ones (0.3), so the stripes stay visible inside a selection.
    if (selected) fill = BlendColors(pal.color(QPalette::Highlight), pal.color(QPalette::Base), even ? 0.4 : 0.3);
    p->fillRect(option.rect, fill);
    if (selected) {
      const bool focused = m_grid->currentIndex() == index;
      // Only the current cell gets a highlight-coloured frame; other selected cells are framed in
      // their own fill colour, which leaves no visible border.
      p->setPen(focused ? pal.color(QPalette::Highlight) : fill);
      p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    p->setPen(pal.color(QPalette::Text));
    // The 2-pixel inset on each side matches the 4 pixels that CellText subtracts when it elides.
    p->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                m_grid->CellText(index));
  }

private:
  TGraphGrid* m_grid;
};

}  // namespace

// ===========================================================================
// grid
// ===========================================================================

TGraphGrid::TGraphGrid(QWidget* parent) : QTableView(parent), m_model(new TGraphGridModel(this)) {
  setObjectName(QStringLiteral("GraphGrid"));
  setModel(m_model);
  setItemDelegate(new TCellDelegate(this));
  setShowGrid(false);
  setFrameShape(QFrame::NoFrame);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setTabKeyNavigation(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setCornerButtonEnabled(true);
  verticalHeader()->setDefaultSectionSize(20);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  // Row numbers select a block up to the focused cell, not whole rows.
  disconnect(verticalHeader(), &QHeaderView::sectionPressed, this, nullptr);
  disconnect(verticalHeader(), &QHeaderView::sectionEntered, this, nullptr);
  connect(verticalHeader(), &QHeaderView::sectionPressed, this, &TGraphGrid::SelectRowBlock);
  connect(verticalHeader(), &QHeaderView::sectionEntered, this, [this](int row) {
    if (QApplication::mouseButtons() & Qt::LeftButton) SelectRowBlock(row);
  });
  UpdateColumnWidths();
}

const TLineSeries* TGraphGrid::ShownSeries() const { return m_model->Series; }

void TGraphGrid::ShowSeries(const TLineSeries* series) {
  // The same series again keeps the current selection and scroll position, because no reset
  // happens.
  if (series == m_model->Series) return;
  m_model->Series = series;
  m_model->Reset();
  UpdateColumnWidths();
  viewport()->update();
}

void TGraphGrid::Refresh() {
  m_model->Reset();
  UpdateColumnWidths();
}

void TGraphGrid::UpdateColumnWidths() {
  const int n = m_model->PointCount();
  // The header is made wide enough for the highest row number, so 1234 points reserve the width of
  // "1234" plus 6 pixels; with no graph, four digits are reserved.
  const QString widest = m_model->Graph() ? QString::number(n) : QStringLiteral("9999");
  const int w0 = verticalHeader()->fontMetrics().horizontalAdvance(widest) + 6;
  verticalHeader()->setFixedWidth(w0);
  const int rest = std::max(0, viewport()->width());
  // The columns share the width (a docked table is narrow: both stay in view);
  // a wider window shows every digit, a narrow one ends a long value in "…".
  int first = rest / 2;
  // A date and time beside a number: the date column gets its width, up to two thirds.
  if (const TGraph* g = m_model->Graph(); g && g->XIsTime != g->YIsTime) {
    const int wanted = fontMetrics().horizontalAdvance(QStringLiteral("2024-03-01 00:00:00.000")) + 8;
    // With rest 300: if wanted is 180, min(180, 200) is 180 and max(150, 180) is 180, so the time
    // column gets 180. If wanted is 250, it is capped at 200. If wanted is 100, it stays at the
    // half, 150.
    const int time = std::max(rest / 2, std::min(wanted, rest * 2 / 3));
    // When Y is the time column, X takes what is left over.
    first = g->XIsTime ? time : rest - time;
  }
  setColumnWidth(0, first);
  setColumnWidth(1, rest - first);
}

QString TGraphGrid::CellText(const QModelIndex& index) const {
  // Elides to the column width minus the delegate's 4 pixels of inset, so the text ends in "…"
  // only when it would overrun the cell.
  return fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, columnWidth(index.column()) - 4);
}

void TGraphGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // Column widths follow the viewport, so both columns stay in view after every resize.
  UpdateColumnWidths();
}

void TGraphGrid::SelectRowBlock(int row) {
  // With no current cell the block is just the clicked row's X cell. With focus at (5, 1), a click
  // on row 2 selects rows 2 to 5 in both columns; with focus in column 0, only the X cells are
  // selected.
  const QModelIndex focus = currentIndex().isValid() ? currentIndex() : m_model->index(row, 0);
  const QItemSelection block(m_model->index(std::min(row, focus.row()), 0),
                             m_model->index(std::max(row, focus.row()), focus.column()));
  selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
}

void TGraphGrid::SelectAllCells() { selectAll(); }

namespace {

QString RowsText(const TGraph* g, const std::map<int, std::pair<int, int>>& rows) {
  QString out;
  for (const auto& [row, cols] : rows) {
    // Skips the blank placeholder row that an empty graph shows.
    if (row >= static_cast<int>(g->ValueCount())) continue;
    // The column pair chooses the layout: (0,0) gives X only, (0,1) gives X TAB Y, and (1,1) gives
    // Y only.
    if (cols.first == 0) {
      out += ValueText(g->ValueX(row), g->XIsTime);
      if (cols.second == 1) out += QChar('\t') + ValueText(g->ValueY(row), g->YIsTime);
    } else {
      out += ValueText(g->ValueY(row), g->YIsTime);
    }
    // Every row ends in CR LF, the last one included.
    out += QStringLiteral("\r\n");
  }
  return out;
}

}  // namespace

QString TGraphGrid::SelectionText() const {
  const TGraph* g = m_model->Graph();
  if (!g) return {};
  std::map<int, std::pair<int, int>> rows;  // row -> first and last selected column
  for (const QModelIndex& i : selectionModel()->selectedIndexes()) {
    // Merges the selected cells into a minimum and maximum column per row; the map returns the
    // rows in ascending order whatever order the selection came in.
    auto [it, added] = rows.try_emplace(i.row(), i.column(), i.column());
    if (!added) {
      it->second.first = std::min(it->second.first, i.column());
      it->second.second = std::max(it->second.second, i.column());
    }
  }
  return RowsText(g, rows);
}

QString TGraphGrid::AllText() const {
  const TGraph* g = m_model->Graph();
  if (!g) return {};
  std::map<int, std::pair<int, int>> rows;
  // Every row gets both columns, so each line reads X TAB Y.
  for (int r = 0; r < m_model->PointCount(); ++r) rows[r] = {0, 1};
  return RowsText(g, rows);
}

// ===========================================================================
// window
// ===========================================================================

TtoolwndDataTable::TtoolwndDataTable(TPlots& plots, QWidget* parent) : QWidget(parent), m_plots(&plots) {
  setObjectName(QStringLiteral("toolwndDataTableContent"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_grid = new TGraphGrid(this);
  layout->addWidget(m_grid);
  m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is built for each request and runs modally; its actions call the same copy methods as
  // the public API.
  connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QMenu menu(this);
    menu.addAction(tr("Copy"), this, &TtoolwndDataTable::CopySelection);
    menu.addAction(tr("Copy all"), this, &TtoolwndDataTable::CopyAll);
    menu.exec(m_grid->viewport()->mapToGlobal(pos));
  });
  resize(227, 421);
  // Unregistered in DetachProject, which the destructor also calls.
  plots.RegisterListener(this);
}

TtoolwndDataTable::~TtoolwndDataTable() { DetachProject(); }

void TtoolwndDataTable::DetachProject() {
  // Nulling m_plots makes a second call, such as the destructor's after an explicit detach, skip
  // unregistering.
  if (m_plots) m_plots->UnregisterListener(this);
  m_plots = nullptr;
  // Leaves the grid holding no pointer into the departing project.
  m_grid->ShowSeries(nullptr);
}

void TtoolwndDataTable::CopySelection() {
  // With no series shown, the clipboard is left untouched.
  if (!m_grid->ShownSeries()) return;
  QApplication::clipboard()->setText(m_grid->SelectionText());
}

void TtoolwndDataTable::CopyAll() {
  if (!m_grid->ShownSeries()) return;
  QApplication::clipboard()->setText(m_grid->AllText());
}

void TtoolwndDataTable::PlotsNotify(TPlotsEvent event, TPlot*, TGraph* graph) {
  const TLineSeries* shown = m_grid->ShownSeries();
  switch (event) {
    // The plot argument is not compared, so the deletion of any plot clears the grid.
    case TPlotsEvent::pePlotDeleted: m_grid->ShowSeries(nullptr); break;
    case TPlotsEvent::peGraphDeleted:
      // A null graph clears the grid too, as does the deletion of the graph being shown.
      if (!graph || (shown && shown->Graph() == graph)) m_grid->ShowSeries(nullptr);
      break;
    case TPlotsEvent::peGraphChanged:
      // Changes to other graphs leave the grid alone.
      if (shown && shown->Graph() == graph) m_grid->Refresh();
      break;
    default: break;
  }
}

}  // namespace curvella::ui
