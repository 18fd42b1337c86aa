/*
 * Keeps, for each line, the results derived from its values and reuses each while the key it was
 * built for still matches. Every getter goes through EntryFor, which compares the line's current
 * data pointers, count and revision with the entry's key and resets the whole entry on any
 * difference, so stale statistics, ranges, geometry and coverage are dropped together. Geometry
 * and coverage also carry a key of the axis maps and view, and a mismatch rebuilds them in place.
 * Entries are keyed by the line's address, so a removed line's entry stays until Prune.
 */
#include "ui/chart/series_cache.h"

#include "core/chart/chart.h"
#include "core/model/graph.h"

namespace curvella::ui {

// A line without a graph gets null pointers and a zero count, which the getters treat as nothing
// to compute. The count is the shorter list's size, so reads never pass the end of either list.
TSeriesCache::TValuesKey TSeriesCache::KeyOf(const TLineSeries& series) {
  TValuesKey key;
  if (const TGraph* g = series.Graph()) {
    key.X = g->ValuesX().data();
    key.Y = g->ValuesY().data();
    key.Count = std::min(g->ValuesX().size(), g->ValuesY().size());
  }
  key.Revision = series.Revision();
  return key;
}

TSeriesCache::TEntry& TSeriesCache::EntryFor(const TLineSeries& series) {
  const TValuesKey key = KeyOf(series);
  // A line seen for the first time gets a default entry here, even when it has no graph.
  TEntry& e = m_entries[&series];
  if (!(e.Values == key)) {
    // Replacing the whole entry, not just clearing flags, discards the old statistics, ranges,
    // geometry and coverage along with their keys.
    e = TEntry();
    e.Values = key;
  }
  return e;
}

const TSeriesStats* TSeriesCache::Stats(const TLineSeries& series) {
  TEntry& e = EntryFor(series);
  if (!e.Values.X) return nullptr;
  if (!e.HaveStats) {
    e.Stats = ComputeSeriesStats(e.Values.X, e.Values.Y, e.Values.Count);
    e.HaveStats = true;
  }
  return &e.Stats;
}

const std::pair<TDataRange, TDataRange>* TSeriesCache::Drawable(const TLineSeries& series, bool xLog, bool yLog) {
  TEntry& e = EntryFor(series);
  if (!e.Values.X) return nullptr;
  // The two log flags give four kinds of axes, 0 to 3; e.g. a log Y axis alone gives 2. The entry
  // starts at -1, so the first call always computes.
  const int axes = (xLog ? 1 : 0) + (yLog ? 2 : 0);
  if (e.DrawableAxes != axes) {
    DrawableRanges(e.Values.X, e.Values.Y, e.Values.Count, xLog, yLog, e.Drawable.first, e.Drawable.second);
    e.DrawableAxes = axes;
  }
  return &e.Drawable;
}

const TSeriesGeometry& TSeriesCache::Geometry(const TLineSeries& series, const TGeometryRequest& r) {
  // Computing the statistics first fills in Monotonic and Stats for the request below; without
  // them the line would be built point by point over its whole range.
  Stats(series);  // the geometry depends on whether X is sorted
  TEntry& e = EntryFor(series);
  TGeometryKey key{r.XMap.Min(), r.XMap.Max(), r.XMap.P1(),        r.XMap.P2(),     r.YMap.Min(),
                   r.YMap.Max(), r.YMap.P1(), r.YMap.P2(),        r.XMap.Logarithmic(), r.YMap.Logarithmic(),
                   r.Plot.left(), r.Plot.top(), r.Plot.width(),   r.Plot.height(), r.PixelsPerUnit,
                   r.Lines,       r.Markers,  r.Decimate};
  TGeometryKey withLines = key;
  withLines.Lines = true;
  // A kept geometry built with lines also holds the markers if its marker flag matches. So a
  // request without lines is served by one with lines when every other field is equal.
  const bool served = e.HaveGeometry && (e.GeometryKey == key || (!key.Lines && e.GeometryKey == withLines));
  if (!served) {
    TGeometryRequest request = r;
    request.X = e.Values.X;
    request.Y = e.Values.Y;
    request.Count = e.Values.Count;
    request.Monotonic = e.HaveStats && e.Stats.Monotonic;
    request.Stats = e.HaveStats ? &e.Stats : nullptr;
    BuildSeriesGeometry(request, e.Geometry);
    // The counter lets callers check that repainting an unchanged chart builds nothing.
    ++m_builds;
    e.GeometryKey = key;
    e.HaveGeometry = true;
  }
  return e.Geometry;
}

const TCoverage& TSeriesCache::Coverage(const TLineSeries& series, const TRasterRequest& r) {
  TEntry& e = EntryFor(series);
  const TRasterKey key{r.XMap.Min(),    r.XMap.Max(),    r.XMap.P1(),     r.XMap.P2(),         r.YMap.Min(),
                       r.YMap.Max(),    r.YMap.P1(),     r.YMap.P2(),     r.XMap.Logarithmic(), r.YMap.Logarithmic(),
                       r.Clip.left(),   r.Clip.top(),    r.Clip.width(),  r.Clip.height(),     r.ScaleX,
                       r.ScaleY,        r.DX,            r.DY,            r.Antialias};
  // Unlike Geometry there is no partial match: any change in the maps, clip, scales, offsets or
  // antialiasing redraws the buffer.
  if (!e.HaveCoverage || !(e.CoverageKey == key)) {
    TRasterRequest request = r;
    request.X = e.Values.X;
    request.Y = e.Values.Y;
    request.Count = e.Values.Count;
    RasterizeLine(request, e.Coverage);
    ++m_rasterBuilds;
    e.CoverageKey = key;
    e.HaveCoverage = true;
  }
  return e.Coverage;
}

const TCoverage* TSeriesCache::LastCoverage(const TLineSeries& series) const {
  auto it = m_entries.find(&series);
  // Being const, this cannot reset the entry. It compares the value key itself and returns null
  // once the values have changed, instead of a buffer drawn from the old values.
  if (it == m_entries.end() || !it->second.HaveCoverage || !(it->second.Values == KeyOf(series))) return nullptr;
  return &it->second.Coverage;
}

void TSeriesCache::Prune(const TChart& chart) {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    // Only lines the chart still holds keep their entries; erase returns the next iterator, so the
    // walk goes on past each removal.
    if (chart.HasSeries(it->first)) ++it;
    else it = m_entries.erase(it);
  }
}

}  // namespace curvella::ui
