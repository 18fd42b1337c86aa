#include "ui/chart/chart_painter.h"

#include <QPaintDevice>
#include <QPainter>

#include "core/chart/chart.h"
#include "core/chart/multi_selector.h"
#include "core/model/plot.h"
#include "ui/chart/axis_painter.h"
#include "ui/chart/paint_style.h"
#include "ui/chart/pointer_painter.h"
#include "ui/chart/selection_handles.h"
#include "ui/chart/series_painter.h"
#include "ui/chart/shape_painter.h"

namespace curvella::ui {

// ===========================================================================
// Layout and geometry
// ===========================================================================

void TChartPainter::PrepareLayout(const QPaintDevice* device, const QRect& rect, const TChart& chart,
                                  const TPaintOptions& options) {
  m_cache.Prune(chart);
  TChartLayoutInput in;
  in.Chart = &chart;
  in.Bounds = QRectF(rect);
  in.Device = device;
  in.Scale = DeviceScale(device);
  in.FactorX = options.FactorX;
  in.FactorY = options.FactorY;
  in.Decimal = options.Locale.decimalPoint().toStdString();
  in.Group = options.Locale.groupSeparator().toStdString();
  for (size_t i = 0; i < chart.SeriesCount(); ++i) {
    const TLineSeries* s = chart.SeriesAt(i);
    if (!s->Visible) continue;
    if (const TSeriesStats* stats = m_cache.Stats(*s); stats && stats->Count > 0) {
      in.X.Add(stats->X);
      in.Y.Add(stats->Y);
    }
  }
  m_layout = LayoutChart(in);
}

void TChartPainter::PrepareGeometry(const TChart& chart, double pixelsPerUnit, bool decimate) {
  m_geometry.clear();
  for (size_t i = 0; i < chart.SeriesCount(); ++i) {
    const TLineSeries* s = chart.SeriesAt(i);
    if (!s->Visible || !s->Graph()) continue;
    const TSeriesFormat& f = s->Format();
    TGeometryRequest r;
    r.XMap = m_layout.Bottom.Map;
    r.YMap = m_layout.Left.Map;
    r.Plot = m_layout.Plot;
    r.PixelsPerUnit = pixelsPerUnit;
    r.Lines = f.LinePen.Visible && f.LinePen.Style != TPenStyle::psClear;
    r.Markers = f.Pointer.Visible && f.Pointer.Style != TPointerStyle::psNothing;
    r.MarkerReach = r.Markers ? PointerReach(f.Pointer, m_layout.Scale) : 0;
    r.Decimate = decimate;
    const TSeriesStats* stats = m_cache.Stats(*s);
    m_geometry[s] = {&m_cache.Geometry(*s, r), stats && stats->Monotonic};
  }
}

const TSeriesGeometry* TChartPainter::GeometryOf(const TLineSeries* series) const {
  auto it = m_geometry.find(series);
  return it == m_geometry.end() ? nullptr : it->second.Geometry;
}

bool TChartPainter::SortedX(const TLineSeries* series) const {
  auto it = m_geometry.find(series);
  return it != m_geometry.end() && it->second.SortedX;
}

const TChartLayout& TChartPainter::Layout(const QPaintDevice* device, const QRect& rect, const TChart& chart,
                                          const TPaintOptions& options) {
  PrepareLayout(device, rect, chart, options);
  PrepareGeometry(chart, device ? device->devicePixelRatioF() : 1.0, options.Decimate);
  return m_layout;
}

// ===========================================================================
// Painting
// ===========================================================================

const TChartLayout& TChartPainter::Paint(QPainter& painter, const QRect& rect, const TPlot& plot,
                                         TPaintOptions options) {
  options.FactorX = plot.FactorX;
  options.FactorY = plot.FactorY;
  return Paint(painter, rect, plot.Chart(), options);
}

const TChartLayout& TChartPainter::Paint(QPainter& painter, const QRect& rect, const TChart& chart,
                                         const TPaintOptions& options) {
  const QPaintDevice* device = painter.device();
  Layout(device, rect, chart, options);
  const TChartLayout& l = m_layout;
  const double s = l.Scale;

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setClipRect(rect, Qt::IntersectClip);

  // Background and back wall.
  const QBrush back = BoxFill(false, chart.BackColor, 0, chart.BackGradient, l.Bounds);
  if (back.style() != Qt::NoBrush) painter.fillRect(l.Bounds, back);
  if (!chart.BackWallTransparent) painter.fillRect(l.Plot, ToQColor(chart.BackWallColor, Qt::white));

  painter.save();
  painter.setClipRect(l.Plot, Qt::IntersectClip);
  PaintAxisGrid(painter, l.Bottom, l.Plot, s);
  PaintAxisGrid(painter, l.Left, l.Plot, s);
  for (size_t i = 0; i < chart.SeriesCount(); ++i) {
    const TLineSeries* series = chart.SeriesAt(i);
    if (const TSeriesGeometry* g = GeometryOf(series)) PaintSeries(painter, *series, *g, s, options.Antialias);
  }
  painter.restore();

  const QPen frame = ToQPen(chart.Frame, s);
  if (frame.style() != Qt::NoPen) {
    TBoxStyle box;
    box.Frame = frame;
    PaintBox(painter, l.Plot, box, s);
  }
  PaintAxis(painter, l.Bottom, s);
  PaintAxis(painter, l.Left, s);
  PaintLegend(painter, chart, l.Legend, s);
  for (const TTitleLayout* t : {&l.Title, &l.SubTitle, &l.Foot, &l.SubFoot}) PaintTitle(painter, *t, s);
  for (const TAnnotationLayout& a : l.Annotations) PaintAnnotation(painter, a, s);
  if (options.Selector && options.Selector->Active) PaintSelectionHandles(painter, *options.Selector, l, rect);
  painter.restore();
  return m_layout;
}

}  // namespace curvella::ui
