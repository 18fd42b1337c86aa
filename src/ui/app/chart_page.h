// What the main window needs of the chart view of one diagram tab: the
// widget, the selector's selected element, zoom, the visible range and the
// mouse events it handles. The window talks to nothing else of the view, so
// the simple stand-in view and the full chart view are interchangeable.
#pragma once

#include <functional>

#include <QPoint>
#include <QWidget>

#include "core/calc/graph_ops.h"

namespace curvella {
class TPlot;
class TChartAxis;
class TChartTitle;
class TAnnotationTool;
class TLineSeries;
class IAnnotationSelector;
}  // namespace curvella

namespace curvella::ui {

// The selector's part kinds, as the commands read them.
enum TChartPart : int {
  cpBackground = 0,
  cpLegend = 1,
  cpAxis = 2,
  cpSeries = 3,
  cpTitle = 4,
  cpFoot = 5,
  cpFrame = 6,
  cpMarks = 7,
  cpSubtitle = 8,
  cpSubfoot = 9,
  cpAxisTitle = 10,
};

class IChartPage {
public:
  virtual ~IChartPage() = default;

  virtual QWidget* Widget() = 0;
  virtual TPlot* Plot() const = 0;
  // The diagram is going away: the view lets go of its chart.
  virtual void Detach() = 0;

  // ---- selector --------------------------------------------------------
  virtual int SelectedPart() const = 0;
  // The axis of part 2 or 10, the annotation of part 0, else null.
  virtual TChartAxis* SelectedAxis() const = 0;
  virtual TAnnotationTool* SelectedAnnotation() const = 0;
  virtual IAnnotationSelector* AnnotationSelector() = 0;
  // Sets the selected element as a click would (the lines stay as they are).
  virtual void SelectPart(int part, TChartAxis* axis = nullptr, TAnnotationTool* annotation = nullptr) = 0;
  // Line selection: these set part 3 when a line ends up selected.
  virtual void SelectOnly(TLineSeries* series) = 0;
  virtual void SelectAllVisible() = 0;
  virtual void InvertSelection() = 0;
  virtual void ClearSelection() = 0;
  // Drops one line from the selection (it was hidden, say).
  virtual void Unselect(TLineSeries* series) = 0;

  // ---- view --------------------------------------------------------------
  // Zoom by percent around the centre in one direction (105 in, 95 out).
  virtual void ZoomPercent(bool horizontal, double percent) = 0;
  virtual TVisibleRange VisibleRangeX() const = 0;
  virtual TVisibleRange VisibleRangeY() const = 0;
  virtual void SetPointHints(bool on) = 0;
  // The preferences' animated zoom and scrolling of the axes by mouse.
  virtual void ApplyPreferences(bool animatedZoom, bool scrollAxesByMouse) = 0;
  // Powers of ten the axis labels are divided by.
  virtual void SetFactors(int factorX, int factorY) = 0;
  virtual void Repaint() = 0;
  // Gives a new annotation its place in the chart as laid out now.
  virtual void PlaceNewAnnotation(TAnnotationTool& note) = 0;

  // ---- events to the window ---------------------------------------------
  std::function<void()> OnSelected;                   // a line was clicked or selected
  std::function<void()> OnScrolled;                   // the chart is being scrolled with the mouse
  std::function<void(const QPoint&)> OnRightButtonUp;  // global position
  std::function<void()> OnMouseUp;                     // any button, after OnRightButtonUp
  std::function<void()> OnDoubleClick;                 // on the selected element
};

// The view used for new tabs.
IChartPage* CreateChartPage(TPlot& plot, QWidget* parent);

}  // namespace curvella::ui
