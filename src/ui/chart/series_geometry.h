// The device geometry of one line for one view: polylines in pixels and the
// pointer positions. When X never decreases each pixel column keeps only its
// first, lowest, highest and last point, which rasterises the same as every
// point; otherwise points in the same pixel as the previous one are merged.
// Segments are culled and clipped against a guard band around the plot area
// so no coordinate grows past what the rasteriser handles. A run of points
// that makes no visible segment becomes a dot.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <vector>

#include "ui/chart/scale_map.h"
#include "ui/chart/series_stats.h"

namespace curvella::ui {

struct TSeriesGeometry {
  std::vector<QPointF> Points;
  std::vector<int> Indices;     // the data index of each point
  std::vector<int> PartStarts;  // each part is one polyline up to the next start
  // Runs with no segment to show (a lone point between gaps, or a run inside
  // one device pixel): each is drawn as a dot of the line's pen.
  std::vector<QPointF> Dots;
  std::vector<int> DotIndices;
  std::vector<QPoint> Markers;  // pointer centres inside the plot area, at most one per pixel
  std::vector<int> MarkerIndices;
  size_t PartCount() const { return PartStarts.size(); }
  size_t PartEnd(size_t part) const { return part + 1 < PartStarts.size() ? PartStarts[part + 1] : Points.size(); }
};

struct TGeometryRequest {
  const double* X = nullptr;
  const double* Y = nullptr;
  size_t Count = 0;
  bool Monotonic = false;
  const TSeriesStats* Stats = nullptr;  // block extremes speed up the column reduction
  TScaleMap XMap, YMap;
  QRectF Plot;                 // the plot area, in logical pixels
  double PixelsPerUnit = 1;    // device pixels per logical pixel (columns are device pixels)
  bool Lines = true;
  bool Markers = false;
  bool Decimate = true;        // off only to compare against drawing every point
};

void BuildSeriesGeometry(const TGeometryRequest& request, TSeriesGeometry& out);

}  // namespace curvella::ui
