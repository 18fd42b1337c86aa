// TwndFormatAxis: the look of one axis on four pages (title, axis line and
// scale, labels, ticks and grids). Preview shows it on the chart at once;
// one opening is one undo step.
#pragma once

#include "ui/dialogs/format_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;

namespace curvella {
class TChartAxis;
}

namespace curvella::ui {

class TPenGroup;

class TwndFormatAxis : public TFormatDialog {
  Q_OBJECT
public:
  TwndFormatAxis(TChart& chart, TChartAxis& axis, const TFormatContext& context, QWidget* parent = nullptr);
  // Returns true only when the dialog is closed with OK.
  static bool Execute(TChart& chart, TChartAxis& axis, const TFormatContext& context, QWidget* parent);

  // The indexes of the items in m_labelFlags, in list order. lfCount (six) sizes the flags array
  // in ReadAxis and the list's minimum height.
  enum TLabelFlag { lfShow, lfRoundFirst, lfOnAxis, lfMultiLine, lfAlternate, lfOtherSide, lfCount };

  // Give direct access to the dialog's controls, so callers can read or set them.
  QCheckBox* VisibleBox() const { return m_visible; }
  QPlainTextEdit* TitleText() const { return m_titleText; }
  TFontRow* TitleFont() const { return m_titleFont; }
  QCheckBox* AutoBox() const { return m_auto; }
  QCheckBox* MinAutoBox() const { return m_minAuto; }
  QLineEdit* MinBox() const { return m_min; }
  QCheckBox* MaxAutoBox() const { return m_maxAuto; }
  QLineEdit* MaxBox() const { return m_max; }
  QCheckBox* LogBox() const { return m_log; }
  QLineEdit* LogBaseBox() const { return m_logBase; }
  QSpinBox* StartBox() const { return m_start; }
  QSpinBox* EndBox() const { return m_end; }
  QLineEdit* StepBox() const { return m_increment; }
  QListWidget* LabelFlags() const { return m_labelFlags; }
  TPenGroup* MajorGrid() const { return m_grid; }

protected:
  // Only writes; every refusal belongs in CheckControls, which runs first.
  void WriteControls() override;
  bool CheckControls() override;
  void PageShown(int index) override;

private:
  void ReadAxis();
  void UpdateEnabled();

  // The axis is edited in place through this reference, so the dialog must not outlive it.
  TChartAxis& m_axis;
  QCheckBox* m_visible;
  // Title
  TFontRow* m_titleFont;
  QPlainTextEdit* m_titleText;
  QCheckBox* m_titleVisible;
  QSpinBox* m_titleSize;
  QSpinBox* m_titleAngle;
  // Axis
  TPenGroup* m_line;
  QSpinBox* m_position;
  // Percent of the plot area; must stay above m_start.
  QSpinBox* m_end;
  QSpinBox* m_start;
  // When ticked, both ends are automatic whatever m_minAuto and m_maxAuto say.
  QCheckBox* m_auto;
  QCheckBox* m_minAuto;
  QLineEdit* m_min;
  QCheckBox* m_maxAuto;
  QLineEdit* m_max;
  QCheckBox* m_log;
  QLineEdit* m_logBase;
  QCheckBox* m_inverted;
  // Labels
  QListWidget* m_labelFlags;
  QSpinBox* m_labelsSize;
  QSpinBox* m_labelsSeparation;
  QSpinBox* m_labelsAngle;
  TFontRow* m_labelsFont;
  QLineEdit* m_format;
  QComboBox* m_labelKind;
  QLineEdit* m_timeFormat;
  // Grid
  TPenGroup* m_innerTicks;
  QSpinBox* m_innerLength;
  TPenGroup* m_ticks;
  QSpinBox* m_tickLength;
  TPenGroup* m_minorGrid;
  QSpinBox* m_minorCount;
  TPenGroup* m_grid;
  // The major grid step as text; 0 means automatic and negatives are refused.
  QLineEdit* m_increment;
  TPenGroup* m_minorTicks;
  QSpinBox* m_minorLength;
};

}  // namespace curvella::ui
