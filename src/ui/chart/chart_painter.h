// The one renderer of a chart: lays it out for the device, then paints
// background, back wall, grids, lines, frame, axes, legend, title blocks,
// annotations and (on screen) the selection handles, in that order. Screen,
// images, SVG/PDF and the printer all come through here. The painter keeps
// per-line caches between calls, so a view holds one for its life.
#pragma once

#include <QLocale>
#include <QRect>
#include <QTransform>

#include <optional>
#include <unordered_map>

#include "ui/chart/chart_layout.h"
#include "ui/chart/series_cache.h"

class QPainter;
class QPaintDevice;

namespace curvella {
class TChart;
class TLineSeries;
class TMultiSelectorTool;
class TPlot;
}  // namespace curvella

namespace curvella::ui {

struct TPaintOptions {
  int FactorX = 0, FactorY = 0;  // taken from the diagram by the TPlot overload
  const TMultiSelectorTool* Selector = nullptr;  // its handles are drawn when given
  QLocale Locale;                                // separators of axis labels
  bool Decimate = true;                          // off only to compare with drawing every point
  bool Antialias = true;                         // of the lines and markers
  bool FastLines = true;                         // off only to compare with QPainter drawing every segment
};

class TChartPainter {
public:
  const TChartLayout& Paint(QPainter& painter, const QRect& rect, const TPlot& plot, TPaintOptions options = {});
  const TChartLayout& Paint(QPainter& painter, const QRect& rect, const TChart& chart,
                            const TPaintOptions& options = {});
  // The layout alone, as Paint would make it on that device.
  const TChartLayout& Layout(const QPaintDevice* device, const QRect& rect, const TChart& chart,
                             const TPaintOptions& options = {});

  const TChartLayout& LastLayout() const { return m_layout; }
  // The geometry of a line as the last Paint or Layout placed it (built on
  // the first ask: a line drawn into a coverage buffer has none until then);
  // null when not drawn.
  const TSeriesGeometry* GeometryOf(const TLineSeries* series) const;
  // Whether the line's X values never decrease (from the last Paint).
  bool SortedX(const TLineSeries* series) const;
  // For a line without markers that the last Paint drew into a coverage
  // buffer: whether any of its ink lies within reach logical pixels of p.
  // Empty for other lines, or when the layout changed since.
  std::optional<bool> InkNear(const TLineSeries* series, const QPointF& p, double reach) const;
  TSeriesCache& Cache() { return m_cache; }

private:
  void PrepareLayout(const QPaintDevice* device, const QRect& rect, const TChart& chart, const TPaintOptions& options);
  void PrepareGeometry(const TChart& chart, double pixelsPerUnit, bool decimate);
  struct TDrawn;
  // A long unsorted line with a 1-pixel solid pen on a raster device goes
  // through the coverage buffer; the rest is stroked by QPainter.
  bool FastLine(const QPainter& painter, const TLineSeries& series, const TDrawn& drawn,
                const TPaintOptions& options) const;
  void PaintFastLine(QPainter& painter, const TLineSeries& series, const TGeometryRequest& request,
                     const TPaintOptions& options);

  mutable TSeriesCache m_cache;  // GeometryOf fills it on demand
  TChartLayout m_layout;
  struct TDrawn {
    TGeometryRequest Request;  // with the lines, as the hit tester needs them
    bool SortedX = false;
    bool Inked = false;        // drawn into the coverage buffer, through Device
    QTransform Device;
  };
  std::unordered_map<const TLineSeries*, TDrawn> m_geometry;
};

}  // namespace curvella::ui
