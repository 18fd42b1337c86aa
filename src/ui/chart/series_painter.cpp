/*
 * Paints a line series from geometry that is already built: its polylines, its dots and its
 * pointer markers. The colour is the format's own colour, with the line pen's colour as the
 * fallback, and both the line pen and the markers use it.
 */
#include "ui/chart/series_painter.h"

#include <QPainter>

#include "core/chart/line_series.h"
#include "ui/chart/paint_style.h"
#include "ui/chart/pointer_painter.h"
#include "ui/chart/series_geometry.h"

namespace curvella::ui {

QColor SeriesColor(const TLineSeries& series) {
  const TSeriesFormat& f = series.Format();
  return ToQColor(f.Color, ToQColor(f.LinePen.Color));
}

void PaintSeriesLines(QPainter& painter, const TLineSeries& series, const TSeriesGeometry& g, double scale,
                      bool antialias) {
  const TSeriesFormat& f = series.Format();
  const QColor color = SeriesColor(series);
  const QPen pen = ToQPen(f.LinePen, scale, color);
  if (pen.style() != Qt::NoPen && !g.Points.empty()) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Each part is drawn as a separate polyline, so gaps and clipped runs are never joined across.
    for (size_t part = 0; part < g.PartCount(); ++part) {
      const size_t from = g.PartStarts[part], to = g.PartEnd(part);
      painter.drawPolyline(g.Points.data() + from, static_cast<int>(to - from));
    }
    painter.restore();
  }
  // Dots use the same pen as the lines, so a line with no pen shows neither. Dots are still drawn
  // when there are no polylines at all.
  if (pen.style() != Qt::NoPen && !g.Dots.empty()) PaintDots(painter, pen, g.Dots.data(), g.Dots.size(), antialias);
}

void PaintDots(QPainter& painter, QPen pen, const QPointF* dots, size_t count, bool antialias) {
  // A dot is the pen's own end: square for a flat end, undashed.
  pen.setStyle(Qt::SolidLine);
  if (pen.capStyle() == Qt::FlatCap) pen.setCapStyle(Qt::SquareCap);
  painter.save();
  // The pen arrives as a copy and is changed here; saving and restoring keeps the caller's pen and
  // render hints as they were.
  painter.setRenderHint(QPainter::Antialiasing, antialias);
  painter.setPen(pen);
  painter.drawPoints(dots, static_cast<int>(count));
  painter.restore();
}

void PaintSeriesMarkers(QPainter& painter, const TLineSeries& series, const TSeriesGeometry& g, double scale,
                        bool antialias) {
  const TSeriesPointer& pointer = series.Format().Pointer;
  // Markers are painted only when the pointer is visible. Their positions already hold at most one
  // per pixel inside the plot area.
  if (pointer.Visible) PaintPointers(painter, g.Markers, pointer, SeriesColor(series), scale, antialias);
}

}  // namespace curvella::ui
