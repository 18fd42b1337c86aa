/*
 * Lays out a whole chart in device pixels. Starting from the bounds less an outer margin, it takes
 * title rows off the top and foot rows off the bottom, then the legend's space, then each axis's
 * room, and what is left becomes the plot rectangle. The axis layouts and the plot size depend on
 * each other, so they are repeated for a few rounds until the plot stops changing. Annotations are
 * placed last. AnnotationPlaceAt maps a pixel corner back to unscaled chart units and to fractions
 * of the plot, which LayoutChart later reads through the annotation anchor.
 */
#include "ui/chart/chart_layout.h"

#include <algorithm>
#include <cmath>

#include "core/chart/chart.h"

namespace curvella::ui {

namespace {

constexpr double kOuter = 10;       // around everything
constexpr double kTitleGap = 4;     // below a title row, above a foot row
constexpr double kLegendGap = 10;   // legend to plot when its margin is 0
// The smallest plot width and height Whole returns, so even a crowded chart gets a drawable plot.
constexpr double kMinPlot = 8;
// An upper bound on axis rounds; the loop stops earlier once the plot repeats.
constexpr int kAxisPasses = 3;
constexpr double kNewNoteInset = 8;  // a new annotation's corner inside the plot area

// Rounds each edge to a whole pixel, so left 10.4 and right 200.6 give left 10 and width 191. A
// size below kMinPlot is raised to it, which can push the rectangle past the area.
QRectF Whole(const QRectF& r) {
  const double l = std::round(r.left()), t = std::round(r.top());
  return QRectF(l, t, std::max(kMinPlot, std::round(r.right()) - l), std::max(kMinPlot, std::round(r.bottom()) - t));
}

double AlignedX(const TChartTitle& title, const QRectF& area, double width) {
  switch (title.Alignment) {
    case TTextAlignment::taLeftJustify: return area.left();
    case TTextAlignment::taRightJustify: return area.right() - width;
    default: return area.left() + (area.width() - width) / 2;
  }
}

// Title blocks stacked from the top (title, subtitle) or the bottom (subfoot,
// foot) take their rows off the area; custom-placed ones take none.
void PlaceTitle(TTitleLayout& t, const QRectF& bounds, QRectF& area, bool top, double s) {
  if (!t.Shown) return;
  const double w = t.Rect.width(), h = t.Rect.height();
  // A custom-placed block sits at its Left and Top, scaled and measured from the bounds, and
  // leaves the area unchanged.
  if (t.Title->CustomPosition) {
    t.Rect.moveTopLeft(bounds.topLeft() + QPointF(t.Title->Left * s, t.Title->Top * s));
    return;
  }
  const double x = std::round(AlignedX(*t.Title, area, w));
  if (top) {
    t.Rect.moveTopLeft(QPointF(x, area.top()));
    // With an area top of 10, a block height of 20 and s = 1, the next block starts at 34.
    area.setTop(area.top() + h + kTitleGap * s);
  } else {
    t.Rect.moveTopLeft(QPointF(x, area.bottom() - h));
    area.setBottom(area.bottom() - h - kTitleGap * s);
  }
}

void PlaceLegend(TLegendLayout& l, const TChart& chart, const QRectF& bounds, QRectF& area, double s) {
  if (!l.Shown) return;
  const TChartLegend& m = chart.Legend;
  const double w = l.Rect.width(), h = l.Rect.height();
  if (m.CustomPosition) {
    MoveLegend(l, bounds.topLeft() + QPointF(m.Left * s, m.Top * s));
    return;
  }
  // A margin of 0 falls back to kLegendGap.
  const double gap = (m.Margin() > 0 ? m.Margin() : kLegendGap) * s;
  switch (m.Alignment) {
    case TLegendAlignment::laLeft:
    case TLegendAlignment::laRight: {
      double y = std::round(bounds.top() + bounds.height() * m.TopPos / 100.0);
      // The max is applied after the min, so a legend taller than the area keeps its top at the
      // area's top.
      y = std::min(y, area.bottom() - h);
      y = std::max(y, area.top());
      const bool left = m.Alignment == TLegendAlignment::laLeft;
      MoveLegend(l, QPointF(left ? area.left() : area.right() - w, y));
      // Only ResizeChart takes the legend's space off the area; without it the legend is placed
      // over that space.
      if (m.ResizeChart) {
        if (left) area.setLeft(area.left() + w + gap);
        else area.setRight(area.right() - w - gap);
      }
      break;
    }
    case TLegendAlignment::laTop:
    case TLegendAlignment::laBottom: {
      const double x = std::round(area.left() + (area.width() - w) / 2);
      const bool top = m.Alignment == TLegendAlignment::laTop;
      MoveLegend(l, QPointF(x, top ? area.top() : area.bottom() - h));
      if (m.ResizeChart) {
        if (top) area.setTop(area.top() + h + gap);
        else area.setBottom(area.bottom() - h - gap);
      }
      break;
    }
  }
}

}  // namespace

const TAxisLayout* TChartLayout::AxisOf(const TChartAxis* axis) const {
  if (Bottom.Axis == axis) return &Bottom;
  if (Left.Axis == axis) return &Left;
  return nullptr;
}

TChartLayout LayoutChart(const TChartLayoutInput& in) {
  TChartLayout out;
  const TChart& chart = *in.Chart;
  const double s = in.Scale;
  out.Bounds = in.Bounds;
  out.Scale = s;
  out.DataX = in.X;
  out.DataY = in.Y;
  QRectF area = in.Bounds.adjusted(kOuter * s, kOuter * s, -kOuter * s, -kOuter * s);

  // All four blocks wrap to the width measured before any rows are taken off.
  const double titleWidth = area.width();
  out.Title = MeasureTitle(chart.Title, in.Device, s, titleWidth);
  out.SubTitle = MeasureTitle(chart.SubTitle, in.Device, s, titleWidth);
  out.Foot = MeasureTitle(chart.Foot, in.Device, s, titleWidth, true);
  out.SubFoot = MeasureTitle(chart.SubFoot, in.Device, s, titleWidth, true);
  PlaceTitle(out.Title, in.Bounds, area, true, s);
  PlaceTitle(out.SubTitle, in.Bounds, area, true, s);
  // SubFoot is placed first at the bottom, so Foot ends up above it.
  PlaceTitle(out.SubFoot, in.Bounds, area, false, s);
  PlaceTitle(out.Foot, in.Bounds, area, false, s);

  // The legend is measured as vertical when it is side-aligned or custom-placed.
  out.Legend = MeasureLegend(chart, in.Device, s, chart.Legend.IsVertical() || chart.Legend.CustomPosition,
                             area.width());
  PlaceLegend(out.Legend, chart, in.Bounds, area, s);

  // The axes' room depends on their labels, which depend on the plot size:
  // a few rounds settle it.
  TAxisContext xc{in.Device, s, in.FactorX, in.Decimal, in.Group, chart.ShowsTime(chart.BottomAxis)};
  TAxisContext yc{in.Device, s, in.FactorY, in.Decimal, in.Group, chart.ShowsTime(chart.LeftAxis)};
  QRectF plot = Whole(area);
  for (int pass = 0; pass < kAxisPasses; ++pass) {
    out.Bottom = LayoutAxis(chart.BottomAxis, true, plot, in.X, xc);
    out.Left = LayoutAxis(chart.LeftAxis, false, plot, in.Y, yc);
    const TAxisLayout& x = out.Bottom;
    const TAxisLayout& y = out.Left;
    // OtherSide moves an axis's room to the opposite edge of the plot.
    double left = y.Axis->OtherSide ? 0 : y.Room, right = y.Axis->OtherSide ? y.Room : 0;
    double bottom = x.Axis->OtherSide ? 0 : x.Room, top = x.Axis->OtherSide ? x.Room : 0;
    // End labels may reach past the plot area; keep them inside the chart.
    left = std::max(left, x.OverhangLow);
    right = std::max(right, x.OverhangHigh);
    top = std::max(top, y.OverhangLow);
    bottom = std::max(bottom, y.OverhangHigh);
    const QRectF next = Whole(area.adjusted(std::ceil(left), std::ceil(top), -std::ceil(right), -std::ceil(bottom)));
    // After the first pass, a plot that repeats means the layout has settled.
    if (next == plot && pass > 0) break;
    plot = next;
  }
  out.Plot = plot;
  // The axes are laid out again because the last pass may have changed the plot after they were
  // computed.
  out.Bottom = LayoutAxis(chart.BottomAxis, true, plot, in.X, xc);
  out.Left = LayoutAxis(chart.LeftAxis, false, plot, in.Y, yc);

  // An annotation painted at the size it was placed at keeps its pixels; at
  // another size it keeps its place in the plot area, inside the chart.
  const QSizeF size = in.Bounds.size() / s;
  for (const TAnnotationTool* note : chart.Annotations()) {
    if (!note->Active) continue;
    TAnnotationLayout a = LayoutAnnotation(*note, in.Device, s);
    const TAnnotationAnchor& anchor = note->Anchor;
    // A note moves only when the chart's unscaled size differs by more than half a unit from its
    // anchored size. With a plot left of 50, a width of 400 and PlotLeft 0.25, the corner x is
    // 150; it is then clamped so the note stays within the bounds, with left and top winning when
    // the note is larger.
    if (anchor.IsSet() &&
        (std::fabs(size.width() - anchor.ChartWidth) > 0.5 || std::fabs(size.height() - anchor.ChartHeight) > 0.5)) {
      QPointF corner = plot.topLeft() + QPointF(anchor.PlotLeft * plot.width(), anchor.PlotTop * plot.height());
      corner.setX(std::max(in.Bounds.left(), std::min(corner.x(), in.Bounds.right() - a.Rect.width())));
      corner.setY(std::max(in.Bounds.top(), std::min(corner.y(), in.Bounds.bottom() - a.Rect.height())));
      a.Rect.moveTopLeft(QPointF(std::round(corner.x()), std::round(corner.y())));
    } else {
      a.Rect.translate(in.Bounds.topLeft());
    }
    out.Annotations.push_back(std::move(a));
  }
  return out;
}

TAnnotationPlace AnnotationPlaceAt(const TChartLayout& l, const QPointF& corner) {
  // A scale of zero or below counts as 1, which keeps the divisions finite.
  const double s = l.Scale > 0 ? l.Scale : 1;
  TAnnotationPlace place;
  place.Left = static_cast<int>(std::lround((corner.x() - l.Bounds.left()) / s));
  place.Top = static_cast<int>(std::lround((corner.y() - l.Bounds.top()) / s));
  // The anchor is filled only for a plot with area, since its fractions divide by the plot size.
  if (l.Plot.width() > 0 && l.Plot.height() > 0) {
    place.Anchor.ChartWidth = static_cast<int>(std::lround(l.Bounds.width() / s));
    place.Anchor.ChartHeight = static_cast<int>(std::lround(l.Bounds.height() / s));
    place.Anchor.PlotLeft = (corner.x() - l.Plot.left()) / l.Plot.width();
    place.Anchor.PlotTop = (corner.y() - l.Plot.top()) / l.Plot.height();
  }
  return place;
}

TAnnotationPlace NewAnnotationPlace(const TChartLayout& l) {
  return AnnotationPlaceAt(l, l.Plot.topLeft() + QPointF(kNewNoteInset, kNewNoteInset) * l.Scale);
}

}  // namespace curvella::ui
