/*
 * Turns the chart model's colours, pens and fonts into Qt objects, and supplies the device scale
 * and pixel snapping used when painting. ToQPen takes its width from PenWidth and its colour from
 * ToQColor. ToQFont places a metric twin before the stored family, and StoredFamily reads that
 * family back from the end of the list.
 */
#include "ui/chart/paint_style.h"

#include <QPaintDevice>
#include <QVector>

#include <array>
#include <cmath>
#include <utility>

namespace curvella::ui {

namespace {

// Classic desktop system colours by their number (RGB).
constexpr std::array<QRgb, 31> kSystemColors = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xFFFFE1, 0xB5B5B5, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

// Dash patterns in units of the pen width.
QVector<qreal> DashPattern(TPenStyle style, bool smallDots) {
  if (smallDots) return {1, 1};
  switch (style) {
    case TPenStyle::psDash: return {5, 3};
    case TPenStyle::psDot: return {1, 2};
    case TPenStyle::psDashDot: return {5, 2, 1, 2};
    case TPenStyle::psDashDotDot: return {5, 2, 1, 2, 1, 2};
    case TPenStyle::psAlternate: return {1, 1};
    default: return {};
  }
}

}  // namespace

double DeviceScale(const QPaintDevice* device) {
  if (!device) return 1.0;
  const int dpi = device->logicalDpiY();
  // At 144 dpi this gives 1.5; a missing device or a dpi of zero or less keeps the scale at 1.
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

QColor ToQColor(TColor color, const QColor& fallback) {
  if (color == kClNone) return QColor(Qt::transparent);
  if (color == kClDefault) return fallback;
  if (IsSystemColor(color)) {
    const unsigned index = color & 0xFFu;
    // System colours index the table by their low byte; an index past its 31 entries returns the
    // fallback.
    return index < kSystemColors.size() ? QColor(kSystemColors[index]) : fallback;
  }
  // Plain colours keep red in the low byte, then green, then blue.
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QColor WithTransparency(QColor color, int transparencyPercent) {
  const int t = std::clamp(transparencyPercent, 0, 100);
  // The alpha is scaled, not replaced: 40 % on an opaque colour gives 0.6.
  color.setAlphaF(color.alphaF() * (100 - t) / 100.0);
  return color;
}

double PenWidth(const TChartPen& pen, double scale) {
  if (!pen.Visible || pen.Style == TPenStyle::psClear) return 0;
  // Width 0 at scale 1.25 still draws 1 pixel; width 2 at that scale draws 2.5.
  return std::max(1.0, pen.Width * scale);
}

QPen ToQPen(const TChartPen& pen, double scale, const QColor& colorOverride) {
  const double width = PenWidth(pen, scale);
  if (width <= 0) return QPen(Qt::NoPen);
  QPen out(colorOverride.isValid() ? colorOverride : ToQColor(pen.Color));
  out.setWidthF(width);
  // Round joins leave dark beads on dense polylines; bevels do not.
  out.setJoinStyle(Qt::BevelJoin);
  out.setCapStyle(width > 1.5 ? Qt::RoundCap : Qt::FlatCap);
  const QVector<qreal> dashes = DashPattern(pen.Style, pen.SmallDots);
  if (!dashes.isEmpty()) {
    // Dashes always end flat, since round caps would lengthen each dash past its pattern.
    out.setCapStyle(Qt::FlatCap);
    out.setDashPattern(dashes);
  }
  return out;
}

QFont ToQFont(const TChartFont& font) {
  // Liberation Sans, Serif and Mono share the advance widths of these families.
  static const std::array<std::pair<const char*, const char*>, 6> kMetricTwins = {{
      {"arial", "Liberation Sans"},
      {"helvetica", "Liberation Sans"},
      {"times new roman", "Liberation Serif"},
      {"times", "Liberation Serif"},
      {"courier new", "Liberation Mono"},
      {"courier", "Liberation Mono"},
  }};
  const QString name = QString::fromStdString(font.Name);
  QFont out(name);
  const QString key = name.trimmed().toLower();
  for (const auto& [family, twin] : kMetricTwins)
    if (key == QLatin1String(family)) {
      // The twin is tried first; the stored name stays last, where StoredFamily finds it.
      out.setFamilies({QString::fromLatin1(twin), name});
      break;
    }
  // A size of zero or less falls back to 8 points.
  out.setPointSizeF(font.Size > 0 ? font.Size : 8);
  out.setBold(font.Bold);
  out.setItalic(font.Italic);
  out.setUnderline(font.Underline);
  out.setStrikeOut(font.StrikeOut);
  out.setStyleStrategy(QFont::PreferAntialias);
  out.setHintingPreference(QFont::PreferVerticalHinting);
  return out;
}

QString StoredFamily(const QFont& font) {
  const QStringList families = font.families();
  // A font without a family list gives its single family.
  return families.isEmpty() ? font.family() : families.back();
}

double CrispCoord(double v, double width) {
  const long w = std::lround(width);
  // Width 1 at v 10.3 gives 10.5, a pixel centre; width 2 gives 10, a pixel boundary. The width is
  // rounded first, so 1.4 counts as odd, and width 0 also takes the half pixel.
  return (w % 2 == 1 || w == 0) ? std::floor(v) + 0.5 : std::round(v);
}

}  // namespace curvella::ui
