#include "ui/chart/scale_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/chart/chart_axis.h"

namespace curvella::ui {

namespace {

constexpr int kMaxTicks = 2000;  // a tiny fixed increment must not make millions of labels

double LogBase(const TChartAxis& axis) {
  return axis.LogarithmicBase > 1 && std::isfinite(axis.LogarithmicBase) ? axis.LogarithmicBase : 10.0;
}

// from + k * step; in halves where k * step alone is past the largest double
// (ticks from -1.5E308 to 1.5E308), which halving leaves exact elsewhere.
double Along(double from, int k, double step) {
  const double v = from + k * step;
  return std::isfinite(v) ? v : (from / 2 + k * (step / 2)) * 2;
}

// Room around a single value so the axis has some length.
double SpanAround(double v) { return v == 0 ? 1.0 : std::fabs(v) / 10; }

}  // namespace

void TDataRange::Add(const TDataRange& o) {
  Min = std::min(Min, o.Min);
  Max = std::max(Max, o.Max);
  MinPositive = std::min(MinPositive, o.MinPositive);
}

double TScaleEngine::NiceStep(double raw) {
  if (!(raw > 0) || !std::isfinite(raw)) return 1;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  double last = mag;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (!std::isfinite(m * mag)) return last;  // past the largest double: the nicest step below
    if (m * mag >= raw * (1 - 1e-9)) return m * mag;
    last = m * mag;
  }
  return last;
}

void TScaleEngine::Limits(const TChartAxis& axis, const TDataRange& data, double& min, double& max, bool time) {
  const bool autoMin = axis.AutomaticMinimum, autoMax = axis.AutomaticMaximum;
  if (axis.Logarithmic) {
    const double base = LogBase(axis);
    const double dataMin = std::isfinite(data.MinPositive) ? data.MinPositive : 1;
    const double dataMax = data.Max > 0 && std::isfinite(data.Max) ? data.Max : dataMin * base;
    min = autoMin ? dataMin : axis.Minimum;
    max = autoMax ? dataMax : axis.Maximum;
    if (!(max > 0) || !std::isfinite(max)) max = autoMin || !(min > 0) ? dataMax : min * base;
    if (!(min > 0) || !std::isfinite(min)) min = std::min(dataMin, max / base);
    if (min > max) std::swap(min, max);
    if (min == max) {
      if (autoMin || !autoMax) min /= base;
      if (autoMax || !autoMin) max *= base;
    }
    return;
  }
  const bool empty = data.IsEmpty() || !std::isfinite(data.Min) || !std::isfinite(data.Max);
  min = autoMin ? (empty ? 0.0 : data.Min) : axis.Minimum;
  max = autoMax ? (empty ? 1.0 : data.Max) : axis.Maximum;
  if (!std::isfinite(min)) min = 0;
  if (!std::isfinite(max)) max = min + 1;
  if (min > max) {
    if (autoMax && !autoMin) max = min + SpanAround(min);
    else if (autoMin && !autoMax) min = max - SpanAround(max);
    else std::swap(min, max);
  }
  if (min == max) {
    const double span = time ? 30.0 : SpanAround(min);
    if (autoMin || autoMax == autoMin) min -= span;
    if (autoMax || autoMax == autoMin) max += span;
  }
  // Room around a value near the largest double stops at it.
  min = std::max(min, -std::numeric_limits<double>::max());
  max = std::min(max, std::numeric_limits<double>::max());
}

TScaleDiv TScaleEngine::Divide(const TChartAxis& axis, double min, double max, int maxMajor) {
  TScaleDiv div;
  div.Min = min;
  div.Max = max;
  maxMajor = std::max(1, maxMajor);
  if (axis.Logarithmic && min > 0) DivideLog(div, axis, maxMajor);
  else DivideLinear(div, axis, maxMajor);
  return div;
}

void TScaleEngine::DivideLinear(TScaleDiv& div, const TChartAxis& axis, int maxMajor) {
  // Half the range: the whole one of -1.7E308 to 1.7E308 is no double.
  const double half = div.Max / 2 - div.Min / 2;
  if (!(half > 0) || !std::isfinite(half)) return;
  double step;
  if (axis.Increment > 0 && std::isfinite(axis.Increment)) {
    // The increment is the smallest step; crowded labels take its multiples.
    step = axis.Increment;
    static constexpr double kMultiples[] = {2, 2.5, 2};
    for (int i = 0; half / step * 2 > maxMajor || half / step * 2 > kMaxTicks; ++i) step *= kMultiples[i % 3];
  } else {
    step = NiceStep(half / maxMajor > std::numeric_limits<double>::max() / 2 ? std::numeric_limits<double>::max()
                                                                           : half / maxMajor * 2);
  }
  div.Step = step;
  const double eps = step * 1e-9;
  const double first = axis.RoundFirstLabel ? std::ceil(div.Min / step - 1e-9) * step : div.Min;
  // Ticks as first + k * step, so no error piles up along the axis.
  for (int k = 0; k <= kMaxTicks; ++k) {
    double v = Along(first, k, step);
    if (!(v - div.Max <= eps)) break;  // not max + eps: that is no double at the largest one
    if (std::fabs(v) < eps) v = 0;
    div.Major.push_back(v);
  }
  const int minorCount = std::clamp(axis.MinorTickCount, 0, 100);
  if (minorCount == 0) return;
  const double sub = step / (minorCount + 1);
  // From the step below the first label on, counted from it so that nothing
  // runs past the largest double.
  const double subs = (div.Max / 2 - first / 2) / sub * 2 + minorCount + 1;
  if (!(subs <= kMaxTicks * 4)) return;
  const int total = static_cast<int>(subs) + 2;
  for (int j = 0; j <= total; ++j) {
    if (j % (minorCount + 1) == 0) continue;
    const double v = Along(first, j - minorCount - 1, sub);
    if (div.Min - v <= eps && v - div.Max <= eps) div.Minor.push_back(v);
  }
}

void TScaleEngine::DivideLog(TScaleDiv& div, const TChartAxis& axis, int maxMajor) {
  const double base = LogBase(axis);
  const double lb = std::log(base);
  const double ls = std::log(div.Min) / lb, le = std::log(div.Max) / lb;
  const int e0 = static_cast<int>(std::ceil(ls - 1e-9));
  const int e1 = static_cast<int>(std::floor(le + 1e-9));
  if (e1 - e0 + 1 < 2) {
    // Less than two powers in range: plain steps read better.
    DivideLinear(div, axis, maxMajor);
    return;
  }
  const double eps = 1e-9;
  const int whole = static_cast<int>(std::lround(base));
  if (whole == 10 && std::fabs(base - whole) < 1e-9 && e1 - e0 < 60) {
    // Few decades leave room for 2 and 5 times each power as well: an axis
    // over two or three decades reads better with more than three labels.
    std::vector<double> major, minor;
    for (int e = e0 - 1; e <= e1; ++e)
      for (int j = 1; j < 10; ++j) {
        const double v = j * std::pow(10.0, e);
        if (v < div.Min * (1 - eps) || v > div.Max * (1 + eps)) continue;
        (j == 1 || j == 2 || j == 5 ? major : minor).push_back(v);
      }
    if (major.size() <= static_cast<size_t>(maxMajor)) {
      div.Major = std::move(major);
      div.Minor = std::move(minor);
      return;
    }
  }
  const int k = std::max(1, static_cast<int>(std::ceil((le - ls) / maxMajor - 1e-9)));
  for (int e = e0; e <= e1 && div.Major.size() < static_cast<size_t>(kMaxTicks); e += k)
    div.Major.push_back(std::pow(base, e));
  if (k > 1) {
    for (int e = e0; e <= e1; ++e)
      if ((e - e0) % k != 0) div.Minor.push_back(std::pow(base, e));
    return;
  }
  if (std::fabs(base - whole) < 1e-9 && whole <= 20 && e1 - e0 < 60) {
    for (int e = e0 - 1; e <= e1; ++e)
      for (int j = 2; j < whole; ++j) {
        const double v = j * std::pow(base, e);
        if (v >= div.Min * (1 - eps) && v <= div.Max * (1 + eps)) div.Minor.push_back(v);
      }
    return;
  }
  const int m = std::clamp(axis.MinorTickCount, 0, 20);
  for (int e = e0 - 1; e <= e1; ++e)
    for (int j = 1; j <= m; ++j) {
      const double v = std::pow(base, e + static_cast<double>(j) / (m + 1));
      if (v >= div.Min && v <= div.Max) div.Minor.push_back(v);
    }
}

}  // namespace curvella::ui
