/*
 * Reduces a true-colour image to an indexed image. MakePalette either returns a fixed table or
 * fits a palette to the image: Histogram counts the distinct colours, and Fitted keeps them
 * unchanged when there are few enough; otherwise MedianCut groups them into boxes and averages
 * each box. ReduceColors then maps each pixel through TNearest, which tries an exact palette match
 * before a weighted-distance search cached at 6 bits per channel. With a diffusion kernel, each
 * pixel's rounding error is carried forward through a ring of four error rows. When the palette is
 * grey-only, pixels are first converted to luma.
 */
#include "ui/export/color_reduction.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>

namespace curvella::ui {

// Index: fixed palettes, fitted palettes, pixel mapping and error diffusion.

namespace {

// ===========================================================================
// fixed palettes
// ===========================================================================

std::vector<QRgb> SystemPalette20() {
  // The 16 VGA colours plus four extra entries, giving 20.
  std::vector<QRgb> p = Vga16Palette();
  for (QRgb extra : {qRgb(0xC0, 0xDC, 0xC0), qRgb(0xA6, 0xCA, 0xF0), qRgb(0xFF, 0xFB, 0xF0), qRgb(0xA0, 0xA0, 0xA4)})
    p.push_back(extra);
  return p;
}

// Six levels per channel in steps of 51 (0, 51, … 255), giving 6 × 6 × 6 = 216 colours.
std::vector<QRgb> WebCube216() {
  std::vector<QRgb> p;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p.push_back(qRgb(r * 51, g * 51, b * 51));
  return p;
}

std::vector<QRgb> Grays(int count) {
  std::vector<QRgb> p;
  for (int i = 0; i < count; ++i) {
    // An evenly spaced grey ramp using integer division: count 2 gives 0 and 255, count 256 gives
    // v = i, and count 1 gives black only instead of dividing by zero.
    const int v = count == 1 ? 0 : i * 255 / (count - 1);
    p.push_back(qRgb(v, v, v));
  }
  return p;
}

// The 20 static colours, the web cube and greys to fill the 256 places.
std::vector<QRgb> Halftone256() {
  // The cube's eight corner colours are already among the static 20, so the cube adds 208 entries,
  // for 228. Greys at multiples of 8, skipping 128 and 192 which VGA already has, then add 28 to
  // reach exactly 256.
  std::vector<QRgb> p = SystemPalette20();
  for (QRgb c : WebCube216())
    if (std::find(p.begin(), p.end(), c) == p.end()) p.push_back(c);
  for (int v = 8; p.size() < 256 && v < 256; v += 8) {
    const QRgb c = qRgb(v, v, v);
    if (std::find(p.begin(), p.end(), c) == p.end()) p.push_back(c);
  }
  return p;
}

// ===========================================================================
// fitted palettes
// ===========================================================================

struct TColorCount {
  QRgb Color;
  std::uint32_t Count;
};

// Alpha is forced to opaque, so colours that differ only in alpha are counted together. While a
// run of equal pixels lasts, the last counter is incremented directly and the hash lookup is
// skipped.
std::vector<TColorCount> Histogram(const QImage& image) {
  std::unordered_map<QRgb, std::uint32_t> counts;
  counts.reserve(1024);
  QRgb last = 0;
  std::uint32_t* lastCount = nullptr;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = row[x] | 0xFF000000u;
      if (lastCount && c == last) {
        ++*lastCount;
        continue;
      }
      lastCount = &++counts[c];  // element pointers stay valid across rehashing
      last = c;
    }
  }
  std::vector<TColorCount> out;
  out.reserve(counts.size());
  for (const auto& [c, n] : counts) out.push_back({c, n});
  // Sorting by colour value gives median cut a fixed starting order that does not depend on the
  // hash map's iteration order.
  std::sort(out.begin(), out.end(), [](const TColorCount& a, const TColorCount& b) { return a.Color < b.Color; });
  return out;
}

// Axis 0 is red, 1 is green, and any other value is blue.
int Channel(QRgb c, int axis) { return axis == 0 ? qRed(c) : axis == 1 ? qGreen(c) : qBlue(c); }

// Median cut: the box with the widest channel range is split at the
// count-weighted median of that channel until there are `size` boxes.
std::vector<QRgb> MedianCut(std::vector<TColorCount> colors, size_t size) {
  struct TBox {
    size_t Begin, End;
    int Axis = 0, Range = 0;
  };
  // Finds each channel's minimum and maximum over the box and keeps the channel with the largest
  // spread. Range starts at -1, so even a single-colour box gets axis 0. The strict comparison
  // means a tie goes to the earlier channel, so red beats green and green beats blue.
  auto measure = [&](TBox& b) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (size_t i = b.Begin; i < b.End; ++i)
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], Channel(colors[i].Color, a));
        hi[a] = std::max(hi[a], Channel(colors[i].Color, a));
      }
    b.Range = -1;
    for (int a = 0; a < 3; ++a)
      if (hi[a] - lo[a] > b.Range) {
        b.Range = hi[a] - lo[a];
        b.Axis = a;
      }
  };
  std::vector<TBox> boxes{{0, colors.size()}};
  measure(boxes[0]);
  while (boxes.size() < size) {
    // A box holding one colour ranks as -1, so any box that can still be split is chosen first.
    // The loop ends once no box has two colours.
    auto widest = std::max_element(boxes.begin(), boxes.end(), [](const TBox& a, const TBox& b) {
      return (a.End - a.Begin > 1 ? a.Range : -1) < (b.End - b.Begin > 1 ? b.Range : -1);
    });
    if (widest->End - widest->Begin < 2) break;
    TBox box = *widest;
    std::sort(colors.begin() + box.Begin, colors.begin() + box.End, [&](const TColorCount& a, const TColorCount& b) {
      return Channel(a.Color, box.Axis) < Channel(b.Color, box.Axis);
    });
    std::uint64_t total = 0;
    for (size_t i = box.Begin; i < box.End; ++i) total += colors[i].Count;
    std::uint64_t acc = 0;
    // The split falls after the first colour at which the running count reaches half the total,
    // but never past End - 1, so both halves keep at least one colour. For example, counts 1, 1,
    // 10 give total 12; the running count never reaches 6, so split lands before the 10 and the
    // heavy colour gets a box of its own.
    size_t split = box.Begin + 1;
    for (size_t i = box.Begin; i < box.End - 1; ++i) {
      acc += colors[i].Count;
      split = i + 1;
      if (acc * 2 >= total) break;
    }
    TBox a{box.Begin, split}, b{split, box.End};
    measure(a);
    measure(b);
    *widest = a;
    boxes.push_back(b);
  }
  std::vector<QRgb> palette;
  for (const TBox& b : boxes) {
    std::uint64_t r = 0, g = 0, bl = 0, n = 0;
    for (size_t i = b.Begin; i < b.End; ++i) {
      const std::uint64_t k = colors[i].Count;
      r += qRed(colors[i].Color) * k;
      g += qGreen(colors[i].Color) * k;
      bl += qBlue(colors[i].Color) * k;
      n += k;
    }
    // Each box becomes the count-weighted mean of its colours, rounded to nearest by adding n/2.
    // An empty box (only possible for an empty image) adds nothing.
    if (n) palette.push_back(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((bl + n / 2) / n)));
  }
  return palette;
}

std::vector<QRgb> Fitted(const QImage& image, size_t size, bool powerOfTwo) {
  std::vector<TColorCount> colors = Histogram(image);
  // The size becomes the smallest power of two that is at least the colour count, within 2 to 256.
  // For 37 colours the size is 64, so all 37 are kept as they are; for 300 colours the size is 256
  // and median cut runs.
  if (powerOfTwo) {
    size_t n = 2;
    while (n < colors.size() && n < 256) n *= 2;
    size = n;
  }
  if (colors.size() <= size) {
    std::vector<QRgb> exact;
    for (const TColorCount& c : colors) exact.push_back(c.Color);
    return exact;
  }
  return MedianCut(std::move(colors), size);
}

// ===========================================================================
// pixel mapping and error diffusion
// ===========================================================================

struct TTap {
  int Dx, Dy, Weight;
};
struct TKernel {
  std::vector<TTap> Taps;
  int Divisor = 1;
};

// Each tap sends weight/Divisor of a pixel's error to the pixel at (x + Dx, y + Dy). Dy is never
// negative, and taps on row 0 point only rightward. In every entry the divisor equals the sum of
// its weights; for example, 7 + 3 + 5 + 1 = 16. The first entry has no taps and means plain
// nearest-colour mapping. Dx stays within ±3 and Dy within 0..3, which sets kMargin and kRows
// below. Out-of-range enum values are clamped to a valid entry.
const TKernel& KernelOf(TGifDithering d) {
  static const std::array<TKernel, kGifDitheringCount> kernels = {{
      {{}, 1},
      {{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}, 16},
      {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
        {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}, 42},
      {{{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
        {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}, 32},
      {{{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
        {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}, 48},
      {{{2, 0, 32}, {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16}, {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
        {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}}, 200},
      {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}, 32},
  }};
  return kernels[std::clamp(static_cast<int>(d), 0, kGifDitheringCount - 1)];
}

class TNearest {
public:
  // The palette is held by reference and must outlive this object. The cache has 64³ = 2^18 slots,
  // where -1 means not searched yet. For duplicate palette colours, emplace keeps the first index.
  explicit TNearest(const std::vector<QRgb>& palette) : m_palette(palette), m_cache(1 << 18, -1) {
    for (size_t i = 0; i < palette.size(); ++i) m_exact.emplace(palette[i] | 0xFF000000u, static_cast<int>(i));
  }
  int Exact(QRgb c) const {
    auto it = m_exact.find(c | 0xFF000000u);
    return it == m_exact.end() ? -1 : it->second;
  }
  // The cache keeps 6 bits per channel: close colours share their nearest entry.
  int Of(int r, int g, int b) {
    // For example, (200, 100, 7) becomes (50, 25, 1), giving key 50·4096 + 25·64 + 1 = 206401.
    // Every colour from (200..203, 100..103, 4..7) then reuses that colour's search result.
    const int key = ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
    int& hit = m_cache[key];
    if (hit < 0) hit = Search(r, g, b);
    return hit;
  }

private:
  int Search(int r, int g, int b) const {
    int best = 0;
    long bestDist = -1;
    for (size_t i = 0; i < m_palette.size(); ++i) {
      const long dr = qRed(m_palette[i]) - r, dg = qGreen(m_palette[i]) - g, db = qBlue(m_palette[i]) - b;
      // Squared distance with green weighted most (4), then blue (3), then red (2). On a tie, the
      // lower index is kept. For example, for pure red (255, 0, 0) against black, the distance is
      // 2·255² = 130050.
      const long d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
      if (bestDist < 0 || d < bestDist) {
        bestDist = d;
        best = static_cast<int>(i);
      }
    }
    return best;
  }

  const std::vector<QRgb>& m_palette;
  std::vector<int> m_cache;
  std::unordered_map<QRgb, int> m_exact;
};

}  // namespace

std::vector<QRgb> Vga16Palette() {
  return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
          qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
          qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

std::vector<QRgb> MakePalette(const QImage& image, TGifPalette kind) {
  // The image is converted once to RGB32 so Histogram can read scanlines as QRgb. The fixed tables
  // ignore the image entirely.
  const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  switch (kind) {
    case TGifPalette::WindowsSystem: return SystemPalette20();
    case TGifPalette::WindowsHalftone: return Halftone256();
    case TGifPalette::WindowsGray: return {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(255, 255, 255)};
    case TGifPalette::Monochrome: return Grays(2);
    case TGifPalette::Gray256: return Grays(256);
    case TGifPalette::Netscape: return WebCube216();
    case TGifPalette::OptimizedPow2: return Fitted(rgb, 256, true);
    // None and Optimized256 both fall through to a palette fitted to at most 256 colours.
    case TGifPalette::None:
    case TGifPalette::Optimized256: break;
  }
  return Fitted(rgb, 256, false);
}

TIndexedImage ReduceColors(const QImage& image, std::vector<QRgb> palette, TGifDithering dithering) {
  QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  // Onto greys by brightness: by colour distance blue would come out mid-grey.
  if (!palette.empty() && std::all_of(palette.begin(), palette.end(), [](QRgb c) {
        return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
      })) {
    // Writing goes to a private copy, so a caller's RGB32 image that shares data with rgb is left
    // untouched.
    rgb.detach();
    for (int y = 0; y < rgb.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(rgb.scanLine(y));
      for (int x = 0; x < rgb.width(); ++x) {
        const int v = qGray(row[x]);  // plain luma: Qt's own grey is gamma-correct and lightens red lines
        row[x] = qRgb(v, v, v);
      }
    }
  }
  TIndexedImage out;
  out.Width = rgb.width();
  out.Height = rgb.height();
  // An empty palette, such as the fitted palette of an empty image, is replaced by black so that
  // index 0 is always valid.
  if (palette.empty()) palette.push_back(qRgb(0, 0, 0));
  out.Palette = std::move(palette);
  out.Pixels.resize(static_cast<size_t>(out.Width) * out.Height);
  TNearest nearest(out.Palette);
  const TKernel& kernel = KernelOf(dithering);
  const int w = out.Width;

  // Without taps, each pixel takes its exact match or its nearest entry, and no error is carried
  // forward.
  if (kernel.Taps.empty()) {
    for (int y = 0; y < out.Height; ++y) {
      const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      std::uint8_t* dst = out.Pixels.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        const int e = nearest.Exact(row[x]);
        dst[x] = static_cast<std::uint8_t>(e >= 0 ? e : nearest.Of(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
      }
    }
    return out;
  }

  // Errors of the rows to come, three channels each, with a margin of 3 pixels on both sides.
  constexpr int kRows = 4, kMargin = 3;
  // Each error row holds w + 6 pixels of three ints. For w = 100 that is 318 ints per row and 1272
  // in total.
  const int stride = (w + 2 * kMargin) * 3;
  std::vector<int> err(static_cast<size_t>(kRows) * stride, 0);
  // Row y uses slot y % 4, so the current row and the three rows below it never share a slot.
  // Columns are offset by the margin, so taps reaching x = -3 or x = w + 2 still land in the
  // buffer. Error written to those margin columns is never read, so error that falls off the edges
  // is lost.
  auto errAt = [&](int y, int x) { return err.data() + (y % kRows) * stride + (x + kMargin) * 3; };
  for (int y = 0; y < out.Height; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    std::uint8_t* dst = out.Pixels.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      int* e = errAt(y, x);
      // The accumulated weighted error is divided once here rather than at each tap, which keeps
      // the fractions of the separate contributions. Integer division truncates toward zero, and
      // the result is clamped to 0..255.
      const int want[3] = {std::clamp(qRed(row[x]) + e[0] / kernel.Divisor, 0, 255),
                           std::clamp(qGreen(row[x]) + e[1] / kernel.Divisor, 0, 255),
                           std::clamp(qBlue(row[x]) + e[2] / kernel.Divisor, 0, 255)};
      const int exact = nearest.Exact(qRgb(want[0], want[1], want[2]));
      const int idx = exact >= 0 ? exact : nearest.Of(want[0], want[1], want[2]);
      dst[x] = static_cast<std::uint8_t>(idx);
      const QRgb got = out.Palette[idx];
      // The error is measured from the adjusted value rather than the original pixel, so error
      // received from earlier pixels keeps propagating.
      const int diff[3] = {want[0] - qRed(got), want[1] - qGreen(got), want[2] - qBlue(got)};
      for (const TTap& t : kernel.Taps) {
        if (x + t.Dx < -kMargin || x + t.Dx >= w + kMargin) continue;
        int* target = errAt(y + t.Dy, x + t.Dx);
        for (int c = 0; c < 3; ++c) target[c] += diff[c] * t.Weight;
      }
    }
    // The slot is cleared only after the whole row is done, because taps with Dy = 0 write into it
    // while the row is being processed.
    std::fill_n(errAt(y, -kMargin), stride, 0);  // this row's slot serves the row kRows below
  }
  return out;
}

}  // namespace curvella::ui
