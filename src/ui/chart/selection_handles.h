// The small squares that show what the multi-selector has selected: at the
// corners of the selected box, axis, frame area or title, or on every k-th
// point of the selected lines. Drawn on screen only, after the chart.
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <vector>

class QPainter;

namespace curvella {
class TMultiSelectorTool;
struct TDragShape;
}  // namespace curvella

namespace curvella::ui {

struct TChartLayout;

// Where the selection's handles are centred.
std::vector<QPointF> SelectionHandlePoints(const TMultiSelectorTool& selector, const TChartLayout& layout,
                                           const QRect& client);
void PaintSelectionHandles(QPainter& painter, const TMultiSelectorTool& selector, const TChartLayout& layout,
                           const QRect& client);
// The box a drag shape is drawn in; empty when it is not drawn.
QRectF ShapeBox(const TDragShape& shape, const TChartLayout& layout);

}  // namespace curvella::ui
