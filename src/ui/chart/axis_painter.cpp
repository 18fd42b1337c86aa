/*
 * Paints one laid-out axis: PaintAxisGrid draws minor then major grid lines across the plot
 * rectangle, and PaintAxis draws minor, outer and inner ticks, the axis line, then labels and
 * title. Both do nothing for an axis with no model or one not shown, and wrap their drawing in
 * save and restore so the antialiasing hint and pen stay local. A value's grid line and its tick
 * share the pixel that AxisTickPixel gives.
 */
#include "ui/chart/axis_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/chart/chart_axis.h"
#include "ui/chart/axis_layout.h"
#include "ui/chart/paint_style.h"

namespace curvella::ui {

namespace {

// A line across the axis at pixel p, from a to b on the other coordinate.
void CrossLine(QPainter& painter, const TAxisLayout& axis, double p, double a, double b, double width) {
  const double c = CrispCoord(p, width);
  if (axis.Horizontal) painter.drawLine(QPointF(c, a), QPointF(c, b));
  else painter.drawLine(QPointF(a, c), QPointF(b, c));
}

void Ticks(QPainter& painter, const TAxisLayout& axis, const std::vector<double>& values, const TChartPen& pen,
           double from, double to, double scale) {
  // Equal ends, as from a tick length of 0, draw nothing and leave the pen unset.
  if (from == to) return;
  const QPen qpen = ToQPen(pen, scale);
  if (qpen.style() == Qt::NoPen) return;
  painter.setPen(qpen);
  for (double v : values) CrossLine(painter, axis, AxisTickPixel(axis, v), from, to, qpen.widthF());
}

}  // namespace

// Floors the mapped position and clamps it to floor(SpanStart) through ceil(SpanEnd) - 1. With a
// span of 40.3 to 520.6, a value mapping to 520.9 lands on pixel 520, the last one inside the
// span.
double AxisTickPixel(const TAxisLayout& axis, double value) {
  const double p = std::floor(axis.Map.Transform(value));
  return std::clamp(p, std::floor(axis.SpanStart), std::ceil(axis.SpanEnd) - 1);
}

void PaintAxisGrid(QPainter& painter, const TAxisLayout& axis, const QRectF& plot, double scale) {
  if (!axis.Axis || !axis.Shown) return;
  const TChartAxis& m = *axis.Axis;
  const double a = axis.Horizontal ? plot.top() : plot.left();
  const double b = axis.Horizontal ? plot.bottom() : plot.right();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (m.MinorTickCount > 0) Ticks(painter, axis, axis.Div.Minor, m.MinorGrid, a, b, scale);
  Ticks(painter, axis, axis.Div.Major, m.Grid, a, b, scale);
  painter.restore();
}

void PaintAxis(QPainter& painter, const TAxisLayout& axis, double scale) {
  if (!axis.Axis || !axis.Shown) return;
  const TChartAxis& m = *axis.Axis;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);

  // Ticks start at the line's outer edge and reach outwards; inner ticks go in.
  const double edge = axis.LinePos + (axis.Out > 0 ? 1 : 0);
  const double inner = axis.LinePos + (axis.Out > 0 ? 0 : 1);
  // With LinePos 100 and Out -1, an outer tick of length 5 runs from 100 towards 95 and an inner
  // one from 101 towards 106. With Out +1, outer ticks start at 101 instead.
  if (m.MinorTickCount > 0) Ticks(painter, axis, axis.Div.Minor, m.MinorTicks, edge, edge + axis.Out * m.MinorTickLength * scale, scale);
  Ticks(painter, axis, axis.Div.Major, m.Ticks, edge, edge + axis.Out * m.TickLength * scale, scale);
  Ticks(painter, axis, axis.Div.Major, m.TicksInner, inner, inner - axis.Out * m.TickInnerLength * scale, scale);

  const QPen linePen = ToQPen(m.AxisPen, scale);
  if (linePen.style() != Qt::NoPen) {
    painter.setPen(linePen);
    const double w = linePen.widthF();
    const double c = CrispCoord(axis.LinePos, w);
    const double s = std::floor(axis.SpanStart), e = std::ceil(axis.SpanEnd);
    if (axis.Horizontal) painter.drawLine(QPointF(s, c), QPointF(e, c));
    else painter.drawLine(QPointF(c, s), QPointF(c, e));
  }

  for (const TAxisLabel& l : axis.Labels) {
    Qt::Alignment align = Qt::AlignHCenter;
    // Unrotated or upside-down labels of a vertical axis are aligned towards the line:
    // right-aligned when the axis faces left, left-aligned when it faces right.
    if (!axis.Horizontal && m.LabelsAngle % 180 == 0) align = axis.Out < 0 ? Qt::AlignRight : Qt::AlignLeft;
    DrawTextBlock(painter, l.Text, l.Rect, m.LabelsAngle, align);
  }
  if (!axis.Title.IsEmpty()) DrawTextBlock(painter, axis.Title, axis.TitleRect, m.Title.Angle);
  painter.restore();
}

}  // namespace curvella::ui
