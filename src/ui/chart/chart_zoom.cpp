/*
 * Computes new axis limits from the scale maps of the last layout and writes them into the chart.
 * Each limit function starts from the layout's Bottom and Left maps and returns a TAxisLimits
 * without touching the chart. ApplyLimits then fixes the chosen axes and announces one change, and
 * RestoreAutomaticLimits hands both axes back to automatic. Log axes are zoomed through ToScale
 * and FromScale and interpolated in log space.
 */
#include "ui/chart/chart_zoom.h"

#include <algorithm>
#include <cmath>

#include "core/chart/chart.h"
#include "ui/chart/chart_layout.h"

namespace curvella::ui {

namespace {

// Reversed axes or pixel directions can yield max below min; the limits kept are always ascending.
void Ordered(double& a, double& b) {
  if (a > b) std::swap(a, b);
}

// A range zoomed around its centre in scale units.
void Around(const TScaleMap& m, double& min, double& max, double factor) {
  // Works in scale units, so a log axis zooms about its geometric centre. Linear example: range
  // 0..10 with factor 0.5 (200 percent) gives c 5 and half 2.5, so the range becomes 2.5..7.5.
  const double a = m.ToScale(m.Min()), b = m.ToScale(m.Max());
  const double c = (a + b) / 2, half = (b - a) / 2 * factor;
  min = m.FromScale(c - half);
  max = m.FromScale(c + half);
}

// Log space is used only when both ends are positive; otherwise the step is linear even on a log
// axis.
double Lerp(const TScaleMap& m, double a, double b, double t) {
  if (m.Logarithmic() && a > 0 && b > 0) return std::exp(std::log(a) + (std::log(b) - std::log(a)) * t);
  return a + (b - a) * t;
}

}  // namespace

TAxisLimits CurrentLimits(const TChartLayout& l) {
  return {l.Bottom.Map.Min(), l.Bottom.Map.Max(), l.Left.Map.Min(), l.Left.Map.Max()};
}

TAxisLimits AutomaticLimits(const TChart& chart, const TChartLayout& l) {
  // Copies of the axes are switched to automatic, so the chart itself keeps its settings.
  TChartAxis x = chart.BottomAxis, y = chart.LeftAxis;
  x.SetAutomatic(true);
  y.SetAutomatic(true);
  TAxisLimits out;
  TScaleEngine::Limits(x, l.DataX, out.XMin, out.XMax);
  TScaleEngine::Limits(y, l.DataY, out.YMin, out.YMax);
  return out;
}

TAxisLimits RectLimits(const TChartLayout& l, const QRectF& pixels) {
  const QRectF r = pixels.normalized() & l.Plot;
  TAxisLimits out;
  out.XMin = l.Bottom.Map.Invert(r.left());
  out.XMax = l.Bottom.Map.Invert(r.right());
  // Pixel y grows downward, so the bottom edge of the rectangle gives YMin.
  out.YMin = l.Left.Map.Invert(r.bottom());
  out.YMax = l.Left.Map.Invert(r.top());
  Ordered(out.XMin, out.XMax);
  Ordered(out.YMin, out.YMax);
  return out;
}

TAxisLimits PercentLimits(const TChartLayout& l, double percent, TZoomDirection direction) {
  TAxisLimits out = CurrentLimits(l);
  // Written as a negation so zero, negative and NaN percentages all return the current limits
  // unchanged.
  if (!(percent > 0)) return out;
  const double factor = 100.0 / percent;
  if (direction != TZoomDirection::Vertical) Around(l.Bottom.Map, out.XMin, out.XMax, factor);
  if (direction != TZoomDirection::Horizontal) Around(l.Left.Map, out.YMin, out.YMax, factor);
  return out;
}

TAxisLimits ScrollLimits(const TChartLayout& l, const QPointF& delta, bool x, bool y) {
  TAxisLimits out = CurrentLimits(l);
  // Example: dragging 10 pixels right lowers both limits by the value of 10 pixels, so the drawn
  // data moves right with the mouse.
  auto shift = [](const TScaleMap& m, double pixels, double& min, double& max) {
    // Content follows the mouse: the limits move the other way.
    min = m.Invert(m.Transform(m.Min()) - pixels);
    max = m.Invert(m.Transform(m.Max()) - pixels);
    Ordered(min, max);
  };
  if (x) shift(l.Bottom.Map, delta.x(), out.XMin, out.XMax);
  if (y) shift(l.Left.Map, delta.y(), out.YMin, out.YMax);
  return out;
}

TAxisLimits Interpolate(const TChartLayout& l, const TAxisLimits& a, const TAxisLimits& b, double t) {
  return {Lerp(l.Bottom.Map, a.XMin, b.XMin, t), Lerp(l.Bottom.Map, a.XMax, b.XMax, t),
          Lerp(l.Left.Map, a.YMin, b.YMin, t), Lerp(l.Left.Map, a.YMax, b.YMax, t)};
}

void ApplyLimits(TChart& chart, const TAxisLimits& limits, bool x, bool y) {
  // Rejects NaN, infinite, equal or reversed limits; an axis that fails keeps its old limits.
  auto valid = [](double a, double b) { return std::isfinite(a) && std::isfinite(b) && a < b; };
  bool changed = false;
  if (x && valid(limits.XMin, limits.XMax)) {
    chart.BottomAxis.SetMinMax(limits.XMin, limits.XMax);
    changed = true;
  }
  if (y && valid(limits.YMin, limits.YMax)) {
    chart.LeftAxis.SetMinMax(limits.YMin, limits.YMax);
    changed = true;
  }
  // Changed fires once for both axes, and not at all when nothing was applied.
  if (changed) chart.Changed();
}

void RestoreAutomaticLimits(TChart& chart) {
  chart.BottomAxis.SetAutomatic(true);
  chart.LeftAxis.SetAutomatic(true);
  chart.Changed();
}

}  // namespace curvella::ui
