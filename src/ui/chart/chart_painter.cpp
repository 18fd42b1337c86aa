/*
 * Lays out and paints a chart through one TChartPainter. Layout collects the data ranges of the
 * visible lines from the series cache, passes them to LayoutChart, then stores one geometry
 * request per visible line with a graph in m_geometry. Paint, GeometryOf, InkNear and SortedX all
 * read those entries. The TChart overload of Paint always runs Layout first, so the layout and the
 * requests match the device being painted. Long, thin, unsorted solid lines on a raster device are
 * drawn through a coverage buffer, and the other lines through QPainter; InkNear later tests that
 * buffer with the device transform Paint stored beside it.
 */
#include "ui/chart/chart_painter.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include "core/base/texts.h"
#include "core/chart/chart.h"
#include "core/chart/multi_selector.h"
#include "core/model/plot.h"
#include "ui/chart/axis_painter.h"
#include "ui/chart/line_raster.h"
#include "ui/chart/paint_style.h"
#include "ui/chart/pointer_painter.h"
#include "ui/chart/selection_handles.h"
#include "ui/chart/series_painter.h"
#include "ui/chart/shape_painter.h"
#include "ui/chart/text_block.h"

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
  in.Group = LabelGroupSeparator(options.Locale);
  const bool xLog = chart.BottomAxis.Logarithmic, yLog = chart.LeftAxis.Logarithmic;
  // allX and allY take every visible line's full ranges even on a logarithmic axis; they only
  // decide the NoPositive flags below, while in.X and in.Y may be narrowed to the drawable points.
  TDataRange allX, allY;
  for (size_t i = 0; i < chart.SeriesCount(); ++i) {
    const TLineSeries* s = chart.SeriesAt(i);
    if (!s->Visible) continue;
    const TSeriesStats* stats = m_cache.Stats(*s);
    // A line with no stats or no values adds nothing to either set of ranges.
    if (!stats || stats->Count == 0) continue;
    allX.Add(stats->X);
    allY.Add(stats->Y);
    // Points a logarithmic axis drops do not scale the other axis (unless
    // it drops them all: then the axes still show where the values are).
    const auto* drawable =
        (xLog && stats->X.Min <= 0) || (yLog && stats->Y.Min <= 0) ? m_cache.Drawable(*s, xLog, yLog) : nullptr;
    // Example: a logarithmic Y axis and a line with Y from -5 to 100: drawable holds the ranges of
    // the points that axis keeps, so the X range ignores points with Y at or below zero; if no
    // point is kept, the full stats are used instead.
    if (drawable && !drawable->first.IsEmpty()) {
      in.X.Add(drawable->first);
      in.Y.Add(drawable->second);
    } else {
      in.X.Add(stats->X);
      in.Y.Add(stats->Y);
    }
  }
  m_layout = LayoutChart(in);
  // Set only for a logarithmic axis whose visible lines have values, and only when MinPositive is
  // not finite, which here marks that no value lies above zero.
  m_layout.NoPositiveX = xLog && !allX.IsEmpty() && !std::isfinite(allX.MinPositive);
  m_layout.NoPositiveY = yLog && !allY.IsEmpty() && !std::isfinite(allY.MinPositive);
}

void TChartPainter::PrepareGeometry(const TChart& chart, double pixelsPerUnit, bool decimate) {
  // Cleared on each call, so lines that are now hidden or removed have no entry: GeometryOf
  // returns null and InkNear is empty for them.
  m_geometry.clear();
  for (size_t i = 0; i < chart.SeriesCount(); ++i) {
    const TLineSeries* s = chart.SeriesAt(i);
    // Hidden lines and lines without a graph get no entry, and Paint skips them.
    if (!s->Visible || !s->Graph()) continue;
    const TSeriesFormat& f = s->Format();
    TGeometryRequest r;
    r.XMap = m_layout.Bottom.Map;
    r.YMap = m_layout.Left.Map;
    r.Plot = m_layout.Plot;
    r.PixelsPerUnit = pixelsPerUnit;
    // A clear pen or a hidden pointer means nothing to draw; Paint skips a line with neither, but
    // its entry still answers SortedX.
    r.Lines = f.LinePen.Visible && f.LinePen.Style != TPenStyle::psClear;
    r.Markers = f.Pointer.Visible && f.Pointer.Style != TPointerStyle::psNothing;
    r.Decimate = decimate;
    const TSeriesStats* stats = m_cache.Stats(*s);
    // After the clear each entry is new, so Inked stays false until Paint draws this line through
    // the coverage buffer.
    TDrawn& d = m_geometry[s];
    d.Request = r;
    // Missing stats count as unsorted.
    d.SortedX = stats && stats->Monotonic;
  }
}

const TSeriesGeometry* TChartPainter::GeometryOf(const TLineSeries* series) const {
  auto it = m_geometry.find(series);
  // The geometry comes from the cache with the stored request, which keeps Lines even when Paint
  // drew the line through the coverage buffer.
  return it == m_geometry.end() ? nullptr : &m_cache.Geometry(*series, it->second.Request);
}

std::optional<bool> TChartPainter::InkNear(const TLineSeries* series, const QPointF& p, double reach) const {
  auto it = m_geometry.find(series);
  // Empty for lines with no entry, lines not inked by the last Paint, and lines with markers.
  if (it == m_geometry.end() || !it->second.Inked || it->second.Request.Markers) return std::nullopt;
  const TCoverage* coverage = m_cache.LastCoverage(*series);
  if (!coverage) return std::nullopt;
  const TDrawn& d = it->second;
  // One device pixel more: antialiasing puts ink a pixel off the line.
  const QPointF c = d.Device.map(p);
  const double rx = reach * d.Device.m11() + 1, ry = reach * d.Device.m22() + 1;
  const QRect& rect = coverage->Rect;
  // The window is clamped to the coverage rectangle; a point far outside leaves x0 > x1 or y0 >
  // y1, the loops do not run and the answer is false.
  const int x0 = std::max(rect.left(), static_cast<int>(std::floor(c.x() - rx)));
  const int x1 = std::min(rect.right(), static_cast<int>(std::floor(c.x() + rx)));
  const int y0 = std::max(rect.top(), static_cast<int>(std::floor(c.y() - ry)));
  const int y1 = std::min(rect.bottom(), static_cast<int>(std::floor(c.y() + ry)));
  // Alpha is row-major over the rectangle, at index (y - top) * width + (x - left); any nonzero
  // alpha counts as ink.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (coverage->Alpha[static_cast<size_t>(y - rect.top()) * rect.width() + (x - rect.left())] != 0) return true;
  return false;
}

bool TChartPainter::SortedX(const TLineSeries* series) const {
  auto it = m_geometry.find(series);
  // False for lines the last Paint or Layout did not record.
  return it != m_geometry.end() && it->second.SortedX;
}

const TChartLayout& TChartPainter::Layout(const QPaintDevice* device, const QRect& rect, const TChart& chart,
                                          const TPaintOptions& options) {
  PrepareLayout(device, rect, chart, options);
  // Geometry density follows the device pixel ratio, or 1 when there is no device.
  PrepareGeometry(chart, device ? device->devicePixelRatioF() : 1.0, options.Decimate);
  return m_layout;
}

// ===========================================================================
// Painting
// ===========================================================================

namespace {

// Below this QPainter is quick enough and exact.
constexpr size_t kFastLineMinPoints = 20000;

// A logarithmic axis with nothing above zero to show says so in the middle
// of the plot area, in its labels' font, rather than leaving an empty decade.
void PaintLogNote(QPainter& painter, const TChart& chart, const TChartLayout& l) {
  // Each flagged axis adds its line of text; the font and colour are the bottom axis's labels when
  // X is flagged, otherwise the left axis's.
  QStringList lines;
  const TChartAxis* axis = nullptr;
  if (l.NoPositiveX) {
    lines << QString::fromStdString(Txt("TChart_NoPositiveX"));
    axis = &chart.BottomAxis;
  }
  if (l.NoPositiveY) {
    lines << QString::fromStdString(Txt("TChart_NoPositiveY"));
    if (!axis) axis = &chart.LeftAxis;
  }
  // Nothing to say when neither axis is flagged.
  if (!axis) return;
  const QFont font = ToQFont(axis->LabelsFont);
  // FitLines limits the text to the plot's width before the block is measured.
  const TTextBlock block = MakeTextBlock(FitLines(lines, font, painter.device(), l.Plot.width()), font,
                                         ToQColor(axis->LabelsFont.Color), painter.device());
  QRectF box(QPointF(0, 0), block.Size);
  box.moveCenter(l.Plot.center());
  painter.save();
  // Clipped to the plot area, so a note larger than the plot is cut at its edges.
  painter.setClipRect(l.Plot, Qt::IntersectClip);
  DrawTextBlock(painter, block, box, 0, Qt::AlignHCenter);
  painter.restore();
}

}  // namespace

bool TChartPainter::FastLine(const QPainter& painter, const TLineSeries& series, const TDrawn& drawn,
                             const TPaintOptions& options) const {
  // Sorted lines are reduced per pixel column instead; without reduction
  // every point goes to QPainter, for comparisons.
  if (!options.FastLines || !options.Decimate || drawn.SortedX) return false;
  const TGraph* graph = series.Graph();
  // A line that is short or has no graph stays with QPainter.
  if (!graph || graph->ValueCount() < kFastLineMinPoints) return false;
  const TChartPen& pen = series.Format().LinePen;
  if (pen.Style != TPenStyle::psSolid) return false;
  const QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return false;  // vector output keeps its paths
  const QTransform t = painter.deviceTransform();
  // Only translation and positive scaling qualify; a rotation, shear or mirrored axis returns
  // false.
  if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) return false;
  // The pen width PenWidth gives, times the larger device scale, must be at most one device pixel:
  // a width of 1 at device scale 2 gives 2 and goes to QPainter.
  return PenWidth(pen, m_layout.Scale) * std::max(t.m11(), t.m22()) <= 1;
}

void TChartPainter::PaintFastLine(QPainter& painter, const TLineSeries& series, const TGeometryRequest& g,
                                  const TPaintOptions& options) {
  const QTransform t = painter.deviceTransform();
  TRasterRequest r;
  r.XMap = g.XMap;
  r.YMap = g.YMap;
  // The buffer works in device pixels: the plot is mapped to the device and widened to whole
  // pixels, and the transform's scale and offset go with the request.
  r.Clip = t.mapRect(g.Plot).toAlignedRect();
  r.ScaleX = t.m11();
  r.ScaleY = t.m22();
  r.DX = t.dx();
  r.DY = t.dy();
  r.Antialias = options.Antialias;
  const TCoverage& coverage = m_cache.Coverage(series, r);
  // An empty coverage draws nothing.
  if (coverage.Rect.isEmpty()) return;
  painter.save();
  painter.setClipRect(g.Plot, Qt::IntersectClip);
  // The device-pixel image is mapped back to logical coordinates through the inverse transform and
  // clipped to the plot.
  painter.drawImage(t.inverted().mapRect(QRectF(coverage.Rect)), CoverageImage(coverage, SeriesColor(series)));
  painter.restore();
}

const TChartLayout& TChartPainter::Paint(QPainter& painter, const QRect& rect, const TPlot& plot,
                                         TPaintOptions options) {
  // options is taken by value so that the plot's factors replace the caller's.
  options.FactorX = plot.FactorX;
  options.FactorY = plot.FactorY;
  return Paint(painter, rect, plot.Chart(), options);
}

const TChartLayout& TChartPainter::Paint(QPainter& painter, const QRect& rect, const TChart& chart,
                                         const TPaintOptions& options) {
  const QPaintDevice* device = painter.device();
  // Layout runs on every Paint, and with it PrepareGeometry, which clears every TDrawn and its
  // Inked flag.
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
  // Grids are clipped to the plot area.
  painter.setClipRect(l.Plot, Qt::IntersectClip);
  PaintAxisGrid(painter, l.Bottom, l.Plot, s);
  PaintAxisGrid(painter, l.Left, l.Plot, s);
  painter.restore();
  // Markers are collected here and painted after the frame and axes, so they lie on top of them.
  std::vector<std::pair<const TLineSeries*, const TSeriesGeometry*>> markers;
  for (size_t i = 0; i < chart.SeriesCount(); ++i) {
    const TLineSeries* series = chart.SeriesAt(i);
    auto it = m_geometry.find(series);
    if (it == m_geometry.end()) continue;
    TDrawn& d = it->second;
    // A copy: clearing Lines on it keeps d.Request with the lines, which GeometryOf and the hit
    // tester still need.
    TGeometryRequest r = d.Request;
    if (r.Lines && FastLine(painter, *series, d, options)) {
      PaintFastLine(painter, *series, d.Request, options);
      d.Inked = true;
      // Stored for InkNear, which maps query points into this buffer's pixels.
      d.Device = painter.deviceTransform();
      r.Lines = false;
    }
    if (!r.Lines && !r.Markers) continue;
    // After the coverage-buffer path this geometry serves only the markers.
    const TSeriesGeometry& g = m_cache.Geometry(*series, r);
    if (r.Lines) {
      painter.save();
      painter.setClipRect(l.Plot, Qt::IntersectClip);
      PaintSeriesLines(painter, *series, g, s, options.Antialias);
      painter.restore();
    }
    if (r.Markers) markers.emplace_back(series, &g);
  }

  // Drawn over the lines but under the frame and axes.
  PaintLogNote(painter, chart, l);

  const QPen frame = ToQPen(chart.Frame, s);
  if (frame.style() != Qt::NoPen) {
    TBoxStyle box;
    box.Frame = frame;
    PaintBox(painter, l.Plot, box, s);
  }
  PaintAxis(painter, l.Bottom, s);
  PaintAxis(painter, l.Left, s);
  // Markers whose centre is in the plot area are drawn whole, over its edge.
  for (const auto& [series, g] : markers) PaintSeriesMarkers(painter, *series, *g, s, options.Antialias);
  PaintLegend(painter, chart, l.Legend, s);
  for (const TTitleLayout* t : {&l.Title, &l.SubTitle, &l.Foot, &l.SubFoot}) PaintTitle(painter, *t, s);
  for (const TAnnotationLayout& a : l.Annotations) PaintAnnotation(painter, a, s);
  // Handles are drawn only when a selector is given and active.
  if (options.Selector && options.Selector->Active) PaintSelectionHandles(painter, *options.Selector, l, rect);
  painter.restore();
  return m_layout;
}

}  // namespace curvella::ui
