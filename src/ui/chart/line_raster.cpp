#include "ui/chart/line_raster.h"

#include <algorithm>
#include <array>
#include <barrier>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include "ui/chart/cpu_features.h"

namespace curvella::ui {

namespace {

constexpr size_t kPointsPerThread = 250000;  // fewer are not worth a thread
constexpr double kCellLimit = 1 << 24;       // far-away points share cells only where their segments miss
constexpr int kFloorBias = 1 << 20;          // clipped coordinates stay well inside ±kFloorBias

// Coverage is summed as optical depth, -ln(1 - alpha), in 4.12 fixed point:
// blending each segment over the last, as QPainter's strokes do so that
// crossings darken, becomes a saturating add. An add is short enough that a
// pixel hit by thousands of segments in a row does not wait on itself, it
// does not care about order, and the threads' buffers merge exactly.
constexpr int kDepthBits = 12;
constexpr unsigned kDepthMax = 65535;

const std::uint16_t* DepthOfAlpha() {
  static const auto table = [] {
    std::array<std::uint16_t, 256> t{};
    for (int a = 0; a < 255; ++a)
      t[a] = static_cast<std::uint16_t>(std::lround(-std::log1p(-a / 255.0) * (1 << kDepthBits)));
    t[255] = kDepthMax;  // opaque: nothing behind it shows
    return t;
  }();
  return table.data();
}

const std::uint8_t* AlphaOfDepth() {
  static const auto table = [] {
    std::vector<std::uint8_t> t(kDepthMax + 1);
    for (unsigned d = 0; d <= kDepthMax; ++d)
      t[d] = static_cast<std::uint8_t>(std::lround(-255 * std::expm1(-static_cast<double>(d) / (1 << kDepthBits))));
    return t;
  }();
  return table.data();
}

inline void AddDepth(std::uint16_t& c, unsigned depth) {
  const unsigned s = c + depth;
  c = static_cast<std::uint16_t>(s > kDepthMax ? kDepthMax : s);
}

// Clipped coordinates are small, so an integer conversion floors them; the
// library floor is a call on processors without SSE4.1.
inline int FloorSmall(double v) { return static_cast<int>(v + kFloorBias) - kFloorBias; }
inline int CeilSmall(double v) { return -FloorSmall(-v); }


// One thread's share of the points, drawn into its own buffer. Coordinates
// are buffer pixels with pixel centres on whole numbers.
class TRasterizer {
public:
  // Segments whose walk has at most this many steps take the vector path.
  static constexpr int kSteps = 4;
  // The buffer has a border this wide around the clip: a walk of kSteps
  // steps from inside the clip stays in the buffer even past its segment's
  // end, with the pixel across, so the vector walk needs no bounds checks.
  // The border is thrown away.
  static constexpr int kBorder = kSteps + 1;

  TRasterizer(const TRasterRequest& r, std::uint16_t* buffer)
      : m_r(r), m_buf(buffer), m_depth(DepthOfAlpha()), m_w(r.Clip.width()), m_h(r.Clip.height()),
        m_stride(m_w + 2 * kBorder), m_origin(static_cast<size_t>(kBorder) * m_stride + kBorder) {
    m_ax = r.XMap.Factor() * r.ScaleX;
    m_bx = r.XMap.Offset() * r.ScaleX + r.DX - r.Clip.left() - 0.5;
    m_ay = r.YMap.Factor() * r.ScaleY;
    m_by = r.YMap.Offset() * r.ScaleY + r.DY - r.Clip.top() - 0.5;
#if CURVELLA_X86
    // The vector walk keeps pixel offsets and 16.16 positions in 32 bits.
    m_vector = r.Vector && r.Antialias && HaveAvx2() && std::max(m_w, m_h) < 30000 &&
               static_cast<double>(m_stride) * (m_h + 2 * kBorder) < std::numeric_limits<std::int32_t>::max();
#endif
  }

  // Points from..to-1 as one polyline; NaN values break it. A point in the
  // pixel of the last drawn one is passed over, as the reduced geometry does.
  // The points left are gathered in blocks, then drawn segment by segment.
  // A run that stays in one pixel draws no segment to see: it is a dot. The
  // share where the run starts draws it; one that began before `from` (the
  // point before is a number) is the last share's, and one that starts on
  // the last point, which the next share begins with, the next one's.
  void Run(size_t from, size_t to) {
    bool have = false, pending = false;
    double qx = 0, qy = 0, fx = 0, fy = 0;
    long long cell = 0;
    int cells = 0;  // pixels the current run visited
    size_t runStart = 0;
    bool continued = from > 0 && CellOf(from - 1) >= 0;
    for (size_t first = from; first < to; first += kChunk) {
      const size_t count = std::min(kChunk, to - first);
      MapChunk(first, count);
      for (size_t k = 0; k < count; ++k) {
        const long long c = m_cell[k];
        if (c < 0) {  // not finite
          if (have && cells == 1) Dot(fx, fy);
          else if (pending) Vertex(qx, qy);
          if (have) Vertex(kNaN, kNaN);
          have = pending = continued = false;
          continue;
        }
        if (have && c == cell) {
          pending = true;
          qx = m_px[k];
          qy = m_py[k];
          continue;
        }
        Vertex(m_px[k], m_py[k]);
        if (!have) {
          fx = m_px[k];
          fy = m_py[k];
          runStart = first + k;
          cells = continued ? 1 : 0;
        }
        ++cells;
        cell = c;
        have = true;
        pending = false;
      }
    }
    if (have && cells == 1) {
      if (runStart + 1 < to || to == m_r.Count) {
        // The run may go on in the same pixel past the share.
        size_t k = to;
        long long c = -1;
        while (k < m_r.Count && (c = CellOf(k)) == cell) ++k;
        if (k == m_r.Count || c < 0) Dot(fx, fy);
        else if (pending) Vertex(qx, qy);
      }
    } else if (pending) {
      Vertex(qx, qy);
    }
    DrawBlock();
  }

private:
  static constexpr size_t kBlock = 4096;
  static constexpr size_t kChunk = 1024;
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

  // Buffer coordinates and cells of points first..first+count-1; the cell of
  // a point that is not finite is -1.
  void MapChunk(size_t first, size_t count) {
    const bool xLog = m_r.XMap.Logarithmic(), yLog = m_r.YMap.Logarithmic();
    size_t k = 0;
#if CURVELLA_X86
    if (m_r.Vector && !xLog && !yLog && HaveAvx2()) k = MapChunkAvx2(first, count);
#endif
    for (; k < count; ++k) {
      MapPoint(first + k, m_px[k], m_py[k]);
      m_cell[k] = std::isfinite(m_px[k]) && std::isfinite(m_py[k]) ? Cell(m_px[k], m_py[k]) : -1;
    }
  }

  void MapPoint(size_t i, double& x, double& y) const {
    const double v = m_r.X[i], w = m_r.Y[i];
    x = m_r.XMap.Logarithmic() ? MapLog(m_r.XMap, v, m_r.ScaleX, m_r.DX - m_r.Clip.left()) : v * m_ax + m_bx;
    y = m_r.YMap.Logarithmic() ? MapLog(m_r.YMap, w, m_r.ScaleY, m_r.DY - m_r.Clip.top()) : w * m_ay + m_by;
  }

  long long CellOf(size_t i) const {
    double x, y;
    MapPoint(i, x, y);
    return std::isfinite(x) && std::isfinite(y) ? Cell(x, y) : -1;
  }

#if CURVELLA_X86
  // The same sums in the same order as the plain loop, so the same values.
  __attribute__((target("avx2"))) size_t MapChunkAvx2(size_t first, size_t count) {
    const __m256d ax = _mm256_set1_pd(m_ax), bx = _mm256_set1_pd(m_bx);
    const __m256d ay = _mm256_set1_pd(m_ay), by = _mm256_set1_pd(m_by);
    const __m256d sign = _mm256_set1_pd(-0.0), inf = _mm256_set1_pd(std::numeric_limits<double>::infinity());
    const __m256d low = _mm256_set1_pd(-kCellLimit), high = _mm256_set1_pd(kCellLimit), half = _mm256_set1_pd(0.5);
    size_t k = 0;
    for (; k + 4 <= count; k += 4) {
      const __m256d x = _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(m_r.X + first + k), ax), bx);
      const __m256d y = _mm256_add_pd(_mm256_mul_pd(_mm256_loadu_pd(m_r.Y + first + k), ay), by);
      _mm256_storeu_pd(m_px + k, x);
      _mm256_storeu_pd(m_py + k, y);
      const __m256d finite = _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, x), inf, _CMP_LT_OQ),
                                           _mm256_cmp_pd(_mm256_andnot_pd(sign, y), inf, _CMP_LT_OQ));
      const __m256d cx = _mm256_add_pd(_mm256_add_pd(_mm256_min_pd(_mm256_max_pd(x, low), high), high), half);
      const __m256d cy = _mm256_add_pd(_mm256_add_pd(_mm256_min_pd(_mm256_max_pd(y, low), high), high), half);
      const __m256i c = _mm256_or_si256(_mm256_slli_epi64(_mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(cx)), 32),
                                        _mm256_cvtepi32_epi64(_mm256_cvttpd_epi32(cy)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(m_cell + k),
                          _mm256_blendv_epi8(_mm256_set1_epi64x(-1), c, _mm256_castpd_si256(finite)));
    }
    return k;
  }
#endif

  static double MapLog(const TScaleMap& map, double v, double scale, double shift) {
    return map.Transform(v) * scale + shift - 0.5;
  }

  static long long Cell(double x, double y) {
    const auto cx = static_cast<long long>(std::clamp(x, -kCellLimit, kCellLimit) + kCellLimit + 0.5);
    const auto cy = static_cast<long long>(std::clamp(y, -kCellLimit, kCellLimit) + kCellLimit + 0.5);
    return cx << 32 | cy;
  }

  // Consecutive vertices are segments; a NaN vertex breaks the line. A full
  // block is drawn and its last vertex starts the next one.
  void Vertex(double x, double y) {
    m_vx[m_count] = x;
    m_vy[m_count] = y;
    if (++m_count == kBlock) {
      DrawBlock();
      m_vx[0] = x;
      m_vy[0] = y;
      m_count = 1;
    }
  }

  void DrawBlock() {
    size_t k = 0;
#if CURVELLA_X86
    if (m_vector) k = DrawBlockAvx2();
#endif
    for (; k + 1 < m_count; ++k)
      if (!std::isnan(m_vx[k]) && !std::isnan(m_vx[k + 1])) Segment(m_vx[k], m_vy[k], m_vx[k + 1], m_vy[k + 1]);
  }

#if CURVELLA_X86
  // Four segments at a time: the walk below, for segments inside the clip
  // and of at most kSteps steps, without a branch on their direction or
  // length, which are random for noisy data. The blends are listed and then
  // made one by one; steps past a segment's end add nothing. The others go
  // through Segment. Returns the segments done.
  __attribute__((target("avx2"))) size_t DrawBlockAvx2() {
    constexpr int kEntries = 2 * kSteps * 4;
    alignas(32) std::int32_t index[kEntries];
    alignas(32) std::int32_t code[kEntries];
    const __m256d left = _mm256_set1_pd(-1), right = _mm256_set1_pd(m_w), bottom = _mm256_set1_pd(m_h);
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1), sign = _mm256_set1_pd(-0.0);
    const __m256d width = _mm256_set1_pd(m_w), height = _mm256_set1_pd(m_h), bias = _mm256_set1_pd(2);
    const __m256d fixed = _mm256_set1_pd(65536.0), steps = _mm256_set1_pd(kSteps);
    const __m128i stride = _mm_set1_epi32(m_stride), ones = _mm_set1_epi32(1);
    const __m128i two = _mm_set1_epi32(2), byte = _mm_set1_epi32(255);
    const __m128i origin = _mm_set1_epi32(static_cast<std::int32_t>(m_origin));
    size_t k = 0;
    for (; k + 4 < m_count; k += 4) {
      const __m256d x0 = _mm256_loadu_pd(m_vx + k), y0 = _mm256_loadu_pd(m_vy + k);
      const __m256d x1 = _mm256_loadu_pd(m_vx + k + 1), y1 = _mm256_loadu_pd(m_vy + k + 1);
      const __m256d real = _mm256_and_pd(_mm256_cmp_pd(x0, x1, _CMP_ORD_Q), _mm256_cmp_pd(y0, y1, _CMP_ORD_Q));
      __m256d inside = _mm256_and_pd(_mm256_cmp_pd(x0, left, _CMP_GE_OQ), _mm256_cmp_pd(x0, right, _CMP_LE_OQ));
      inside = _mm256_and_pd(inside, _mm256_and_pd(_mm256_cmp_pd(x1, left, _CMP_GE_OQ), _mm256_cmp_pd(x1, right, _CMP_LE_OQ)));
      inside = _mm256_and_pd(inside, _mm256_and_pd(_mm256_cmp_pd(y0, left, _CMP_GE_OQ), _mm256_cmp_pd(y0, bottom, _CMP_LE_OQ)));
      inside = _mm256_and_pd(inside, _mm256_and_pd(_mm256_cmp_pd(y1, left, _CMP_GE_OQ), _mm256_cmp_pd(y1, bottom, _CMP_LE_OQ)));
      // Both ends past the same edge: nothing of it shows.
      __m256d away = _mm256_and_pd(_mm256_cmp_pd(x0, left, _CMP_LT_OQ), _mm256_cmp_pd(x1, left, _CMP_LT_OQ));
      away = _mm256_or_pd(away, _mm256_and_pd(_mm256_cmp_pd(x0, right, _CMP_GT_OQ), _mm256_cmp_pd(x1, right, _CMP_GT_OQ)));
      away = _mm256_or_pd(away, _mm256_and_pd(_mm256_cmp_pd(y0, left, _CMP_LT_OQ), _mm256_cmp_pd(y1, left, _CMP_LT_OQ)));
      away = _mm256_or_pd(away, _mm256_and_pd(_mm256_cmp_pd(y0, bottom, _CMP_GT_OQ), _mm256_cmp_pd(y1, bottom, _CMP_GT_OQ)));
      const __m256d dx = _mm256_sub_pd(x1, x0), dy = _mm256_sub_pd(y1, y0);
      const __m256d xMajor = _mm256_cmp_pd(_mm256_andnot_pd(sign, dx), _mm256_andnot_pd(sign, dy), _CMP_GE_OQ);
      const __m256d a0 = _mm256_blendv_pd(y0, x0, xMajor), a1 = _mm256_blendv_pd(y1, x1, xMajor);
      const __m256d b0 = _mm256_blendv_pd(x0, y0, xMajor), b1 = _mm256_blendv_pd(x1, y1, xMajor);
      const __m256d da = _mm256_sub_pd(a1, a0);
      // Forward the walk takes the centres in [a0, a1), backward those in (a1, a0].
      const __m256d forward = _mm256_cmp_pd(da, zero, _CMP_GT_OQ);
      __m256d i0 = _mm256_blendv_pd(_mm256_add_pd(_mm256_floor_pd(a1), one), _mm256_ceil_pd(a0), forward);
      __m256d i1 = _mm256_blendv_pd(_mm256_floor_pd(a0), _mm256_sub_pd(_mm256_ceil_pd(a1), one), forward);
      i0 = _mm256_max_pd(i0, zero);
      i1 = _mm256_min_pd(i1, _mm256_sub_pd(_mm256_blendv_pd(height, width, xMajor), one));
      const __m256d count = _mm256_add_pd(_mm256_sub_pd(i1, i0), one);
      const __m256d valid = _mm256_and_pd(_mm256_and_pd(real, inside), _mm256_cmp_pd(da, zero, _CMP_NEQ_OQ));
      const __m256d longer = _mm256_and_pd(valid, _mm256_cmp_pd(count, steps, _CMP_GT_OQ));
      const __m256d walk = _mm256_andnot_pd(longer, _mm256_and_pd(valid, _mm256_cmp_pd(count, one, _CMP_GE_OQ)));
      const __m256d slope = _mm256_div_pd(_mm256_sub_pd(b1, b0), da);
      const __m256d start = _mm256_mul_pd(_mm256_add_pd(_mm256_add_pd(b0, _mm256_mul_pd(_mm256_sub_pd(i0, a0), slope)), bias), fixed);
      // Lanes that do not walk may hold NaN: they convert to garbage that the
      // zero step count keeps out.
      __m128i b = _mm256_cvttpd_epi32(_mm256_and_pd(start, walk));
      const __m128i step = _mm256_cvttpd_epi32(_mm256_and_pd(_mm256_mul_pd(slope, fixed), walk));
      const __m128i n = _mm256_cvttpd_epi32(_mm256_and_pd(count, walk));
      const __m128i major = _mm256_cvtpd_epi32(_mm256_and_pd(xMajor, one));  // 1 where X is the major axis
      const __m128i isX = _mm_cmpeq_epi32(major, ones);
      const __m128i aStride = _mm_blendv_epi8(stride, ones, isX), bStride = _mm_blendv_epi8(ones, stride, isX);
      __m128i base = _mm_add_epi32(origin, _mm_mullo_epi32(_mm256_cvttpd_epi32(_mm256_and_pd(i0, walk)), aStride));
      for (int s = 0; s < kSteps; ++s) {
        const __m128i on = _mm_cmpgt_epi32(n, _mm_set1_epi32(s));
        const __m128i j = _mm_sub_epi32(_mm_srai_epi32(b, 16), two);
        const __m128i f = _mm_and_si128(_mm_srai_epi32(b, 8), byte);
        const __m128i p0 = _mm_add_epi32(base, _mm_mullo_epi32(j, bStride));
        _mm_store_si128(reinterpret_cast<__m128i*>(index + 8 * s), p0);
        _mm_store_si128(reinterpret_cast<__m128i*>(index + 8 * s + 4), _mm_add_epi32(p0, bStride));
        _mm_store_si128(reinterpret_cast<__m128i*>(code + 8 * s), _mm_and_si128(_mm_sub_epi32(byte, f), on));
        _mm_store_si128(reinterpret_cast<__m128i*>(code + 8 * s + 4), _mm_and_si128(f, on));
        b = _mm_add_epi32(b, step);
        base = _mm_add_epi32(base, aStride);
      }
#pragma GCC unroll 32
      for (int e = 0; e < kEntries; ++e) AddDepth(m_buf[index[e]], m_depth[code[e]]);
      // Segments off the buffer's edge or longer than the vector walk.
      int rest = _mm256_movemask_pd(_mm256_andnot_pd(walk, _mm256_and_pd(real, _mm256_cmp_pd(count, one, _CMP_GE_OQ)))) |
                 _mm256_movemask_pd(_mm256_andnot_pd(_mm256_or_pd(inside, away), real));
      while (rest) {
        const int l = __builtin_ctz(static_cast<unsigned>(rest));
        rest &= rest - 1;
        Segment(m_vx[k + l], m_vy[k + l], m_vx[k + l + 1], m_vy[k + l + 1]);
      }
    }
    return k;
  }
#endif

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

  // A square pixel of ink centred on the point, shared between the pixels it
  // overlaps, or the nearest pixel whole without antialiasing.
  void Dot(double x, double y) {
    if (!m_r.Antialias) {
      const int i = FloorSmall(x + 0.5), j = FloorSmall(y + 0.5);
      if (i >= 0 && i < m_w && j >= 0 && j < m_h) Put<true>(i, j, 255);
      return;
    }
    const int i = FloorSmall(x), j = FloorSmall(y);
    const double fx = x - i, fy = y - j;
    const double share[2][2] = {{(1 - fx) * (1 - fy), fx * (1 - fy)}, {(1 - fx) * fy, fx * fy}};
    for (int dj = 0; dj < 2; ++dj)
      for (int di = 0; di < 2; ++di) {
        const auto a = static_cast<unsigned>(std::lround(share[dj][di] * 255));
        if (a > 0 && i + di >= 0 && i + di < m_w && j + dj >= 0 && j + dj < m_h) Put<true>(i + di, j + dj, a);
      }
  }

  template <bool kXMajor>
  void Put(int i, int j, unsigned a) {
    std::uint16_t& c = m_buf[m_origin + (kXMajor ? static_cast<ptrdiff_t>(j) * m_stride + i
                                                 : static_cast<ptrdiff_t>(i) * m_stride + j)];
    AddDepth(c, m_depth[a]);
  }

  const TRasterRequest& m_r;
  std::uint16_t* m_buf;
  const std::uint16_t* m_depth;
  int m_w, m_h, m_stride;
  size_t m_origin;
  double m_ax = 0, m_bx = 0, m_ay = 0, m_by = 0;
  bool m_vector = false;
  size_t m_count = 0;
  double m_vx[kBlock] = {}, m_vy[kBlock] = {};
  double m_px[kChunk] = {}, m_py[kChunk] = {};
  long long m_cell[kChunk] = {};
};

}  // namespace

void RasterizeLine(const TRasterRequest& r, TCoverage& out) {
  out.Rect = r.Clip;
  const size_t pixels = r.Clip.isEmpty() ? 0 : static_cast<size_t>(r.Clip.width()) * r.Clip.height();
  out.Alpha.assign(pixels, 0);
  if (pixels == 0 || !r.X || !r.Y || r.Count == 0) return;
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = r.Threads > 0 ? std::clamp<size_t>(r.Threads, 1, std::max<size_t>(1, r.Count - 1))
                                       : std::clamp<size_t>(r.Count / kPointsPerThread, 1, cores);
  constexpr int border = TRasterizer::kBorder;
  const int width = r.Clip.width(), height = r.Clip.height(), stride = width + 2 * border;
  const size_t bordered = static_cast<size_t>(stride) * (height + 2 * border);
  // Allocated here, so a failure reaches the caller; each thread clears its
  // own buffer, and after all have drawn, sums a band of rows of them all.
  std::vector<std::unique_ptr<std::uint16_t[]>> buffers;
  for (size_t t = 0; t < threads; ++t) buffers.emplace_back(new std::uint16_t[bordered]);
  std::barrier drawn(static_cast<std::ptrdiff_t>(threads));
  const std::uint8_t* alpha = AlphaOfDepth();
  auto share = [&](size_t t) {
    std::fill_n(buffers[t].get(), bordered, std::uint16_t{0});
    // Each share ends on the first point of the next, so the joining segment
    // is drawn once.
    const size_t from = r.Count * t / threads, to = std::min(r.Count, r.Count * (t + 1) / threads + 1);
    auto rasterizer = std::make_unique<TRasterizer>(r, buffers[t].get());  // its vertex blocks are large
    rasterizer->Run(from, to);
    drawn.arrive_and_wait();
    for (int y = static_cast<int>(height * t / threads); y < static_cast<int>(height * (t + 1) / threads); ++y) {
      const size_t row = static_cast<size_t>(y + border) * stride + border;
      std::uint8_t* line = out.Alpha.data() + static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        unsigned depth = 0;  // saturating once at the end is saturating at each add
        for (size_t b = 0; b < threads; ++b) depth += buffers[b][row + x];
        line[x] = alpha[std::min(depth, kDepthMax)];
      }
    }
  };
  std::vector<std::thread> workers;
  for (size_t t = 1; t < threads; ++t) workers.emplace_back(share, t);
  share(0);
  for (std::thread& w : workers) w.join();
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
