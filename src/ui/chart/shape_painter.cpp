/*
 * Builds Qt brushes and paths for the chart's boxes and paints them. GradientBrush turns the
 * model's direction into a radial or linear gradient, and AddStops sets its stops from the start,
 * optional middle and end colours. BoxFill chooses between no brush, that gradient and a plain
 * colour. PaintBox draws the shadow, then the fill, then the frame, inside save and restore so the
 * painter's pen, brush and antialiasing come back unchanged.
 */
#include "ui/chart/shape_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "ui/chart/paint_style.h"

namespace curvella::ui {

namespace {

void AddStops(QGradient& g, const TTeeGradient& model, int transparency) {
  const QColor start = WithTransparency(ToQColor(model.StartColor, Qt::white), transparency);
  const QColor end = WithTransparency(ToQColor(model.EndColor, Qt::white), transparency);
  // Balance is a percentage clamped to 1..99, so the middle stop never lands on an end stop.
  const double balance = std::clamp(model.Balance, 1, 99) / 100.0;
  g.setColorAt(0, start);
  if (model.MidColor != kClNone && model.MidColor != kClDefault) {
    g.setColorAt(balance, WithTransparency(ToQColor(model.MidColor), transparency));
  } else if (model.Balance != 50) {
    // The even mix moves to the balance point.
    QColor mid;
    mid.setRgbF((start.redF() + end.redF()) / 2, (start.greenF() + end.greenF()) / 2,
                (start.blueF() + end.blueF()) / 2, (start.alphaF() + end.alphaF()) / 2);
    g.setColorAt(balance, mid);
  }
  g.setColorAt(1, end);
}

QPainterPath ShapePath(const QRectF& r, TShapeStyle shape, double scale) {
  QPainterPath path;
  switch (shape) {
    case TShapeStyle::fosRoundRectangle: {
      // The corner radius is 6 units of scale, but no more than half the width or height. Scale 2
      // on a box 10 high gives min(12, w/2, 5) = 5.
      const double radius = std::min({6.0 * scale, r.width() / 2, r.height() / 2});
      path.addRoundedRect(r, radius, radius);
      break;
    }
    case TShapeStyle::fosEllipse: path.addEllipse(r); break;
    default: path.addRect(r); break;
  }
  return path;
}

}  // namespace

QBrush GradientBrush(const TTeeGradient& model, const QRectF& r, int transparency) {
  using D = TGradientDirection;
  switch (model.Direction) {
    case D::gdFromCenter:
    case D::gdRadial:
    case D::gdFromTopLeft:
    case D::gdFromBottomLeft: {
      QPointF centre = r.center();
      // Half the diagonal reaches every corner from the centre. From a corner, the far corner is a
      // whole diagonal away, hence the doubling. The floor of 1 keeps an empty rectangle from
      // giving a zero radius.
      double radius = std::hypot(r.width(), r.height()) / 2;
      if (model.Direction == D::gdFromTopLeft) centre = r.topLeft();
      if (model.Direction == D::gdFromBottomLeft) centre = r.bottomLeft();
      if (model.Direction == D::gdFromTopLeft || model.Direction == D::gdFromBottomLeft) radius *= 2;
      if (model.Direction == D::gdRadial) centre += QPointF(model.RadialX, model.RadialY);
      QRadialGradient g(centre, std::max(1.0, radius));
      AddStops(g, model, transparency);
      return QBrush(g);
    }
    default: break;
  }
  QPointF from, to;
  switch (model.Direction) {
    // A linear gradient varies only along from→to, so the unused coordinate is 0. The four edge
    // directions start at the edge named last: gdTopBottom runs from bottom to top.
    case D::gdTopBottom: from = {0, r.bottom()}, to = {0, r.top()}; break;
    case D::gdBottomTop: from = {0, r.top()}, to = {0, r.bottom()}; break;
    case D::gdLeftRight: from = {r.right(), 0}, to = {r.left(), 0}; break;
    case D::gdRightLeft: from = {r.left(), 0}, to = {r.right(), 0}; break;
    case D::gdDiagonalUp: from = r.bottomLeft(), to = r.topRight(); break;
    default: from = r.topLeft(), to = r.bottomRight(); break;  // gdDiagonalDown
  }
  QLinearGradient g(from, to);
  AddStops(g, model, transparency);
  return QBrush(g);
}

QBrush BoxFill(bool transparent, TColor color, int transparency, const TTeeGradient& gradient, const QRectF& rect) {
  if (transparent) return Qt::NoBrush;
  if (gradient.Visible) return GradientBrush(gradient, rect, transparency);
  const QColor c = WithTransparency(ToQColor(color, Qt::white), transparency);
  // A colour made fully transparent yields no brush, so PaintBox skips the fill.
  return c.alpha() == 0 ? QBrush(Qt::NoBrush) : QBrush(c);
}

void PaintBox(QPainter& painter, const QRectF& rect, const TBoxStyle& style, double scale) {
  if (rect.isEmpty()) return;
  painter.save();
  const QPainterPath path = ShapePath(rect, style.Shape, scale);
  if (style.DrawShadow && style.Shadow.Size != 0) {
    // The shadow is shifted by the same amount to the right and down.
    const double offset = style.Shadow.Size * scale;
    QColor c = WithTransparency(ToQColor(style.Shadow.Color, Qt::gray), style.Shadow.Transparency);
    painter.setPen(Qt::NoPen);
    if (style.Shadow.Smooth) {
      // A soft edge from a few widening layers of little opacity.
      const int layers = std::max(2, static_cast<int>(std::abs(offset)));
      c.setAlphaF(c.alphaF() / layers * 1.6);
      for (int i = 0; i < layers; ++i) {
        const double grow = (layers - i) * 0.7 * scale;
        painter.setBrush(c);
        painter.drawPath(ShapePath(rect.translated(offset, offset).adjusted(-grow, -grow, grow, grow), style.Shape,
                                   scale));
      }
    } else {
      painter.setBrush(c);
      painter.drawPath(path.translated(offset, offset));
    }
  }
  painter.setBrush(style.Fill);
  painter.setPen(Qt::NoPen);
  if (style.Fill.style() != Qt::NoBrush) painter.drawPath(path);
  if (style.Frame.style() != Qt::NoPen && style.Shape == TShapeStyle::fosRectangle) {
    // Square frames drawn aliased on whole pixels: sharp edges and full corners.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(style.Frame);
    const QRect box(static_cast<int>(std::round(rect.left())), static_cast<int>(std::round(rect.top())),
                    static_cast<int>(std::round(rect.width())), static_cast<int>(std::round(rect.height())));
    // With a one-pixel pen, an aliased drawRect covers one pixel more than the rectangle's width
    // and height. Shrinking the box by one keeps the frame within the rounded rectangle.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
  } else if (style.Frame.style() != Qt::NoPen) {
    const double w = style.Frame.widthF();
    QRectF framed(CrispCoord(rect.left(), w), CrispCoord(rect.top(), w), 0, 0);
    // Odd pen widths pull the right and bottom edges in by one more pixel; even widths do not.
    framed.setRight(CrispCoord(rect.right(), w) - (std::lround(w) % 2 ? 1 : 0));
    framed.setBottom(CrispCoord(rect.bottom(), w) - (std::lround(w) % 2 ? 1 : 0));
    painter.setBrush(Qt::NoBrush);
    QPen pen = style.Frame;
    // Miter joins give the frame square outer corners.
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawPath(ShapePath(framed, style.Shape, scale));
  }
  painter.restore();
}

}  // namespace curvella::ui
