// Zoom and scroll as limit arithmetic on a laid-out chart: a pixel rectangle
// to axis limits, a percentage around the centre, a scroll by pixels, the
// automatic limits, and the steps between two sets of limits for an animated
// zoom. Log axes move in log space. The view does the mouse work.
#pragma once

#include <QPointF>
#include <QRectF>

namespace curvella {
class TChart;
}

namespace curvella::ui {

struct TChartLayout;

enum class TZoomDirection { Horizontal, Vertical, Both };

struct TAxisLimits {
  double XMin = 0, XMax = 1, YMin = 0, YMax = 1;
  bool operator==(const TAxisLimits&) const = default;
};

TAxisLimits CurrentLimits(const TChartLayout& layout);
// The limits the chart would take with both axes automatic.
TAxisLimits AutomaticLimits(const TChart& chart, const TChartLayout& layout);
// The values under a pixel rectangle (clipped to the plot area).
TAxisLimits RectLimits(const TChartLayout& layout, const QRectF& pixels);
// Percent above 100 zooms in: the range shrinks to 100 / percent around the centre.
TAxisLimits PercentLimits(const TChartLayout& layout, double percent, TZoomDirection direction);
// The limits moved so the content follows the mouse by delta pixels.
TAxisLimits ScrollLimits(const TChartLayout& layout, const QPointF& delta, bool x, bool y);
// A step of the way from a to b (t from 0 to 1).
TAxisLimits Interpolate(const TChartLayout& layout, const TAxisLimits& a, const TAxisLimits& b, double t);

// Fixed limits on the chosen axes, announced once.
void ApplyLimits(TChart& chart, const TAxisLimits& limits, bool x, bool y);
void RestoreAutomaticLimits(TChart& chart);

}  // namespace curvella::ui
