// Chart tools: the base of everything kept in a chart's tool list, and the
// annotation tool (a movable text box) whose look the format files store.
// Tools of the desktop program (selector, hints, axis scrolling) derive from
// TChartTool in the view layer.
#pragma once

#include <string>

#include "core/chart/chart_style.h"

namespace curvella {

class TChartTool {
public:
  virtual ~TChartTool() = default;
  bool Active = true;

protected:
  TChartTool() = default;
  // Copies only through a concrete tool, never sliced through the base.
  TChartTool(const TChartTool&) = default;
  TChartTool& operator=(const TChartTool&) = default;
};

// Where an annotation was placed: the chart's size then, in chart pixels, and
// the box's top-left corner as fractions of the plot area's width and height.
// A chart painted at another size (an export, a print, a smaller window, a
// scaled screen) places the box by the fractions, so it stays beside what it
// points at; painted at that size, the pixel place holds. Unset (older files):
// the pixel place holds at every size.
struct TAnnotationAnchor {
  int ChartWidth = 0;
  int ChartHeight = 0;
  double PlotLeft = 0;
  double PlotTop = 0;
  bool IsSet() const { return ChartWidth > 0 && ChartHeight > 0; }
  bool operator==(const TAnnotationAnchor&) const = default;
};

class TAnnotationTool : public TChartTool {
public:
  TAnnotationTool() = default;
  TAnnotationTool(const TAnnotationTool&) = default;
  TAnnotationTool& operator=(const TAnnotationTool&) = default;

  // Place of the text box's top-left corner in chart pixels.
  int Left = 10;
  int Top = 10;
  TAnnotationAnchor Anchor;
  TChartFont Font = MakeFont(8);
  TMargins Margins;  // inner room of the text box; 0 = automatic
  TTextAlignment TextAlignment = TTextAlignment::taLeftJustify;
  std::string Text;

  bool operator==(const TAnnotationTool& o) const {
    return Active == o.Active && Left == o.Left && Top == o.Top && Anchor == o.Anchor && Font == o.Font &&
           Margins == o.Margins && TextAlignment == o.TextAlignment && Text == o.Text;
  }
};

// The part of the chart's selection tool that deleting an annotation needs:
// undo selects the annotation again, redo clears the selection.
class IAnnotationSelector {
public:
  virtual void SelectAnnotation(TAnnotationTool* tool) = 0;
  virtual void ClearSelection() = 0;

protected:
  ~IAnnotationSelector() = default;
};

}  // namespace curvella
