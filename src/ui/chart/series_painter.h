// Draws a line's prepared geometry: its polylines with the line pen in the
// line's colour, then its point markers.
#pragma once

#include <QColor>

class QPainter;

namespace curvella {
class TLineSeries;
}

namespace curvella::ui {

struct TSeriesGeometry;

// The colour a line is drawn in: its series colour, else its pen's.
QColor SeriesColor(const TLineSeries& series);

void PaintSeries(QPainter& painter, const TLineSeries& series, const TSeriesGeometry& geometry, double scale,
                 bool antialias = true);

}  // namespace curvella::ui
