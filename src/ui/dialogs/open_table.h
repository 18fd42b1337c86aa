// TwndOpenTable: the window in which the user picks (X column, Y column)
// pairs of a table while looking at its first lines, raw and split into
// columns. Each pair becomes one graph; the splitting rules and the pairs are
// remembered for the next table.
#pragma once

#include <vector>

#include <QDialog>

#include "core/readers/table_reader.h"
#include "core/readers/table_settings.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QVBoxLayout;

namespace curvella {
class IUserPrompts;
class TSaveStateProcedures;
}  // namespace curvella

namespace curvella::ui {

class TfrmOpenTableLine;

class TwndOpenTable : public QDialog {
  Q_OBJECT
public:
  // settings: the options to show and the column pairs (already read);
  // preview: the table's first lines with those options; names: the header's
  // names of the columns, shown beside their numbers and used in titles.
  TwndOpenTable(TTableDataReader& reader, const TOpenTableSettings& settings, TTablePreview preview,
                IUserPrompts& prompts, QWidget* parent, std::vector<std::string> names = {});
  ~TwndOpenTable() override;

  // Shows the window for the reader. How the lines split (separators, decimal
  // separator, header lines to skip) comes from the table's own first lines, not
  // from the last table's; the column pairs are the remembered ones. On OK the
  // reader gets the window's options, graphs one per line, and the settings
  // remember them (the first time registering their writing at exit). The first
  // preview's errors (a binary file) pass on; later ones are shown in a box.
  static bool Execute(QWidget* parent, TTableDataReader& reader, TTableGraphs& graphs, TOpenTableSettings& settings,
                      TSaveStateProcedures& states, IUserPrompts& prompts);

  TTableOptions Options() const;
  std::vector<TTableColumns> Columns() const;
  TTableGraphs Graphs() const;

  void AddLine(int xColumn, int yColumn);
  // Asks Graph_DeleteConfirm with the line's title and removes it on Yes.
  void DeleteLine(TfrmOpenTableLine* line);

  const std::vector<TfrmOpenTableLine*>& Lines() const { return m_lines; }
  QLineEdit* SeparatorsEdit() const { return m_separators; }
  QComboBox* DecimalBox() const { return m_decimal; }
  QSpinBox* SkipBox() const { return m_skip; }
  QTableWidget* TextGrid() const { return m_textGrid; }
  QTableWidget* TableGrid() const { return m_tableGrid; }
  QPushButton* AddButton() const { return m_add; }
  QPushButton* OkButton() const { return m_ok; }

private:
  void ApplyTexts();
  void RefreshPreview();
  void ShowPreview(const TTablePreview& preview);
  void Renumber();

  TTableDataReader& m_reader;
  IUserPrompts& m_prompts;
  std::vector<std::string> m_names;
  std::vector<TfrmOpenTableLine*> m_lines;
  int m_languageListener = 0;

  QLineEdit* m_separators;
  QComboBox* m_decimal;
  QSpinBox* m_skip;
  QTabWidget* m_pages;
  QTableWidget* m_textGrid;
  QTableWidget* m_tableGrid;
  QVBoxLayout* m_linesLayout;
  QPushButton* m_add;
  QPushButton* m_ok;
};

}  // namespace curvella::ui
