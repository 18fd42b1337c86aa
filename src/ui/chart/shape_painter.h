// Boxes of the chart (legend, title blocks, annotations, background, back
// wall): fill colour or gradient with transparency, a frame in one of three
// shapes, and a shadow.
#pragma once

#include <QBrush>
#include <QPen>
#include <QRectF>

#include "core/chart/chart_style.h"
#include "ui/chart/paint_style.h"

class QPainter;

namespace curvella::ui {

// A gradient of the model over a rectangle. The directions follow the format
// dialog's pictures: the first one starts at the bottom.
QBrush GradientBrush(const TTeeGradient& gradient, const QRectF& rect, int transparencyPercent = 0);

struct TBoxStyle {
  TShapeStyle Shape = TShapeStyle::fosRectangle;
  QBrush Fill = Qt::NoBrush;
  QPen Frame = QPen(Qt::NoPen);
  TTeeShadow Shadow;  // Size 0 = none
  bool DrawShadow = false;
};

// The box's look: no fill when transparent, else the gradient when visible,
// else the colour; transparency applies to both.
QBrush BoxFill(bool transparent, TColor color, int transparencyPercent, const TTeeGradient& gradient,
               const QRectF& rect);

// The box of a panel of the model (the legend, a title block): its shape,
// fill, frame and a shadow unless it is transparent.
template <class TPanel>
TBoxStyle PanelBoxStyle(const TPanel& m, const QRectF& rect, double scale) {
  TBoxStyle box;
  box.Shape = m.ShapeStyle;
  box.Fill = BoxFill(m.Transparent, m.Color, m.Transparency, m.Gradient, rect);
  box.Frame = ToQPen(m.Frame, scale);
  box.Shadow = m.Shadow;
  box.DrawShadow = !m.Transparent;
  return box;
}

void PaintBox(QPainter& painter, const QRectF& rect, const TBoxStyle& style, double scale);

}  // namespace curvella::ui
