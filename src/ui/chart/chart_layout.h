// The one layout pass of a chart on a device: title blocks at the top and
// bottom, the legend by its alignment (or at its own position), the room of
// both axes, the plot area and the annotation boxes. Every size follows the
// device's fonts and scale, so screen, image, SVG/PDF and printer agree.
#pragma once

#include <QRectF>

#include <string>
#include <vector>

#include "core/chart/multi_selector.h"
#include "ui/chart/axis_layout.h"
#include "ui/chart/legend_box.h"
#include "ui/chart/text_boxes.h"

class QPaintDevice;

namespace curvella {
class TChart;
class TChartAxis;
}  // namespace curvella

namespace curvella::ui {

struct TChartLayoutInput {
  const TChart* Chart = nullptr;
  QRectF Bounds;
  const QPaintDevice* Device = nullptr;
  double Scale = 1;
  int FactorX = 0, FactorY = 0;
  TDataRange X, Y;  // of the visible lines
  std::string Decimal = ".", Group = ",";
};

struct TChartLayout {
  QRectF Bounds;
  double Scale = 1;
  QRectF Plot;  // whole pixels
  TAxisLayout Bottom, Left;
  TTitleLayout Title, SubTitle, Foot, SubFoot;
  TLegendLayout Legend;
  std::vector<TAnnotationLayout> Annotations;
  TDataRange DataX, DataY;  // of the visible lines, for automatic limits
  // A logarithmic axis whose lines have values but none above zero: the
  // plot area says so.
  bool NoPositiveX = false, NoPositiveY = false;

  const TAxisLayout* AxisOf(const TChartAxis* axis) const;
};

TChartLayout LayoutChart(const TChartLayoutInput& input);

// How an annotation whose box has its top-left corner at `corner` (device
// pixels of this layout) is stored: chart pixels, the chart's size and the
// corner's place in the plot area.
TAnnotationPlace AnnotationPlaceAt(const TChartLayout& layout, const QPointF& corner);
// A new annotation's place: just inside the plot area's top-left corner,
// clear of the title blocks above it.
TAnnotationPlace NewAnnotationPlace(const TChartLayout& layout);

}  // namespace curvella::ui
