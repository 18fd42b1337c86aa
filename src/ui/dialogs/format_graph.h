// TwndFormatGraph, "Line properties": line pen, markers and the legend entry
// of one graph line or of all selected ones. It shows the first line; Preview
// and OK write the same settings into every line, as one undo step.
#pragma once

#include <vector>

#include "core/chart/chart_style.h"
#include "ui/dialogs/format_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;

namespace curvella {
class TLineSeries;
}

namespace curvella::ui {

class TKavColorButton;
class TPenGroup;

class TwndFormatGraph : public TFormatDialog {
  Q_OBJECT
public:
  TwndFormatGraph(TChart& chart, std::vector<TLineSeries*> lines, const TFormatContext& context,
                  QWidget* parent = nullptr);
  static bool Execute(TChart& chart, std::vector<TLineSeries*> lines, const TFormatContext& context, QWidget* parent);

  TPenGroup* LineGroup() const { return m_line; }
  QGroupBox* MarkersGroup() const { return m_markers; }
  QComboBox* StyleBox() const { return m_style; }
  QSpinBox* WidthBox() const { return m_width; }
  QSpinBox* HeightBox() const { return m_height; }
  TKavColorButton* MarkerColor() const { return m_color; }
  QCheckBox* ShowInLegendBox() const { return m_showInLegend; }

protected:
  void WriteControls() override;

private:
  std::vector<TLineSeries*> m_lines;
  TPenGroup* m_line;
  QGroupBox* m_markers;
  QComboBox* m_style;
  QSpinBox* m_width;
  QSpinBox* m_height;
  TKavColorButton* m_color;
  TColor m_colorShown = 0;
  bool m_colorWasDefault = false;
  TPenGroup* m_frame;
  QCheckBox* m_showInLegend;
};

}  // namespace curvella::ui
