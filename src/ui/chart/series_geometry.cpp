#include "ui/chart/series_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace curvella::ui {

namespace {

constexpr double kGuard = 16;  // logical pixels kept around the plot area before clipping

// Collects polylines, clipping each segment to the guard rectangle and, when
// merging, dropping points that stay in the pixel of the last one kept.
class TPolylineBuilder {
public:
  TPolylineBuilder(TSeriesGeometry& g, const QRectF& guard, bool merge, double pixelsPerUnit)
      : m_g(g), m_left(guard.left()), m_top(guard.top()), m_right(guard.right()), m_bottom(guard.bottom()),
        m_merge(merge), m_ppu(pixelsPerUnit) {}

  void Add(double x, double y, int index) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
      Break();
      return;
    }
    if (!m_havePrev) {
      m_havePrev = true;
      SetPrev(x, y, index);
      if (Inside(x, y)) Start(x, y, index);
      return;
    }
    if (m_open && Inside(x, y)) {
      Emit(x, y, index);
    } else {
      double t0 = 0, t1 = 1;
      if (Clip(m_px, m_py, x, y, t0, t1)) {
        const double dx = x - m_px, dy = y - m_py;
        if (!m_open || t0 > 0) Start(m_px + t0 * dx, m_py + t0 * dy, m_pidx);
        Emit(m_px + t1 * dx, m_py + t1 * dy, index);
        if (t1 < 1) Close();
      } else {
        Close();
      }
    }
    SetPrev(x, y, index);
  }

  void Break() {
    Close();
    m_havePrev = false;
  }

private:
  bool Inside(double x, double y) const { return x >= m_left && x <= m_right && y >= m_top && y <= m_bottom; }

  // Liang-Barsky: the part t0..t1 of the segment inside the guard.
  bool Clip(double x0, double y0, double x1, double y1, double& t0, double& t1) const {
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - m_left, m_right - x0, y0 - m_top, m_bottom - y0};
    for (int k = 0; k < 4; ++k) {
      if (p[k] == 0) {
        if (q[k] < 0) return false;
        continue;
      }
      const double t = q[k] / p[k];
      if (p[k] < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
    return true;
  }

  void SetPrev(double x, double y, int index) {
    m_px = x;
    m_py = y;
    m_pidx = index;
  }

  void Start(double x, double y, int index) {
    Close();
    m_g.PartStarts.push_back(static_cast<int>(m_g.Points.size()));
    Push(x, y, index);
    m_open = true;
  }

  void Emit(double x, double y, int index) {
    if (m_merge) {
      const long cx = static_cast<long>(std::floor(x * m_ppu)), cy = static_cast<long>(std::floor(y * m_ppu));
      if (cx == m_cellX && cy == m_cellY) {
        m_pending = true;
        m_pendX = x;
        m_pendY = y;
        m_pendIdx = index;
        return;
      }
    }
    Push(x, y, index);
  }

  void Push(double x, double y, int index) {
    m_pending = false;
    m_g.Points.emplace_back(x, y);
    m_g.Indices.push_back(index);
    if (m_merge) {
      m_cellX = static_cast<long>(std::floor(x * m_ppu));
      m_cellY = static_cast<long>(std::floor(y * m_ppu));
    }
  }

  void Close() {
    if (!m_open) return;
    if (m_pending) Push(m_pendX, m_pendY, m_pendIdx);  // a merged run still ends where it ends
    m_open = false;
    const size_t start = m_g.PartStarts.back();
    // A single point, or a run that stays inside one device pixel, strokes
    // nothing to see: it is drawn as a dot instead.
    double left = m_g.Points[start].x(), right = left, top = m_g.Points[start].y(), bottom = top;
    bool within = true;  // mostly the second point already says no
    for (size_t k = start + 1; k < m_g.Points.size() && within; ++k) {
      left = std::min(left, m_g.Points[k].x());
      right = std::max(right, m_g.Points[k].x());
      top = std::min(top, m_g.Points[k].y());
      bottom = std::max(bottom, m_g.Points[k].y());
      within = (right - left) * m_ppu < 1 && (bottom - top) * m_ppu < 1;
    }
    if (within) {
      m_g.Dots.push_back(m_g.Points[start]);
      m_g.DotIndices.push_back(m_g.Indices[start]);
      m_g.Points.resize(start);
      m_g.Indices.resize(start);
      m_g.PartStarts.pop_back();
    }
  }

  TSeriesGeometry& m_g;
  double m_left, m_top, m_right, m_bottom;
  bool m_merge;
  double m_ppu;
  bool m_havePrev = false, m_open = false;
  double m_px = 0, m_py = 0;
  int m_pidx = 0;
  long m_cellX = 0, m_cellY = 0;
  bool m_pending = false;
  double m_pendX = 0, m_pendY = 0;
  int m_pendIdx = 0;

public:
  ~TPolylineBuilder() { Break(); }
};

constexpr size_t kNone = static_cast<size_t>(-1);

// Lowest and highest Y in [i, j) with their indices (kNone when all are NaN).
// Whole blocks are taken from the statistics; only the ragged ends are read,
// and then the one stretch that holds each extreme, for its index.
void ColumnExtremes(const TGeometryRequest& r, size_t i, size_t j, size_t& imn, size_t& imx) {
  const double* y = r.Y;
  double mn = std::numeric_limits<double>::infinity(), mx = -mn;
  size_t mnFrom = kNone, mnTo = 0, mxFrom = kNone, mxTo = 0;
  auto consider = [&](size_t from, size_t to, double low, double high) {
    if (low < mn) mn = low, mnFrom = from, mnTo = to;
    if (high > mx) mx = high, mxFrom = from, mxTo = to;
  };
  auto read = [&](size_t from, size_t to) {
    if (from >= to) return;
    double low, high;
    MinMaxOf(y + from, to - from, low, high);
    consider(from, to, low, high);
  };
  const TSeriesStats* s = r.Stats;
  const size_t b0 = (i + kStatsBlock - 1) / kStatsBlock, b1 = j / kStatsBlock;
  if (!s || s->BlockMin.size() * kStatsBlock < r.Count || b1 < b0 + 1) {
    read(i, j);
  } else {
    read(i, b0 * kStatsBlock);
    for (size_t b = b0; b < b1; ++b) consider(b * kStatsBlock, (b + 1) * kStatsBlock, s->BlockMin[b], s->BlockMax[b]);
    read(b1 * kStatsBlock, j);
  }
  imn = mnFrom == kNone ? kNone : static_cast<size_t>(std::find(y + mnFrom, y + mnTo, mn) - y);
  imx = mxFrom == kNone ? kNone : static_cast<size_t>(std::find(y + mxFrom, y + mxTo, mx) - y);
}

// First, lowest, highest and last point of [i, j), in data order. The X of
// the extremes is mostly not in cache yet: ask for it now, read it later.
void PickColumn(const TGeometryRequest& r, size_t i, size_t j, std::vector<size_t>& picks) {
  if (j - i <= 4) {
    for (size_t k = i; k < j; ++k) picks.push_back(k);
    return;
  }
  size_t imn, imx;
  ColumnExtremes(r, i, j, imn, imx);
  if (imn == kNone) imn = imx = i;
  const size_t idx[4] = {i, std::min(imn, imx), std::max(imn, imx), j - 1};
  size_t last = kNone;
  for (size_t k : idx) {
    if (k == last) continue;
    last = k;
    __builtin_prefetch(r.X + k);
    picks.push_back(k);
  }
}

void BuildMonotonicLines(const TGeometryRequest& r, TPolylineBuilder& b, size_t start, size_t end) {
  const double columns = std::max(1.0, r.Plot.width() * r.PixelsPerUnit);
  if (!r.Decimate || static_cast<double>(end - start) <= 4 * columns) {
    for (size_t k = start; k < end; ++k) b.Add(r.XMap.Transform(r.X[k]), r.YMap.Transform(r.Y[k]), static_cast<int>(k));
    return;
  }
  const double ppu = r.PixelsPerUnit;
  const bool increasing = r.XMap.Factor() > 0;
  auto column = [&](size_t k) { return std::floor(r.XMap.Transform(r.X[k]) * ppu); };
  std::vector<size_t> picks;
  picks.reserve(static_cast<size_t>(columns) * 4 + 8);
  size_t i = start, lastLength = 1;
  while (i < end) {
    const double c = column(i);
    // The value where the next column begins, then the fix-ups for rounding.
    const double edge = r.XMap.Invert((increasing ? c + 1 : c) / ppu);
    // Columns hold about as many points as the last one: look there first and
    // gallop from the guess, touching only memory that is read anyway.
    auto past = [&](size_t k) { return increasing ? !(r.X[k] < edge) : r.X[k] > edge; };
    const size_t guess = std::clamp(i + lastLength, i + 1, end - 1);
    size_t lo, hi;
    if (past(guess)) {
      hi = guess;
      size_t step = 1;
      while (hi > i + step && past(hi - step)) {
        hi -= step;
        step *= 2;
      }
      lo = hi > i + step ? hi - step : i + 1;
      hi += 1;
    } else {
      lo = guess;
      size_t step = 1;
      while (lo + step < end && !past(lo + step)) {
        lo += step;
        step *= 2;
      }
      hi = std::min(end, lo + step + 1);
    }
    size_t j = (increasing ? std::lower_bound(r.X + lo, r.X + hi, edge)
                           : std::upper_bound(r.X + lo, r.X + hi, edge)) - r.X;
    while (j < end && column(j) == c) ++j;
    while (j > i + 1 && column(j - 1) != c) --j;
    PickColumn(r, i, j, picks);
    lastLength = j - i;
    i = j;
  }
  for (size_t k : picks) b.Add(r.XMap.Transform(r.X[k]), r.YMap.Transform(r.Y[k]), static_cast<int>(k));
}

void BuildMarkers(const TGeometryRequest& r, TSeriesGeometry& g, size_t start, size_t end) {
  const QRectF area = r.Plot;
  const long left = static_cast<long>(std::floor(area.left())), top = static_cast<long>(std::floor(area.top()));
  const long width = static_cast<long>(std::ceil(area.right())) - left + 1;
  const long height = static_cast<long>(std::ceil(area.bottom())) - top + 1;
  if (width <= 0 || height <= 0) return;
  std::vector<bool> taken(static_cast<size_t>(width * height), false);
  for (size_t k = start; k < end; ++k) {
    const double px = r.XMap.Transform(r.X[k]), py = r.YMap.Transform(r.Y[k]);
    if (!(px >= area.left() && px <= area.right() && py >= area.top() && py <= area.bottom())) continue;
    const long cx = static_cast<long>(std::floor(px)), cy = static_cast<long>(std::floor(py));
    const size_t cell = static_cast<size_t>((cy - top) * width + (cx - left));
    if (cell >= taken.size() || taken[cell]) continue;
    taken[cell] = true;
    g.Markers.emplace_back(static_cast<int>(cx), static_cast<int>(cy));
    g.MarkerIndices.push_back(static_cast<int>(k));
  }
}

}  // namespace

void BuildSeriesGeometry(const TGeometryRequest& r, TSeriesGeometry& g) {
  // Cleared, not replaced: a rebuild reuses the memory of the last one.
  g.Points.clear();
  g.Indices.clear();
  g.PartStarts.clear();
  g.Dots.clear();
  g.DotIndices.clear();
  g.Markers.clear();
  g.MarkerIndices.clear();
  if (!r.X || !r.Y || r.Count == 0 || r.Plot.isEmpty()) return;
  const QRectF guard = r.Plot.adjusted(-kGuard, -kGuard, kGuard, kGuard);
  size_t start = 0, end = r.Count;
  if (r.Monotonic) {
    // Only the visible run and one point beyond each end matter.
    const double lo = std::min(r.XMap.Min(), r.XMap.Max()), hi = std::max(r.XMap.Min(), r.XMap.Max());
    start = std::lower_bound(r.X, r.X + r.Count, lo) - r.X;
    if (start > 0) --start;
    end = std::upper_bound(r.X + start, r.X + r.Count, hi) - r.X;
    if (end < r.Count) ++end;
  }
  if (r.Lines) {
    TPolylineBuilder builder(g, guard, !r.Monotonic && r.Decimate, r.PixelsPerUnit);
    if (r.Monotonic) {
      BuildMonotonicLines(r, builder, start, end);
    } else {
      for (size_t k = 0; k < r.Count; ++k)
        builder.Add(r.XMap.Transform(r.X[k]), r.YMap.Transform(r.Y[k]), static_cast<int>(k));
    }
  }
  if (r.Markers) BuildMarkers(r, g, start, end);
}

}  // namespace curvella::ui
