/*
 * Builds and runs the open-table window: a row of splitting options (value separators, decimal
 * separator, lines to skip), a two-tab preview of the table's first lines, and a scrolling list of
 * TfrmOpenTableLine rows, one per graph. Execute derives the options from the reader's own look at
 * the file, gets the first preview, runs the window modally and, only on OK, passes the window's
 * options to the reader and its lines to graphs and settings. Any change to an option re-reads the
 * preview through the reader. Adding or deleting a line renumbers all lines and enables OK only
 * while at least one is left. Labels are found again by object name whenever the language changes.
 */
#include "ui/dialogs/open_table.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "core/model/user_prompts.h"
#include "core/settings/save_states.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/dialog_buttons.h"
#include "ui/controls/form_text.h"
#include "ui/controls/help_topic.h"
#include "ui/dialogs/open_table_line.h"

namespace curvella::ui {

namespace {

// The window's size when last closed in this run.
QSize g_lastSize;

// Upper bound of the skip box; the spin box clamps any skip count from the settings into 0..99999.
constexpr int kMaxSkip = 99999;

// Labels get no text here: each carries an object name by which ApplyTexts finds it again, at
// construction and on every language change.
QLabel* Label(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// Read-only grid whose rows are one text line high plus 4 pixels, with wrapping off so a long line
// stays on one row.
QTableWidget* PreviewGrid(QWidget* parent) {
  auto* grid = new QTableWidget(parent);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
  grid->setWordWrap(false);
  return grid;
}

}  // namespace

TwndOpenTable::TwndOpenTable(TTableDataReader& reader, const TOpenTableSettings& settings, TTablePreview preview,
                             IUserPrompts& prompts, QWidget* parent, std::vector<std::string> names)
    : QDialog(parent), m_reader(reader), m_prompts(prompts), m_names(std::move(names)) {
  setObjectName(QStringLiteral("wndOpenTable"));
  setWindowTitle(Qs(reader.FileName()));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);

  // ---- how the lines are split
  auto* options = new QHBoxLayout;
  m_separators = new QLineEdit(this);
  // A few characters always show, however long the labels of the row grow.
  const int separatorsWidth = m_separators->fontMetrics().horizontalAdvance(QStringLiteral("MMMMM")) + 12;
  m_separators->setMinimumWidth(separatorsWidth);
  // The maximum is at least the minimum and at least 80 pixels, so a wide font cannot make the two
  // limits cross.
  m_separators->setMaximumWidth(std::max(80, separatorsWidth));
  m_separators->setText(Qs(settings.Options.ValueSeparators));
  m_decimal = new QComboBox(this);
  m_decimal->addItems({QStringLiteral("."), QStringLiteral(",")});
  // Item 0 is the point and item 1 the comma; Options maps the index back the same way.
  m_decimal->setCurrentIndex(settings.Options.DecimalSeparator == TTableOptions::kDecComma ? 1 : 0);
  m_skip = new QSpinBox(this);
  m_skip->setRange(0, kMaxSkip);
  m_skip->setValue(settings.Options.SkipFirstLines);
  options->addWidget(Label("lblSeparators", this));
  options->addWidget(m_separators);
  options->addSpacing(12);
  options->addWidget(Label("lblDecimal", this));
  options->addWidget(m_decimal);
  options->addSpacing(12);
  options->addWidget(Label("lblSkip", this));
  options->addWidget(m_skip);
  options->addStretch(1);
  layout->addLayout(options);

  // ---- preview
  m_pages = new QTabWidget(this);
  m_textGrid = PreviewGrid(m_pages);
  m_textGrid->setColumnCount(1);
  m_textGrid->horizontalHeader()->hide();
  m_textGrid->horizontalHeader()->setStretchLastSection(true);
  m_tableGrid = PreviewGrid(m_pages);
  m_pages->addTab(m_textGrid, QString());
  m_pages->addTab(m_tableGrid, QString());
  // The raw text tab is index 0 and the split table index 1; the window opens on the split table.
  m_pages->setCurrentIndex(1);
  layout->addWidget(m_pages, 3);

  // ---- graph lines
  auto* heads = new QHBoxLayout;
  heads->setContentsMargins(30, 0, 0, 0);
  heads->addWidget(Label("lblX", this));
  heads->addWidget(Label("lblY", this));
  heads->addWidget(Label("lblTitle", this), 1);
  layout->addLayout(heads);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* linesHost = new QWidget(scroll);
  m_linesLayout = new QVBoxLayout(linesHost);
  m_linesLayout->setContentsMargins(2, 2, 2, 2);
  // The stretch stays last: AddLine inserts each line before it, so the lines gather at the top of
  // the scroll area.
  m_linesLayout->addStretch(1);
  scroll->setWidget(linesHost);
  layout->addWidget(scroll, 2);

  auto* bottom = new QHBoxLayout;
  m_add = new QPushButton(this);
  connect(m_add, &QPushButton::clicked, this, [this] { AddLine(1, 2); });
  bottom->addWidget(m_add);
  bottom->addStretch(1);
  QDialogButtonBox* buttons = MakeDialogButtons(this, true);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  ConnectHelp(this, buttons, "add-table.html");
  bottom->addWidget(buttons);
  layout->addLayout(bottom);

  // The first preview comes from the caller, so constructing the window never calls the reader;
  // the change signals are connected only after every option box has its starting value, so
  // filling them triggers no refresh.
  ShowPreview(preview);
  connect(m_separators, &QLineEdit::textChanged, this, &TwndOpenTable::RefreshPreview);
  connect(m_decimal, &QComboBox::currentIndexChanged, this, &TwndOpenTable::RefreshPreview);
  connect(m_skip, &QSpinBox::valueChanged, this, &TwndOpenTable::RefreshPreview);

  // Without remembered pairs the window starts with one line, X column 1 against Y column 2;
  // otherwise the loop below adds one line per remembered pair.
  if (settings.Columns.empty()) AddLine(1, 2);
  for (const TTableColumns& c : settings.Columns) AddLine(c.X, c.Y);

  ApplyTexts();
  // The listener id is kept so the destructor can remove it; the lambda captures this and must not
  // outlive the window.
  m_languageListener = TLanguage::Instance().AddLanguageChangedListener([this] { ApplyTexts(); });
  // Reuses the size from the last close in this run, else 640 by 540.
  resize(g_lastSize.isValid() ? g_lastSize : QSize(640, 540));
  if (!m_lines.empty()) m_lines.back()->XBox()->setFocus();
}

TwndOpenTable::~TwndOpenTable() {
  // Id 0 means no listener was registered.
  if (m_languageListener) TLanguage::Instance().RemoveLanguageChangedListener(m_languageListener);
}

void TwndOpenTable::ApplyTexts() {
  findChild<QLabel*>(QStringLiteral("lblSeparators"))->setText(FormText("Value separators:"));
  findChild<QLabel*>(QStringLiteral("lblDecimal"))->setText(FormText("Decimal separator:"));
  findChild<QLabel*>(QStringLiteral("lblSkip"))->setText(FormText("Skip first lines:"));
  findChild<QLabel*>(QStringLiteral("lblX"))->setText(FormText("X column"));
  findChild<QLabel*>(QStringLiteral("lblY"))->setText(FormText("Y column"));
  findChild<QLabel*>(QStringLiteral("lblTitle"))->setText(FormText("Graph title"));
  m_pages->setTabText(0, FormText("Text of file"));
  m_pages->setTabText(1, FormText("Table data"));
  m_add->setText(FormText("+ Add graph"));
  // Each line's tool tips follow the language together with the window's own texts.
  for (TfrmOpenTableLine* line : m_lines) line->ApplyTexts();
}

// ===========================================================================
// preview
// ===========================================================================

void TwndOpenTable::RefreshPreview() {
  // Inside the window's events: no error may leave this function.
  try {
    ShowPreview(m_reader.Preview(Options()));
  } catch (const std::exception& e) {
    ShowPreview({});
    ShowErrorBox(this, QString::fromStdString(e.what()));
  }
}

// Rebuilds both grids from scratch; an empty preview leaves them with no rows and no columns.
void TwndOpenTable::ShowPreview(const TTablePreview& preview) {
  const int rows = static_cast<int>(preview.Lines.size());
  const int columns = static_cast<int>(preview.ColumnCount);
  m_textGrid->clearContents();
  // clear rather than clearContents: the table grid's header labels depend on the column count and
  // are set anew below, while the text grid keeps its single hidden-header column.
  m_tableGrid->clear();
  m_textGrid->setRowCount(rows);
  m_tableGrid->setRowCount(rows);
  m_tableGrid->setColumnCount(columns);
  QStringList numbers, heads;
  for (int c = 0; c < columns; ++c) {
    const size_t i = static_cast<size_t>(c);
    // Heads are the 1-based column number, with the header name after a space when one exists:
    // names {"time", ""} and 3 columns give "1 time", "2", "3".
    heads << (i < m_names.size() && !m_names[i].empty() ? QString::number(c + 1) + QStringLiteral(" ") + Qs(m_names[i])
                                                         : QString::number(c + 1));
  }
  m_tableGrid->setHorizontalHeaderLabels(heads);
  for (int r = 0; r < rows; ++r) {
    const TTablePreviewLine& line = preview.Lines[static_cast<size_t>(r)];
    // Row heads show each line's own number from the preview, shared by both grids so a raw line
    // and its split cells line up.
    numbers << QString::number(line.Number);
    m_textGrid->setItem(r, 0, new QTableWidgetItem(Qs(line.Text)));
    for (size_t c = 0; c < line.Cells.size(); ++c)
      m_tableGrid->setItem(r, static_cast<int>(c), new QTableWidgetItem(Qs(line.Cells[c])));
  }
  m_textGrid->setVerticalHeaderLabels(numbers);
  m_tableGrid->setVerticalHeaderLabels(numbers);
}

// ===========================================================================
// graph lines
// ===========================================================================

void TwndOpenTable::AddLine(int xColumn, int yColumn) {
  // Each line keeps a pointer to m_names, which is not changed after construction, and is a child
  // of the window, so the vector outlives the line.
  auto* line = new TfrmOpenTableLine(m_reader.FileName(), xColumn, yColumn, m_prompts, this, &m_names);
  connect(line, &TfrmOpenTableLine::DeleteRequested, this, &TwndOpenTable::DeleteLine);
  // count() - 1 is the position of the trailing stretch.
  m_linesLayout->insertWidget(m_linesLayout->count() - 1, line);
  m_lines.push_back(line);
  Renumber();
  line->XBox()->setFocus();
}

void TwndOpenTable::DeleteLine(TfrmOpenTableLine* line) {
  const auto it = std::find(m_lines.begin(), m_lines.end(), line);
  // A line no longer in the list, already removed, is ignored.
  if (it == m_lines.end()) return;
  if (!m_prompts.AskYesNo(TxtFmt("Graph_DeleteConfirm", {line->Title()}))) return;
  // Removed from m_lines before the widget goes, so Columns and Graphs no longer see it while it
  // still exists.
  m_lines.erase(it);
  line->hide();
  // deleteLater because the request arrives from the line's own button signal, and the line must
  // survive until that signal returns.
  line->deleteLater();
  Renumber();
}

void TwndOpenTable::Renumber() {
  for (size_t i = 0; i < m_lines.size(); ++i) m_lines[i]->SetNumber(static_cast<int>(i) + 1);
  // With no line left there is nothing to read, so OK stays disabled until a graph is added.
  m_ok->setEnabled(!m_lines.empty());
}

// ===========================================================================
// results
// ===========================================================================

TTableOptions TwndOpenTable::Options() const {
  TTableOptions o;
  o.SkipFirstLines = m_skip->value();
  o.DecimalSeparator = m_decimal->currentIndex() == 1 ? TTableOptions::kDecComma : TTableOptions::kDecPoint;
  o.ValueSeparators = Ss(m_separators->text());
  return o;
}

std::vector<TTableColumns> TwndOpenTable::Columns() const {
  std::vector<TTableColumns> columns;
  // Pairs follow the order of the lines on screen, the same order Graphs uses.
  for (const TfrmOpenTableLine* line : m_lines) columns.push_back({line->XColumn(), line->YColumn()});
  return columns;
}

TTableGraphs TwndOpenTable::Graphs() const {
  TTableGraphs graphs;
  for (const TfrmOpenTableLine* line : m_lines) graphs.emplace_back(line->XColumn(), line->YColumn(), line->Title());
  return graphs;
}

bool TwndOpenTable::Execute(QWidget* parent, TTableDataReader& reader, TTableGraphs& graphs,
                            TOpenTableSettings& settings, TSaveStateProcedures& states, IUserPrompts& prompts) {
  // Options chosen for another table would misread this one: its own lines decide.
  const TDelimitedLayout layout = reader.LookAtLayout(0, std::string());
  TOpenTableSettings shown = settings;
  // A separator of 0 means none was found and shows as an empty field.
  shown.Options.ValueSeparators = layout.Separator ? std::string(1, layout.Separator) : std::string();
  shown.Options.DecimalSeparator = layout.DecimalComma ? TTableOptions::kDecComma : TTableOptions::kDecPoint;
  shown.Options.SkipFirstLines = static_cast<int>(layout.HeaderLines);
  // Errors of this first preview are not caught here and leave Execute before any window exists.
  TTablePreview preview = reader.Preview(shown.Options);
  TwndOpenTable window(reader, shown, std::move(preview), prompts, parent, layout.Names);
  const bool ok = window.exec() == QDialog::Accepted;
  // The size is remembered on cancel as well.
  g_lastSize = window.size();
  // On cancel neither the reader, graphs nor settings are touched.
  if (!ok) return false;
  const TTableOptions options = window.Options();
  reader.SetOptions(options);
  graphs = window.Graphs();
  settings.Confirm(options, window.Columns(), states);
  return true;
}

}  // namespace curvella::ui
