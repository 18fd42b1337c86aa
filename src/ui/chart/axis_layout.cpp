#include "ui/chart/axis_layout.h"

#include <algorithm>
#include <cmath>

#include "core/chart/chart_axis.h"
#include "core/time/time_text.h"
#include "core/time/time_ticks.h"
#include "ui/chart/paint_style.h"
#include "ui/chart/value_formatter.h"

namespace curvella::ui {

namespace {

constexpr double kLabelGap = 3;   // between ticks and labels, and between label rows
constexpr double kTitleGap = 4;   // between labels and the title
constexpr double kOuterGap = 2;
constexpr double kLineGrip = 3;   // the axis can be clicked this far inside the plot area
constexpr int kMaxFitRounds = 12;
constexpr double kMinLabelGap = 10;  // free pixels between neighbouring labels, beyond the separation
constexpr qsizetype kMaxLabelChars = 15;  // wider default-format labels switch to the exponent form

double Pow10(int n) { return std::pow(10.0, n); }

double Shown(double value, int factor) { return factor != 0 ? value / Pow10(factor) : value; }

// The default format fails at extreme magnitudes: a 1e-18 axis reads "0" at
// every tick, a 5e21 one gives 29-character labels. The exponent form is used
// then, unless it cannot tell the ticks apart either.
bool ExponentReadsBetter(const std::vector<double>& ticks, const TValueFormatter& own,
                         const TValueFormatter& exponent, int factor) {
  auto repeats = [&](const TValueFormatter& f) {
    for (size_t i = 1; i < ticks.size(); ++i)
      if (f.Format(Shown(ticks[i], factor)) == f.Format(Shown(ticks[i - 1], factor))) return true;
    return false;
  };
  for (double v : ticks)
    if (QString::fromStdString(own.Format(Shown(v, factor))).size() > kMaxLabelChars) return true;
  return repeats(own) && !repeats(exponent);
}

QStringList LabelLines(const TChartAxis& axis, const QString& text) {
  if (!axis.LabelsMultiLine) return {text};
  return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TTextBlock LabelBlock(const TChartAxis& axis, const TValueFormatter& formatter, double value, int factor,
                      const TAxisContext& c) {
  const QString text = QString::fromStdString(formatter.Format(Shown(value, factor)));
  return MakeTextBlock(LabelLines(axis, text), ToQFont(axis.LabelsFont), ToQColor(axis.LabelsFont.Color), c.Device);
}

// Size of a label along the axis and across it.
double Along(const TChartAxis& axis, bool horizontal, const QSizeF& size) {
  const QSizeF r = RotatedSize(size, axis.LabelsAngle);
  return horizontal ? r.width() : r.height();
}
double Across(const TChartAxis& axis, bool horizontal, const QSizeF& size) {
  const QSizeF r = RotatedSize(size, axis.LabelsAngle);
  return horizontal ? r.height() : r.width();
}

// Whether neighbouring labels (rows apart) keep their gaps.
bool LabelsFit(const TAxisLayout& a, const TChartAxis& axis, bool horizontal, int rows, double sep, double minGap) {
  for (size_t i = 0, j = static_cast<size_t>(rows); j < a.Labels.size(); ++i, ++j) {
    const double gap = std::fabs(a.Map.Transform(a.Labels[j].Value) - a.Map.Transform(a.Labels[i].Value));
    const double need = (Along(axis, horizontal, a.Labels[i].Text.Size) +
                         Along(axis, horizontal, a.Labels[j].Text.Size)) / 2 * sep + minGap;
    if (gap < need) return false;
  }
  return true;
}

// Calendar ticks from the shortest step whose labels fit: each label in the
// step's form, with a second line (the date below times of day, the year below
// days and months) at the first tick and wherever that line changes.
void LayoutTimeLabels(TAxisLayout& a, const TChartAxis& axis, bool horizontal, double min, double max,
                      double spanLength, const TAxisContext& c, double sep) {
  const int rows = axis.LabelsAlternate ? 2 : 1;
  const double minGap = kMinLabelGap * c.Scale;
  const QFont font = ToQFont(axis.LabelsFont);
  const QColor color = ToQColor(axis.LabelsFont.Color);
  // A label is seldom narrower than five characters of the font.
  const int densest = std::max(1, static_cast<int>(spanLength * rows / (30 * c.Scale)));
  TTimeStep step = TimeStepFor(min, max, densest);
  for (int round = 0; round < 64; ++round) {
    const std::vector<double> ticks = TimeTicks(min, max, step);
    const std::string main = axis.TimeFormat.empty() ? TimeTickFormat(step) : axis.TimeFormat;
    const std::string context = axis.TimeFormat.empty() ? TimeContextFormat(step) : std::string();
    a.Labels.clear();
    std::string lastContext;
    for (double t : ticks) {
      QStringList lines = LabelLines(axis, QString::fromStdString(FormatTime(t, main)));
      if (!context.empty()) {
        std::string line = FormatTime(t, context);
        if (line != lastContext) lines << QString::fromStdString(line);
        lastContext = std::move(line);
      }
      a.Labels.push_back({t, MakeTextBlock(lines, font, color, c.Device), {}});
    }
    a.Div.Major = ticks;
    a.Div.Step = step.Seconds();
    if (LabelsFit(a, axis, horizontal, rows, sep, minGap) || ticks.size() <= 1) break;
    step = LongerTimeStep(step);
  }
  // Minor ticks share each step evenly.
  a.Div.Minor.clear();
  const int m = std::clamp(axis.MinorTickCount, 0, 20);
  for (size_t i = 0; m > 0 && i + 1 < a.Div.Major.size(); ++i)
    for (int k = 1; k <= m; ++k)
      a.Div.Minor.push_back(a.Div.Major[i] + (a.Div.Major[i + 1] - a.Div.Major[i]) * k / (m + 1));
}

}  // namespace

std::string LabelGroupSeparator(const QLocale& locale) {
  if (locale.language() == QLocale::C || (locale.numberOptions() & QLocale::OmitGroupSeparator)) return {};
  return locale.groupSeparator().toStdString();
}

QString AxisLabelText(const TChartAxis& axis, double value, const TAxisContext& context) {
  if (context.Time) return QString::fromStdString(TableTime(value));
  const TValueFormatter formatter(axis.AxisValuesFormat, context.Decimal, context.Group);
  const double shown = Shown(value, context.Factor);
  std::string text = formatter.Format(shown);
  // As on the axis: a value the default format shows as zero or too wide
  // reads better in the exponent form.
  if (axis.AxisValuesFormat == kDefaultAxisValuesFormat && std::isfinite(shown) &&
      ((shown != 0 && text == formatter.Format(0.0)) || QString::fromStdString(text).size() > kMaxLabelChars))
    text = TValueFormatter(kShortExponentFormat, context.Decimal, context.Group).Format(shown);
  return QString::fromStdString(text);
}

TAxisLayout LayoutAxis(const TChartAxis& axis, bool horizontal, const QRectF& plot, const TDataRange& data,
                       const TAxisContext& c) {
  TAxisLayout a;
  a.Axis = &axis;
  a.Horizontal = horizontal;
  a.Shown = axis.Visible;
  const double s = c.Scale;

  double min, max;
  TScaleEngine::Limits(axis, data, min, max, c.Time);

  // Span along the axis and the map onto it.
  const double length = horizontal ? plot.width() : plot.height();
  const double from = horizontal ? plot.left() : plot.top();
  const double startPct = std::clamp(axis.StartPosition, 0.0, 100.0);
  const double endPct = std::clamp(axis.EndPosition, startPct, 100.0);
  a.SpanStart = from + length * startPct / 100;
  a.SpanEnd = from + length * endPct / 100;
  const bool log = axis.Logarithmic && min > 0;
  if (horizontal) {
    if (axis.Inverted) a.Map.Set(min, max, a.SpanEnd, a.SpanStart, log);
    else a.Map.Set(min, max, a.SpanStart, a.SpanEnd, log);
  } else {
    if (axis.Inverted) a.Map.Set(min, max, a.SpanStart, a.SpanEnd, log);
    else a.Map.Set(min, max, a.SpanEnd, a.SpanStart, log);
  }

  // The line: on the plot area's edge, moved inwards by the position percent.
  const double across = horizontal ? plot.height() : plot.width();
  const double inset = std::floor(across * axis.PositionPercent / 100);
  if (horizontal) {
    a.Out = axis.OtherSide ? -1 : 1;
    a.LinePos = axis.OtherSide ? plot.top() + inset : plot.bottom() - 1 - inset;
  } else {
    a.Out = axis.OtherSide ? 1 : -1;
    a.LinePos = axis.OtherSide ? plot.right() - 1 - inset : plot.left() + inset;
  }
  const double edgeDistance = inset;  // room the axis already has inside the plot area

  a.TickOut = 0;
  if (axis.Ticks.Visible) a.TickOut = std::max(a.TickOut, axis.TickLength * s);
  if (axis.MinorTicks.Visible && axis.MinorTickCount > 0) a.TickOut = std::max(a.TickOut, axis.MinorTickLength * s);
  a.TickOut = std::max(0.0, a.TickOut);

  // Labels: as many as fit with the separation the axis asks for.
  const TValueFormatter ownFormat(axis.AxisValuesFormat, c.Decimal, c.Group);
  const TValueFormatter exponentForm(kShortExponentFormat, c.Decimal, c.Group);
  const bool mayUseExponent = axis.AxisValuesFormat == kDefaultAxisValuesFormat;
  const TValueFormatter* formatter = &ownFormat;
  const double sep = 1 + std::max(0, axis.LabelsSeparation) / 100.0;
  const double spanLength = std::max(1.0, a.SpanEnd - a.SpanStart);
  const bool labels = axis.Visible && axis.Labels;
  if (labels && c.Time && !log) {
    a.Div.Min = min;
    a.Div.Max = max;
    LayoutTimeLabels(a, axis, horizontal, min, max, spanLength, c, sep);
  } else if (labels) {
    const int rows = axis.LabelsAlternate ? 2 : 1;
    const double minGap = kMinLabelGap * c.Scale;
    auto widest = [&](const std::vector<double>& values) {
      double w = 1;
      for (double v : values)
        w = std::max(w, Along(axis, horizontal, LabelBlock(axis, *formatter, v, c.Factor, c).Size));
      return w;
    };
    auto majorFor = [&](double width) {
      return std::max(1, static_cast<int>(spanLength * rows / (width * sep + minGap)));
    };
    int maxMajor = majorFor(widest({min, max, min / 2 + max / 2}));
    // The ticks sit at round values, mostly shorter than the ends: measure a
    // division at that density and let the fitting below thin it out.
    const TScaleDiv trial = TScaleEngine::Divide(axis, min, max, maxMajor);
    if (mayUseExponent && ExponentReadsBetter(trial.Major, ownFormat, exponentForm, c.Factor))
      formatter = &exponentForm;
    maxMajor = std::max(maxMajor, majorFor(widest(trial.Major)));
    for (int round = 0; round < kMaxFitRounds; ++round) {
      a.Div = TScaleEngine::Divide(axis, min, max, maxMajor);
      if (formatter == &ownFormat && mayUseExponent &&
          ExponentReadsBetter(a.Div.Major, ownFormat, exponentForm, c.Factor))
        formatter = &exponentForm;
      a.Labels.clear();
      for (double v : a.Div.Major) a.Labels.push_back({v, LabelBlock(axis, *formatter, v, c.Factor, c), {}});
      bool fits = true;
      for (size_t i = 0, j = rows; j < a.Labels.size() && fits; ++i, ++j) {
        const double gap = std::fabs(a.Map.Transform(a.Labels[j].Value) - a.Map.Transform(a.Labels[i].Value));
        const double need = (Along(axis, horizontal, a.Labels[i].Text.Size) +
                             Along(axis, horizontal, a.Labels[j].Text.Size)) / 2 * sep + minGap;
        fits = gap >= need;
      }
      const int count = static_cast<int>(a.Div.Major.size());
      if (fits || maxMajor <= 1) break;
      maxMajor = std::max(1, std::min(maxMajor - 1, count - 2));
    }
  } else {
    a.Div = TScaleEngine::Divide(axis, min, max, std::max(2, static_cast<int>(spanLength / 60)));
  }

  // Label boxes, outwards from the ticks.
  double rowDepth = 0;
  for (const auto& l : a.Labels) rowDepth = std::max(rowDepth, Across(axis, horizontal, l.Text.Size));
  if (axis.LabelsSize > 0) rowDepth = axis.LabelsSize * s;
  const double gap = kLabelGap * s;
  const double base = a.LinePos + (a.Out > 0 ? 1 : 0) + a.Out * (a.TickOut + gap);
  double labelsDepth = 0;
  if (!a.Labels.empty()) labelsDepth = axis.LabelsAlternate ? 2 * rowDepth + gap : rowDepth;
  std::vector<TAxisLabel> kept;
  for (size_t i = 0; i < a.Labels.size(); ++i) {
    TAxisLabel& l = a.Labels[i];
    const QSizeF box = RotatedSize(l.Text.Size, axis.LabelsAngle);
    const double offset = axis.LabelsAlternate && i % 2 == 1 ? rowDepth + gap : 0;
    const double pos = a.Map.Transform(l.Value);
    if (horizontal) {
      const double top = a.Out > 0 ? base + offset : base - offset - box.height();
      l.Rect = QRectF(pos - box.width() / 2, top, box.width(), box.height());
    } else {
      const double left = a.Out > 0 ? base + offset : base - offset - box.width();
      l.Rect = QRectF(left, pos - box.height() / 2, box.width(), box.height());
    }
    const double lo = horizontal ? l.Rect.left() : l.Rect.top();
    const double hi = horizontal ? l.Rect.right() : l.Rect.bottom();
    if (!axis.LabelsOnAxis && (lo < a.SpanStart - 0.5 || hi > a.SpanEnd + 0.5)) continue;
    a.OverhangLow = std::max(a.OverhangLow, (horizontal ? plot.left() : plot.top()) - lo);
    a.OverhangHigh = std::max(a.OverhangHigh, hi - (horizontal ? plot.right() : plot.bottom()));
    kept.push_back(std::move(l));
  }
  a.Labels = std::move(kept);

  // Title, beyond the labels.
  double depth = a.TickOut + (labelsDepth > 0 ? gap + labelsDepth : 0);
  const QStringList titleLines = SplitLines(axis.Title.Caption);
  if (axis.Visible && axis.Title.Visible && !titleLines.isEmpty()) {
    a.Title = MakeTextBlock(titleLines, ToQFont(axis.Title.Font), ToQColor(axis.Title.Font.Color), c.Device);
    const QSizeF box = RotatedSize(a.Title.Size, axis.Title.Angle);
    const double titleDepth = axis.Title.Size > 0 ? axis.Title.Size * s : (horizontal ? box.height() : box.width());
    const double start = a.LinePos + (a.Out > 0 ? 1 : 0) + a.Out * (depth + kTitleGap * s);
    const double mid = (a.SpanStart + a.SpanEnd) / 2;
    if (horizontal) {
      const double top = a.Out > 0 ? start : start - titleDepth;
      a.TitleRect = QRectF(mid - box.width() / 2, top + (titleDepth - box.height()) / 2, box.width(), box.height());
    } else {
      const double left = a.Out > 0 ? start : start - titleDepth;
      a.TitleRect = QRectF(left + (titleDepth - box.width()) / 2, mid - box.height() / 2, box.width(), box.height());
    }
    depth += kTitleGap * s + titleDepth;
  }

  if (!axis.Visible) {
    a.Labels.clear();
    a.OverhangLow = a.OverhangHigh = 0;
    return a;
  }
  a.Room = std::max(0.0, depth + kOuterGap * s - edgeDistance);

  // The clickable band: a few pixels inside the plot area out to the labels.
  const double bandDepth = a.TickOut + (labelsDepth > 0 ? gap + labelsDepth : 0);
  const double inner = a.LinePos + (a.Out > 0 ? 1 : 0) - a.Out * kLineGrip * s;
  const double outer = a.LinePos + (a.Out > 0 ? 1 : 0) + a.Out * std::max(bandDepth, kLineGrip * s);
  const double lo = std::min(inner, outer), hi = std::max(inner, outer);
  a.Rect = horizontal ? QRectF(a.SpanStart, lo, a.SpanEnd - a.SpanStart, hi - lo)
                      : QRectF(lo, a.SpanStart, hi - lo, a.SpanEnd - a.SpanStart);
  return a;
}

}  // namespace curvella::ui
