/*
 * Builds the program settings window: a page list on the left drives a stack of four pages
 * (Options, General, Files, Export). Each page is built from the incoming preferences and reader
 * settings, and the widgets it creates are kept as members. accept holds the window open until
 * both one-column X fields read as numbers. Take then writes every control back into the two
 * settings structs, so it belongs after a successful accept. The helpers in the anonymous
 * namespace clamp each stored index or count into the range of the widget they build.
 */
#include "ui/dialogs/preferences.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/base/number_text.h"
#include "core/base/texts.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/dialog_buttons.h"
#include "ui/controls/executable_filter.h"
#include "ui/controls/form_text.h"
#include "ui/controls/help_topic.h"

namespace curvella::ui {

namespace {

// Upper limit for both line-count spin boxes on the Files page.
constexpr int kMaxLines = 9999999;

char LocalePoint() {
  const QString p = QLocale().decimalPoint();
  // An empty locale decimal point falls back to '.'.
  return p.isEmpty() ? '.' : p.at(0).toLatin1();
}

// Button ids are 0, 1, 2 and so on in item order, so checkedId equals the stored index. The
// current index is clamped, so 7 with four items checks the last button.
QButtonGroup* RadioGroup(QGroupBox* box, std::initializer_list<const char*> items, int current) {
  auto* group = new QButtonGroup(box);
  auto* layout = new QVBoxLayout(box);
  int id = 0;
  for (const char* item : items) {
    auto* radio = new QRadioButton(FormText(item), box);
    group->addButton(radio, id++);
    layout->addWidget(radio);
  }
  if (QAbstractButton* b = group->button(std::clamp(current, 0, id - 1))) b->setChecked(true);
  return group;
}

QComboBox* Combo(QWidget* parent, std::initializer_list<const char*> items, int current) {
  auto* box = new QComboBox(parent);
  for (const char* item : items) box->addItem(FormText(item));
  // Clamps the stored index into the item range; for example, -3 selects the first item.
  box->setCurrentIndex(std::clamp(current, 0, box->count() - 1));
  return box;
}

QSpinBox* Spin(QWidget* parent, int max, int value) {
  auto* box = new QSpinBox(parent);
  box->setRange(0, max);
  // A stored value above max shows as max, and a negative one shows as 0.
  box->setValue(std::clamp(value, 0, max));
  return box;
}

QLabel* Note(const char* text, QWidget* parent) {
  auto* label = new QLabel(FormText(text), parent);
  label->setWordWrap(true);
  // A disabled label draws greyed, which marks the text as a remark and not a setting.
  label->setEnabled(false);  // greyed, as a remark
  return label;
}

}  // namespace

TwndPreferences::TwndPreferences(const TPreferences& prefs, const TReaderSettings& readers, int page, QWidget* parent,
                                 IWindowPrompts* prompts)
    : QDialog(parent), m_prompts(prompts) {
  setObjectName(QStringLiteral("wndPreferences"));
  setWindowTitle(FormText("Program Settings"));
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  m_pages = new QListWidget(this);
  m_stack = new QStackedWidget(this);
  // The list rows and the stack pages are added in the same order, because the row number is used
  // directly as the page index.
  for (const char* name : {"Options", "General", "Files", "Export"}) m_pages->addItem(FormText(name));
  m_stack->addWidget(OptionsPage(prefs));
  m_stack->addWidget(GeneralPage(prefs));
  m_stack->addWidget(FilesPage(prefs, readers));
  m_stack->addWidget(ExportPage(prefs));
  // Fixes the list to its widest entry plus a margin, so the stack takes the rest of the width.
  m_pages->setFixedWidth(m_pages->sizeHintForColumn(0) + 24);
  connect(m_pages, &QListWidget::currentRowChanged, m_stack, &QStackedWidget::setCurrentIndex);
  body->addWidget(m_pages);
  body->addWidget(m_stack, 1);
  layout->addLayout(body, 1);

  auto* buttons = MakeDialogButtons(this, true);
  ConnectHelp(this, buttons, "prog-prop.html");
  layout->addWidget(buttons);

  // BrowseViewer is a replaceable member; by default it asks for an executable file with the
  // current field text as the start.
  BrowseViewer = [this](const QString& current) {
    return AskProgramFile(this, FormText("External viewer/editor"), FormText("Executable files"), current);
  };
  SetPage(page);
}

// The table order must match the pointer order in Take, because both are matched to m_options by
// index.
QWidget* TwndPreferences::OptionsPage(const TPreferences& prefs) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  const struct {
    const char* text;
    bool on;
  } options[] = {
      {"Apply default format settings to new diagrams", prefs.LoadDefChartSetting},
      {"Animated diagram scaling (can be slow for complex diagrams)", prefs.AnimatedChartZoom},
      {"Double click on axis edits limits (axis properties otherwise)", prefs.AxisDblClickShowLimits},
      {"Scroll axes by mouse", prefs.ScrollAxesByMouse},
      {"Do not request confirmation on deletion of graphs", prefs.NoConfirmDelete},
      {"Select just created graphs", prefs.SelectJustAdded},
  };
  // The loop is bounded by m_options, and the table must hold at least that many rows.
  for (size_t i = 0; i < m_options.size(); ++i) {
    m_options[i] = new QCheckBox(FormText(options[i].text), page);
    m_options[i]->setChecked(options[i].on);
    layout->addWidget(m_options[i]);
  }
  layout->addStretch(1);
  return page;
}

QWidget* TwndPreferences::GeneralPage(const TPreferences& prefs) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* recent = new QGroupBox(FormText("MRU lists length"), page);
  auto* form = new QFormLayout(recent);
  // The lengths and labels follow the m_recent order that Take reads back: projects, graphs,
  // diagram settings.
  const int lengths[] = {prefs.MRUProjectsLen, prefs.MRUGraphsLen, prefs.MRUWorkspacesLen};
  const char* labels[] = {"Last opened projects", "Last added graphs", "Last opened diagram settings"};
  for (size_t i = 0; i < m_recent.size(); ++i) {
    m_recent[i] = Spin(recent, TPreferences::kMaxRecentLength, lengths[i]);
    form->addRow(FormText(labels[i]), m_recent[i]);
  }
  form->addRow(Note("These settings will be applied only after program restart", recent));
  layout->addWidget(recent);

  auto* viewer = new QGroupBox(FormText("External viewer/editor"), page);
  auto* row = new QHBoxLayout(viewer);
  m_viewer = new QLineEdit(QString::fromStdString(prefs.ExternalEditor), viewer);
  auto* browse = new QPushButton(QStringLiteral("..."), viewer);
  browse->setObjectName(QStringLiteral("butBrowseViewer"));
  browse->setToolTip(FormText("Browse"));
  // An empty result, when there is no browser function or nothing is chosen, leaves the field as
  // it was.
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString chosen = BrowseViewer ? BrowseViewer(m_viewer->text().trimmed()) : QString();
    if (!chosen.isEmpty()) m_viewer->setText(chosen);
  });
  row->addWidget(m_viewer, 1);
  row->addWidget(browse);
  layout->addWidget(viewer);
  layout->addStretch(1);
  return page;
}

QWidget* TwndPreferences::FilesPage(const TPreferences& prefs, const TReaderSettings& readers) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  m_folderMask = new QLineEdit(QString::fromStdString(prefs.FolderMask), page);
  form->addRow(FormText("From folder add only these files"), m_folderMask);
  m_separators = new QLineEdit(QString::fromStdString(readers.ValueSeparators), page);
  form->addRow(FormText("Value delimiters"), m_separators);
  form->addRow(Note("Tab and space chars are used anyway and do not need to be listed.", page));
  layout->addLayout(form);

  auto* decimal = new QGroupBox(FormText("Decimal separator"), page);
  // The stored separator index becomes the checked button id.
  m_decimal = RadioGroup(decimal, {"Autodetect", "System", "Point (.)", "Comma (,)"}, readers.DecimalSeparator);
  layout->addWidget(decimal);

  auto* lines = new QFormLayout;
  m_skipLines = Spin(page, kMaxLines, readers.SkipFirstLines);
  m_previewLines = Spin(page, kMaxLines, readers.PreviewLineCountTable);
  lines->addRow(FormText("Skip first lines while reading files"), m_skipLines);
  lines->addRow(FormText("In open table dialog preview first lines"), m_previewLines);
  layout->addLayout(lines);

  auto* column = new QGroupBox(FormText("One column file: X substitution"), page);
  auto* columnForm = new QFormLayout(column);
  const char point = LocalePoint();
  // The numbers are written with the locale point, which ReadNumber tries first when reading them
  // back.
  m_firstValue = new QLineEdit(QString::fromStdString(FormatNumber(readers.OneColumnFirst, point)), column);
  m_increment = new QLineEdit(QString::fromStdString(FormatNumber(readers.OneColumnInc, point)), column);
  columnForm->addRow(FormText("First value"), m_firstValue);
  columnForm->addRow(FormText("Increment"), m_increment);
  layout->addWidget(column);

  auto* time = new QGroupBox(FormText("Dates and times"), page);
  auto* timeForm = new QFormLayout(time);
  m_dateOrder = Combo(time, {"As the system writes dates", "Day first", "Month first"}, readers.DateOrder);
  timeForm->addRow(FormText("Dates like 01/03/2024"), m_dateOrder);
  m_timeUtc = new QCheckBox(FormText("Time stamps without a zone are UTC, not local time"), time);
  m_timeUtc->setChecked(readers.TimeInUtc);
  timeForm->addRow(m_timeUtc);
  layout->addWidget(time);
  layout->addStretch(1);
  return page;
}

QWidget* TwndPreferences::ExportPage(const TPreferences& prefs) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* copy = new QGroupBox(FormText("Diagram copy format"), page);
  m_copyFormat = RadioGroup(copy,
                            {"Vector image - Metafile (WMF)", "Vector image - Enhanced Metafile (EMF)",
                             "Raster image - Bitmap (BMP)"},
                            prefs.ChartCopyFormat);
  layout->addWidget(copy);

  m_exportText = new QGroupBox(FormText("Export to text"), page);
  auto* form = new QFormLayout(m_exportText);
  m_exportDecimal = Combo(m_exportText, {"System default", "Point (.)", "Comma (,)"}, prefs.ExportDecimalSeparator);
  m_lineDelimiter =
      Combo(m_exportText, {"Windows (#13, #10)", "Unix (#10)", "Mac (#13)", "Special"}, prefs.LineDelimiter);
  m_valueDelimiter = Combo(m_exportText, {"Tab", "Space", "Other"}, prefs.ValueDelimiter);
  m_lineDelimiterSpec = new QLineEdit(QString::fromStdString(prefs.LineDelimiterSpec), m_exportText);
  m_valueDelimiterSpec = new QLineEdit(QString::fromStdString(prefs.ValueDelimiterSpec), m_exportText);
  form->addRow(FormText("Decimal separator"), m_exportDecimal);
  form->addRow(FormText("Line delimiter"), m_lineDelimiter);
  // The two specification fields sit on their own unlabelled rows under their combo boxes.
  form->addRow(QString(), m_lineDelimiterSpec);
  form->addRow(FormText("Value delimiter"), m_valueDelimiter);
  form->addRow(QString(), m_valueDelimiterSpec);
  layout->addWidget(m_exportText);
  // The export-to-text group is hidden, but Take still reads its controls, so the values loaded
  // into it are written back.
  m_exportText->hide();
  layout->addStretch(1);
  return page;
}

void TwndPreferences::SetPage(int page) {
  // A page outside 0 to kPageCount - 1 opens the Options page.
  page = (page >= 0 && page < kPageCount) ? page : kPageOptions;
  m_pages->setCurrentRow(page);
  // Sets both the list row and the stack, even though the row change would also switch the stack
  // through the signal.
  m_stack->setCurrentIndex(page);
}

int TwndPreferences::Page() const { return m_stack->currentIndex(); }

bool TwndPreferences::ReadNumber(QLineEdit* edit, double& out) const {
  const std::string text = edit->text().trimmed().toStdString();
  // The locale decimal point is tried first, then '.', so text written with a point can still be
  // read under another locale.
  return ParseNumber(text, LocalePoint(), out) || ParseNumber(text, '.', out);
}

void TwndPreferences::accept() {
  double value = 0;
  // Only the two X substitution fields can fail. The first that does not read switches to the
  // Files page, reports the text and is focused and selected.
  for (QLineEdit* edit : {m_firstValue, m_increment})
    if (!ReadNumber(edit, value)) {
      SetPage(kPageFiles);
      if (m_prompts) m_prompts->ShowError(TxtFmt("ParamErr_WrongFloat", {edit->text().trimmed().toStdString()}));
      edit->setFocus();
      edit->selectAll();
      return;  // the window stays until the number reads
    }
  QDialog::accept();
}

// Reads every control back. Take relies on accept having checked the two number fields, since it
// ignores ReadNumber's result.
void TwndPreferences::Take(TPreferences& prefs, TReaderSettings& readers) const {
  bool* options[] = {&prefs.LoadDefChartSetting, &prefs.AnimatedChartZoom, &prefs.AxisDblClickShowLimits,
                     &prefs.ScrollAxesByMouse,   &prefs.NoConfirmDelete,   &prefs.SelectJustAdded};
  for (size_t i = 0; i < m_options.size(); ++i) *options[i] = m_options[i]->isChecked();
  prefs.MRUProjectsLen = m_recent[0]->value();
  prefs.MRUGraphsLen = m_recent[1]->value();
  prefs.MRUWorkspacesLen = m_recent[2]->value();
  prefs.ExternalEditor = m_viewer->text().trimmed().toStdString();
  prefs.FolderMask = m_folderMask->text().trimmed().toStdString();
  // A checkedId of -1, meaning no button is checked, is stored as 0.
  prefs.ChartCopyFormat = std::max(0, m_copyFormat->checkedId());
  prefs.ExportDecimalSeparator = m_exportDecimal->currentIndex();
  prefs.LineDelimiter = m_lineDelimiter->currentIndex();
  prefs.ValueDelimiter = m_valueDelimiter->currentIndex();
  // The delimiter specifications are stored untrimmed, unlike the viewer path and the folder mask,
  // so spaces in them are kept.
  prefs.LineDelimiterSpec = m_lineDelimiterSpec->text().toStdString();
  prefs.ValueDelimiterSpec = m_valueDelimiterSpec->text().toStdString();

  readers.ValueSeparators = m_separators->text().toStdString();
  readers.DecimalSeparator = std::max(0, m_decimal->checkedId());
  readers.SkipFirstLines = m_skipLines->value();
  readers.PreviewLineCountTable = m_previewLines->value();
  ReadNumber(m_firstValue, readers.OneColumnFirst);
  ReadNumber(m_increment, readers.OneColumnInc);
  // A current index of -1, meaning nothing is selected, is stored as 0.
  readers.DateOrder = std::max(0, m_dateOrder->currentIndex());
  readers.TimeInUtc = m_timeUtc->isChecked();
}

}  // namespace curvella::ui
