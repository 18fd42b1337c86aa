// Point markers of a line in the thirteen pointer styles. On raster devices a
// marker is drawn once into a small pixmap and stamped at each position; on
// vector devices (SVG, PDF, printer) each marker stays a path.
#pragma once

#include <QColor>
#include <QPoint>
#include <QPointF>

#include <vector>

#include "core/chart/line_series.h"

class QPainter;

namespace curvella::ui {

// The pointer's own colour, or the line's when it has the default colour.
QColor PointerColor(const TSeriesPointer& pointer, const QColor& seriesColor);

// One marker centred on the pixel (x, y).
void PaintPointer(QPainter& painter, const QPointF& centre, const TSeriesPointer& pointer, const QColor& seriesColor,
                  double scale);
// Markers centred on the given pixels.
void PaintPointers(QPainter& painter, const std::vector<QPoint>& pixels, const TSeriesPointer& pointer,
                   const QColor& seriesColor, double scale, bool antialias = true);
// How far a marker reaches from its centre, in logical pixels.
double PointerReach(const TSeriesPointer& pointer, double scale);

}  // namespace curvella::ui
