// TwndKeyboardSetup, "Keyboard Shortcuts Setup": the commands by category with
// a find field, the shortcuts of the selected command, a recorder that says who
// holds a combination already, configuration files and the default set. It
// edits a copy of the table; the caller takes Table() on OK.
#pragma once

#include <QDialog>
#include <QIcon>

#include <functional>
#include <string>
#include <vector>

#include "core/settings/shortcut_table.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace curvella::ui {

class TKavShortCutEdit;

// One command as the window shows it; every command of the program is given,
// those of the category "Reserved" (and tag 999) are only looked up.
struct TSetupCommand {
  std::string Name;  // "actnProjectNew"
  std::string Category;
  QString Caption;
  QString Hint;  // "short|long"
  QIcon Icon;
  int Tag = 0;
};

class TwndKeyboardSetup : public QDialog {
  Q_OBJECT
public:
  TwndKeyboardSetup(std::vector<TSetupCommand> commands, TKeyboardShortCutArray table,
                    TKeyboardShortCutArray reserved, QWidget* parent);

  // The edited table without its deleted entries.
  TKeyboardShortCutArray Table() const { return WithoutDeleted(m_table); }

  // File dialogs and boxes; tests replace them. An empty name cancels.
  std::function<QString()> AskLoadFile;
  std::function<QString()> AskSaveFile;
  std::function<bool(const QString& question)> AskYesNo;
  std::function<void(const QString& message)> ShowError;

  // What the buttons do.
  void LoadConfiguration();
  void SaveConfiguration();
  void ResetToDefault();
  void AssignShortCut();
  void DeleteShortCut();

  bool SelectCommand(const std::string& name);
  std::string SelectedCommand() const;

  QComboBox* Categories() const { return m_categories; }
  QLineEdit* FindEdit() const { return m_find; }
  QListWidget* CommandList() const { return m_commands; }
  QCheckBox* InternalNames() const { return m_internalNames; }
  QLabel* DescriptionImage() const { return m_image; }
  QLabel* DescriptionText() const { return m_description; }
  QListWidget* AssignedList() const { return m_assigned; }
  TKavShortCutEdit* Recorder() const { return m_recorder; }
  QPushButton* AssignButton() const { return m_assign; }
  QLabel* HolderCaption() const { return m_holderCaption; }
  QLabel* HolderCommand() const { return m_holderCommand; }

private:
  const TSetupCommand* Command(const std::string& name) const;
  bool Editable(const TSetupCommand& c) const;
  QString ShownName(const TSetupCommand& c) const;
  TActionKnown Known() const;
  void FillCategories();
  void FillCommands();
  void CommandRowChanged(int row);
  void ShowCommand();
  void ShowAssigned();
  void ShowHolder();
  void TableReplaced(TKeyboardShortCutArray table);

  std::vector<TSetupCommand> m_commandDefs;
  TKeyboardShortCutArray m_table;
  TKeyboardShortCutArray m_reserved;
  int m_lastRow = -1;
  bool m_filling = false;

  QComboBox* m_categories;
  QLineEdit* m_find;
  QListWidget* m_commands;
  QCheckBox* m_internalNames;
  QLabel* m_image;
  QLabel* m_description;
  QListWidget* m_assigned;
  QPushButton* m_delete;
  TKavShortCutEdit* m_recorder;
  QPushButton* m_assign;
  QLabel* m_holderCaption;
  QLabel* m_holderCommand;
};

}  // namespace curvella::ui
