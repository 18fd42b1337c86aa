// The chart widget of one diagram: paints through TChartPainter and turns the
// mouse into selection (the diagram's multi-selector), zoom with a rubber
// band, scrolling with the right button, axis scrolling, point hints and the
// vertical cursor line that point picking uses.
#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

#include "core/chart/multi_selector.h"
#include "core/undo/chart_commands.h"
#include "ui/chart/chart_painter.h"
#include "ui/chart/chart_zoom.h"

namespace curvella {
class TPlot;
}

namespace curvella::ui {

class TChartHitTester;

class TChartView : public QWidget {
  Q_OBJECT
public:
  // The view repaints on the chart's OnChanged (chained onto any handler
  // already there) and makes the chart's multi-selector if it has none.
  explicit TChartView(TPlot& plot, QWidget* parent = nullptr);
  ~TChartView() override;

  TPlot& Plot() const { return m_plot; }
  TMultiSelectorTool& Selector() const { return *m_selector; }
  TChartPainter& Painter() { return m_painter; }
  // The layout of the last paint (made now if the view was never painted).
  const TChartLayout& Layout();
  TPartHit PartAt(const QPoint& pos);

  // ---- zoom and scroll ----
  void ZoomToRect(const QRectF& pixels);
  void UndoZoom();  // automatic limits on both axes
  void ZoomPercent(double percent, TZoomDirection direction = TZoomDirection::Both);
  void ScrollBy(const QPoint& pixels);
  // Preferences: animated zoom, and axis-scroll tools on both axes.
  void ApplyPreferences(bool animatedZoom, bool scrollAxesByMouse);
  void SetAnimatedZoom(bool on) { m_animatedZoom = on; }
  bool AnimatedZoom() const { return m_animatedZoom; }
  bool ZoomAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

  // ---- point hints and the cursor line ----
  void SetHintsEnabled(bool on) { m_hints = on; }
  bool HintsEnabled() const { return m_hints; }
  // The hint for a pixel: "X: ..., Y: ..." of the nearest point, or empty.
  QString HintTextAt(const QPoint& pos);
  void StartCursorLine(const QColor& color = Qt::red);
  void StopCursorLine();
  bool CursorLineActive() const { return m_cursorLine; }
  double XValueAt(int x);
  double YValueAt(int y);

public slots:
  // Values of a graph changed: the model announces those only to the window.
  void DataChanged() { ContentChanged(); }
  // Something drawn in the chart changed: the next paint draws it anew.
  void ContentChanged() {
    m_frameValid = false;
    update();
  }

signals:
  void SelectionChanged();
  void PartDoubleClicked(int part);
  // A right click that did not scroll.
  void ContextMenuRequested(const QPoint& globalPos);
  // Any button released over the chart, after ContextMenuRequested.
  void MouseReleased();
  void ScrollStarted();
  void LimitsChanged();
  void ShapeDragged();
  void ChartResized(const QSize& size);
  void CursorLinePicked(double x);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  enum class TDrag { None, Zoom, Scroll, AxisScroll };
  TChartHitTester HitTester();
  void SetLimits(const TAxisLimits& target, bool x, bool y, bool automatic);
  void UpdateHint(const QPoint& pos);

  TPlot& m_plot;
  TMultiSelectorTool* m_selector;
  // The place of the shape a press may drag, recorded once it has moved.
  std::unique_ptr<TChartFormatCommand> m_moveStep;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
  TChartPainter m_painter;
  // The chart as last drawn, kept while only the zoom rectangle or the cursor
  // line moves over it: a dense line can take longer to draw than a frame lasts.
  QImage m_frame;
  bool m_frameValid = false;
  bool m_laidOut = false;
  int m_layoutFactorX = 0, m_layoutFactorY = 0;  // the factors the layout was made with

  TDrag m_drag = TDrag::None;
  QPoint m_pressPos, m_mousePos;
  TChartLayout m_pressLayout;
  const TChartAxis* m_scrollAxis = nullptr;
  bool m_scrolled = false;

  bool m_animatedZoom = false;
  QVariantAnimation m_animation;
  TAxisLimits m_animFrom, m_animTo;
  bool m_animX = true, m_animY = true, m_animAutomatic = false;

  bool m_hints = true;
  bool m_cursorLine = false;
  QColor m_cursorColor = Qt::red;
};

}  // namespace curvella::ui
