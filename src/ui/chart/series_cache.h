// Per-line memory of the painter: the value statistics, kept while the values
// stay the same, and the device geometry and the coverage buffer of a line
// drawn into one, kept while the values, the view size and the axis limits
// stay the same. A repaint of an unchanged chart costs only the drawing.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "ui/chart/line_raster.h"
#include "ui/chart/series_geometry.h"
#include "ui/chart/series_stats.h"

namespace curvella {
class TChart;
class TLineSeries;
}  // namespace curvella

namespace curvella::ui {

class TSeriesCache {
public:
  // Null when the line has no graph behind it.
  const TSeriesStats* Stats(const TLineSeries& series);
  // The ranges of the points that logarithmic axes leave (DrawableRanges),
  // kept per value revision and kind of axes; null without a graph.
  const std::pair<TDataRange, TDataRange>* Drawable(const TLineSeries& series, bool xLog, bool yLog);
  // A geometry with lines also serves a request for the markers alone.
  const TSeriesGeometry& Geometry(const TLineSeries& series, const TGeometryRequest& request);
  // The request's values are the line's own.
  const TCoverage& Coverage(const TLineSeries& series, const TRasterRequest& request);
  // The buffer the line was last drawn into, if any.
  const TCoverage* LastCoverage(const TLineSeries& series) const;
  // Forgets lines that left the chart.
  void Prune(const TChart& chart);
  void Clear() { m_entries.clear(); }
  // How many times a geometry was built (not taken from the cache).
  size_t GeometryBuilds() const { return m_builds; }
  size_t CoverageBuilds() const { return m_rasterBuilds; }

private:
  struct TValuesKey {
    const double* X = nullptr;
    const double* Y = nullptr;
    size_t Count = 0;
    std::uint64_t Revision = 0;
    bool operator==(const TValuesKey&) const = default;
  };
  struct TGeometryKey {
    double XMin = 0, XMax = 0, XP1 = 0, XP2 = 0, YMin = 0, YMax = 0, YP1 = 0, YP2 = 0;
    bool XLog = false, YLog = false;
    double Left = 0, Top = 0, Width = 0, Height = 0, Ppu = 0;
    bool Lines = false, Markers = false, Decimate = false;
    bool operator==(const TGeometryKey&) const = default;
  };
  struct TRasterKey {
    double XMin = 0, XMax = 0, XP1 = 0, XP2 = 0, YMin = 0, YMax = 0, YP1 = 0, YP2 = 0;
    bool XLog = false, YLog = false;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    double ScaleX = 0, ScaleY = 0, DX = 0, DY = 0;
    bool Antialias = false;
    bool operator==(const TRasterKey&) const = default;
  };
  struct TEntry {
    TValuesKey Values;
    bool HaveStats = false;
    TSeriesStats Stats;
    int DrawableAxes = -1;  // xLog + 2 * yLog of the ranges kept, -1 for none
    std::pair<TDataRange, TDataRange> Drawable;
    bool HaveGeometry = false;
    TGeometryKey GeometryKey;
    TSeriesGeometry Geometry;
    bool HaveCoverage = false;
    TRasterKey CoverageKey;
    TCoverage Coverage;
  };
  static TValuesKey KeyOf(const TLineSeries& series);
  TEntry& EntryFor(const TLineSeries& series);

  std::unordered_map<const TLineSeries*, TEntry> m_entries;
  size_t m_builds = 0, m_rasterBuilds = 0;
};

}  // namespace curvella::ui
