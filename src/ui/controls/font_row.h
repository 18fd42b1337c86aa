// TFontRow: a chart font as one row of controls (name with the recently used
// names on top, size, bold, italic, underline, colour, the system font
// dialog) and a sample that follows every change. Used by the formatting
// dialogs; writing it back keeps only the three toggled styles.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "core/chart/chart_style.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace curvella::ui {

class TKavColorButton;

class TFontRow : public QWidget {
  Q_OBJECT
public:
  // recent: the recently used font names, shared by the rows of one dialog;
  // a name written back through this row moves to its top.
  TFontRow(std::vector<std::string>& recent, QWidget* parent = nullptr);

  void SetFont(const TChartFont& font);
  // The font with the row's name, size, colour and styles (strike-out off).
  // A size that is no whole number becomes 9, and the box shows it.
  TChartFont MergeInto(const TChartFont& font);

  // Room at the end of the row for a control of the caller's.
  void AddToRow(QWidget* widget);
  QLabel* Sample() const { return m_sample; }
  QComboBox* NameBox() const { return m_name; }
  QComboBox* SizeBox() const { return m_size; }
  QToolButton* BoldButton() const { return m_bold; }
  QToolButton* ItalicButton() const { return m_italic; }
  QToolButton* UnderlineButton() const { return m_underline; }
  TKavColorButton* ColorButton() const { return m_color; }

signals:
  void Changed();

private:
  void FillNames();
  void UpdateSample();
  void ChooseWithDialog();

  std::vector<std::string>& m_recent;
  QHBoxLayout* m_row;
  QComboBox* m_name;
  QComboBox* m_size;
  QToolButton* m_bold;
  QToolButton* m_italic;
  QToolButton* m_underline;
  TKavColorButton* m_color;
  QToolButton* m_dialog;
  QLabel* m_sample;
};

}  // namespace curvella::ui
