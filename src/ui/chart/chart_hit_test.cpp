/*
 * Finds the chart part under a pixel by reading the layout the painter last produced, so every
 * query sees the most recent paint. PartAt tries the legend, title blocks, lines, axis titles,
 * axes and the plot rectangle in that order, and the first hit wins. SeriesNear tests each line
 * against what was actually drawn: either its ink coverage together with its values, or its
 * markers, dots and polylines. A segment end it finds is refined by NearestIndex. AnnotationAt and
 * PartAt test the centre of the given pixel.
 */
#include "ui/chart/chart_hit_test.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/model/graph.h"
#include "ui/chart/chart_painter.h"
#include "ui/chart/paint_style.h"
#include "ui/chart/selection_handles.h"

namespace curvella::ui {

namespace {

// Projects p onto the line through a and b and clamps the parameter to [0,1], so points beyond an
// end measure to that end; a zero-length segment measures to a. For a=(0,0), b=(10,0), p=(15,3):
// t=1.5 clamps to 1, giving hypot(5,3), about 5.83.
double SegmentDistance(const QPointF& p, const QPointF& a, const QPointF& b) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

}  // namespace

// The layout is bound by reference, and the chart and painter must outlive the tester.
TChartHitTester::TChartHitTester(const TChart& chart, const TChartPainter& painter)
    : m_chart(chart), m_painter(painter), m_layout(painter.LastLayout()) {}

TAnnotationTool* TChartHitTester::AnnotationAt(int x, int y) const {
  const QPointF p(x + 0.5, y + 0.5);
  for (const TAnnotationLayout& a : m_layout.Annotations)
    if (a.Rect.contains(p)) return const_cast<TAnnotationTool*>(a.Tool);
  return nullptr;
}

TPixelRect TChartHitTester::ShapeRect(const TDragShape& shape) const {
  const QRectF r = ShapeBox(shape, m_layout);
  // An empty box gives a default rect; otherwise left and top are floored and width and height
  // rounded, so (10.4, 5.7, 20.6, 8.2) becomes 10, 5, 21, 8.
  if (r.isEmpty()) return {};
  return {static_cast<int>(std::floor(r.left())), static_cast<int>(std::floor(r.top())),
          static_cast<int>(std::round(r.width())), static_cast<int>(std::round(r.height()))};
}

TAnnotationPlace TChartHitTester::AnnotationPlace(int x, int y) const {
  // The raw corner is used here, without the half-pixel shift of the other queries.
  return AnnotationPlaceAt(m_layout, QPointF(x, y));
}

int TChartHitTester::ValueSegmentNear(const TLineSeries& series, const QPointF& p, double reach) const {
  const TGraph* graph = series.Graph();
  if (!graph) return -1;
  const double* x = graph->ValuesX().data();
  const double* y = graph->ValuesY().data();
  const size_t n = std::min(graph->ValuesX().size(), graph->ValuesY().size());
  const TScaleMap& xm = m_layout.Bottom.Map;
  const TScaleMap& ym = m_layout.Left.Map;
  // The reach box in values: a segment with both ends on one side of it
  // misses without being mapped.
  const double xa = xm.Invert(p.x() - reach), xb = xm.Invert(p.x() + reach);
  const double ya = ym.Invert(p.y() - reach), yb = ym.Invert(p.y() + reach);
  // Inverting can reverse the order of the ends, so each pair is sorted before use.
  const double xlo = std::min(xa, xb), xhi = std::max(xa, xb), ylo = std::min(ya, yb), yhi = std::max(ya, yb);
  auto finite = [&](size_t k) { return std::isfinite(x[k]) && std::isfinite(y[k]); };
  // A lone point has no segment, so it counts as hit when its mapped position is within reach.
  if (n == 1 && finite(0) && std::hypot(p.x() - xm.Transform(x[0]), p.y() - ym.Transform(y[0])) < reach) return 0;
  for (size_t k = 1; k < n; ++k) {
    // Comparisons with NaN are false, so a pair with a non-finite end is never rejected here and
    // goes on to the break check below.
    if ((x[k - 1] < xlo && x[k] < xlo) || (x[k - 1] > xhi && x[k] > xhi) || (y[k - 1] < ylo && y[k] < ylo) ||
        (y[k - 1] > yhi && y[k] > yhi))
      continue;
    const QPointF a(xm.Transform(x[k - 1]), ym.Transform(y[k - 1])), b(xm.Transform(x[k]), ym.Transform(y[k]));
    if (!finite(k - 1) || !finite(k)) {
      // Beside a break only the point itself shows (a lone one as a dot).
      if (finite(k - 1) != finite(k)) {
        const QPointF& q = finite(k - 1) ? a : b;
        if (std::hypot(p.x() - q.x(), p.y() - q.y()) < reach) return static_cast<int>(finite(k - 1) ? k - 1 : k);
      }
      continue;
    }
    if (SegmentDistance(p, a, b) < reach) {
      // Within reach, the nearer end is reported; a tie goes to the earlier point.
      const bool nearA = std::hypot(p.x() - a.x(), p.y() - a.y()) <= std::hypot(p.x() - b.x(), p.y() - b.y());
      return static_cast<int>(nearA ? k - 1 : k);
    }
  }
  return -1;
}

int TChartHitTester::NearestIndex(const TLineSeries& series, const QPointF& p, int fallback) const {
  const TGraph* graph = series.Graph();
  // A missing or empty graph, or X values the painter does not report as sorted, keeps the
  // fallback, because the binary search below needs ascending X.
  if (!graph || graph->ValueCount() == 0) return fallback;
  const auto& x = graph->ValuesX();
  // Sorted X: the point nearest the mouse along the axis, not just the
  // nearest corner of the drawn (possibly reduced) line.
  if (!m_painter.SortedX(&series)) return fallback;
  const TScaleMap& xm = m_layout.Bottom.Map;
  const TScaleMap& ym = m_layout.Left.Map;
  const double value = xm.Invert(p.x());
  // For X = {0, 10, 20} and a value of 12, lower_bound finds index 2; |10-12| < |20-12|, so best
  // becomes 1. A value past the end picks the last point.
  auto it = std::lower_bound(x.begin(), x.end(), value);
  size_t best = it == x.end() ? x.size() - 1 : static_cast<size_t>(it - x.begin());
  if (best > 0 && (it == x.end() || std::fabs(x[best - 1] - value) < std::fabs(x[best] - value))) --best;
  // Among points in the same pixel column, the one nearest vertically.
  const double column = std::floor(xm.Transform(x[best]));
  const auto& y = graph->ValuesY();
  double bestDist = std::fabs(ym.Transform(y[best]) - p.y());
  // Because X is sorted, points sharing the floored pixel column form one contiguous run on each
  // side of best. A tie keeps the point found first.
  for (size_t k = best; k-- > 0 && std::floor(xm.Transform(x[k])) == column;) {
    const double d = std::fabs(ym.Transform(y[k]) - p.y());
    if (d < bestDist) bestDist = d, best = k;
  }
  for (size_t k = best + 1; k < x.size() && std::floor(xm.Transform(x[k])) == column; ++k) {
    const double d = std::fabs(ym.Transform(y[k]) - p.y());
    if (d < bestDist) bestDist = d, best = k;
  }
  return static_cast<int>(best);
}

TPartHit TChartHitTester::SeriesNear(const QPointF& p, double reach) const {
  if (!m_layout.Plot.contains(p)) return {};
  const double s = m_layout.Scale;
  // Series are tried from the last to the first, and the first hit returns.
  for (size_t i = m_chart.SeriesCount(); i-- > 0;) {
    TLineSeries* series = m_chart.SeriesAt(i);
    const TSeriesFormat& f = series->Format();
    // The reach grows by half the line width plus half a pixel, so a reach of 0 still hits
    // anywhere on the stroke.
    const double halfWidth = PenWidth(f.LinePen, s) / 2;
    // A line drawn into a coverage buffer has no polylines to test against:
    // where it left no ink nothing is near, elsewhere its values are read.
    if (const std::optional<bool> ink = m_painter.InkNear(series, p, halfWidth + 0.5 + reach)) {
      if (!*ink) continue;
      const int index = ValueSegmentNear(*series, p, halfWidth + 0.5 + reach);
      if (index >= 0) return {TChartPart::Series, series, nullptr, NearestIndex(*series, p, index)};
      continue;
    }
    const TSeriesGeometry* g = m_painter.GeometryOf(series);
    if (!g) continue;
    // A marker is hit inside a box reaching HorizSize and VertSize scaled pixels to each side of
    // its pixel centre, plus half a pixel and the reach.
    const double hx = f.Pointer.HorizSize * s + 0.5 + reach, hy = f.Pointer.VertSize * s + 0.5 + reach;
    for (size_t k = 0; k < g->Markers.size(); ++k) {
      const QPointF c(g->Markers[k].x() + 0.5, g->Markers[k].y() + 0.5);
      if (std::fabs(c.x() - p.x()) <= hx && std::fabs(c.y() - p.y()) <= hy)
        return {TChartPart::Series, series, nullptr, g->MarkerIndices[k]};
    }
    // A line of zero width leaves only its markers to hit.
    if (halfWidth <= 0) continue;
    for (size_t k = 0; k < g->Dots.size(); ++k) {
      const QPointF& d = g->Dots[k];
      if (std::max(std::fabs(d.x() - p.x()), std::fabs(d.y() - p.y())) <= halfWidth + 0.5 + reach)
        return {TChartPart::Series, series, nullptr, g->DotIndices[k]};
    }
    // Each part is its own polyline from PartStarts to PartEnd, and no segment joins two parts.
    for (size_t part = 0; part < g->PartCount(); ++part) {
      const size_t from = g->PartStarts[part], to = g->PartEnd(part);
      for (size_t k = from + 1; k < to; ++k) {
        const QPointF& a = g->Points[k - 1];
        const QPointF& b = g->Points[k];
        // Cheap box test first; most segments are far away.
        const double r = halfWidth + 0.5 + reach;
        if (p.x() < std::min(a.x(), b.x()) - r || p.x() > std::max(a.x(), b.x()) + r ||
            p.y() < std::min(a.y(), b.y()) - r || p.y() > std::max(a.y(), b.y()) + r)
          continue;
        if (SegmentDistance(p, a, b) < r) {
          const bool nearA = std::hypot(p.x() - a.x(), p.y() - a.y()) <= std::hypot(p.x() - b.x(), p.y() - b.y());
          // Indices maps a drawn point back to its data index, which NearestIndex may then move.
          const int index = g->Indices[nearA ? k - 1 : k];
          return {TChartPart::Series, series, nullptr, NearestIndex(*series, p, index)};
        }
      }
    }
  }
  return {};
}

TPartHit TChartHitTester::PartAt(int x, int y) const {
  const QPointF p(x + 0.5, y + 0.5);
  const TChartLayout& l = m_layout;
  auto* chart = const_cast<TChart*>(&m_chart);
  if (l.Legend.Shown && l.Legend.Rect.contains(p)) return {TChartPart::Legend};
  const std::pair<const TTitleLayout*, TChartPart> titles[] = {{&l.Title, TChartPart::Title},
                                                               {&l.SubTitle, TChartPart::SubTitle},
                                                               {&l.Foot, TChartPart::Foot},
                                                               {&l.SubFoot, TChartPart::SubFoot}};
  for (const auto& [t, part] : titles)
    if (t->Shown && t->Rect.contains(p)) return {part};
  // Lines are tried before axes, but SeriesNear only answers inside the plot area.
  if (TPartHit hit = SeriesNear(p, 0); hit.Part == TChartPart::Series) return hit;
  // Both axes' titles are tried before either axis rectangle, so a title wins even where it
  // overlaps the other axis's rectangle.
  for (const TAxisLayout* a : {&l.Left, &l.Bottom}) {
    if (a->Shown && !a->Title.IsEmpty() && a->TitleRect.contains(p))
      return {TChartPart::AxisTitle, nullptr, a == &l.Left ? &chart->LeftAxis : &chart->BottomAxis};
  }
  for (const TAxisLayout* a : {&l.Left, &l.Bottom}) {
    if (a->Shown && a->Rect.contains(p))
      return {TChartPart::Axis, nullptr, a == &l.Left ? &chart->LeftAxis : &chart->BottomAxis};
  }
  if (l.Plot.contains(p)) return {TChartPart::ChartRect};
  return {};
}

}  // namespace curvella::ui
