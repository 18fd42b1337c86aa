// Draws a line's prepared geometry: its polylines with the line pen in the
// line's colour (clipped to the plot area by the caller), and its point
// markers (drawn whole, after the frame).
#pragma once

#include <QColor>
#include <QPen>
#include <QPointF>

#include <cstddef>

class QPainter;

namespace curvella {
class TLineSeries;
}

namespace curvella::ui {

struct TSeriesGeometry;

// The colour a line is drawn in: its series colour, else its pen's.
QColor SeriesColor(const TLineSeries& series);

// The polylines, and a dot for each run that has no segment to show.
void PaintSeriesLines(QPainter& painter, const TLineSeries& series, const TSeriesGeometry& geometry, double scale,
                      bool antialias = true);
void PaintDots(QPainter& painter, QPen pen, const QPointF* dots, size_t count, bool antialias = true);
void PaintSeriesMarkers(QPainter& painter, const TLineSeries& series, const TSeriesGeometry& geometry, double scale,
                        bool antialias = true);

}  // namespace curvella::ui
