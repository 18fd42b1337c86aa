/*
 * Draws series point markers. PointerPath builds a style's outline around the origin, and
 * DrawMarker fills and frames it, or only strokes it for the cross and star styles. PaintPointers
 * draws each marker as a path on non-raster engines or when there are fewer than four points.
 * Otherwise it renders one marker into a pixmap sized by PointerReach and stamps it at every
 * pixel.
 */
#include "ui/chart/pointer_painter.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

#include "ui/chart/paint_style.h"

namespace curvella::ui {

namespace {

using S = TPointerStyle;

bool IsLineArt(TPointerStyle style) { return style == S::psCross || style == S::psDiagCross || style == S::psStar; }

// The marker's outline around (0, 0) with half sizes h and v.
QPainterPath PointerPath(TPointerStyle style, double h, double v) {
  QPainterPath p;
  auto polygon = [&](std::initializer_list<QPointF> pts) {
    p.addPolygon(QPolygonF(pts));
    p.closeSubpath();
  };
  switch (style) {
    case S::psRectangle: p.addRect(QRectF(-h, -v, 2 * h, 2 * v)); break;
    case S::psCircle: p.addEllipse(QPointF(0, 0), h, v); break;
    case S::psTriangle: polygon({{0, -v}, {h, v}, {-h, v}}); break;
    case S::psDownTriangle: polygon({{0, v}, {h, -v}, {-h, -v}}); break;
    case S::psLeftTriangle: polygon({{-h, 0}, {h, -v}, {h, v}}); break;
    case S::psRightTriangle: polygon({{h, 0}, {-h, -v}, {-h, v}}); break;
    case S::psDiamond: polygon({{0, -v}, {h, 0}, {0, v}, {-h, 0}}); break;
    case S::psHexagon: polygon({{-h / 2, -v}, {h / 2, -v}, {h, 0}, {h / 2, v}, {-h / 2, v}, {-h, 0}}); break;
    case S::psCross:
      p.moveTo(-h, 0), p.lineTo(h, 0), p.moveTo(0, -v), p.lineTo(0, v);
      break;
    case S::psDiagCross:
      p.moveTo(-h, -v), p.lineTo(h, v), p.moveTo(-h, v), p.lineTo(h, -v);
      break;
    case S::psStar:
      p.moveTo(-h, 0), p.lineTo(h, 0), p.moveTo(0, -v), p.lineTo(0, v);
      p.moveTo(-h, -v), p.lineTo(h, v), p.moveTo(-h, v), p.lineTo(h, -v);
      break;
    default: break;
  }
  return p;
}

// Draws the marker centred on (cx, cy) in continuous coordinates.
void DrawMarker(QPainter& painter, double cx, double cy, const TSeriesPointer& pointer, const QColor& fill,
                double scale) {
  // Sizes below 0 count as 0, then are scaled to device pixels.
  const double h = std::max(0, pointer.HorizSize) * scale, v = std::max(0, pointer.VertSize) * scale;
  if (pointer.Style == S::psSmallDot) {
    // A small dot ignores the sizes: it is one square, scale pixels wide, centred on the point.
    painter.fillRect(QRectF(cx - 0.5 * scale, cy - 0.5 * scale, scale, scale), fill);
    return;
  }
  const QPainterPath path = PointerPath(pointer.Style, h, v).translated(cx, cy);
  if (IsLineArt(pointer.Style)) {
    // Line art has no area, so it is stroked in the fill colour at the frame's width; a hidden
    // frame still gets a pen one scale unit wide.
    QPen pen = ToQPen(pointer.Frame, scale, fill);
    if (pen.style() == Qt::NoPen) pen = QPen(fill, scale);
    // Square caps extend each arm by half the pen width, so thick crosses end square.
    pen.setCapStyle(Qt::SquareCap);
    painter.strokePath(path, pen);
    return;
  }
  painter.fillPath(path, fill);
  QPen frame = ToQPen(pointer.Frame, scale);
  // Miter joins keep the corners of rectangles, triangles and diamonds sharp.
  frame.setJoinStyle(Qt::MiterJoin);
  if (frame.style() != Qt::NoPen) painter.strokePath(path, frame);
}

}  // namespace

QColor PointerColor(const TSeriesPointer& pointer, const QColor& seriesColor) {
  return pointer.Color == kClDefault ? seriesColor : ToQColor(pointer.Color, seriesColor);
}

double PointerReach(const TSeriesPointer& pointer, double scale) {
  // HorizSize 4, VertSize 3 and frame width 1 at scale 1 give 4 + 1 + 1 = 6; a thinner frame
  // counts as 1.
  return (std::max(pointer.HorizSize, pointer.VertSize) + std::max(1, pointer.Frame.Width) + 1) * scale;
}

void PaintPointer(QPainter& painter, const QPointF& centre, const TSeriesPointer& pointer, const QColor& seriesColor,
                  double scale) {
  if (pointer.Style == S::psNothing) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  DrawMarker(painter, centre.x(), centre.y(), pointer, PointerColor(pointer, seriesColor), scale);
  painter.restore();
}

void PaintPointers(QPainter& painter, const std::vector<QPoint>& pixels, const TSeriesPointer& pointer,
                   const QColor& seriesColor, double scale, bool antialias) {
  if (pixels.empty() || pointer.Style == S::psNothing) return;
  const QColor fill = PointerColor(pointer, seriesColor);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, antialias);
  const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
  if (!raster || pixels.size() < 4) {
    // The +0.5 puts the marker on the pixel's centre.
    for (const QPoint& p : pixels) DrawMarker(painter, p.x() + 0.5, p.y() + 0.5, pointer, fill, scale);
    painter.restore();
    return;
  }
  // Odd side: the sprite's centre pixel is the marker's pixel.
  const int half = static_cast<int>(std::ceil(PointerReach(pointer, scale)));
  // A reach of 6 gives half 6 and a 13-pixel side; the marker is drawn at 6.5, the middle of pixel
  // 6.
  const int side = 2 * half + 1;
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  // The pixmap holds side × dpr physical pixels and, once its ratio is set, is drawn at its
  // logical side on high-dpi devices.
  QPixmap sprite(QSize(static_cast<int>(std::ceil(side * dpr)), static_cast<int>(std::ceil(side * dpr))));
  sprite.setDevicePixelRatio(dpr);
  sprite.fill(Qt::transparent);
  {
    QPainter sp(&sprite);
    sp.setRenderHint(QPainter::Antialiasing, antialias);
    DrawMarker(sp, half + 0.5, half + 0.5, pointer, fill, scale);
  }
  // Offsetting by half puts the sprite's centre pixel on p.
  for (const QPoint& p : pixels) painter.drawPixmap(QPointF(p.x() - half, p.y() - half), sprite);
  painter.restore();
}

}  // namespace curvella::ui
