// Which part of a painted chart lies under a pixel, front to back: legend,
// title blocks, lines (against the geometry actually drawn), axis titles,
// axes, the frame area, else the background. Annotations are asked first by
// the selector. Reads the painter's last layout; keeps no state of its own.
#pragma once

#include <QPointF>

#include "core/chart/multi_selector.h"

namespace curvella::ui {

class TChartPainter;
struct TChartLayout;

class TChartHitTester : public IChartPartLocator {
public:
  TChartHitTester(const TChart& chart, const TChartPainter& painter);

  TAnnotationTool* AnnotationAt(int x, int y) const override;
  TPartHit PartAt(int x, int y) const override;
  TPixelRect ShapeRect(const TDragShape& shape) const override;
  TAnnotationPlace AnnotationPlace(int x, int y) const override;

  // The topmost line passing within reach pixels of a point, with the data
  // point nearest to it; Part is None when no line is that close.
  TPartHit SeriesNear(const QPointF& p, double reach) const;

private:
  int NearestIndex(const TLineSeries& series, const QPointF& p, int fallback) const;
  // The first segment of the line's values within reach of p, by the index
  // of its end nearer p; -1 when none is.
  int ValueSegmentNear(const TLineSeries& series, const QPointF& p, double reach) const;

  const TChart& m_chart;
  const TChartPainter& m_painter;
  const TChartLayout& m_layout;
};

}  // namespace curvella::ui
