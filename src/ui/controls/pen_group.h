// TPenGroup: a chart pen as a group box whose check is the pen's Visible, with
// a line-style button, a width box and a colour button; a dialog may add its
// own controls (tick size, grid step, frame shape) to the group's row. Every
// control inside is enabled only while the check is ticked.
#pragma once

#include <QGroupBox>

#include "core/chart/chart_style.h"

class QFormLayout;
class QSpinBox;

namespace curvella::ui {

class TKavColorButton;
class TKavLineStyleButton;

class TPenGroup : public QGroupBox {
  Q_OBJECT
public:
  TPenGroup(const QString& title, int maxWidth, QWidget* parent = nullptr, const QString& widthLabel = QString());

  void SetPen(const TChartPen& pen);
  // Visible, Style, SmallDots, Width and Color from the controls; the rest of pen kept.
  TChartPen MergeInto(const TChartPen& pen) const;

  // A labelled control of the caller's, on a row of its own in the group.
  void AddRow(const QString& label, QWidget* widget);
  void AddRow(QWidget* widget);

  TKavLineStyleButton* StyleButton() const { return m_style; }
  QSpinBox* WidthBox() const { return m_width; }
  TKavColorButton* ColorButton() const { return m_color; }

private:
  QFormLayout* m_form;
  TKavLineStyleButton* m_style;
  QSpinBox* m_width;
  TKavColorButton* m_color;
};

}  // namespace curvella::ui
