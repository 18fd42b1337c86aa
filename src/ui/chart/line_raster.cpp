#include "ui/chart/line_raster.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace curvella::ui {

namespace {

constexpr size_t kPointsPerThread = 250000;  // fewer are not worth a thread
constexpr double kCellLimit = 1 << 24;       // far-away points share cells only where their segments miss
constexpr int kFloorBias = 1 << 20;          // clipped coordinates stay well inside ±kFloorBias

// Clipped coordinates are small, so an integer conversion floors them; the
// library floor is a call on processors without SSE4.1.
inline int FloorSmall(double v) { return static_cast<int>(v + kFloorBias) - kFloorBias; }
inline int CeilSmall(double v) { return -FloorSmall(-v); }

// Alpha compositing of coverage a over c: what blending each segment on its
// own would give, so crossings darken like QPainter's strokes do.
inline std::uint8_t Over(unsigned c, unsigned a) {
  const unsigned t = (255 - c) * a + 128;
  return static_cast<std::uint8_t>(c + ((t + (t >> 8)) >> 8));
}

// One thread's share of the points, drawn into its own buffer. Coordinates
// are buffer pixels with pixel centres on whole numbers.
class TRasterizer {
public:
  TRasterizer(const TRasterRequest& r, std::uint8_t* buffer)
      : m_r(r), m_buf(buffer), m_w(r.Clip.width()), m_h(r.Clip.height()) {
    m_ax = r.XMap.Factor() * r.ScaleX;
    m_bx = r.XMap.Offset() * r.ScaleX + r.DX - r.Clip.left() - 0.5;
    m_ay = r.YMap.Factor() * r.ScaleY;
    m_by = r.YMap.Offset() * r.ScaleY + r.DY - r.Clip.top() - 0.5;
  }

  // Points from..to-1 as one polyline; NaN values break it. A point in the
  // pixel of the last drawn one is passed over, as the reduced geometry does.
  void Run(size_t from, size_t to) {
    const bool xLog = m_r.XMap.Logarithmic(), yLog = m_r.YMap.Logarithmic();
    bool have = false, pending = false;
    double px = 0, py = 0, qx = 0, qy = 0;
    long long cell = 0;
    for (size_t k = from; k < to; ++k) {
      const double x = xLog ? MapLog(m_r.XMap, m_r.X[k], m_r.ScaleX, m_r.DX - m_r.Clip.left())
                            : m_r.X[k] * m_ax + m_bx;
      const double y = yLog ? MapLog(m_r.YMap, m_r.Y[k], m_r.ScaleY, m_r.DY - m_r.Clip.top())
                            : m_r.Y[k] * m_ay + m_by;
      if (!std::isfinite(x) || !std::isfinite(y)) {
        if (pending) Segment(px, py, qx, qy);
        have = pending = false;
        continue;
      }
      const long long c = Cell(x, y);
      if (have && c == cell) {
        pending = true;
        qx = x;
        qy = y;
        continue;
      }
      if (have) Segment(px, py, x, y);
      px = x;
      py = y;
      cell = c;
      have = true;
      pending = false;
    }
    if (pending) Segment(px, py, qx, qy);
  }

private:
  static double MapLog(const TScaleMap& map, double v, double scale, double shift) {
    return map.Transform(v) * scale + shift - 0.5;
  }

  static long long Cell(double x, double y) {
    const auto cx = static_cast<long long>(std::clamp(x, -kCellLimit, kCellLimit) + kCellLimit + 0.5);
    const auto cy = static_cast<long long>(std::clamp(y, -kCellLimit, kCellLimit) + kCellLimit + 0.5);
    return cx << 32 | cy;
  }

  void Segment(double x0, double y0, double x1, double y1) {
    // Pixels beyond one past the edges get nothing: clip there (Liang-Barsky).
    const double left = -1, top = -1, right = m_w, bottom = m_h;
    if (!(x0 >= left && x0 <= right && y0 >= top && y0 <= bottom && x1 >= left && x1 <= right && y1 >= top &&
          y1 <= bottom)) {
      const double dx = x1 - x0, dy = y1 - y0;
      double t0 = 0, t1 = 1;
      const double p[4] = {-dx, dx, -dy, dy};
      const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
      for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
          if (q[k] < 0) return;
          continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return;
      }
      const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
      x1 = x0 + t1 * dx;
      y1 = y0 + t1 * dy;
      x0 = nx0;
      y0 = ny0;
    }
    if (std::fabs(x1 - x0) >= std::fabs(y1 - y0)) {
      if (m_r.Antialias) Walk<true, true>(x0, y0, x1, y1, m_w, m_h);
      else Walk<true, false>(x0, y0, x1, y1, m_w, m_h);
    } else {
      if (m_r.Antialias) Walk<false, true>(y0, x0, y1, x1, m_h, m_w);
      else Walk<false, false>(y0, x0, y1, x1, m_h, m_w);
    }
  }

  // Along the major axis a, one step per pixel whose centre the segment
  // passes, half-open in the direction of travel so a polyline's joints are
  // drawn once; across it (b) the coverage is split between the two nearest
  // pixels, or given whole to the nearest one without antialiasing.
  template <bool kXMajor, bool kAntialias>
  void Walk(double a0, double b0, double a1, double b1, int aSize, int bSize) {
    const double da = a1 - a0;
    if (da == 0) return;
    int i0, i1;
    if (da > 0) {
      i0 = CeilSmall(a0);
      i1 = CeilSmall(a1) - 1;
    } else {
      i0 = FloorSmall(a1) + 1;
      i1 = FloorSmall(a0);
    }
    i0 = std::max(i0, 0);
    i1 = std::min(i1, aSize - 1);
    if (i0 > i1) return;
    const double slope = (b1 - b0) / da;
    // 16.16 fixed point, biased by 2 so the shifts floor values down to -1.
    long long b = static_cast<long long>((b0 + (i0 - a0) * slope + 2) * 65536.0);
    const auto step = static_cast<long long>(slope * 65536.0);  // |slope| <= 1: truncation errs by 1/65536 a step
    const auto rows = static_cast<unsigned>(bSize);
    for (int i = i0; i <= i1; ++i, b += step) {
      if constexpr (kAntialias) {
        const int j = static_cast<int>(b >> 16) - 2;
        const unsigned f = static_cast<unsigned>(b >> 8) & 255u;
        if (static_cast<unsigned>(j) < rows) Put<kXMajor>(i, j, 255 - f);
        if (f != 0 && static_cast<unsigned>(j + 1) < rows) Put<kXMajor>(i, j + 1, f);
      } else {
        const int j = static_cast<int>((b + 32768) >> 16) - 2;
        if (static_cast<unsigned>(j) < rows) Put<kXMajor>(i, j, 255);
      }
    }
  }

  template <bool kXMajor>
  void Put(int i, int j, unsigned a) {
    std::uint8_t& c = kXMajor ? m_buf[static_cast<size_t>(j) * m_w + i] : m_buf[static_cast<size_t>(i) * m_w + j];
    c = Over(c, a);
  }

  const TRasterRequest& m_r;
  std::uint8_t* m_buf;
  int m_w, m_h;
  double m_ax = 0, m_bx = 0, m_ay = 0, m_by = 0;
};

}  // namespace

void RasterizeLine(const TRasterRequest& r, TCoverage& out) {
  out.Rect = r.Clip;
  const size_t pixels = r.Clip.isEmpty() ? 0 : static_cast<size_t>(r.Clip.width()) * r.Clip.height();
  out.Alpha.assign(pixels, 0);
  if (pixels == 0 || !r.X || !r.Y || r.Count < 2) return;
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = r.Threads > 0 ? std::min<size_t>(r.Threads, r.Count - 1)
                                       : std::clamp<size_t>(r.Count / kPointsPerThread, 1, cores);
  // Each share ends on the first point of the next, so the joining segment
  // is drawn once.
  std::vector<std::vector<std::uint8_t>> buffers(threads - 1, std::vector<std::uint8_t>(pixels, 0));
  std::vector<std::thread> workers;
  auto share = [&](size_t t, std::uint8_t* buffer) {
    const size_t from = r.Count * t / threads, to = std::min(r.Count, r.Count * (t + 1) / threads + 1);
    TRasterizer(r, buffer).Run(from, to);
  };
  for (size_t t = 1; t < threads; ++t) workers.emplace_back(share, t, buffers[t - 1].data());
  share(0, out.Alpha.data());
  for (std::thread& w : workers) w.join();
  for (const auto& b : buffers)
    for (size_t k = 0; k < pixels; ++k) out.Alpha[k] = Over(out.Alpha[k], b[k]);
}

QImage CoverageImage(const TCoverage& coverage, const QColor& color) {
  if (coverage.Rect.isEmpty()) return {};
  QImage image(coverage.Rect.size(), QImage::Format_ARGB32_Premultiplied);
  QRgb table[256];
  for (int a = 0; a < 256; ++a) {
    const int alpha = (a * color.alpha() + 127) / 255;
    table[a] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), alpha));
  }
  const int w = coverage.Rect.width();
  for (int y = 0; y < coverage.Rect.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint8_t* a = coverage.Alpha.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) line[x] = table[a[x]];
  }
  return image;
}

}  // namespace curvella::ui
