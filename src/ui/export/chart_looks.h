// The chart's looks while it is exported, copied or printed: a white
// background without gradient and no selection marks, as the user chose; the
// guard puts the old colour, gradient and selector state back when it goes,
// whatever happened in between.
#pragma once

#include "core/chart/chart_style.h"

namespace curvella {
class TChart;
class TMultiSelectorTool;
}  // namespace curvella

namespace curvella::ui {

class TChartLooksGuard {
public:
  // selector may be null (a chart without one).
  TChartLooksGuard(TChart& chart, TMultiSelectorTool* selector);
  ~TChartLooksGuard();
  TChartLooksGuard(const TChartLooksGuard&) = delete;
  TChartLooksGuard& operator=(const TChartLooksGuard&) = delete;

  // On: white and no gradient; off: the colour and gradient from before.
  void SetWhiteBackground(bool on);
  // On: the selector inactive; off: as it was.
  void SetHideSelector(bool on);

private:
  TChart& m_chart;
  TMultiSelectorTool* m_selector;
  TColor m_backColor;
  bool m_gradientVisible;
  bool m_selectorActive;
};

}  // namespace curvella::ui
