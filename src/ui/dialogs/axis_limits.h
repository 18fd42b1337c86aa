// TwndAxisLimits: minimum, maximum and step of one axis, or the same limits
// for both axes, each with its "Auto". One opening is one undo step.
#pragma once

#include "core/chart/format_edit.h"
#include "ui/dialogs/format_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace curvella {
class TChartAxis;
}

namespace curvella::ui {

class TwndAxisLimits : public TFormatDialog {
  Q_OBJECT
public:
  // both: the boxes show axis, OK writes them to the left and the bottom axis.
  TwndAxisLimits(TChart& chart, TChartAxis& axis, bool both, const TFormatContext& context, QWidget* parent = nullptr);
  static bool Execute(TChart& chart, TChartAxis& axis, bool both, const TFormatContext& context, QWidget* parent);

  enum TBox { bxMin, bxMax, bxStep, bxCount };
  QLineEdit* NumberBox(TBox b) const { return m_value[b]; }
  QCheckBox* AutoBox(TBox b) const { return m_auto[b]; }
  QPushButton* AutoAllButton() const { return m_autoAll; }
  QPushButton* AutoLimitsButton() const { return m_autoLimits; }

protected:
  // Refuses a limit that is no number unless its end is automatic, and
  // limits that make no axis.
  bool CheckControls() override;
  void WriteControls() override;
  TAxisLimits Limits() const;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TChartAxis& m_axis;
  bool m_both;
  QLineEdit* m_value[bxCount];
  QCheckBox* m_auto[bxCount];
  QPushButton* m_autoAll;
  QPushButton* m_autoLimits;
};

}  // namespace curvella::ui
