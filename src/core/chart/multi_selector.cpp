/*
 * Keeps track of which part of a chart is selected and which lines are selected, changes that on
 * commands and mouse presses, and moves a dragged legend, title or annotation. The selected lines
 * live in the chart's own list, which SetList and SelectSeries write and SelectedSeries reads. The
 * part, current line, axis, annotation and drag shape are fields here, and Reset clears them all
 * before each new selection; Notify then repaints and reports it. MouseDown picks the selection
 * through the view's locator and arms a drag or a resize, MouseMove carries it out, and MouseUp
 * ends it, reporting only the ones that moved.
 */
#include "core/chart/multi_selector.h"

#include <algorithm>
#include <cstdlib>

namespace curvella {

namespace {
constexpr int kResizeCorner = 8;  // pixels from the bottom-right corner
constexpr int kDragJitter = 2;    // a first move of this many pixels or fewer is no drag
}  // namespace

TMultiSelectorTool::TMultiSelectorTool(TChart& chart) : m_chart(chart) {
  // The handler holds only a weak reference to m_alive. Once the tool is destroyed the reference
  // expires and ChartChanged is no longer called on it, while the previous handler still runs
  // after it.
  std::weak_ptr<int> alive = m_alive;
  chart.OnChanged = [this, alive, previous = std::move(chart.OnChanged)] {
    if (!alive.expired()) ChartChanged();
    if (previous) previous();
  };
}

// From here on Notify returns at once, so no event handler is called on a tool that is being torn
// down.
TMultiSelectorTool::~TMultiSelectorTool() { m_destroying = true; }

// ===========================================================================
// State
// ===========================================================================

void TMultiSelectorTool::SetAllowMultiSelect(bool on) {
  if (on == m_multiSelect) return;
  m_multiSelect = on;
  // Any change of mode drops the remembered Ctrl+click base.
  m_previous.clear();
  // Without multiple selection the list holds the current line only.
  if (!on) SetList(m_part == TChartPart::Series && m_current ? std::vector<TLineSeries*>{m_current}
                                                             : std::vector<TLineSeries*>{});
}

TChartTitle* TMultiSelectorTool::SelectedTitle() const {
  switch (m_part) {
    case TChartPart::Title: return &m_chart.Title;
    case TChartPart::Foot: return &m_chart.Foot;
    case TChartPart::SubTitle: return &m_chart.SubTitle;
    case TChartPart::SubFoot: return &m_chart.SubFoot;
    default: return nullptr;
  }
}

bool TMultiSelectorTool::IsSelected(const TLineSeries* s) const {
  const auto& list = SelectedSeries();
  return std::find(list.begin(), list.end(), s) != list.end();
}

bool TMultiSelectorTool::HasSelection() const {
  return m_part != TChartPart::None || m_annotation || !m_shape.IsEmpty() || m_backWall ||
         !SelectedSeries().empty();
}

// The chart's list is rebuilt from scratch in the given order, so callers treat the first element
// passed here as current.
void TMultiSelectorTool::SetList(const std::vector<TLineSeries*>& list) {
  m_chart.ClearSelection();
  for (TLineSeries* s : list) m_chart.SelectSeries(s);
}

// Clears every selection field and the chart's line list. It leaves m_previous and the drag and
// resize flags alone; MouseDown and ChartChanged set those themselves.
void TMultiSelectorTool::Reset() {
  m_part = TChartPart::None;
  m_pointIndex = -1;
  m_current = nullptr;
  m_axis = nullptr;
  m_annotation = nullptr;
  m_shape = {};
  m_backWall = false;
  m_chart.ClearSelection();
}

void TMultiSelectorTool::Notify() {
  if (m_destroying) return;
  if (OnRepaint) OnRepaint();
  if (OnSelected) OnSelected(*this);
}

// ===========================================================================
// Operations
// ===========================================================================

void TMultiSelectorTool::SelectSeries(TLineSeries* series) {
  const auto& list = SelectedSeries();
  // Nothing to do when this line is already the only selection, or when a null argument meets an
  // empty selection, so no event fires in either case.
  if (series && m_part == TChartPart::Series && m_current == series && list.size() == 1 && !m_annotation) return;
  if (!series && !HasSelection()) return;
  Reset();
  if (series) {
    m_part = TChartPart::Series;
    m_current = series;
    m_chart.SelectSeries(series);
  }
  Notify();
}

void TMultiSelectorTool::SelectAnnotation(TAnnotationTool* tool) {
  // The part stays None when an annotation is selected, and the annotation also becomes the drag
  // shape.
  if (m_annotation == tool && m_part == TChartPart::None) return;
  Reset();
  m_annotation = tool;
  m_shape.Annotation = tool;
  Notify();
}

void TMultiSelectorTool::ClearSelection() {
  if (!HasSelection()) return;
  Reset();
  Notify();
}

void TMultiSelectorTool::SelectSeriesList(const std::vector<TLineSeries*>& list) {
  Reset();
  SetList(list);
  // An empty list leaves the part at None after Reset, so selecting no lines clears the selection
  // but still notifies.
  if (!list.empty()) {
    m_part = TChartPart::Series;
    m_current = list.front();
  }
  Notify();
}

void TMultiSelectorTool::SelectAllVisible() {
  if (!m_multiSelect || m_chart.SeriesCount() == 0) return;
  std::vector<TLineSeries*> list;
  for (size_t i = 0; i < m_chart.SeriesCount(); ++i)
    if (m_chart.SeriesAt(i)->Visible) list.push_back(m_chart.SeriesAt(i));
  SelectSeriesList(list);
}

// If every line is selected, the inverted list is empty and the selection ends up cleared.
void TMultiSelectorTool::InvertSelection() {
  if (!m_multiSelect || m_chart.SeriesCount() == 0) return;
  std::vector<TLineSeries*> list;
  for (size_t i = 0; i < m_chart.SeriesCount(); ++i)
    if (!IsSelected(m_chart.SeriesAt(i))) list.push_back(m_chart.SeriesAt(i));
  SelectSeriesList(list);
}

void TMultiSelectorTool::UnselectSeries(TLineSeries* series) {
  if (!series || !IsSelected(series)) return;
  // This is a copy because SelectSeriesList resets the chart's list that SelectedSeries refers to.
  // Example: with {A, B, C} selected, dropping A selects {B, C} with B current.
  std::vector<TLineSeries*> list = SelectedSeries();
  std::erase(list, series);
  if (list.empty()) return ClearSelection();
  SelectSeriesList(list);
}

void TMultiSelectorTool::ChartChanged() {
  // Ctrl+click base entries that left the chart are dropped without a notice. Only the current
  // line or the annotation leaving stops a drag and clears the selection.
  std::erase_if(m_previous, [this](TLineSeries* s) { return !m_chart.HasSeries(s); });
  const bool currentGone = m_current && !m_chart.HasSeries(m_current);
  const bool annotationGone = m_annotation && m_chart.IndexOfTool(m_annotation) < 0;
  if (currentGone || annotationGone) {
    m_dragPossible = m_moved = false;
    ClearSelection();
  }
}

// ===========================================================================
// Mouse
// ===========================================================================

bool TMultiSelectorTool::MouseDown(const TMouseInput& in, const IChartPartLocator& locator) {
  if (!Active || in.DoubleClick) return false;
  if (in.Button != TMouseButton::Left && !(in.Button == TMouseButton::Right && AllowRightSelect)) return false;

  // Both distances are absolute, so a press within 8 pixels of the bottom-right corner on either
  // side counts. Example: control 400×300, press at (395, 296) gives 5 and 4, which starts a
  // resize without touching the selection.
  if (AllowResizeChart && std::abs(in.ControlWidth - in.X) <= kResizeCorner &&
      std::abs(in.ControlHeight - in.Y) <= kResizeCorner) {
    m_resizing = true;
    m_resized = false;
    return true;
  }

  // Copied before Reset, which empties the chart's list that SelectedSeries returns; Ctrl+click
  // toggles against this copy.
  if (m_multiSelect) m_previous = SelectedSeries();
  Reset();

  // An annotation under the point wins over any chart part.
  m_annotation = locator.AnnotationAt(in.X, in.Y);
  if (m_annotation) {
    m_shape.Annotation = m_annotation;
  } else {
    TPartHit hit = locator.PartAt(in.X, in.Y);
    if (hit.Part != TChartPart::Series) {
      // Thin lines get a one-pixel tolerance; the last probe's answer stands.
      static constexpr int kProbe[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
      for (const auto& d : kProbe) {
        hit = locator.PartAt(in.X + d[0], in.Y + d[1]);
        if (hit.Part == TChartPart::Series) break;
      }
    }
    m_part = hit.Part;
    m_pointIndex = hit.PointIndex;
    m_axis = (hit.Part == TChartPart::Axis || hit.Part == TChartPart::AxisTitle) ? hit.Axis : nullptr;

    if (hit.Part == TChartPart::Series && hit.Series) {
      std::vector<TLineSeries*> list{hit.Series};
      // Ctrl+click toggles the hit line in the previous selection, and the first line of the
      // result becomes current. With {A, B}, Ctrl+click on C gives {A, B, C} with A current; then
      // Ctrl+click on A gives {B, C} with B current.
      if (m_multiSelect && in.Ctrl) {
        list = m_previous;
        auto it = std::find(list.begin(), list.end(), hit.Series);
        if (it != list.end()) list.erase(it);
        else list.push_back(hit.Series);
      }
      SetList(list);
      // Toggling off the only selected line leaves nothing selected.
      if (list.empty()) {
        m_part = TChartPart::None;
        m_pointIndex = -1;
      } else {
        m_current = list.front();
      }
    } else if (hit.Part == TChartPart::Series) {
      m_part = TChartPart::None;  // a line without its series is nothing to select
    }

    // Only the legend and the four titles become drag shapes. The frame area is marked as the back
    // wall, and other parts carry no shape.
    switch (m_part) {
      case TChartPart::Legend: m_shape.Legend = &m_chart.Legend; break;
      case TChartPart::Title:
      case TChartPart::Foot:
      case TChartPart::SubTitle:
      case TChartPart::SubFoot: m_shape.Title = SelectedTitle(); break;
      case TChartPart::ChartRect: m_backWall = true; break;
      default: break;
    }
  }

  // Listeners hear of the new selection before the drag is set up.
  Notify();

  m_dragPossible = false;
  m_moved = false;
  // A drag is armed only for a shape that is drawn now. The offsets keep the grip point: a shape
  // at (100, 50) pressed at (120, 60) gives offsets (-20, -10), so a move to (130, 65) puts it at
  // (110, 55).
  if (AllowDrag && !m_shape.IsEmpty()) {
    const TPixelRect r = locator.ShapeRect(m_shape);
    if (!r.IsEmpty()) {
      m_dragPossible = true;
      m_shapeLeft = r.Left;
      m_shapeTop = r.Top;
      m_offsetX = r.Left - in.X;
      m_offsetY = r.Top - in.Y;
      return true;
    }
  }
  // A press that selects something but arms no drag still returns false, leaving it to the chart.
  return false;
}

void TMultiSelectorTool::ApplyShapePosition(const IChartPartLocator& locator) {
  // Annotations take their stored place from the locator. The legend and titles switch to a custom
  // position at the pixel corner; either way the chart is then told it changed.
  if (m_shape.Annotation) {
    // Placed anew at this size, with its place in the plot area for others.
    const TAnnotationPlace place = locator.AnnotationPlace(m_shapeLeft, m_shapeTop);
    m_shape.Annotation->Left = place.Left;
    m_shape.Annotation->Top = place.Top;
    m_shape.Annotation->Anchor = place.Anchor;
  } else if (m_shape.Legend) {
    m_shape.Legend->CustomPosition = true;
    m_shape.Legend->Left = m_shapeLeft;
    m_shape.Legend->Top = m_shapeTop;
  } else if (m_shape.Title) {
    m_shape.Title->CustomPosition = true;
    m_shape.Title->Left = m_shapeLeft;
    m_shape.Title->Top = m_shapeTop;
  }
  m_chart.Changed();
}

bool TMultiSelectorTool::MouseMove(int x, int y, const IChartPartLocator& locator, bool* showCursor) {
  // Cleared first, so the caller sees false on every path that does not set it.
  if (showCursor) *showCursor = false;
  if (!Active) return false;
  if (m_dragPossible) {
    bool changed = false;
    // Until the first real move, each axis ignores changes of up to 2 pixels. Example: with left
    // at 100, a pointer wanting 102 changes nothing, while 103 moves it; after that every pixel is
    // followed.
    auto follow = [&](int wanted, int& current) {
      if (wanted == current) return;
      if (!m_moved && std::abs(wanted - current) <= kDragJitter) return;
      current = wanted;
      changed = true;
    };
    follow(x + m_offsetX, m_shapeLeft);
    follow(y + m_offsetY, m_shapeTop);
    if (changed) {
      m_moved = true;
      ApplyShapePosition(locator);
    }
    // OnDragging fires on every move while a drag is armed, even when the shape stayed put.
    if (OnDragging) OnDragging(*this);
    return true;
  }
  if (m_resizing) {
    m_resized = true;
    // The pointer position becomes the control's new width and height.
    if (ResizeControl) ResizeControl(x, y);
    if (OnResizing) OnResizing(*this);
    return true;
  }
  // With a cursor set, a move over an annotation or over any part but the background and the frame
  // area asks for the cursor and is kept from the chart.
  if (Cursor != 0) {
    bool over = locator.AnnotationAt(x, y) != nullptr;
    if (!over) {
      const TChartPart part = locator.PartAt(x, y).Part;
      over = part != TChartPart::None && part != TChartPart::ChartRect;
    }
    if (over) {
      if (showCursor) *showCursor = true;
      return true;
    }
  }
  return false;
}

void TMultiSelectorTool::MouseUp() {
  const bool moved = m_dragPossible && m_moved;
  const bool resized = m_resizing && m_resized;
  // Flags are cleared before the events, so handlers see no drag or resize in progress. A press
  // that never moved reports nothing.
  m_dragPossible = m_moved = m_resizing = m_resized = false;
  if (moved && OnDragged) OnDragged(*this);
  if (resized && OnResized) OnResized(*this);
}

// ===========================================================================
// Helpers
// ===========================================================================

TMultiSelectorTool* FindMultiSelector(const TChart& chart) {
  for (size_t i = 0; i < chart.ToolCount(); ++i)
    if (auto* s = dynamic_cast<TMultiSelectorTool*>(chart.ToolAt(i))) return s;
  return nullptr;
}

TMultiSelectorTool& EnsureMultiSelector(TChart& chart) {
  if (TMultiSelectorTool* s = FindMultiSelector(chart)) return *s;
  // Made before it is added, so its constructor has already chained onto the chart's OnChanged.
  auto tool = std::make_unique<TMultiSelectorTool>(chart);
  tool->SetAllowMultiSelect(true);
  tool->AllowRightSelect = true;
  return *static_cast<TMultiSelectorTool*>(chart.AddTool(std::move(tool)));
}

std::vector<size_t> HandlePointIndices(const std::vector<double>& x, double axisMin, double axisMax) {
  std::vector<size_t> out;
  const size_t count = x.size();
  // The start test is negated, so NaN values fail it and are skipped.
  size_t first = 0;
  while (first < count && !(x[first] >= axisMin)) ++first;
  if (first == count) return out;
  // This scan starts again from index 0, not from first.
  size_t end = 0;
  while (end < count && !(x[end] >= axisMax)) ++end;
  const long long last = end < count ? static_cast<long long>(end) - 1 : static_cast<long long>(count) - 1;
  if (last < static_cast<long long>(first)) return out;
  // When the range holds a single point, n is the whole count, but the loop still yields only that
  // point. Example: first 10 and last 710 give n = 700 and k = 20, so handles sit at 10, 30, …,
  // 710.
  const size_t n = static_cast<size_t>(last) == first ? count : static_cast<size_t>(last) - first;
  const size_t k = n < 36 ? 1 : n / 35;
  for (size_t i = first; i <= static_cast<size_t>(last); i += k) out.push_back(i);
  return out;
}

}  // namespace curvella
