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

class TAnnotationTool : public TChartTool {
public:
  TAnnotationTool() = default;
  TAnnotationTool(const TAnnotationTool&) = default;
  TAnnotationTool& operator=(const TAnnotationTool&) = default;

  // Place of the text box's top-left corner in chart pixels.
  int Left = 10;
  int Top = 10;
  TChartFont Font = MakeFont(8);
  TMargins Margins;  // inner room of the text box; 0 = automatic
  TTextAlignment TextAlignment = TTextAlignment::taLeftJustify;
  std::string Text;

  bool operator==(const TAnnotationTool& o) const {
    return Active == o.Active && Left == o.Left && Top == o.Top && Font == o.Font && Margins == o.Margins &&
           TextAlignment == o.TextAlignment && Text == o.Text;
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
