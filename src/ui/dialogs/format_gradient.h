// TwndFormatGradient, "Gradient Settings": direction, colours, balance and
// offsets of a gradient, with a sample that paints a private copy. It records
// no undo step: the legend or title dialog that opens it took its copy first.
#pragma once

#include <optional>

#include <QDialog>

#include "core/chart/chart_style.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QSpinBox;

namespace curvella {
class TChart;
}

namespace curvella::ui {

class TKavColorButton;

class TwndFormatGradient : public QDialog {
  Q_OBJECT
public:
  TwndFormatGradient(TChart& chart, TTeeGradient& gradient, QWidget* parent = nullptr);
  static void Execute(TChart& chart, TTeeGradient& gradient, QWidget* parent);

  QCheckBox* VisibleBox() const { return m_visible; }
  QButtonGroup* Directions() const { return m_direction; }
  TKavColorButton* StartColor() const { return m_start; }
  TKavColorButton* EndColor() const { return m_end; }
  QSpinBox* BalanceBox() const { return m_balance; }
  QPushButton* PreviewButton() const { return m_preview; }
  // What the sample shows.
  const TTeeGradient& Sample() const { return m_sample; }

  void Preview();
  void accept() override;
  void reject() override;

private:
  TTeeGradient FromControls() const;
  void SampleChanged();

  TChart& m_chart;
  TTeeGradient& m_gradient;
  std::optional<TTeeGradient> m_before;  // as it was before the first Preview
  TTeeGradient m_sample;
  QCheckBox* m_visible;
  QButtonGroup* m_direction;
  TKavColorButton* m_start;
  TKavColorButton* m_mid;
  TKavColorButton* m_end;
  QSpinBox* m_balance;
  QSpinBox* m_radialX;
  QSpinBox* m_radialY;
  QWidget* m_sampleBox;
  QPushButton* m_preview;
};

}  // namespace curvella::ui
