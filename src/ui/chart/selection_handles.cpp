/*
 * Finds where the multi-selector's handle squares go and paints them. SelectionHandlePoints first
 * checks for a drag shape (annotation, legend or title) and takes the corners of its box.
 * Otherwise it chooses by the selected chart part: the client area, an axis or its title, the plot
 * area, or points of the selected lines mapped through the bottom and left axis maps.
 * PaintSelectionHandles then draws one square around each of those points, sized by the layout
 * scale.
 */
#include "ui/chart/selection_handles.h"

#include <QPainter>

#include <cmath>

#include "core/chart/multi_selector.h"
#include "core/model/graph.h"
#include "ui/chart/chart_layout.h"
#include "ui/chart/paint_style.h"

namespace curvella::ui {

namespace {

// Appends the corners in the order top-left, top-right, bottom-left, bottom-right. A box with no
// width or height adds none, so a part that is not laid out gets no handles.
void Corners(const QRectF& r, std::vector<QPointF>& out) {
  if (r.isEmpty()) return;
  out.insert(out.end(), {r.topLeft(), QPointF(r.right(), r.top()), QPointF(r.left(), r.bottom()), r.bottomRight()});
}

void LinePoints(const TLineSeries& series, const TChartLayout& layout, std::vector<QPointF>& out) {
  const TGraph* graph = series.Graph();
  if (!graph) return;
  const auto& x = graph->ValuesX();
  const auto& y = graph->ValuesY();
  const TScaleMap& xm = layout.Bottom.Map;
  const TScaleMap& ym = layout.Left.Map;
  // Only the indices HandlePointIndices returns for the bottom axis's limits get a handle, and a Y
  // list shorter than X ends the walk early.
  for (size_t i : HandlePointIndices(x, xm.Min(), xm.Max())) {
    if (i >= y.size()) break;
    const double px = xm.Transform(x[i]), py = ym.Transform(y[i]);
    // NaN or infinite values map to non-finite pixels and are skipped rather than drawn at a bogus
    // place.
    if (std::isfinite(px) && std::isfinite(py)) out.emplace_back(px, py);
  }
}

}  // namespace

// The kinds are tested in the order annotation, legend, title, and the first one that is set
// decides. An annotation missing from the layout, or a hidden legend or title, gives an empty box.
QRectF ShapeBox(const TDragShape& shape, const TChartLayout& l) {
  if (shape.Annotation) {
    for (const auto& a : l.Annotations)
      if (a.Tool == shape.Annotation) return a.Rect;
    return {};
  }
  if (shape.Legend) return l.Legend.Shown ? l.Legend.Rect : QRectF();
  if (shape.Title) {
    for (const TTitleLayout* t : {&l.Title, &l.SubTitle, &l.Foot, &l.SubFoot})
      if (t->Title == shape.Title) return t->Shown ? t->Rect : QRectF();
  }
  return {};
}

std::vector<QPointF> SelectionHandlePoints(const TMultiSelectorTool& sel, const TChartLayout& l, const QRect& client) {
  std::vector<QPointF> out;
  if (!sel.Shape().IsEmpty()) {
    Corners(ShapeBox(sel.Shape(), l), out);
    return out;
  }
  const TAxisLayout* axis = l.AxisOf(sel.Axis());
  switch (sel.Part()) {
    case TChartPart::None: {
      const int h = sel.HandleSize;
      // The corners are inset by the handle size, and by one pixel more on the right and bottom,
      // so squares stay inside the client area; e.g. client 0,0 400x300 with h=3 gives corners
      // from (3,3) to (396,296).
      Corners(QRectF(client).adjusted(h, h, -h - 1, -h - 1), out);
      break;
    }
    case TChartPart::Axis:
      if (axis) Corners(axis->Rect, out);
      break;
    case TChartPart::AxisTitle:
      if (axis) Corners(axis->TitleRect, out);
      break;
    // The right and bottom edges are pulled in by one so the far corners fall on the plot's last
    // pixel column and row.
    case TChartPart::ChartRect: Corners(l.Plot.adjusted(0, 0, -1, -1), out); break;
    case TChartPart::Series:
      if (sel.AllowMultiSelect()) {
        for (const TLineSeries* s : sel.SelectedSeries()) LinePoints(*s, l, out);
      } else if (sel.CurrentSeries()) {
        LinePoints(*sel.CurrentSeries(), l, out);
      }
      break;
    default: break;  // marks are not drawn, so they have no handles
  }
  return out;
}

void PaintSelectionHandles(QPainter& painter, const TMultiSelectorTool& sel, const TChartLayout& l,
                           const QRect& client) {
  const std::vector<QPointF> points = SelectionHandlePoints(sel, l, client);
  if (points.empty()) return;
  painter.save();
  const double s = l.Scale;
  painter.setRenderHint(QPainter::Antialiasing, false);  // square and sharp
  QPen pen = ToQPen(sel.Pen, s);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(ToQColor(sel.BrushColor, Qt::white));
  // The half-size is rounded once after scaling, so every square has the same size; e.g.
  // HandleSize 3 at scale 1.5 rounds 4.5 to 5 and draws 10 by 10 squares.
  const int h = static_cast<int>(std::lround(sel.HandleSize * s));
  for (const QPointF& p : points) {
    // Flooring the centre before subtracting h puts squares on whole pixels, which suits the
    // antialiasing that was turned off above.
    const int x = static_cast<int>(std::floor(p.x())) - h, y = static_cast<int>(std::floor(p.y())) - h;
    painter.drawRect(QRect(x, y, 2 * h, 2 * h));
  }
  painter.restore();
}

}  // namespace curvella::ui
