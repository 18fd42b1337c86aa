/*
 * Draws a TPlot's chart with QPainter and keeps the page's own selection state (part, axis,
 * annotation) next to the series selection that the chart itself holds. Painting and hit testing
 * each recompute the layout from the widget size, font and plot, and map data to pixels with the
 * same linear formula, so a click lands on what was drawn. A right-button drag scrolls both axes
 * by writing new limits into the chart axes, and zooming does the same around the range centre.
 * The chart's OnChanged callback repaints the page until Detach clears it and drops the plot
 * pointer; the methods that use the plot check for it and return early.
 */
#include "ui/app/simple_chart_page.h"

#include <algorithm>
#include <cmath>

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/chart/chart.h"
#include "core/model/plot.h"
#include "ui/app/color_convert.h"

namespace curvella::ui {

// Index: selector, layout and ranges, painting, mouse, zoom.

// ===========================================================================
// selector
// ===========================================================================

class TSimpleChartPage::TSelector : public IAnnotationSelector {
public:
  explicit TSelector(TSimpleChartPage& page) : m_page(page) {}
  // The selector forwards to the page: an annotation is selected as the background part with no
  // axis, which is the only part for which SelectedAnnotation reports it.
  void SelectAnnotation(TAnnotationTool* tool) override { m_page.SelectPart(cpBackground, nullptr, tool); }
  void ClearSelection() override { m_page.ClearSelection(); }

private:
  TSimpleChartPage& m_page;
};

IChartPage* CreateChartPage(TPlot& plot, QWidget* parent) { return new TSimpleChartPage(plot, parent); }

TSimpleChartPage::TSimpleChartPage(TPlot& plot, QWidget* parent)
    : QWidget(parent), m_plot(&plot), m_selector(std::make_unique<TSelector>(*this)) {
  // Mouse tracking delivers moves with no button pressed; mouseMoveEvent ignores them unless the
  // right button is down.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  // paintEvent fills the whole rect with the Base colour first, so Qt need not erase the
  // background beforehand.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The callback holds the raw page pointer; Detach is what removes it again.
  plot.Chart().OnChanged = [this] { update(); };
}

// The diagram may be gone already; whoever removes a live diagram calls Detach first.
TSimpleChartPage::~TSimpleChartPage() = default;

void TSimpleChartPage::Detach() {
  // A second call does nothing.
  if (!m_plot) return;
  m_plot->Chart().OnChanged = nullptr;
  m_plot = nullptr;
  // The axis pointer may point into this chart (HitTest stores the address of BottomAxis or
  // LeftAxis), so it is dropped together with the plot.
  m_axis = nullptr;
  m_annotation = nullptr;
}

TChartAxis* TSimpleChartPage::SelectedAxis() const {
  // SelectPart stores any axis, so the getter filters by part: an axis counts only while an axis
  // or axis title is selected.
  return (m_part == cpAxis || m_part == cpAxisTitle) ? m_axis : nullptr;
}

TAnnotationTool* TSimpleChartPage::SelectedAnnotation() const { return m_part == cpBackground ? m_annotation : nullptr; }

IAnnotationSelector* TSimpleChartPage::AnnotationSelector() { return m_selector.get(); }

// The three values are stored as given, without checking that they agree; the chart's series
// selection is not touched.
void TSimpleChartPage::SelectPart(int part, TChartAxis* axis, TAnnotationTool* annotation) {
  m_part = part;
  m_axis = axis;
  m_annotation = annotation;
  update();
}

void TSimpleChartPage::SelectOnly(TLineSeries* series) {
  if (!m_plot) return;
  TChart& chart = m_plot->Chart();
  // The chart's selection is cleared first, so at most this series stays selected; with null
  // nothing is selected and m_part keeps its old value.
  chart.ClearSelection();
  if (series) {
    chart.SelectSeries(series);
    m_part = cpSeries;
  }
  update();
}

void TSimpleChartPage::SelectAllVisible() {
  if (!m_plot) return;
  TChart& chart = m_plot->Chart();
  chart.ClearSelection();
  for (size_t i = 0; i < chart.SeriesCount(); ++i)
    if (chart.SeriesAt(i)->Visible) chart.SelectSeries(chart.SeriesAt(i));
  // m_part becomes cpSeries only if at least one visible series was found; otherwise it keeps its
  // value.
  if (!chart.SelectedSeries().empty()) m_part = cpSeries;
  update();
}

void TSimpleChartPage::InvertSelection() {
  if (!m_plot) return;
  TChart& chart = m_plot->Chart();
  // The selection is copied because the chart's list is cleared next; every series not in the copy
  // is then selected, hidden ones included.
  const std::vector<TLineSeries*> before = chart.SelectedSeries();
  chart.ClearSelection();
  for (size_t i = 0; i < chart.SeriesCount(); ++i)
    if (std::find(before.begin(), before.end(), chart.SeriesAt(i)) == before.end()) chart.SelectSeries(chart.SeriesAt(i));
  if (!chart.SelectedSeries().empty()) m_part = cpSeries;
  update();
}

void TSimpleChartPage::ClearSelection() {
  if (m_plot) m_plot->Chart().ClearSelection();
  m_part = cpBackground;
  m_axis = nullptr;
  m_annotation = nullptr;
  update();
}

// The factors are powers of ten that the labels are divided by: with factor 3 a tick at 2500 reads
// 2.5.
void TSimpleChartPage::SetFactors(int factorX, int factorY) {
  m_factorX = factorX;
  m_factorY = factorY;
  update();
}

// ===========================================================================
// layout and ranges
// ===========================================================================

struct TSimpleChartPage::TLayout {
  // Title and Legend stay empty when not shown; paintEvent tests isEmpty and HitTest tests
  // contains on them.
  QRectF Plot;
  QRectF Legend;
  QRectF Title;
  TRange X, Y;
};

// An axis that is not automatic gives its fixed limits; otherwise the union of the visible graphs'
// extents is used. Graphs spanning 2..5 and 3..8 give 2..8, a single value 4 gives 3..5 so the
// span is never zero, and no visible graph gives 0..1.
TSimpleChartPage::TRange TSimpleChartPage::AxisRange(bool horizontal) const {
  TRange r{0, 1};
  if (!m_plot) return r;
  const TChartAxis& axis = horizontal ? m_plot->Chart().BottomAxis : m_plot->Chart().LeftAxis;
  if (!axis.Automatic()) return {axis.Minimum, axis.Maximum};
  // Both ends start beyond any finite value, so the first visible graph sets them; lo > hi
  // afterwards means none was visible.
  double lo = 1.7e308, hi = -1.7e308;
  for (size_t i = 0; i < m_plot->GraphCount(); ++i) {
    const TGraph* g = m_plot->GraphAt(i);
    if (!g->Series().Visible) continue;
    double a, b;
    if (horizontal) g->MinMaxX(a, b);
    else g->MinMaxY(a, b);
    lo = std::min(lo, a);
    hi = std::max(hi, b);
  }
  if (lo > hi) return r;
  if (lo == hi) return {lo - 1, hi + 1};
  return {lo, hi};
}

// Space is handed out top-down: a title band across the full width, then the legend at the right
// edge below it, then the plot area takes the rest. On the left it leaves room for a label as wide
// as "-0.000000", and at the bottom about 2.6 font heights for the tick labels and axis title.
// With a font height of 10, a two-line title takes 28 pixels and the plot starts at 12 + 28 + 4 +
// 6 = 50.
TSimpleChartPage::TLayout TSimpleChartPage::ComputeLayout() const {
  TLayout l;
  const QFontMetricsF fm(font());
  const double pad = 12;
  double top = pad, right = width() - pad;
  if (m_plot && m_plot->Chart().Title.Visible && !m_plot->Chart().Title.Lines.empty()) {
    const double h = fm.height() * 1.4 * m_plot->Chart().Title.Lines.size();
    l.Title = QRectF(0, top, width(), h);
    top += h + 4;
  }
  if (m_plot && m_plot->Chart().Legend.Visible && m_plot->GraphCount() > 0) {
    double w = 0;
    for (size_t i = 0; i < m_plot->GraphCount(); ++i)
      w = std::max(w, fm.horizontalAdvance(QString::fromStdString(m_plot->GraphAt(i)->Title())));
    // The widest title plus 44 pixels for the sample line and margins, capped at 35% of the
    // widget: a widest title of 100 in an 800-pixel page gives 144.
    w = std::min(w + 44, width() * 0.35);
    const double h = fm.height() * 1.5 * m_plot->GraphCount() + 12;
    l.Legend = QRectF(right - w, top + 8, w, h);
    right -= w + 14;
  }
  const double left = pad + fm.horizontalAdvance(QStringLiteral("-0.000000")) + 14;
  const double bottom = height() - pad - fm.height() * 2.6;
  // normalized keeps the rect valid when the widget is too small for the margins; paintEvent then
  // skips drawing below 10 pixels.
  l.Plot = QRectF(QPointF(left, top + 6), QPointF(right, bottom)).normalized();
  l.X = AxisRange(true);
  l.Y = AxisRange(false);
  return l;
}

namespace {

// The raw step span / maxTicks is rounded up to 1, 2, 2.5, 5 or 10 times a power of ten. For span
// 7 and 4 ticks: raw 1.75, magnitude 1, f 1.75, step 2.
double NiceStep(double span, int maxTicks) {
  const double raw = span / std::max(1, maxTicks);
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / mag;
  return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5 ? 2.5 : f <= 5 ? 5 : 10) * mag;
}

// The value is divided by 10^factor, and anything within 1e-12 of zero is snapped to 0 so
// accumulated rounding on a tick does not print as a tiny exponent; the text uses the current
// locale with 10 significant digits.
QString Label(double v, int factor) {
  if (factor != 0) v /= std::pow(10.0, factor);
  if (std::abs(v) < 1e-12) v = 0;
  return QLocale().toString(v, 'g', 10);
}

}  // namespace

// ===========================================================================
// painting
// ===========================================================================

void TSimpleChartPage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), palette().color(QPalette::Base));
  if (!m_plot) return;
  const TChart& chart = m_plot->Chart();
  const TLayout l = ComputeLayout();
  const QRectF& pr = l.Plot;
  // Below 10 pixels in either direction nothing but the background is drawn.
  if (pr.width() < 10 || pr.height() < 10) return;
  const QColor text = palette().color(QPalette::Text);
  const QColor gridColor(0xE3, 0xE6, 0xEA);

  // Both map linearly; mapY is flipped because pixel y grows downwards. With X 0..10 on a plot 100
  // pixels wide starting at 50, x = 2.5 maps to 75.
  auto mapX = [&](double x) { return pr.left() + (x - l.X.Min) / (l.X.Max - l.X.Min) * pr.width(); };
  auto mapY = [&](double y) { return pr.bottom() - (y - l.Y.Min) / (l.Y.Max - l.Y.Min) * pr.height(); };

  if (!l.Title.isEmpty()) {
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.25);
    f.setBold(true);
    p.setFont(f);
    p.setPen(text);
    QStringList lines;
    for (const auto& s : chart.Title.Lines) lines << QString::fromStdString(s);
    p.drawText(l.Title, Qt::AlignCenter, lines.join(QChar('\n')));
    p.setFont(font());
  }

  // Grid, ticks and labels.
  const QFontMetricsF fm(font());
  // About one tick per 90 pixels across and per 50 pixels down, never fewer than 2.
  const double stepX = NiceStep(l.X.Max - l.X.Min, std::max(2, int(pr.width() / 90)));
  const double stepY = NiceStep(l.Y.Max - l.Y.Min, std::max(2, int(pr.height() / 50)));
  p.setPen(QPen(gridColor, 1));
  // The first tick is the smallest multiple of the step not below the minimum, and the tiny
  // tolerance keeps a tick that lands on the maximum despite rounding: range 0.3..9.7 with step 2
  // gives 2, 4, 6, 8.
  for (double x = std::ceil(l.X.Min / stepX) * stepX; x <= l.X.Max + stepX * 1e-9; x += stepX) {
    const double px = mapX(x);
    if (chart.BottomAxis.Grid.Visible) p.drawLine(QPointF(px, pr.top()), QPointF(px, pr.bottom()));
  }
  for (double y = std::ceil(l.Y.Min / stepY) * stepY; y <= l.Y.Max + stepY * 1e-9; y += stepY) {
    const double py = mapY(y);
    if (chart.LeftAxis.Grid.Visible) p.drawLine(QPointF(pr.left(), py), QPointF(pr.right(), py));
  }
  p.setPen(text);
  if (chart.BottomAxis.Visible)
    for (double x = std::ceil(l.X.Min / stepX) * stepX; x <= l.X.Max + stepX * 1e-9; x += stepX) {
      const double px = mapX(x);
      p.drawLine(QPointF(px, pr.bottom()), QPointF(px, pr.bottom() + 4));
      p.drawText(QRectF(px - 60, pr.bottom() + 5, 120, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                 Label(x, m_factorX));
    }
  if (chart.LeftAxis.Visible)
    for (double y = std::ceil(l.Y.Min / stepY) * stepY; y <= l.Y.Max + stepY * 1e-9; y += stepY) {
      const double py = mapY(y);
      p.drawLine(QPointF(pr.left() - 4, py), QPointF(pr.left(), py));
      p.drawText(QRectF(0, py - fm.height() / 2, pr.left() - 7, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                 Label(y, m_factorY));
    }
  const QString titleX = QString::fromStdString(chart.BottomAxis.Title.Caption);
  if (chart.BottomAxis.Visible && !titleX.isEmpty())
    p.drawText(QRectF(pr.left(), pr.bottom() + fm.height() + 8, pr.width(), fm.height() * 1.4), Qt::AlignCenter,
               titleX);
  // The frame is drawn after the grid, so it covers grid lines that fall on the border.
  p.setPen(QPen(QColor(0x9A, 0xA0, 0xA6), 1));
  p.drawRect(pr);

  // Lines.
  p.save();
  // The clip reaches one pixel beyond the plot area, so lines on the border keep their full width
  // while data outside the range is cut off.
  p.setClipRect(pr.adjusted(-1, -1, 1, 1));
  const auto& selected = chart.SelectedSeries();
  for (size_t i = 0; i < m_plot->GraphCount(); ++i) {
    const TGraph* g = m_plot->GraphAt(i);
    const TLineSeries& s = g->Series();
    if (!s.Visible || g->ValueCount() == 0) continue;
    QPainterPath path;
    path.moveTo(mapX(g->ValueX(0)), mapY(g->ValueY(0)));
    for (size_t k = 1; k < g->ValueCount(); ++k) path.lineTo(mapX(g->ValueX(k)), mapY(g->ValueY(k)));
    const bool isSelected = std::find(selected.begin(), selected.end(), &s) != selected.end();
    // The series width (at least 1) plus 1.5 when selected or 0.6 otherwise, so selected lines are
    // drawn thicker.
    QPen pen(ToQColor(s.Format().Color), std::max(1, s.Format().LinePen.Width) + (isSelected ? 1.5 : 0.6));
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPath(path);
  }
  p.restore();

  // Legend.
  if (!l.Legend.isEmpty()) {
    p.setPen(QPen(QColor(0xC8, 0xCC, 0xD0), 1));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRoundedRect(l.Legend, 4, 4);
    double y = l.Legend.top() + 6;
    const double rowH = fm.height() * 1.5;
    // One row per graph in graph order; hidden series are greyed rather than left out.
    for (size_t i = 0; i < m_plot->GraphCount(); ++i, y += rowH) {
      const TLineSeries& s = m_plot->GraphAt(i)->Series();
      const QColor c = ToQColor(s.Format().Color);
      p.setPen(QPen(s.Visible ? c : QColor(0xBB, 0xBB, 0xBB), 2.5));
      p.drawLine(QPointF(l.Legend.left() + 8, y + rowH / 2), QPointF(l.Legend.left() + 28, y + rowH / 2));
      p.setPen(s.Visible ? text : QColor(0x99, 0x99, 0x99));
      p.drawText(QRectF(l.Legend.left() + 34, y, l.Legend.width() - 38, rowH), Qt::AlignVCenter | Qt::AlignLeft,
                 fm.elidedText(QString::fromStdString(s.Title()), Qt::ElideRight, l.Legend.width() - 40));
    }
  }
  // Only the legend and the title get a focus rectangle; for an axis or the frame r stays empty
  // and nothing is drawn.
  if (hasFocus() && m_part != cpSeries && m_part != cpBackground) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    const QRectF r = m_part == cpLegend ? l.Legend : m_part == cpTitle ? l.Title : QRectF();
    if (!r.isEmpty()) p.drawRect(r.adjusted(-2, -2, 2, 2));
  }
}

// ===========================================================================
// mouse
// ===========================================================================

void TSimpleChartPage::HitTest(const QPoint& pos, bool toggle) {
  // The order of the tests sets the priority: legend, title, the band below the plot (bottom
  // axis), the band left of it (left axis), then the lines. A click below and left of the plot
  // matches neither axis and falls through to the line search.
  if (!m_plot) return;
  const TLayout l = ComputeLayout();
  TChart& chart = m_plot->Chart();
  if (l.Legend.contains(pos)) return SelectPart(cpLegend, nullptr, nullptr);
  if (l.Title.contains(pos)) return SelectPart(cpTitle, nullptr, nullptr);
  if (pos.y() > l.Plot.bottom() && pos.x() >= l.Plot.left()) return SelectPart(cpAxis, &chart.BottomAxis, nullptr);
  if (pos.x() < l.Plot.left() && pos.y() <= l.Plot.bottom()) return SelectPart(cpAxis, &chart.LeftAxis, nullptr);
  // The nearest line within a few pixels.
  auto mapX = [&](double x) { return l.Plot.left() + (x - l.X.Min) / (l.X.Max - l.X.Min) * l.Plot.width(); };
  auto mapY = [&](double y) { return l.Plot.bottom() - (y - l.Y.Min) / (l.Y.Max - l.Y.Min) * l.Plot.height(); };
  TLineSeries* best = nullptr;
  // Only segments within 5 pixels qualify, and each closer one replaces the previous best.
  double bestDist = 5;
  for (size_t i = 0; i < m_plot->GraphCount(); ++i) {
    TGraph* g = m_plot->GraphAt(i);
    if (!g->Series().Visible) continue;
    for (size_t k = 1; k < g->ValueCount(); ++k) {
      const QPointF a(mapX(g->ValueX(k - 1)), mapY(g->ValueY(k - 1))), b(mapX(g->ValueX(k)), mapY(g->ValueY(k)));
      const QPointF ab = b - a, ap = QPointF(pos) - a;
      const double len2 = QPointF::dotProduct(ab, ab);
      // The click is projected onto the segment with t clamped to 0..1, so past either end the
      // distance is to the endpoint; a zero-length segment uses its start. Segment (0,0)-(10,0)
      // and click (4,3) give t 0.4 and distance 3.
      const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(ap, ab) / len2, 0.0, 1.0) : 0.0;
      const QPointF d = a + t * ab - QPointF(pos);
      const double dist = std::hypot(d.x(), d.y());
      if (dist < bestDist) {
        bestDist = dist;
        best = &g->Series();
      }
    }
  }
  // A miss clears the series selection unless Ctrl is held; the part becomes the background inside
  // the plot area and the frame outside it, and OnSelected is not called.
  if (!best) {
    if (!toggle) chart.ClearSelection();
    return SelectPart(l.Plot.contains(pos) ? cpBackground : cpFrame, nullptr, nullptr);
  }
  // With Ctrl a selected series is unselected and any other one added; a plain click selects only
  // that series.
  if (toggle && chart.IndexOfSeries(best) >= 0 &&
      std::find(chart.SelectedSeries().begin(), chart.SelectedSeries().end(), best) != chart.SelectedSeries().end())
    chart.UnselectSeries(best);
  else if (toggle) chart.SelectSeries(best);
  else SelectOnly(best);
  // Recomputed from the chart because a Ctrl-click may have emptied the selection.
  m_part = chart.SelectedSeries().empty() ? cpBackground : cpSeries;
  update();
  if (OnSelected) OnSelected();
}

void TSimpleChartPage::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // The anchor for the right-button drag in mouseMoveEvent.
  m_lastPos = event->pos();
  if (event->button() == Qt::RightButton) {
    m_rightDown = true;
    m_scrolled = false;
  }
  // The right button also hit-tests, so whatever handles OnRightButtonUp sees the part under the
  // mouse; Ctrl toggles only with the left button.
  if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
    HitTest(event->pos(), event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
}

void TSimpleChartPage::mouseMoveEvent(QMouseEvent* event) {
  if (!m_rightDown || !m_plot) return;
  const QPoint delta = event->pos() - m_lastPos;
  // A move under 3 pixels (Manhattan) does not start a scroll, and m_lastPos stays put until it
  // does, so a right click with a little jitter remains a click; once scrolling, every move
  // counts.
  if (!m_scrolled && delta.manhattanLength() < 3) return;
  m_lastPos = event->pos();
  const TLayout l = ComputeLayout();
  // The pixel delta becomes a data delta at the current scale. x is negated so the content follows
  // the mouse; y is not, since pixel y grows downwards. An X span of 10 over 500 pixels and a drag
  // of 50 pixels to the right move the range by -1.
  const double dx = -delta.x() / l.Plot.width() * (l.X.Max - l.X.Min);
  const double dy = delta.y() / l.Plot.height() * (l.Y.Max - l.Y.Min);
  TChart& chart = m_plot->Chart();
  // Both axes get new limits on every scroll step, even when the drag is purely horizontal.
  chart.BottomAxis.SetMinMax(l.X.Min + dx, l.X.Max + dx);
  chart.LeftAxis.SetMinMax(l.Y.Min + dy, l.Y.Max + dy);
  // OnScrolled fires once when a scroll starts and again on release.
  if (!m_scrolled && OnScrolled) OnScrolled();
  m_scrolled = true;
  chart.Changed();
}

void TSimpleChartPage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) return;
  m_rightDown = false;
  if (m_scrolled && OnScrolled) OnScrolled();
  // OnRightButtonUp fires after a scroll as well, with the position in global coordinates.
  if (OnRightButtonUp) OnRightButtonUp(event->globalPosition().toPoint());
}

void TSimpleChartPage::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnDoubleClick) OnDoubleClick();
}

// ===========================================================================
// zoom
// ===========================================================================

void TSimpleChartPage::ZoomPercent(bool horizontal, double percent) {
  // The current range is scaled about its centre: percent 200 halves the span and 50 doubles it,
  // so 0..10 at 200 becomes 2.5..7.5. A percent of zero or below is ignored.
  if (!m_plot || percent <= 0) return;
  const TRange r = AxisRange(horizontal);
  const double centre = (r.Min + r.Max) / 2, half = (r.Max - r.Min) / 2 * 100.0 / percent;
  TChart& chart = m_plot->Chart();
  (horizontal ? chart.BottomAxis : chart.LeftAxis).SetMinMax(centre - half, centre + half);
  chart.Changed();
}

// Without a plot this still answers 0..1, through AxisRange.
TVisibleRange TSimpleChartPage::VisibleRangeX() const {
  const TRange r = AxisRange(true);
  return {r.Min, r.Max};
}

}  // namespace curvella::ui
