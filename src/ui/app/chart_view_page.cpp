/*
 * TChartViewPage is the IChartPage that wraps a TChartView filling the page with no margins.
 * Selector, zoom, range and preference calls are passed to the view, and the view's signals become
 * the page's callbacks. Each callback is checked before it is called, because the window may
 * assign it later. Every method first checks m_view; without a view it does nothing or returns
 * part 0, null or an empty range. SelectPart looks for a part on screen and sends the view a
 * synthetic left click there.
 */
#include "ui/app/chart_view_page.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/chart/multi_selector.h"
#include "core/model/plot.h"
#include "ui/chart/chart_view.h"

namespace curvella::ui {

IChartPage* CreateChartPage(TPlot& plot, QWidget* parent) { return new TChartViewPage(plot, parent); }

TChartViewPage::TChartViewPage(TPlot& plot, QWidget* parent) : QWidget(parent), m_plot(&plot) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_view = new TChartView(plot, this);
  layout->addWidget(m_view);
  // Focusing the page moves the focus to the view.
  setFocusProxy(m_view);
  connect(m_view, &TChartView::SelectionChanged, this, [this] {
    if (OnSelected) OnSelected();
  });
  connect(m_view, &TChartView::ScrollStarted, this, [this] {
    if (OnScrolled) OnScrolled();
  });
  connect(m_view, &TChartView::ContextMenuRequested, this, [this](const QPoint& pos) {
    if (OnRightButtonUp) OnRightButtonUp(pos);
  });
  connect(m_view, &TChartView::MouseReleased, this, [this] {
    if (OnMouseUp) OnMouseUp();
  });
  // The part number carried by the signal is dropped; the window reads SelectedPart instead.
  connect(m_view, &TChartView::PartDoubleClicked, this, [this](int) {
    if (OnDoubleClick) OnDoubleClick();
  });
}

// Deleting the child view also removes it from the layout; the plot pointer is forgotten.
void TChartViewPage::Detach() {
  delete m_view;
  m_plot = nullptr;
}

int TChartViewPage::SelectedPart() const { return m_view ? static_cast<int>(m_view->Selector().Part()) : cpBackground; }

TChartAxis* TChartViewPage::SelectedAxis() const {
  const int part = SelectedPart();
  // Only parts 2 (axis) and 10 (axis title) report an axis.
  return m_view && (part == cpAxis || part == cpAxisTitle) ? m_view->Selector().Axis() : nullptr;
}

TAnnotationTool* TChartViewPage::SelectedAnnotation() const {
  // An annotation is reported only while the selected part is 0, the background.
  return m_view && SelectedPart() == cpBackground ? m_view->Selector().Annotation() : nullptr;
}

IAnnotationSelector* TChartViewPage::AnnotationSelector() { return m_view ? &m_view->Selector() : nullptr; }

void TChartViewPage::SelectPart(int part, TChartAxis* axis, TAnnotationTool* annotation) {
  if (!m_view) return;
  // Annotations are selected directly, with no click.
  if (annotation) return m_view->Selector().SelectAnnotation(annotation);
  // A click where the view shows that part, as the user would select it.
  const QSize size = m_view->size();
  // Probes every third pixel from 2, row by row: a 10x8 view is tested at x 2, 5, 8 and y 2, 5.
  // The first hit wins; if nothing matches, nothing happens.
  for (int y = 2; y < size.height(); y += 3)
    for (int x = 2; x < size.width(); x += 3) {
      const TPartHit hit = m_view->PartAt(QPoint(x, y));
      // When an axis is given, the hit must be on that axis as well as of that part.
      if (static_cast<int>(hit.Part) != part || (axis && hit.Axis != axis)) continue;
      const QPointF at(x, y);
      // A press and a release at the same point, with local and global positions, sent
      // synchronously so the selection has changed when this returns.
      QMouseEvent press(QEvent::MouseButtonPress, at, m_view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(m_view, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, at, m_view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
      QApplication::sendEvent(m_view, &release);
      return;
    }
}

void TChartViewPage::SelectOnly(TLineSeries* series) {
  if (m_view) m_view->Selector().SelectSeries(series);
}

void TChartViewPage::SelectAllVisible() {
  if (m_view) m_view->Selector().SelectAllVisible();
}

void TChartViewPage::InvertSelection() {
  if (m_view) m_view->Selector().InvertSelection();
}

void TChartViewPage::ClearSelection() {
  if (m_view) m_view->Selector().ClearSelection();
}

void TChartViewPage::Unselect(TLineSeries* series) {
  if (m_view) m_view->Selector().UnselectSeries(series);
}

void TChartViewPage::ZoomPercent(bool horizontal, double percent) {
  if (m_view) m_view->ZoomPercent(percent, horizontal ? TZoomDirection::Horizontal : TZoomDirection::Vertical);
}

TVisibleRange TChartViewPage::VisibleRangeX() const {
  if (!m_view) return {};
  // The bottom axis's current minimum and maximum.
  const auto& div = m_view->Layout().Bottom.Div;
  return {div.Min, div.Max};
}

TVisibleRange TChartViewPage::VisibleRangeY() const {
  if (!m_view) return {};
  // The left axis's current minimum and maximum.
  const auto& div = m_view->Layout().Left.Div;
  return {div.Min, div.Max};
}

void TChartViewPage::SetPointHints(bool on) {
  if (m_view) m_view->SetHintsEnabled(on);
}

void TChartViewPage::ApplyPreferences(bool animatedZoom, bool scrollAxesByMouse) {
  if (m_view) m_view->ApplyPreferences(animatedZoom, scrollAxesByMouse);
}

// The factors are not used here; the view is only repainted.
void TChartViewPage::SetFactors(int, int) { Repaint(); }

void TChartViewPage::PlaceNewAnnotation(TAnnotationTool& note) {
  if (!m_view) return;
  // The place is computed from the current layout and copied into the note's left, top and anchor.
  const TAnnotationPlace place = NewAnnotationPlace(m_view->Layout());
  note.Left = place.Left;
  note.Top = place.Top;
  note.Anchor = place.Anchor;
}

void TChartViewPage::Repaint() {
  if (m_view) m_view->ContentChanged();
}

}  // namespace curvella::ui
