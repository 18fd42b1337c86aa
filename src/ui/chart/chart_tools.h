// Chart tools of the desktop program that live in a chart's tool list: the
// axis-scroll tool (drag along an axis to scroll it), added and removed with
// the preference for scrolling axes by mouse.
#pragma once

#include "core/chart/chart.h"

namespace curvella::ui {

class TAxisScrollTool : public TChartTool {
public:
  explicit TAxisScrollTool(TChartAxis* axis) : Axis(axis) {}
  TChartAxis* Axis;
};

TAxisScrollTool* FindAxisScrollTool(const TChart& chart, const TChartAxis* axis);
// On: one tool each for the bottom and the left axis (none added twice).
// Off: every axis-scroll tool leaves the chart.
void SetAxisScrollTools(TChart& chart, bool on);

}  // namespace curvella::ui
