// Painting of one laid-out axis: the grid lines across the plot area (drawn
// before the lines), then the axis line, outer, inner and minor ticks, labels
// and title (drawn after them). One-pixel lines sit on pixel centres.
#pragma once

#include <QRectF>

class QPainter;

namespace curvella::ui {

struct TAxisLayout;

void PaintAxisGrid(QPainter& painter, const TAxisLayout& axis, const QRectF& plot, double scale);
void PaintAxis(QPainter& painter, const TAxisLayout& axis, double scale);

// The pixel row or column a value's tick or grid line is drawn on.
double AxisTickPixel(const TAxisLayout& axis, double value);

}  // namespace curvella::ui
