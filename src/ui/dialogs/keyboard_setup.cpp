/*
 * Runs the keyboard shortcut setup. On the left is a command list filtered by category and search
 * text; on the right are the selected command's description, its shortcuts and a shortcut
 * recorder; load, save and reset sit at the bottom. The dialog edits its own copy of the shortcut
 * table in m_table, m_reserved lists codes that can never be assigned, and m_commandDefs holds the
 * commands that can be listed. FillCommands rebuilds the list whenever the category, search text,
 * name display or table changes. ShowCommand then refreshes the description, the assigned list and
 * the holder line, in that order. File choice, questions and errors go through the AskLoadFile,
 * AskSaveFile, AskYesNo and ShowError callables set in the constructor, each checked for emptiness
 * before it is called.
 */
#include "ui/dialogs/keyboard_setup.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/error.h"
#include "core/base/texts.h"
#include "ui/app/key_codes.h"
#include "ui/app/qt_prompts.h"
#include "ui/controls/dialog_buttons.h"
#include "ui/controls/form_text.h"
#include "ui/controls/shortcut_edit.h"

namespace curvella::ui {

namespace {

// Commands carrying this tag are treated as not editable, so they appear in neither the categories
// nor the list.
constexpr int kHiddenTag = 999;
// Command rows carry their name here; heading rows carry none, which is how CommandRowChanged
// tells them apart.
constexpr int kNameRole = Qt::UserRole;
// Rows of the assigned list carry the index of their entry in m_table.
constexpr int kIndexRole = Qt::UserRole + 1;

// Uses the translated text for the category when one exists and falls back to the raw category
// name.
QString CategoryText(const std::string& category) {
  const std::string name = "ActnCtgr_" + category;
  return TxtExists(name) ? TxtQ(name) : QString::fromStdString(category);
}

QString FileDialogFilter() { return QtFilter(Txt("Shortcuts_FileFilter")); }

}  // namespace

TwndKeyboardSetup::TwndKeyboardSetup(std::vector<TSetupCommand> commands, TKeyboardShortCutArray table,
                                     TKeyboardShortCutArray reserved, QWidget* parent)
    : QDialog(parent), m_commandDefs(std::move(commands)), m_table(std::move(table)), m_reserved(std::move(reserved)) {
  setObjectName(QStringLiteral("wndKeyboardSetup"));
  setWindowTitle(FormText("Keyboard Shortcuts Setup"));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;

  // ---- left: the commands
  auto* left = new QGroupBox(FormText("Commands"), this);
  auto* leftLayout = new QGridLayout(left);
  m_categories = new QComboBox(left);
  m_find = new QLineEdit(left);
  m_find->setClearButtonEnabled(true);
  m_commands = new QListWidget(left);
  m_internalNames = new QCheckBox(FormText("Show internal command names"), left);
  leftLayout->addWidget(new QLabel(FormText("Category:"), left), 0, 0);
  leftLayout->addWidget(m_categories, 0, 1);
  leftLayout->addWidget(new QLabel(FormText("Find command:"), left), 1, 0);
  leftLayout->addWidget(m_find, 1, 1);
  leftLayout->addWidget(m_commands, 2, 0, 1, 2);
  leftLayout->addWidget(m_internalNames, 3, 0, 1, 2);
  body->addWidget(left, 1);

  // ---- right: description, shortcuts, recorder
  auto* right = new QVBoxLayout;
  auto* description = new QGroupBox(FormText("Description"), this);
  auto* descriptionLayout = new QHBoxLayout(description);
  m_image = new QLabel(description);
  m_image->setFixedSize(36, 36);
  m_image->setAlignment(Qt::AlignCenter);
  m_description = new QLabel(description);
  m_description->setWordWrap(true);
  m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  m_description->setMinimumHeight(48);
  descriptionLayout->addWidget(m_image, 0, Qt::AlignTop);
  descriptionLayout->addWidget(m_description, 1);
  right->addWidget(description);

  auto* assigned = new QGroupBox(FormText("Assigned shortcuts"), this);
  auto* assignedLayout = new QHBoxLayout(assigned);
  m_assigned = new QListWidget(assigned);
  m_delete = new QPushButton(FormText("Delete"), assigned);
  assignedLayout->addWidget(m_assigned, 1);
  assignedLayout->addWidget(m_delete, 0, Qt::AlignTop);
  right->addWidget(assigned, 1);

  auto* recorder = new QGroupBox(FormText("New shortcut"), this);
  auto* recorderLayout = new QGridLayout(recorder);
  m_recorder = new TKavShortCutEdit(recorder);
  m_recorder->setObjectName(QStringLiteral("edtShortCut"));
  m_assign = new QPushButton(FormText("Assign"), recorder);
  m_holderCaption = new QLabel(FormText("Currently assigned:"), recorder);
  m_holderCommand = new QLabel(recorder);
  recorderLayout->addWidget(m_recorder, 0, 0);
  recorderLayout->addWidget(m_assign, 0, 1);
  recorderLayout->addWidget(m_holderCaption, 1, 0, 1, 2);
  recorderLayout->addWidget(m_holderCommand, 2, 0, 1, 2);
  right->addWidget(recorder);
  body->addLayout(right, 1);
  layout->addLayout(body, 1);

  // ---- bottom
  auto* bottom = new QHBoxLayout;
  auto* load = new QPushButton(FormText("Load configuration"), this);
  auto* save = new QPushButton(FormText("Save configuration"), this);
  auto* reset = new QPushButton(FormText("Reset to default"), this);
  for (QPushButton* b : {load, save, reset}) {
    b->setAutoDefault(false);
    bottom->addWidget(b);
  }
  // Delete and Assign are not auto-default either, so getting focus does not make them the default
  // button in place of OK.
  for (QPushButton* b : {m_delete, m_assign}) b->setAutoDefault(false);
  bottom->addStretch(1);
  bottom->addWidget(MakeDialogButtons(this));
  layout->addLayout(bottom);
  resize(720, 480);

  // Returns an empty string when the user cancels or selects nothing, which LoadConfiguration
  // treats as nothing to do.
  AskLoadFile = [this] {
    QFileDialog dialog(this, TxtQ("Shortcuts_Load"), QString(), FileDialogFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("cfg"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
  };
  AskSaveFile = [this] {
    QFileDialog dialog(this, TxtQ("Shortcuts_Save"), QString(), FileDialogFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The cfg suffix is added when the typed file name has none.
    dialog.setDefaultSuffix(QStringLiteral("cfg"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
  };
  AskYesNo = [this](const QString& q) { return ui::AskYesNo(this, q); };
  ShowError = [this](const QString& m) { ShowErrorBox(this, m); };

  // Each of the next three changes rebuilds the command list with the new category, search text or
  // name display.
  connect(m_categories, &QComboBox::currentIndexChanged, this, [this] { FillCommands(); });
  connect(m_find, &QLineEdit::textChanged, this, [this] { FillCommands(); });
  connect(m_internalNames, &QCheckBox::toggled, this, [this] { FillCommands(); });
  connect(m_commands, &QListWidget::currentRowChanged, this, [this](int row) { CommandRowChanged(row); });
  // Recording a new shortcut updates the holder line and whether Assign is enabled.
  connect(m_recorder, &TKavShortCutEdit::ShortCutChanged, this, [this] { ShowHolder(); });
  connect(m_assign, &QPushButton::clicked, this, [this] { AssignShortCut(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { DeleteShortCut(); });
  connect(m_assigned, &QListWidget::currentRowChanged, this,
          [this](int row) { m_delete->setEnabled(row >= 0); });
  connect(load, &QPushButton::clicked, this, [this] { LoadConfiguration(); });
  connect(save, &QPushButton::clicked, this, [this] { SaveConfiguration(); });
  connect(reset, &QPushButton::clicked, this, [this] { ResetToDefault(); });

  // The categories must be filled first, because FillCommands reads the combo's entries and
  // current data.
  FillCategories();
  FillCommands();
}

// ---- commands ----------------------------------------------------------------

const TSetupCommand* TwndKeyboardSetup::Command(const std::string& name) const {
  // Linear search by name; returns null for names not among the definitions, including the empty
  // name of heading rows.
  for (const auto& c : m_commandDefs)
    if (c.Name == name) return &c;
  return nullptr;
}

bool TwndKeyboardSetup::Editable(const TSetupCommand& c) const {
  // The "Reserved" category, an empty category and the hidden tag each keep a command out of the
  // dialog.
  return c.Category != "Reserved" && !c.Category.empty() && c.Tag != kHiddenTag;
}

QString TwndKeyboardSetup::ShownName(const TSetupCommand& c) const {
  // Drops the first four characters of the internal name, so a seven-character name shows its last
  // three; names of four characters or fewer are shown whole.
  if (m_internalNames->isChecked()) return QString::fromStdString(c.Name.size() > 4 ? c.Name.substr(4) : c.Name);
  return c.Caption;
}

TActionKnown TwndKeyboardSetup::Known() const {
  // Handed to the file and default loaders as their test for whether an action name is known.
  return [this](const std::string& name) { return Command(name) != nullptr; };
}

// Collects each editable category once, sorts them by shown text in locale order, and puts the
// "all" entry with empty data first.
void TwndKeyboardSetup::FillCategories() {
  std::vector<std::pair<QString, std::string>> categories;
  for (const auto& c : m_commandDefs) {
    if (!Editable(c)) continue;
    if (std::none_of(categories.begin(), categories.end(), [&](const auto& e) { return e.second == c.Category; }))
      categories.emplace_back(CategoryText(c.Category), c.Category);
  }
  std::sort(categories.begin(), categories.end(),
            [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
  // Without the blocker, clear and each addItem could change the current index and rebuild the
  // command list against a half-filled combo.
  const QSignalBlocker block(m_categories);
  m_categories->clear();
  m_categories->addItem(TxtQ("ActnCtgr_All"), QString());
  for (const auto& [text, key] : categories) m_categories->addItem(text, QString::fromStdString(key));
}

// With the "all" entry, every category is walked in combo order, each under a bold heading row
// that has no name. With search text, headings are left out and only commands whose shown name
// contains the text, ignoring case, are listed.
void TwndKeyboardSetup::FillCommands() {
  const std::string keep = SelectedCommand();
  const std::string category = m_categories->currentData().toString().toStdString();
  const QString filter = m_find->text().trimmed().toLower();
  // m_filling mutes CommandRowChanged while clear and the additions move the current row.
  m_filling = true;
  m_commands->clear();
  auto addCommand = [this](const TSetupCommand& c) {
    auto* item = new QListWidgetItem(ShownName(c), m_commands);
    item->setData(kNameRole, QString::fromStdString(c.Name));
    // Commands that already have a shortcut in m_table are drawn in blue.
    if (FirstShortCut(m_table, c.Name)) item->setForeground(QColor(0, 0, 160));  // commands with a shortcut
  };
  auto inCategory = [&](const TSetupCommand& c, const std::string& cat) { return Editable(c) && c.Category == cat; };
  std::vector<std::string> categories;
  if (category.empty()) {
    // Index 0 is the "all" entry itself, so the walk starts at 1.
    for (int i = 1; i < m_categories->count(); ++i) categories.push_back(m_categories->itemData(i).toString().toStdString());
  } else {
    categories.push_back(category);
  }
  for (const std::string& cat : categories) {
    if (!filter.isEmpty()) {
      for (const auto& c : m_commandDefs)
        if (inCategory(c, cat) && ShownName(c).toLower().contains(filter)) addCommand(c);
      continue;
    }
    if (category.empty()) {
      auto* heading = new QListWidgetItem(CategoryText(cat), m_commands);
      QFont bold = heading->font();
      bold.setBold(true);
      heading->setFont(bold);
      heading->setBackground(palette().alternateBase());
    }
    for (const auto& c : m_commandDefs)
      if (inCategory(c, cat)) addCommand(c);
  }
  m_filling = false;
  // Resetting m_lastRow makes the next heading skip search downward first, since every row is at
  // least -1.
  m_lastRow = -1;
  // The selected command stays selected where it is still listed; a search selects its first match.
  if (filter.isEmpty() && !keep.empty() && SelectCommand(keep)) return;
  // Otherwise row 0 is chosen; if it is a heading, CommandRowChanged moves on to the first command
  // below it.
  CommandRowChanged(m_commands->count() > 0 ? 0 : -1);
}

// Heading rows cannot stay selected. The search for a replacement goes first in the direction of
// movement, then the other way. For example, with m_lastRow 5 and a click on heading row 3, rows
// 2, 1 and 0 are tried before 4, 5 and onwards. With no command in the list, row becomes -1.
void TwndKeyboardSetup::CommandRowChanged(int row) {
  if (m_filling) return;
  const auto isHeading = [this](int r) { return m_commands->item(r)->data(kNameRole).toString().isEmpty(); };
  if (row >= 0 && isHeading(row)) {
    const int step = row >= m_lastRow ? 1 : -1;
    int target = -1;
    for (int r = row + step; r >= 0 && r < m_commands->count() && target < 0; r += step)
      if (!isHeading(r)) target = r;
    for (int r = row - step; r >= 0 && r < m_commands->count() && target < 0; r -= step)
      if (!isHeading(r)) target = r;
    row = target;
  }
  m_lastRow = row;
  if (m_commands->currentRow() != row) {
    // Blocking signals keeps setCurrentRow from calling this method again.
    const QSignalBlocker block(m_commands);
    m_commands->setCurrentRow(row);
  }
  ShowCommand();
}

// Returns false when the name is not listed, leaving the choice of row to the caller.
bool TwndKeyboardSetup::SelectCommand(const std::string& name) {
  for (int r = 0; r < m_commands->count(); ++r)
    if (m_commands->item(r)->data(kNameRole).toString().toStdString() == name) {
      m_lastRow = r;
      {
        const QSignalBlocker block(m_commands);
        m_commands->setCurrentRow(r);
      }
      ShowCommand();
      return true;
    }
  return false;
}

std::string TwndKeyboardSetup::SelectedCommand() const {
  const QListWidgetItem* item = m_commands->currentItem();
  return item ? item->data(kNameRole).toString().toStdString() : std::string();
}

void TwndKeyboardSetup::ShowCommand() {
  const TSetupCommand* c = Command(SelectedCommand());
  if (c) {
    // The hint splits at its first '|' into a short part and a long part on the next line; without
    // a bar, the whole hint is followed by an empty line.
    const qsizetype bar = c->Hint.indexOf(QChar('|'));
    const QString shortPart = bar < 0 ? c->Hint : c->Hint.left(bar);
    const QString longPart = bar < 0 ? QString() : c->Hint.mid(bar + 1);
    m_description->setText(shortPart + QChar('\n') + longPart);
    m_image->setPixmap(c->Icon.isNull() ? QPixmap() : c->Icon.pixmap(32, 32));
  } else {
    m_description->clear();
    m_image->clear();
  }
  ShowAssigned();
  ShowHolder();
}

// ---- shortcuts ---------------------------------------------------------------

void TwndKeyboardSetup::ShowAssigned() {
  // Lists only entries of the selected command with a nonzero code, and each row keeps its table
  // index, so Delete hits the right entry when a command has several.
  const std::string name = SelectedCommand();
  m_assigned->clear();
  for (size_t i = 0; i < m_table.size(); ++i)
    if (!name.empty() && m_table[i].Action == name && m_table[i].ShortCut != 0) {
      auto* item = new QListWidgetItem(ShortCutText(m_table[i].ShortCut), m_assigned);
      item->setData(kIndexRole, static_cast<qulonglong>(i));
    }
  if (m_assigned->count() > 0) m_assigned->setCurrentRow(0);
  m_delete->setEnabled(m_assigned->currentRow() >= 0);
}

// The reserved table is searched first, so a reserved holder wins and shows in red; a holder from
// m_table shows in blue. Nothing is shown when the selected command itself holds the code. Assign
// needs a nonzero, unreserved code and a selected command, so a code held by another command can
// still be assigned.
void TwndKeyboardSetup::ShowHolder() {
  const TShortCut code = m_recorder->ShortCut();
  const std::string selected = SelectedCommand();
  const TKeyboardShortCut* reserved = FindShortCut(m_reserved, code);
  const TKeyboardShortCut* holder = reserved ? reserved : FindShortCut(m_table, code);
  const bool show = holder && holder->Action != selected;
  if (show) {
    const TSetupCommand* c = Command(holder->Action);
    const QString color = reserved ? QStringLiteral("#d00000") : QStringLiteral("#0000c0");
    m_holderCommand->setText(c ? c->Caption : QString::fromStdString(holder->Action));
    for (QLabel* l : {m_holderCaption, m_holderCommand}) l->setStyleSheet(QStringLiteral("color: %1;").arg(color));
  }
  m_holderCaption->setVisible(show);
  m_holderCommand->setVisible(show);
  m_assign->setEnabled(code != 0 && !reserved && !selected.empty());
}

void TwndKeyboardSetup::AssignShortCut() {
  const std::string selected = SelectedCommand();
  const TShortCut code = m_recorder->ShortCut();
  // Repeats the conditions that enable Assign, so a direct call cannot assign a reserved or empty
  // code.
  if (selected.empty() || code == 0 || FindShortCut(m_reserved, code)) return;
  curvella::AssignShortCut(m_table, selected, code);
  m_recorder->Clear();
  // The rebuild shows the new shortcut in the assigned list and in the command's color.
  FillCommands();
}

void TwndKeyboardSetup::DeleteShortCut() {
  const QListWidgetItem* item = m_assigned->currentItem();
  if (!item) return;
  const size_t i = item->data(kIndexRole).toULongLong();
  // The entry stays with an empty action, so no index in the table shifts; an empty action matches
  // no command, so the entry disappears from every list.
  if (i < m_table.size()) m_table[i].Action.clear();
  FillCommands();
}

void TwndKeyboardSetup::TableReplaced(TKeyboardShortCutArray table) {
  m_table = std::move(table);
  m_recorder->Clear();
  FillCommands();
}

// A file that fails to read leaves the current table in place and only shows the error.
void TwndKeyboardSetup::LoadConfiguration() {
  const QString file = AskLoadFile ? AskLoadFile() : QString();
  if (file.isEmpty()) return;
  try {
    TableReplaced(ReadShortCutsFile(Ss(file), Known()));
  } catch (const std::exception& e) {
    // The table stays as it was: an empty one would take every shortcut away on OK.
    if (ShowError) ShowError(Qs(e.what()));
  }
}

void TwndKeyboardSetup::SaveConfiguration() {
  const QString file = AskSaveFile ? AskSaveFile() : QString();
  if (file.isEmpty()) return;
  // Refuse is passed unless the user agreed to replace a write-protected file; without AskYesNo
  // such a file is passed on with Refuse.
  TWriteProtected permission = TWriteProtected::Refuse;
  if (IsWriteProtected(Ss(file)) && AskYesNo) {
    if (!AskYesNo(Qs(TxtFmt("Dlg_ReplaceReadOnly", {Ss(file)})))) return;
    permission = TWriteProtected::Replace;
  }
  try {
    SaveShortCutsFile(Ss(file), Table(), permission);
  } catch (const std::exception& e) {
    if (ShowError) ShowError(Qs(e.what()));
  }
}

void TwndKeyboardSetup::ResetToDefault() {
  // Without AskYesNo, the reset happens without a question.
  if (AskYesNo && !AskYesNo(TxtQ("Shortcuts_ResetDefault"))) return;
  TableReplaced(LoadDefaultShortCuts(Known()));
}

}  // namespace curvella::ui
