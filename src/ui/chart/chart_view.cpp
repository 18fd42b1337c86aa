/*
 * A widget that shows one plot through one TChartPainter and turns mouse input into selector
 * actions, zooms, scrolls, value hints and a cursor line. Layout keeps the painter's last layout
 * and reruns it only after a chart notification, a size change or a change of the plot's factors;
 * the hit tester, value conversions and zoom limits all go through it. Each press goes first to
 * the multi-selector, and the view starts its own zoom band or scroll only when the selector
 * declines. Limit changes go through SetLimits, which animates them when that preference is on.
 * During a zoom band or a cursor line, paintEvent reuses a cached picture of the chart and draws
 * only the overlay.
 */
#include "ui/chart/chart_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

#include "core/model/graph.h"
#include "core/model/plot.h"
#include "ui/chart/chart_hit_test.h"
#include "ui/chart/chart_tools.h"
#include "ui/chart/paint_style.h"

namespace curvella::ui {

namespace {
constexpr int kMinZoomPixels = 8;  // a smaller rubber band is a click with a shaky hand
constexpr int kZoomAnimationMs = 250;
// In logical pixels around the mouse.
constexpr double kHintReach = 3;

// Any other button counts as the left one.
TMouseButton ToButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return TMouseButton::Right;
    case Qt::MiddleButton: return TMouseButton::Middle;
    default: return TMouseButton::Left;
  }
}
}  // namespace

// ===========================================================================
// Life
// ===========================================================================

TChartView::TChartView(TPlot& plot, QWidget* parent)
    : QWidget(parent), m_plot(plot), m_selector(&EnsureMultiSelector(plot.Chart())) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setMinimumSize(80, 60);

  // Each callback checks this QPointer, so a selector that outlives the view does nothing with it;
  // the destructor also clears them.
  QPointer<TChartView> self(this);
  m_selector->OnRepaint = [self] {
    if (self) self->ContentChanged();
  };
  m_selector->OnSelected = [self](TMultiSelectorTool&) {
    if (self) emit self->SelectionChanged();
  };
  m_selector->OnDragged = [self](TMultiSelectorTool&) {
    if (!self) return;
    // The move step made at the press goes into the history; once moved the pointer is empty, so a
    // second call appends nothing.
    if (TKavHistory* history = self->m_plot.History(); history && self->m_moveStep)
      history->Append(std::move(self->m_moveStep));
    emit self->ShapeDragged();
  };
  m_selector->ResizeControl = [self](int w, int h) {
    // The requested size never goes below the widget's minimum of 80 by 60.
    if (self) self->resize(std::max(w, self->minimumWidth()), std::max(h, self->minimumHeight()));
  };
  m_selector->OnResized = [self](TMultiSelectorTool&) {
    if (self) emit self->ChartResized(self->size());
  };

  TChart& chart = plot.Chart();
  // The lambda holds this raw, so the weak pointer tells whether the view still exists; the
  // earlier handler is chained so other listeners still hear of changes.
  std::weak_ptr<int> alive = m_alive;
  chart.OnChanged = [this, alive, previous = std::move(chart.OnChanged)] {
    if (!alive.expired()) {
      // Forces the next Layout to run again.
      m_laidOut = false;
      ContentChanged();
    }
    if (previous) previous();
  };

  m_animation.setDuration(kZoomAnimationMs);
  m_animation.setStartValue(0.0);
  m_animation.setEndValue(1.0);
  m_animation.setEasingCurve(QEasingCurve::OutCubic);
  connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    // Values reported while the animation is not running are ignored; the finished handler sets
    // the final limits.
    if (m_animation.state() != QAbstractAnimation::Running) return;
    ApplyLimits(m_plot.Chart(), Interpolate(m_pressLayout, m_animFrom, m_animTo, v.toDouble()), m_animX, m_animY);
  });
  connect(&m_animation, &QVariantAnimation::finished, this, [this] {
    // Automatic limits are restored as automatic, not pinned to the values the animation ended at.
    if (m_animAutomatic) RestoreAutomaticLimits(m_plot.Chart());
    else ApplyLimits(m_plot.Chart(), m_animTo, m_animX, m_animY);
    emit LimitsChanged();
  });
}

TChartView::~TChartView() {
  // Stopped first so no animation handler touches the chart during destruction.
  m_animation.stop();
  m_selector->OnRepaint = nullptr;
  m_selector->OnSelected = nullptr;
  m_selector->OnDragged = nullptr;
  m_selector->ResizeControl = nullptr;
  m_selector->OnResized = nullptr;
}

TChartHitTester TChartView::HitTester() {
  // The layout is refreshed first, so hit tests match what is on screen.
  Layout();
  return TChartHitTester(m_plot.Chart(), m_painter);
}

const TChartLayout& TChartView::Layout() {
  // The factors change without a chart notification (they belong to the diagram).
  if (!m_laidOut || m_painter.LastLayout().Bounds != QRectF(rect()) || m_layoutFactorX != m_plot.FactorX ||
      m_layoutFactorY != m_plot.FactorY) {
    TPaintOptions options;
    options.FactorX = m_plot.FactorX;
    options.FactorY = m_plot.FactorY;
    options.Locale = locale();
    m_painter.Layout(this, rect(), m_plot.Chart(), options);
    m_laidOut = true;
    m_layoutFactorX = m_plot.FactorX;
    m_layoutFactorY = m_plot.FactorY;
  }
  return m_painter.LastLayout();
}

TPartHit TChartView::PartAt(const QPoint& pos) { return HitTester().PartAt(pos.x(), pos.y()); }

// ===========================================================================
// Zoom and scroll
// ===========================================================================

void TChartView::SetLimits(const TAxisLimits& target, bool x, bool y, bool automatic) {
  // A running animation jumps to its end, so its target is applied before the new one starts.
  if (m_animation.state() == QAbstractAnimation::Running) m_animation.setCurrentTime(m_animation.duration());
  // Animated only when the preference is on and the widget is visible; otherwise the limits apply
  // at once.
  if (m_animatedZoom && isVisible()) {
    m_pressLayout = Layout();
    m_animFrom = CurrentLimits(m_pressLayout);
    m_animTo = target;
    m_animX = x;
    m_animY = y;
    m_animAutomatic = automatic;
    m_animation.start();
    return;
  }
  if (automatic) RestoreAutomaticLimits(m_plot.Chart());
  else ApplyLimits(m_plot.Chart(), target, x, y);
  emit LimitsChanged();
}

// The pixel rectangle is turned into limits through the current layout.
void TChartView::ZoomToRect(const QRectF& pixels) { SetLimits(RectLimits(Layout(), pixels), true, true, false); }

// Animates toward the automatic limits, then restores them as automatic.
void TChartView::UndoZoom() { SetLimits(AutomaticLimits(m_plot.Chart(), Layout()), true, true, true); }

void TChartView::ZoomPercent(double percent, TZoomDirection direction) {
  // 100 percent changes nothing; zero, negative and NaN percentages are rejected by the negated
  // test.
  if (percent == 100 || !(percent > 0)) return;
  // Vertical zooming leaves X unchanged and Horizontal leaves Y; any other direction changes both.
  SetLimits(PercentLimits(Layout(), percent, direction), direction != TZoomDirection::Vertical,
            direction != TZoomDirection::Horizontal, false);
}

void TChartView::ScrollBy(const QPoint& pixels) {
  // Scrolling applies at once, without animation.
  ApplyLimits(m_plot.Chart(), ScrollLimits(Layout(), QPointF(pixels), true, true), true, true);
  emit LimitsChanged();
}

void TChartView::ApplyPreferences(bool animatedZoom, bool scrollAxesByMouse) {
  m_animatedZoom = animatedZoom;
  SetAxisScrollTools(m_plot.Chart(), scrollAxesByMouse);
}

// ===========================================================================
// Hints and the cursor line
// ===========================================================================

double TChartView::XValueAt(int x) { return Layout().Bottom.Map.Invert(x); }
// Pixels are turned into values by inverting the axis maps of the current layout.
double TChartView::YValueAt(int y) { return Layout().Left.Map.Invert(y); }

QString TChartView::HintTextAt(const QPoint& pos) {
  // Half a pixel moves the mouse position to the centre of its pixel.
  const TPartHit hit = HitTester().SeriesNear(QPointF(pos) + QPointF(0.5, 0.5), kHintReach);
  // A hint needs a hit on a line that has a graph and a point index.
  if (hit.Part != TChartPart::Series || !hit.Series || !hit.Series->Graph() || hit.PointIndex < 0) return {};
  const TGraph& g = *hit.Series->Graph();
  const size_t i = static_cast<size_t>(hit.PointIndex);
  // An index beyond the graph's values gives no hint.
  if (i >= g.ValueCount()) return {};
  TAxisContext context;
  context.Decimal = locale().decimalPoint().toStdString();
  context.Group = LabelGroupSeparator(locale());
  const TChart& chart = m_plot.Chart();
  // Copied before Time is set, so each axis formats its value with its own time flag.
  TAxisContext yContext = context;
  context.Time = chart.ShowsTime(chart.BottomAxis);
  yContext.Time = chart.ShowsTime(chart.LeftAxis);
  return QStringLiteral("X: %1   Y: %2")
      .arg(AxisLabelText(chart.BottomAxis, g.ValueX(i), context), AxisLabelText(chart.LeftAxis, g.ValueY(i), yContext));
}

void TChartView::UpdateHint(const QPoint& pos) {
  const QString text = HintTextAt(pos);
  if (text.isEmpty()) QToolTip::hideText();
  else QToolTip::showText(mapToGlobal(pos), text, this);
}

void TChartView::StartCursorLine(const QColor& color) {
  // The chart is repainted so the overlay path and the cached picture take over.
  m_cursorLine = true;
  m_cursorColor = color;
  ContentChanged();
}

void TChartView::StopCursorLine() {
  m_cursorLine = false;
  ContentChanged();
}

// ===========================================================================
// Events
// ===========================================================================

void TChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TPaintOptions options;
  options.Selector = m_selector;
  options.Locale = locale();
  // While a zoom band or cursor line is showing, only the overlay changes, so the chart comes from
  // the cached picture.
  const bool overlayOnly = m_drag == TDrag::Zoom || m_cursorLine;
  const qreal ratio = devicePixelRatioF();
  const QSize frameSize = (QSizeF(size()) * ratio).toSize();
  if (!overlayOnly) {
    // A full paint drops the picture, so the next overlay paint rebuilds it from the current
    // chart.
    m_frameValid = false;
    m_frame = QImage();
    m_painter.Paint(painter, rect(), m_plot, options);
  } else {
    // The picture is rebuilt when invalid or when its size in device pixels changed; a 400 by 300
    // widget at a ratio of 1.5 needs 600 by 450.
    if (!m_frameValid || m_frame.size() != frameSize) {
      m_frame = QImage(frameSize, QImage::Format_ARGB32_Premultiplied);
      m_frame.setDevicePixelRatio(ratio);
      // Text in the picture gets the size it has on the screen.
      m_frame.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
      // Dots per inch over 0.0254 metres per inch: 96 dpi gives about 3780 dots per metre.
      m_frame.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
      QPainter framePainter(&m_frame);
      m_painter.Paint(framePainter, rect(), m_plot, options);
      m_frameValid = true;
    }
    painter.drawImage(QPoint(0, 0), m_frame);
  }
  const TChartLayout& l = m_painter.LastLayout();
  // Paint has just laid the chart out, so Layout need not run again until something changes.
  m_laidOut = true;
  m_layoutFactorX = m_plot.FactorX;
  m_layoutFactorY = m_plot.FactorY;
  // The overlay is drawn without antialiasing so its one-pixel lines land on whole pixels.
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (m_drag == TDrag::Zoom) {
    // Grey small dots, as the diagram's zoom pen is.
    QPen pen(QColor(128, 128, 128), 1);
    pen.setDashPattern({1, 1});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Normalized so that a band dragged in any direction draws correctly.
    painter.drawRect(QRect(m_pressPos, m_mousePos).normalized());
  }
  // The cursor line shows only while the mouse is inside the plot area, and it stops one pixel
  // above the plot's bottom edge.
  if (m_cursorLine && l.Plot.contains(QPointF(m_mousePos) + QPointF(0.5, 0.5))) {
    painter.setPen(QPen(m_cursorColor, 1));
    painter.drawLine(QPoint(m_mousePos.x(), static_cast<int>(l.Plot.top())),
                     QPoint(m_mousePos.x(), static_cast<int>(l.Plot.bottom()) - 1));
  }
}

void TChartView::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  m_pressPos = m_mousePos = pos;
  m_scrolled = false;
  m_drag = TDrag::None;
  // In cursor-line mode a left click only picks the X value under the mouse.
  if (m_cursorLine && e->button() == Qt::LeftButton) {
    emit CursorLinePicked(XValueAt(pos.x()));
    return;
  }
  const TChartHitTester tester = HitTester();
  TMouseInput in;
  in.X = pos.x();
  in.Y = pos.y();
  in.Button = ToButton(e->button());
  in.Ctrl = e->modifiers().testFlag(Qt::ControlModifier);
  in.ControlWidth = width();
  in.ControlHeight = height();
  // A step left over from an earlier press is dropped.
  m_moveStep.reset();
  if (m_selector->MouseDown(in, tester)) {  // a drag or resize owns this press
    // The step is prepared at the start of the drag and goes into the history when the selector
    // reports the drag.
    if (m_selector->Dragging()) m_moveStep = TChartFormatCommand::ForMove(m_plot.Chart(), m_selector->Shape());
    return;
  }

  const QRectF plot = m_painter.LastLayout().Plot;
  // Tested at the centre of the pressed pixel.
  const bool inPlot = plot.contains(QPointF(pos) + QPointF(0.5, 0.5));
  if (e->button() == Qt::LeftButton) {
    const TPartHit hit = tester.PartAt(pos.x(), pos.y());
    const TAxisScrollTool* tool =
        hit.Part == TChartPart::Axis ? FindAxisScrollTool(m_plot.Chart(), hit.Axis) : nullptr;
    // An axis-scroll tool that exists but is inactive lets the press fall through to zooming when
    // it is inside the plot.
    if (tool && tool->Active) {
      m_drag = TDrag::AxisScroll;
      m_scrollAxis = hit.Axis;
      // Scrolling is computed from this snapshot and the total mouse movement, not step by step.
      m_pressLayout = m_painter.LastLayout();
    } else if (inPlot) {
      m_drag = TDrag::Zoom;
    }
  } else if (e->button() == Qt::RightButton && inPlot) {
    m_drag = TDrag::Scroll;
    m_pressLayout = m_painter.LastLayout();
  }
}

void TChartView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  m_mousePos = pos;
  bool showCursor = false;
  // A drag of the view's own (zoom band, scrolling) leaves the selector
  // nothing to follow; asking it what lies under the mouse would rebuild each
  // line's geometry at every step of a scroll.
  if (m_drag == TDrag::None && m_selector->MouseMove(pos.x(), pos.y(), HitTester(), &showCursor)) {
    if (showCursor) setCursor(static_cast<Qt::CursorShape>(m_selector->Cursor));
    return;
  }
  // Only reached when the selector declined the move or a view drag is running.
  unsetCursor();
  const QPoint delta = pos - m_pressPos;
  switch (m_drag) {
    case TDrag::Zoom: update(); break;
    case TDrag::Scroll:
    case TDrag::AxisScroll: {
      // No scroll and no ScrollStarted until the mouse actually moves.
      if (delta.isNull() && !m_scrolled) break;
      if (!m_scrolled) {
        m_scrolled = true;
        emit ScrollStarted();
      }
      // A plot scroll moves both axes; an axis scroll moves only the axis that was pressed.
      const bool x = m_drag == TDrag::Scroll || m_scrollAxis == &m_plot.Chart().BottomAxis;
      const bool y = m_drag == TDrag::Scroll || m_scrollAxis == &m_plot.Chart().LeftAxis;
      ApplyLimits(m_plot.Chart(), ScrollLimits(m_pressLayout, QPointF(delta), x, y), x, y);
      emit LimitsChanged();
      break;
    }
    case TDrag::None: break;
  }
  if (m_cursorLine) update();
  // Hints show only while no button is held and no cursor line is active.
  if (m_hints && e->buttons() == Qt::NoButton && !m_cursorLine) UpdateHint(pos);
}

void TChartView::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  // The selector is told of every release, including the ends of the view's own drags.
  m_selector->MouseUp();
  m_moveStep.reset();
  const TDrag drag = m_drag;
  m_drag = TDrag::None;
  if (drag == TDrag::Zoom && e->button() == Qt::LeftButton) {
    const QPoint d = pos - m_pressPos;
    // A drag up and to the left of at least 8 pixels in either direction undoes the zoom: (-10,
    // -3) undoes it. Any other band zooms only when both sides reach 8 pixels: (20, 5) does
    // nothing.
    if (d.x() < 0 && d.y() < 0 && std::max(-d.x(), -d.y()) >= kMinZoomPixels) UndoZoom();
    else if (std::abs(d.x()) >= kMinZoomPixels && std::abs(d.y()) >= kMinZoomPixels)
      ZoomToRect(QRectF(QPointF(m_pressPos), QPointF(pos)).normalized());
    update();
  }
  // A right click opens the context menu only if it did not scroll the chart.
  if (e->button() == Qt::RightButton && !m_scrolled) emit ContextMenuRequested(e->globalPosition().toPoint());
  emit MouseReleased();
}

void TChartView::mouseDoubleClickEvent(QMouseEvent* e) {
  // Reports the part the selector last recorded, as an int.
  if (e->button() == Qt::LeftButton) emit PartDoubleClicked(static_cast<int>(m_selector->Part()));
}

void TChartView::leaveEvent(QEvent*) {
  if (m_cursorLine) update();
}

}  // namespace curvella::ui
