// The chart model's colours, pens and fonts turned into Qt's. Sizes the model
// gives in screen pixels are multiplied by a device scale (1 on a 96-dpi
// screen or image), so a printer or a large export gets the same proportions.
#pragma once

#include <QColor>
#include <QFont>
#include <QPen>

#include "core/chart/chart_style.h"

class QPaintDevice;

namespace curvella::ui {

// Screen pixels per model pixel on a device: its logical dpi over 96.
double DeviceScale(const QPaintDevice* device);

// kClNone gives a transparent colour and kClDefault the fallback; system
// colours take the classic desktop defaults, so every device paints alike.
QColor ToQColor(TColor color, const QColor& fallback = Qt::black);
// The colour with 0..100 % transparency applied.
QColor WithTransparency(QColor color, int transparencyPercent);

// A pen of the model: invisible and clear pens give Qt::NoPen. The colour
// override replaces the pen's own colour when valid.
QPen ToQPen(const TChartPen& pen, double scale, const QColor& colorOverride = QColor());
// Width in device pixels that a visible pen draws with (0 for no pen).
double PenWidth(const TChartPen& pen, double scale);

// Windows family names that chart files store are drawn with their metric-compatible
// Liberation families first, so a chart lays out alike on every machine.
QFont ToQFont(const TChartFont& font);
// The family name the chart stores for a font made by ToQFont ("Arial", not its stand-in).
QString StoredFamily(const QFont& font);

// The centre of a device pixel row or column for a crisp line of the given
// width: odd widths sit on half pixels, even widths on whole ones.
double CrispCoord(double v, double width);

}  // namespace curvella::ui
