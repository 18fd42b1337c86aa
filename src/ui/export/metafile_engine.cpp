/*
 * Turns QPainter calls into TRecordSink records. updateState copies pen, brush, font, transform
 * and clip into members. Each draw method then runs inside Guarded, sends the current clip with
 * ApplyClip and maps its geometry through the transform into device pixels. It cuts that geometry
 * to the guard band and converts it with Logical to logical units, which are pixels times the
 * scale, clamped to 16 bits. Pens the sink cannot dash are split by StrokeDashes into solid
 * pieces, and long strokes into several polylines. Text the sink cannot encode falls back to Qt's
 * outlines. TMetafileDevice reports a 96-dpi, 24-bit surface painted by this engine.
 */
#include "ui/export/metafile_engine.h"

#include "ui/chart/paint_style.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <cmath>

namespace curvella::ui::metafile {

// Index: colours and pens, clipping geometry, engine state, primitives, text and images, device.

namespace {

// ===========================================================================
// colours and pens
// ===========================================================================

constexpr double kDpi = 96.0;
// StrokeSolid cuts a run into Polyline records of at most this many points. Each record starts at
// the last point of the one before, so the stroke stays joined.
constexpr int kMaxRunPoints = 8000;  // plain metafile records count in 16 bits
// GDI pen style bits.
constexpr int kPsDash = 1, kPsDot = 2, kPsDashDot = 3, kPsDashDotDot = 4;
// SelectPen ORs these into the style together with the DashStyle value. A round cap or round join
// adds no bit, so it stays zero.
constexpr int kCapSquare = 0x100, kCapFlat = 0x200, kJoinBevel = 0x1000, kJoinMiter = 0x2000;

// Metafiles have no transparency: a translucent colour is taken as laid on
// white, which is what an exported chart stands on. Invisible gives invalid.
QColor Opaque(const QColor& c) {
  // A default QColor means nothing is drawn: callers test isValid to tell whether there is a pen
  // or a brush.
  if (!c.isValid() || c.alpha() == 0) return {};
  if (c.alpha() == 255) return c.toRgb();
  const double a = c.alphaF();
  // For example, red 0 at alpha 128 gives about 0 × 0.502 + 255 × 0.498 = 127, so the result is a
  // mid grey-red channel of 127.
  auto mix = [a](int v) { return static_cast<int>(std::lround(v * a + 255 * (1 - a))); };
  const QColor rgb = c.toRgb();
  return QColor(mix(rgb.red()), mix(rgb.green()), mix(rgb.blue()));
}

// NoBrush gives an invalid colour. Any other brush without a gradient uses its colour, put through
// Opaque.
QColor BrushColor(const QBrush& brush) {
  if (brush.style() == Qt::NoBrush) return {};
  if (const QGradient* g = brush.gradient()) {
    // A gradient becomes the mean of its stops.
    double r = 0, gr = 0, b = 0, a = 0;
    const QGradientStops stops = g->stops();
    for (const QGradientStop& s : stops) {
      const QColor c = s.second.toRgb();
      // The alphas are averaged too, so a gradient of translucent stops is then laid on white by
      // Opaque.
      r += c.redF(), gr += c.greenF(), b += c.blueF(), a += c.alphaF();
    }
    // The floor of 1 avoids dividing by zero when there are no stops. All sums are then 0, the
    // alpha is 0, and Opaque returns invalid, which means no brush.
    const double n = std::max<qsizetype>(1, stops.size());
    return Opaque(QColor::fromRgbF(static_cast<float>(r / n), static_cast<float>(gr / n), static_cast<float>(b / n),
                                   static_cast<float>(a / n)));
  }
  return Opaque(brush.color());
}

// Returns 0 for a solid line and for every style not listed, NoPen included.
int DashStyle(const QPen& pen) {
  switch (pen.style()) {
    case Qt::DashLine: return kPsDash;
    case Qt::DotLine: return kPsDot;
    case Qt::DashDotLine: return kPsDashDot;
    case Qt::DashDotDotLine: return kPsDashDotDot;
    case Qt::CustomDashLine: {
      const QList<qreal> d = pen.dashPattern();
      // A custom pattern is judged by its entry count and first dash. For example, {1,2,1,2} gives
      // dash-dot, {4,2} gives dash, and {1,2} or an empty pattern gives dot.
      if (d.size() >= 6) return kPsDashDotDot;
      if (d.size() >= 4) return kPsDashDot;
      return !d.isEmpty() && d[0] >= 3 ? kPsDash : kPsDot;
    }
    default: return 0;
  }
}

// Cap and join bits for the pen style. A round cap and a round join both contribute 0.
int CapJoin(const QPen& pen) {
  int bits = 0;
  switch (pen.capStyle()) {
    case Qt::FlatCap: bits |= kCapFlat; break;
    case Qt::SquareCap: bits |= kCapSquare; break;
    default: break;  // round is 0
  }
  switch (pen.joinStyle()) {
    case Qt::BevelJoin: bits |= kJoinBevel; break;
    case Qt::MiterJoin:
    // An SVG miter join is written as a plain miter.
    case Qt::SvgMiterJoin: bits |= kJoinMiter; break;
    default: break;
  }
  return bits;
}

// ===========================================================================
// clipping geometry
// ===========================================================================

// Liang-Barsky: the part of a..b inside r as parameters t0 <= t1.
bool ClipSegment(const QPointF& a, const QPointF& b, const QRectF& r, double& t0, double& t1) {
  // The pairs p/q test the left, right, top and bottom edges in turn. For a = (−10,5), b = (10,5)
  // and r = (0,0,20,20), the left edge gives t0 = 0.5 and the right edge gives 1.5, so t1 stays 1.
  // The part kept runs from (0,5) to (10,5).
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  t0 = 0, t1 = 1;
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to an edge lies wholly outside when its start is beyond that edge.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    // An empty interval means no part of the segment is inside r.
    if (t0 > t1) return false;
  }
  return true;
}

// Sutherland-Hodgman against each edge of r.
QPolygonF ClipPolygon(const QPolygonF& polygon, const QRectF& r) {
  QPolygonF out = polygon;
  // Each edge clips the output of the one before. The loop stops early once nothing is left.
  for (int edge = 0; edge < 4 && !out.isEmpty(); ++edge) {
    auto inside = [&](const QPointF& p) {
      switch (edge) {
        case 0: return p.x() >= r.left();
        case 1: return p.x() <= r.right();
        case 2: return p.y() >= r.top();
        default: return p.y() <= r.bottom();
      }
    };
    auto cross = [&](const QPointF& a, const QPointF& b) {
      double t = 0;
      switch (edge) {
        // cross is only called when prev and cur lie on different sides of the edge, so the
        // divisor is never zero.
        case 0: t = (r.left() - a.x()) / (b.x() - a.x()); break;
        case 1: t = (r.right() - a.x()) / (b.x() - a.x()); break;
        case 2: t = (r.top() - a.y()) / (b.y() - a.y()); break;
        default: t = (r.bottom() - a.y()) / (b.y() - a.y()); break;
      }
      return a + (b - a) * t;
    };
    const QPolygonF in = out;
    out.clear();
    for (qsizetype i = 0; i < in.size(); ++i) {
      const QPointF& cur = in[i];
      // Index 0 takes the last point as prev, so the edge that closes the polygon is clipped too.
      const QPointF& prev = in[(i + in.size() - 1) % in.size()];
      if (inside(cur)) {
        // Entering the inside keeps the crossing and then the point, and leaving keeps only the
        // crossing. A pair of points both outside adds nothing.
        if (!inside(prev)) out << cross(prev, cur);
        out << cur;
      } else if (inside(prev)) {
        out << cross(prev, cur);
      }
    }
  }
  return out;
}

// The outline of a polygon, back to its first point.
QPolygonF Closed(QPolygonF polygon) {
  // isClosed checks whether the first and last points are equal, so an outline that is already
  // closed is left as it is. The added point makes StrokeDevice draw the closing edge.
  if (!polygon.isEmpty() && !polygon.isClosed()) polygon << polygon.first();
  return polygon;
}

}  // namespace

// ===========================================================================
// engine state
// ===========================================================================

TMetafileEngine::TMetafileEngine(TRecordSink& sink, QSize sizePx, int scale)
    : QPaintEngine(QPaintEngine::AllFeatures), m_sink(sink), m_size(sizePx), m_scale(scale) {
  // The band around the picture: half its size, as far as 16 bits reach.
  const double longest = std::max(sizePx.width(), sizePx.height());
  // The second bound keeps the far edge, longest + margin, times scale within 32767. For 800×600
  // at scale 20, the bounds are 400 and 1638 − 800 = 838, so the margin is 400 and x reaches at
  // most 1200 × 20 = 24000. A picture too big for any band gets margin 0.
  const double margin = std::max(0.0, std::min(longest / 2, 32767.0 / scale - longest));
  m_guard = QRectF(-margin, -margin, sizePx.width() + 2 * margin, sizePx.height() + 2 * margin);
}

// The device is not looked at; the engine is ready from construction.
bool TMetafileEngine::begin(QPaintDevice*) {
  setActive(true);
  return true;
}

bool TMetafileEngine::end() {
  // Clears the clip so the sink leaves any saved state it opened for it. This goes through
  // Guarded, so after a failure nothing more is written.
  Guarded([&] { m_sink.SetClip(std::nullopt); });
  setActive(false);
  return true;
}

template <class F>
void TMetafileEngine::Guarded(F f) {
  // After the first failure every later record is skipped, so a file that has failed stays
  // unchanged until the caller reads Failure().
  if (m_failure) return;
  try {
    f();
  } catch (...) {
    // Catches every exception type and keeps only the first one.
    m_failure = std::current_exception();
  }
}

void TMetafileEngine::updateState(const QPaintEngineState& state) {
  const DirtyFlags flags = state.state();
  if (flags & DirtyPen) m_pen = state.pen();
  if (flags & DirtyBrush) m_brush = state.brush();
  if (flags & DirtyFont) m_font = state.font();
  if (flags & DirtyTransform) m_transform = state.transform();
  // Read before DirtyClipEnabled is applied. An IntersectClip therefore intersects with the old
  // clip only if clipping was on before this update.
  const bool wasClipped = m_clipEnabled;
  if (flags & DirtyClipEnabled) m_clipEnabled = state.isClipEnabled();
  if (flags & (DirtyClipPath | DirtyClipRegion)) {
    const Qt::ClipOperation op = state.clipOperation();
    QRectF r;
    // Only rectangles can be clipped to, so a clip path or region is reduced to the bounding box
    // of its mapped shape. The transform used is the one assigned above in the same update.
    if (flags & DirtyClipPath) r = m_transform.map(state.clipPath()).boundingRect();
    else r = m_transform.mapRect(QRectF(state.clipRegion().boundingRect()));
    // NoClip drops the clip. IntersectClip shrinks an active clip. Any other operation, or
    // intersecting with no active clip, replaces the clip.
    if (op == Qt::NoClip) m_clip.reset();
    else if (op == Qt::IntersectClip && m_clip && wasClipped) m_clip = m_clip->intersected(r);
    else m_clip = r;
    if (op != Qt::NoClip) m_clipEnabled = true;
  }
}

// Called at the start of every draw. TGdiSink ignores an unchanged clip, so repeating it writes
// nothing.
void TMetafileEngine::ApplyClip() {
  if (!m_clipEnabled || !m_clip) {
    m_sink.SetClip(std::nullopt);
    return;
  }
  const QRectF r = m_clip->intersected(QRectF(QPointF(0, 0), QSizeF(m_size)));
  // A clip wholly outside the picture becomes a zero-size rectangle, which hides everything;
  // sending no clip would instead show everything.
  m_sink.SetClip(r.isEmpty() ? QRect(0, 0, 0, 0) : LogicalRect(r));
}

// Scales, rounds and clamps to ±32767. For example, (12.34, 5) at scale 20 gives (247, 100).
QPoint TMetafileEngine::Logical(const QPointF& device) const {
  auto clamp = [](double v) { return static_cast<int>(std::clamp(std::lround(v), -32767L, 32767L)); };
  return {clamp(device.x() * m_scale), clamp(device.y() * m_scale)};
}

QRect TMetafileEngine::LogicalRect(const QRectF& device) const {
  const QRectF r = device.normalized().intersected(m_guard);
  // The −1 makes QRect's inclusive corner match an exclusive edge. For device (1,2,3,4) at scale
  // 10 the corners are (10,20) and (39,59), a width of 30 and a height of 40. Rect16 adds the 1
  // back.
  return QRect(Logical(r.topLeft()), Logical(r.bottomRight()) - QPoint(1, 1));
}

// A pen whose colour is fully transparent counts as no pen.
bool TMetafileEngine::HasPen() const { return m_pen.style() != Qt::NoPen && Opaque(m_pen.color()).isValid(); }

bool TMetafileEngine::HasBrush() const { return BrushColor(m_brush).isValid(); }

// With no pen the spec keeps its invalid colour, which the sink writes as a null pen.
void TMetafileEngine::SelectPen() {
  TPenSpec spec;
  if (HasPen()) {
    spec.Color = Opaque(m_pen.color());
    double width = m_pen.widthF();
    // sqrt|det| is the transform's mean linear scale. For example, scale(2,2) has determinant 4
    // and doubles the width. A cosmetic pen keeps its pixel width.
    if (!m_pen.isCosmetic()) width *= std::sqrt(std::abs(m_transform.determinant()));
    // The width is floored at one pixel before conversion, so width 0.5 at scale 20 becomes 20
    // logical units.
    spec.Width = std::max(1, static_cast<int>(std::lround(std::max(width, 1.0) * m_scale)));
    // When dashes are split, the pen is written solid, because each dash is its own polyline.
    spec.Style = (SplitDashes() ? 0 : DashStyle(m_pen)) | CapJoin(m_pen);
  }
  m_sink.SelectPen(spec);
}

bool TMetafileEngine::SplitDashes() const { return HasPen() && DashStyle(m_pen) != 0 && !m_sink.NativeDashes(); }

std::vector<double> TMetafileEngine::DevicePattern(double& offset) const {
  // Qt's pattern counts in pen widths, a pixel for thinner pens.
  double width = m_pen.widthF();
  if (!m_pen.isCosmetic()) width *= std::sqrt(std::abs(m_transform.determinant()));
  const double unit = std::max(width, 1.0);
  std::vector<double> pattern;
  // Negative entries become 0. A width-2 pen with pattern {3,2} gives {6,4} pixels.
  for (qreal d : m_pen.dashPattern()) pattern.push_back(std::max(0.0, static_cast<double>(d)) * unit);
  // An odd count gets its last entry repeated, so dashes and gaps alternate. For example, {4,2,1}
  // becomes {4,2,1,1}.
  if (pattern.size() % 2 == 1) pattern.push_back(pattern.back());
  offset = m_pen.dashOffset() * unit;
  return pattern;
}

// ===========================================================================
// primitives
// ===========================================================================

void TMetafileEngine::StrokeDevice(const QPolygonF& device) {
  // Every outline goes through here, so the split-dash test is made in one place.
  if (SplitDashes()) StrokeDashes(device);
  else StrokeSolid(device);
}

// Every dash as a polyline of its own, drawn with the solid pen that
// SelectPen chose, as Qt's dasher lays them: the pattern runs on over the
// corners. Only the part inside the guard band is walked; the pattern skips
// the rest.
void TMetafileEngine::StrokeDashes(const QPolygonF& device) {
  double offset = 0;
  const std::vector<double> pattern = DevicePattern(offset);
  double period = 0;
  for (double d : pattern) period += d;
  // An empty, zero or non-finite period would make skip loop without end, so such a pen is drawn
  // solid.
  if (pattern.empty() || !(period > 0) || !std::isfinite(period)) {
    StrokeSolid(device);
    return;
  }
  // left is what remains of the current entry.
  size_t entry = 0;  // even entries are dashes, odd ones gaps
  double left = pattern[0];
  auto skip = [&](double distance) {
    // The fmod bounds the work for long skips to one period of steps.
    distance = std::fmod(distance, period);
    // Landing exactly on a boundary moves on to the next entry with its full length.
    while (distance >= left) {
      distance -= left;
      entry = (entry + 1) % pattern.size();
      left = pattern[entry];
    }
    left -= distance;
  };
  // A negative offset becomes a positive phase. For example, offset −3 with period 10 becomes 7.
  skip(std::fmod(offset, period) + (offset < 0 ? period : 0));
  QPolygonF dash;
  auto flush = [&] {
    // A dash of a single point is written as two equal points so it still shows as a dot.
    if (!dash.isEmpty()) StrokeSolid(dash.size() == 1 ? QPolygonF{dash[0], dash[0]} : dash);
    dash.clear();
  };
  for (qsizetype i = 1; i < device.size(); ++i) {
    const QPointF a = device[i - 1], b = device[i];
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    // Segments of zero or non-finite length are skipped without moving the pattern on.
    if (!(length > 0) || !std::isfinite(length)) continue;
    double t0 = 0, t1 = 1;
    // A segment wholly outside the band ends the current dash. The pattern still advances by its
    // full length, so later dashes keep their phase.
    if (!ClipSegment(a, b, m_guard, t0, t1)) {
      flush();
      skip(length);
      continue;
    }
    // Entering the band from outside starts a new dash piece rather than joining across the cut.
    if (t0 > 0) flush();
    skip(t0 * length);
    const QPointF along = (b - a) / length;
    // Each step ends at a pattern boundary or at the segment's end. With {6,4} and a 15-pixel
    // segment starting at phase 0, the steps are a 6 dash, a 4 gap and a 5 dash, leaving 1 for the
    // next segment. That is how a dash runs on around a corner.
    for (double at = t0 * length, end = t1 * length; at < end;) {
      const double step = std::min(left, end - at);
      if (entry % 2 == 0 && step > 0) {
        if (dash.isEmpty()) dash << a + along * at;
        dash << a + along * (at + step);
      }
      at += step;
      left -= step;
      // When an entry is used up, a finished dash is flushed before the next entry starts.
      if (left <= 0) {
        if (entry % 2 == 0) flush();
        entry = (entry + 1) % pattern.size();
        left = pattern[entry];
      }
    }
    // Leaving the band ends the dash. The pattern skips the cut-off rest of the segment.
    if (t1 < 1) {
      flush();
      skip((1 - t1) * length);
    }
  }
  flush();
}

void TMetafileEngine::StrokeSolid(const QPolygonF& device) {
  TPoints run;
  auto flush = [&] {
    // Runs of fewer than two points are dropped. For example, a 10000-point run is written as
    // points 0–7999 and 7999–9999.
    for (size_t from = 0; run.size() >= 2 && from + 1 < run.size(); from += kMaxRunPoints - 1) {
      const size_t to = std::min(run.size(), from + kMaxRunPoints);
      m_sink.Polyline(TPoints(run.begin() + static_cast<std::ptrdiff_t>(from), run.begin() + static_cast<std::ptrdiff_t>(to)));
    }
    run.clear();
  };
  auto add = [&](const QPoint& p) {
    // Consecutive points that round to the same logical point are kept once. This also drops the
    // shared end of adjacent segments.
    if (run.empty() || run.back() != p) run.push_back(p);
  };
  for (qsizetype i = 1; i < device.size(); ++i) {
    const QPointF a = device[i - 1], b = device[i];
    double t0 = 0, t1 = 1;
    if (!ClipSegment(a, b, m_guard, t0, t1)) {
      flush();
      continue;
    }
    // A start clipped by the band means a gap, so the run so far is written first.
    if (t0 > 0) flush();
    add(Logical(a + (b - a) * t0));
    add(Logical(a + (b - a) * t1));
    if (run.size() == 1) run.push_back(run.back());  // a dot still shows
    // A segment clipped at its end also ends the run, since the next segment starts outside.
    if (t1 < 1) flush();
  }
  flush();
}

void TMetafileEngine::FillDevice(const QList<QPolygonF>& device, bool winding, bool withPen) {
  std::vector<TPoints> polygons;
  for (const QPolygonF& polygon : device) {
    // Each polygon is cut to the band and rounded. Polygons with fewer than three distinct points
    // are dropped.
    const QPolygonF clipped = ClipPolygon(polygon, m_guard);
    TPoints points;
    for (const QPointF& p : clipped) {
      const QPoint l = Logical(p);
      if (points.empty() || points.back() != l) points.push_back(l);
    }
    if (points.size() >= 3) polygons.push_back(std::move(points));
  }
  if (polygons.empty()) return;
  // All polygons go into one PolyPolygon, so holes follow the fill rule. Without withPen, a null
  // pen is selected and the caller strokes the outline itself.
  if (withPen) SelectPen();
  else m_sink.SelectPen({});
  m_sink.SelectBrush({HasBrush() ? BrushColor(m_brush) : QColor()});
  m_sink.SetPolyFillWinding(winding);
  m_sink.PolyPolygon(polygons);
}

void TMetafileEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
  Guarded([&] {
    ApplyClip();
    // The points are mapped to device pixels once. Both the stroke and the fill use the mapped
    // points.
    const QPolygonF device = m_transform.map(QPolygonF(QList<QPointF>(points, points + count)));
    if (mode == PolylineMode) {
      if (!HasPen()) return;
      SelectPen();
      StrokeDevice(device);
      return;
    }
    if (!HasPen() && !HasBrush()) return;
    // A dashed pen fills with no pen, then strokes the closed outline as separate dashes.
    // Otherwise a single polygon record carries both pen and brush.
    if (SplitDashes()) {
      if (HasBrush()) FillDevice({device}, mode == WindingMode, false);
      SelectPen();
      StrokeDevice(Closed(device));
      return;
    }
    FillDevice({device}, mode == WindingMode, true);
  });
}

void TMetafileEngine::drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) {
  // The integer overload converts the points and forwards them.
  QList<QPointF> f(points, points + count);
  drawPolygon(f.data(), count, mode);
}

void TMetafileEngine::drawLines(const QLineF* lines, int count) {
  Guarded([&] {
    if (!HasPen()) return;
    ApplyClip();
    SelectPen();
    // Each line is stroked on its own, so a dash pattern restarts at the start of every line.
    for (int i = 0; i < count; ++i) StrokeDevice(QPolygonF{m_transform.map(lines[i].p1()), m_transform.map(lines[i].p2())});
  });
}

void TMetafileEngine::drawLines(const QLine* lines, int count) {
  for (int i = 0; i < count; ++i) {
    // Each line is forwarded singly, in its own Guarded call.
    const QLineF line(lines[i]);
    drawLines(&line, 1);
  }
}

void TMetafileEngine::drawRects(const QRectF* rects, int count) {
  for (int i = 0; i < count; ++i) {
    if (!AxisAligned()) {
      // Under rotation or shear a rectangle is no longer a rectangle, so it is drawn as a polygon
      // of its corners.
      drawPolygon(QPolygonF(rects[i]).data(), 4, OddEvenMode);
      continue;
    }
    Guarded([&] {
      if (!HasPen() && !HasBrush()) return;
      ApplyClip();
      const QRectF device = m_transform.mapRect(rects[i]);
      const QRect r = LogicalRect(device);
      // A rectangle wholly outside the band comes back with no width and is skipped.
      if (r.width() <= 0 || r.height() <= 0) return;
      const bool dashed = SplitDashes();
      // With split dashes the rectangle is written with a null pen for its fill only. It is left
      // out when there is no brush, and the dashed outline is stroked afterwards.
      if (dashed) m_sink.SelectPen({});
      else SelectPen();
      // An invalid colour here means a null brush, so the rectangle is outlined only.
      m_sink.SelectBrush({BrushColor(m_brush)});
      if (!dashed || HasBrush()) m_sink.Rectangle(r);
      if (dashed) {
        SelectPen();
        StrokeDevice(Closed(QPolygonF(device)));
      }
    });
  }
}

void TMetafileEngine::drawRects(const QRect* rects, int count) {
  for (int i = 0; i < count; ++i) {
    const QRectF r(rects[i]);
    drawRects(&r, 1);
  }
}

void TMetafileEngine::drawEllipse(const QRectF& rect) {
  const QRectF device = m_transform.mapRect(rect);
  // The native ellipse is used only when it is axis-aligned, wholly inside the band and not
  // dashed. Anything else is flattened through drawPath, which applies the transform itself; that
  // is why the untransformed rect is passed.
  if (!AxisAligned() || !m_guard.contains(device) || SplitDashes()) {
    QPainterPath path;
    path.addEllipse(rect);
    drawPath(path);
    return;
  }
  Guarded([&] {
    if (!HasPen() && !HasBrush()) return;
    ApplyClip();
    SelectPen();
    m_sink.SelectBrush({BrushColor(m_brush)});
    m_sink.Ellipse(LogicalRect(device));
  });
}

void TMetafileEngine::drawPath(const QPainterPath& path) {
  Guarded([&] {
    ApplyClip();
    // Curves are flattened into device-pixel polygons. All subpaths are filled together with no
    // pen, then each subpath is stroked on its own.
    const QList<QPolygonF> device = path.toSubpathPolygons(m_transform);
    if (HasBrush()) FillDevice(device, path.fillRule() == Qt::WindingFill, false);
    if (HasPen()) {
      SelectPen();
      for (const QPolygonF& polygon : device) StrokeDevice(polygon);
    }
  });
}

void TMetafileEngine::drawPoints(const QPointF* points, int count) {
  Guarded([&] {
    if (!HasPen()) return;
    ApplyClip();
    // Each point becomes a square of the pen's width, filled in the pen colour with no outline.
    // For example, width 3 at (10,10) gives the square (8.5, 8.5, 3, 3).
    double side = m_pen.widthF();
    if (!m_pen.isCosmetic()) side *= std::sqrt(std::abs(m_transform.determinant()));
    side = std::max(side, 1.0);
    m_sink.SelectPen({});
    m_sink.SelectBrush({Opaque(m_pen.color())});
    for (int i = 0; i < count; ++i) {
      const QPointF c = m_transform.map(points[i]);
      // Points outside the band are dropped whole rather than cut.
      if (!m_guard.contains(c)) continue;
      m_sink.Rectangle(LogicalRect(QRectF(c.x() - side / 2, c.y() - side / 2, side, side)));
    }
  });
}

void TMetafileEngine::drawPoints(const QPoint* points, int count) {
  // The integer overload converts the points and forwards them.
  QList<QPointF> f(points, points + count);
  drawPoints(f.data(), count);
}

// ===========================================================================
// text and images
// ===========================================================================

void TMetafileEngine::drawTextItem(const QPointF& p, const QTextItem& item) {
  // Characters the file cannot name are drawn as their glyphs' outlines
  // (Qt's own fallback fills them through drawPath).
  if (!m_failure && !m_sink.CanWriteText(item.text())) {
    // The base class turns the glyphs into paths, which come back through drawPath.
    QPaintEngine::drawTextItem(p, item);
    return;
  }
  Guarded([&] {
    const QString text = item.text();
    const QColor color = Opaque(m_pen.color());
    const QPointF at = m_transform.map(p);
    // Text is drawn whole or not at all: empty text, a transparent pen or a reference point
    // outside the band writes nothing.
    if (text.isEmpty() || !color.isValid() || !m_guard.contains(at)) return;
    ApplyClip();
    const QFont font = item.font();
    const double scale = std::sqrt(std::abs(m_transform.determinant()));
    // A point size is converted at 96 dpi; for example, 9 pt is 12 px.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kDpi / 72.0;
    // Qt's y axis points down, so the angle is negated to get counter-clockwise tenths. For
    // example, rotate(90) gives m12 = 1 and m11 = 0, so the angle is 90; −900 is then wrapped to
    // 2700.
    const double angle = std::atan2(m_transform.m12(), m_transform.m11()) * 180.0 / M_PI;
    TFontSpec spec;
    spec.Family = StoredFamily(font);
    // For example, 12 px at transform scale 1 and m_scale 20 gives 240.
    spec.Height = std::max(1, static_cast<int>(std::lround(pixels * scale * m_scale)));
    spec.Escapement = static_cast<int>(std::lround(-angle * 10)) % 3600;
    if (spec.Escapement < 0) spec.Escapement += 3600;
    spec.Weight = font.weight();
    spec.Italic = font.italic();
    spec.Underline = font.underline();
    spec.StrikeOut = font.strikeOut();
    // Advances from our own metrics, so the reader places each character
    // where this program would, whatever font it substitutes.
    const QFontMetricsF metrics(font, paintDevice());
    std::vector<int> dx(static_cast<size_t>(text.size()));
    long previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      // Each dx is the difference of rounded prefix advances, so rounding never adds up. Advances
      // of 6.4 give ends 6, 13 and 19, so dx is 6, 7, 6.
      const long end = std::lround(metrics.horizontalAdvance(text.left(i + 1)) * scale * m_scale);
      dx[static_cast<size_t>(i)] = static_cast<int>(end - previous);
      previous = end;
    }
    // The font and colour are selected before the text record that uses them.
    m_sink.SelectFont(spec);
    m_sink.SetTextColor(color);
    m_sink.Text(Logical(at), text, dx);
  });
}

void TMetafileEngine::drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& sr) {
  // Pixmaps take the image path.
  drawImage(r, pixmap.toImage(), sr, Qt::AutoColor);
}

void TMetafileEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) {
  Guarded([&] {
    // The source is widened to whole pixels and cut to the image. An empty result writes nothing.
    const QRect source = sr.toAlignedRect().intersected(image.rect());
    if (source.isEmpty()) return;
    ApplyClip();
    // Laid on white, as translucent colours are.
    QImage rgb(source.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
      // Drawing onto the white RGB888 image blends translucent pixels with white. The painter is
      // closed before the image is used.
      QPainter p(&rgb);
      p.drawImage(QPoint(0, 0), image, source);
    }
    // mapRect gives the bounding box, so under rotation the image fills the box of the transformed
    // target.
    const QRect target = LogicalRect(m_transform.mapRect(r));
    if (target.width() > 0 && target.height() > 0) m_sink.Image(target, rgb);
  });
}

// ===========================================================================
// device
// ===========================================================================

int TMetafileDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // Millimetres at 96 dpi; for example, 800 px gives 800 × 25.4 / 96 ≈ 212.
    case PdmWidthMM: return static_cast<int>(std::lround(m_size.width() * 25.4 / kDpi));
    case PdmHeightMM: return static_cast<int>(std::lround(m_size.height() * 25.4 / kDpi));
    case PdmNumColors: return 1 << 24;
    case PdmDepth: return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return static_cast<int>(kDpi);
    case PdmDevicePixelRatio: return 1;
    // Qt's fixed scale factor times a pixel ratio of 1.
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return 0;
  }
}

}  // namespace curvella::ui::metafile
