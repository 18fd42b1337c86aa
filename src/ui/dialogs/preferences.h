// TwndPreferences, "Program Settings": the user preferences and the reader
// settings on four pages (options, general, files, export). The window edits
// copies; the caller takes the values on OK, so Cancel changes nothing.
#pragma once

#include <QDialog>

#include <array>
#include <functional>

#include "core/readers/reader_settings.h"
#include "core/settings/preferences.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QStackedWidget;

namespace curvella::ui {

class IWindowPrompts;

class TwndPreferences : public QDialog {
  Q_OBJECT
public:
  enum TPage : int { kPageOptions, kPageGeneral, kPageFiles, kPageExport, kPageCount };

  // A number that does not read is said through the prompts when there are any.
  TwndPreferences(const TPreferences& prefs, const TReaderSettings& readers, int page, QWidget* parent,
                  IWindowPrompts* prompts = nullptr);

  // The window's values over the given objects; fields it does not show stay.
  void Take(TPreferences& prefs, TReaderSettings& readers) const;
  int Page() const;
  void SetPage(int page);

  // The external viewer's browse; returns the chosen program or empty.
  std::function<QString(const QString& current)> BrowseViewer;

  // For tests and pictures.
  QListWidget* Pages() const { return m_pages; }
  QCheckBox* Option(int i) const { return m_options[i]; }
  QSpinBox* RecentLength(int i) const { return m_recent[i]; }
  QLineEdit* ViewerEdit() const { return m_viewer; }
  QLineEdit* FolderMaskEdit() const { return m_folderMask; }
  QLineEdit* SeparatorsEdit() const { return m_separators; }
  QButtonGroup* DecimalGroup() const { return m_decimal; }
  QSpinBox* SkipLines() const { return m_skipLines; }
  QSpinBox* PreviewLines() const { return m_previewLines; }
  QLineEdit* FirstValueEdit() const { return m_firstValue; }
  QLineEdit* IncrementEdit() const { return m_increment; }
  QButtonGroup* CopyFormatGroup() const { return m_copyFormat; }

  void accept() override;

private:
  QWidget* OptionsPage(const TPreferences& prefs);
  QWidget* GeneralPage(const TPreferences& prefs);
  QWidget* FilesPage(const TPreferences& prefs, const TReaderSettings& readers);
  QWidget* ExportPage(const TPreferences& prefs);
  bool ReadNumber(QLineEdit* edit, double& out) const;

  IWindowPrompts* m_prompts;
  QListWidget* m_pages;
  QStackedWidget* m_stack;
  std::array<QCheckBox*, 6> m_options{};
  std::array<QSpinBox*, 3> m_recent{};
  QLineEdit* m_viewer = nullptr;
  QLineEdit* m_folderMask = nullptr;
  QLineEdit* m_separators = nullptr;
  QButtonGroup* m_decimal = nullptr;
  QSpinBox* m_skipLines = nullptr;
  QSpinBox* m_previewLines = nullptr;
  QLineEdit* m_firstValue = nullptr;
  QLineEdit* m_increment = nullptr;
  QComboBox* m_dateOrder = nullptr;
  QCheckBox* m_timeUtc = nullptr;
  QButtonGroup* m_copyFormat = nullptr;
  // Export as text: kept and saved, not shown.
  QGroupBox* m_exportText = nullptr;
  QComboBox* m_exportDecimal = nullptr;
  QComboBox* m_lineDelimiter = nullptr;
  QComboBox* m_valueDelimiter = nullptr;
  QLineEdit* m_lineDelimiterSpec = nullptr;
  QLineEdit* m_valueDelimiterSpec = nullptr;
};

}  // namespace curvella::ui
