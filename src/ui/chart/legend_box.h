// The legend: one entry (symbol and title) per visible line shown in the
// legend, optional title lines, in one column when it stands at the left or
// right and in rows when at the top or bottom. Measured first, placed by the
// chart layout, then painted.
#pragma once

#include <QRectF>

#include <vector>

#include "ui/chart/text_block.h"

class QPainter;
class QPaintDevice;

namespace curvella {
class TChart;
class TLineSeries;
}  // namespace curvella

namespace curvella::ui {

struct TLegendEntry {
  const TLineSeries* Series = nullptr;
  TTextBlock Text;
  QRectF Rect;  // the whole row cell
  QRectF Symbol;
  QRectF TextRect;
};

struct TLegendLayout {
  bool Shown = false;
  QRectF Rect;
  TTextBlock Title;
  QRectF TitleRect;
  std::vector<TLegendEntry> Entries;
};

// Laid out with its top-left corner at (0, 0); rows break at maxWidth.
TLegendLayout MeasureLegend(const TChart& chart, const QPaintDevice* device, double scale, bool vertical,
                            double maxWidth);
void MoveLegend(TLegendLayout& legend, const QPointF& topLeft);
void PaintLegend(QPainter& painter, const TChart& chart, const TLegendLayout& legend, double scale);

}  // namespace curvella::ui
