// The chart's free text boxes: the four title blocks (title, subtitle, foot,
// subfoot) and the annotations. Each is measured into a box that fits its
// text, placed by the chart layout (or at its own position), then painted.
#pragma once

#include <QRectF>

#include "ui/chart/text_block.h"

class QPainter;
class QPaintDevice;

namespace curvella {
struct TChartTitle;
class TAnnotationTool;
}  // namespace curvella

namespace curvella::ui {

struct TTitleLayout {
  const TChartTitle* Title = nullptr;
  bool Shown = false;  // visible with some text
  TTextBlock Text;
  QRectF Rect;         // the box around the text
};

// Measured with the box at (0, 0), no wider than maxWidth: longer lines are
// wrapped at spaces or cut at the end, so their start stays readable.
// stackedUpwards: the foot and subfoot keep their first line at the bottom (as
// chart files store them and their dialog shows them), so they are drawn reversed.
TTitleLayout MeasureTitle(const TChartTitle& title, const QPaintDevice* device, double scale, double maxWidth,
                          bool stackedUpwards = false);
void PaintTitle(QPainter& painter, const TTitleLayout& title, double scale);

struct TAnnotationLayout {
  const TAnnotationTool* Tool = nullptr;
  TTextBlock Text;
  QRectF Rect;
};

// Placed at the annotation's own position.
TAnnotationLayout LayoutAnnotation(const TAnnotationTool& tool, const QPaintDevice* device, double scale);
void PaintAnnotation(QPainter& painter, const TAnnotationLayout& note, double scale);

}  // namespace curvella::ui
