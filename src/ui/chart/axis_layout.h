// Where one axis goes: its scale and pixel map, the line position, the ticks,
// the labels with their texts and boxes, the title, and the room it needs
// outside the plot area. Computed from the model and the device's fonts;
// painting reads it (axis_painter.h), hit-testing reads its rectangles.
#pragma once

#include <QLocale>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

#include "ui/chart/scale_engine.h"
#include "ui/chart/scale_map.h"
#include "ui/chart/text_block.h"

class QPaintDevice;

namespace curvella {
class TChartAxis;
}

namespace curvella::ui {

struct TAxisContext {
  const QPaintDevice* Device = nullptr;
  double Scale = 1;
  int Factor = 0;  // labels show value / 10^Factor
  std::string Decimal = ".";
  std::string Group = ",";
  // The axis shows dates and times (TChart::ShowsTime): calendar ticks, no factor.
  bool Time = false;
};

struct TAxisLabel {
  double Value = 0;
  TTextBlock Text;
  QRectF Rect;
};

struct TAxisLayout {
  const TChartAxis* Axis = nullptr;
  bool Horizontal = true;
  bool Shown = false;  // the axis is visible
  TScaleDiv Div;
  TScaleMap Map;
  double SpanStart = 0, SpanEnd = 0;  // pixels along the axis, ascending
  double LinePos = 0;                 // pixel column (vertical) or row (horizontal) of the line
  int Out = -1;                       // outward: -1 towards left / top, +1 towards right / bottom
  double TickOut = 0;                 // outer tick length
  std::vector<TAxisLabel> Labels;
  TTextBlock Title;
  QRectF TitleRect;
  QRectF Rect;       // line, ticks and labels
  double Room = 0;   // depth needed outside the plot area
  // How far the end labels reach past the plot area along the axis.
  double OverhangLow = 0, OverhangHigh = 0;
};

TAxisLayout LayoutAxis(const TChartAxis& axis, bool horizontal, const QRectF& plot, const TDataRange& data,
                       const TAxisContext& context);

// The digit grouping of axis labels in a locale: none where the locale omits
// it, and none in the C locale, whose "1,000" a decimal-comma reader takes
// for one.
std::string LabelGroupSeparator(const QLocale& locale);

// The label text of a value: divided by the factor's power of ten, formatted
// with the axis values format and the given separators; a date and time on a
// time axis.
QString AxisLabelText(const TChartAxis& axis, double value, const TAxisContext& context);

}  // namespace curvella::ui
