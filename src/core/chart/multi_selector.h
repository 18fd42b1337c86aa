// The chart's selection tool as plain state and rules: which part of the chart
// is selected (background, legend, axis, lines, titles, frame area, annotation),
// the list of selected lines, and dragging of the legend, titles and annotations.
// The view feeds it mouse input and answers "what lies under this point".
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/chart/chart.h"

namespace curvella {

// What a click hit; the ordinals are what menus and format commands switch over.
enum class TChartPart {
  None = 0,         // the chart background (or an annotation, see Annotation())
  Legend = 1,
  Axis = 2,
  Series = 3,       // a graph line
  Title = 4,
  Foot = 5,
  ChartRect = 6,    // the frame area (back wall)
  SeriesMarks = 7,
  SubTitle = 8,
  SubFoot = 9,
  AxisTitle = 10,
};

struct TPartHit {
  TChartPart Part = TChartPart::None;
  TLineSeries* Series = nullptr;  // parts 3 and 7
  TChartAxis* Axis = nullptr;     // parts 2 and 10
  int PointIndex = -1;
};

struct TPixelRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool IsEmpty() const { return Width <= 0 || Height <= 0; }
  bool Contains(int x, int y) const { return x >= Left && x < Left + Width && y >= Top && y < Top + Height; }
  bool operator==(const TPixelRect&) const = default;
};

// The text shape a drag moves: one of the three is set, or none.
struct TDragShape {
  TAnnotationTool* Annotation = nullptr;
  TChartLegend* Legend = nullptr;
  TChartTitle* Title = nullptr;
  bool IsEmpty() const { return !Annotation && !Legend && !Title; }
  bool operator==(const TDragShape&) const = default;
};

// How an annotation is stored: its box's top-left corner in chart pixels and
// where that lies in the plot area.
struct TAnnotationPlace {
  int Left = 0;
  int Top = 0;
  TAnnotationAnchor Anchor;
};

// What the view knows about its last layout. Coordinates are chart pixels.
class IChartPartLocator {
public:
  // The first annotation, in tool order, whose box contains the point.
  virtual TAnnotationTool* AnnotationAt(int x, int y) const = 0;
  virtual TPartHit PartAt(int x, int y) const = 0;
  // Where the shape is drawn now; empty when it is not drawn.
  virtual TPixelRect ShapeRect(const TDragShape& shape) const = 0;
  // The place of an annotation whose box is drawn at (x, y) as the layout
  // would store it; without a layout, the pixels themselves.
  virtual TAnnotationPlace AnnotationPlace(int x, int y) const { return {x, y, {}}; }

protected:
  ~IChartPartLocator() = default;
};

enum class TMouseButton { Left, Right, Middle };

struct TMouseInput {
  int X = 0;
  int Y = 0;
  TMouseButton Button = TMouseButton::Left;
  bool Ctrl = false;
  bool DoubleClick = false;
  int ControlWidth = 0;  // size of the chart control, for the resize corner
  int ControlHeight = 0;
};

class TMultiSelectorTool : public TChartTool, public IAnnotationSelector {
public:
  using TEvent = std::function<void(TMultiSelectorTool&)>;

  // Watches the chart for lines and annotations leaving it (chained onto the
  // chart's OnChanged; whoever sets OnChanged later must keep the old handler).
  explicit TMultiSelectorTool(TChart& chart);
  ~TMultiSelectorTool() override;
  TMultiSelectorTool(const TMultiSelectorTool&) = delete;
  TMultiSelectorTool& operator=(const TMultiSelectorTool&) = delete;

  TChart& Chart() const { return m_chart; }

  // ---- properties ----
  bool AllowDrag = true;
  bool AllowResizeChart = false;
  bool AllowRightSelect = false;
  int HandleSize = 3;  // half the side of a handle square, in pixels
  TChartPen Pen = MakePen(kClBlack);
  TColor BrushColor = kClWhite;
  int Cursor = 0;  // the view's cursor shape over selectable parts; 0 = default (off)
  bool AllowMultiSelect() const { return m_multiSelect; }
  void SetAllowMultiSelect(bool on);

  // ---- events ----
  // OnRepaint is the view's: notifying repaints first, then calls OnSelected.
  std::function<void()> OnRepaint;
  TEvent OnSelected, OnDragging, OnDragged, OnResizing, OnResized;
  // The view resizes the chart control to the given size.
  std::function<void(int width, int height)> ResizeControl;

  // ---- selection state ----
  TChartPart Part() const { return m_part; }
  int PointIndex() const { return m_pointIndex; }
  TLineSeries* CurrentSeries() const { return m_current; }
  // The selected lines, current first (kept in the chart, where commands read them).
  const std::vector<TLineSeries*>& SelectedSeries() const { return m_chart.SelectedSeries(); }
  const std::vector<TLineSeries*>& PreviousSeries() const { return m_previous; }
  TChartAxis* Axis() const { return m_axis; }
  TAnnotationTool* Annotation() const { return m_annotation; }
  const TDragShape& Shape() const { return m_shape; }
  bool BackWallSelected() const { return m_backWall; }
  // The chart's title, foot, subtitle or subfoot for parts 4, 5, 8, 9.
  TChartTitle* SelectedTitle() const;
  bool IsSelected(const TLineSeries* s) const;

  // ---- operations ----
  void SelectSeries(TLineSeries* series);
  void SelectAnnotation(TAnnotationTool* tool) override;
  void ClearSelection() override;
  void SelectAllVisible();
  void InvertSelection();
  // Drops one line as a Ctrl+click would: the first one left becomes current.
  void UnselectSeries(TLineSeries* series);
  // Drops what left the chart; the current line leaving clears everything.
  void ChartChanged();

  // ---- mouse ----
  // Returns true when the chart must not use the press for zooming or scrolling.
  bool MouseDown(const TMouseInput& in, const IChartPartLocator& locator);
  // Returns true when the chart must not use the move.
  bool MouseMove(int x, int y, const IChartPartLocator& locator, bool* showCursor = nullptr);
  void MouseUp();
  bool Dragging() const { return m_dragPossible; }
  bool Resizing() const { return m_resizing; }

private:
  bool HasSelection() const;
  void Reset();
  void Notify();
  void SetList(const std::vector<TLineSeries*>& list);
  // Exactly these lines selected, the first one current.
  void SelectSeriesList(const std::vector<TLineSeries*>& list);
  void ApplyShapePosition(const IChartPartLocator& locator);

  TChart& m_chart;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
  bool m_multiSelect = false;
  bool m_destroying = false;

  TChartPart m_part = TChartPart::None;
  int m_pointIndex = -1;
  TLineSeries* m_current = nullptr;
  std::vector<TLineSeries*> m_previous;
  TChartAxis* m_axis = nullptr;
  TAnnotationTool* m_annotation = nullptr;
  TDragShape m_shape;
  bool m_backWall = false;

  bool m_dragPossible = false;
  bool m_moved = false;
  bool m_resizing = false;
  bool m_resized = false;
  int m_offsetX = 0;
  int m_offsetY = 0;
  int m_shapeLeft = 0;
  int m_shapeTop = 0;
};

// The selector of a chart: the first one in its tool list, made (with multiple
// selection and right-button selection on) when there is none.
TMultiSelectorTool& EnsureMultiSelector(TChart& chart);
TMultiSelectorTool* FindMultiSelector(const TChart& chart);

// Points of a selected line that carry handles: from the first point at or
// beyond the axis minimum to the point before the first at or beyond the
// maximum (or the last point), every k-th point, k growing with the count so
// that about 35 handles show.
std::vector<size_t> HandlePointIndices(const std::vector<double>& x, double axisMin, double axisMax);

}  // namespace curvella
