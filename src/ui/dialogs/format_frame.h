// TwndFormatFrame, "Line Format": the chart frame's pen, OK and Cancel only.
// No undo step is recorded for it.
#pragma once

#include "core/chart/chart_style.h"
#include "ui/dialogs/format_dialog.h"

namespace curvella::ui {

class TPenGroup;

class TwndFormatFrame : public TFormatDialog {
  Q_OBJECT
public:
  TwndFormatFrame(TChart& chart, TChartPen& pen, const TFormatContext& context, QWidget* parent = nullptr);
  static bool Execute(TChart& chart, TChartPen& pen, const TFormatContext& context, QWidget* parent);
  TPenGroup* PenGroup() const { return m_group; }

protected:
  void WriteControls() override;

private:
  TChartPen& m_pen;
  TPenGroup* m_group;
};

}  // namespace curvella::ui
