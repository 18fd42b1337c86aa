#include "ui/export/gif_writer.h"

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "ui/export/color_reduction.h"

namespace curvella::ui {

namespace {

int WriteToArray(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

[[noreturn]] void Fail(int code) {
  const char* text = GifErrorString(code);
  throw ECurvellaError::Plain(std::string("GIF encoder: ") + (text ? text : "unknown error"));
}

// Collects codes of a fixed width into the 255-byte sub-blocks of a GIF image.
class TCodeWriter {
public:
  explicit TCodeWriter(int width) : m_width(width) {}
  void Put(int code) {
    m_bits |= static_cast<std::uint32_t>(code) << m_count;
    m_count += m_width;
    while (m_count >= 8) {
      Byte(static_cast<std::uint8_t>(m_bits & 0xFF));
      m_bits >>= 8;
      m_count -= 8;
    }
  }
  // The blocks, each with its length byte first; the last one partly filled.
  std::vector<std::vector<GifByteType>>& Finish() {
    if (m_count > 0) Byte(static_cast<std::uint8_t>(m_bits & 0xFF));
    m_count = 0;
    return m_blocks;
  }

private:
  void Byte(std::uint8_t b) {
    if (m_blocks.empty() || m_blocks.back()[0] == 255) m_blocks.push_back({0});
    m_blocks.back().push_back(b);
    ++m_blocks.back()[0];
  }
  int m_width;
  std::uint32_t m_bits = 0;
  int m_count = 0;
  std::vector<std::vector<GifByteType>> m_blocks;
};

// Runs coded without a search: after a literal p, the code being defined
// stands for one p more than the code before (the decoder's "KwKwK" case), so
// a run of n equal pixels needs about sqrt(2n) codes. The code width stays at
// its first value: the table is cleared before it would grow.
std::vector<std::vector<GifByteType>> RunCodes(const TIndexedImage& image, int minCodeSize) {
  const int clear = 1 << minCodeSize, eoi = clear + 1;
  const int width = minCodeSize + 1;
  const int limit = (1 << width) - 1;  // the next free code must stay below this
  TCodeWriter out(width);
  int next = eoi + 1;
  bool first = true;
  auto code = [&](int code) {
    out.Put(code);
    if (!first) ++next;
    first = false;
  };
  auto restart = [&] {
    out.Put(clear);
    next = eoi + 1;
    first = true;
  };
  restart();
  const std::vector<std::uint8_t>& px = image.Pixels;
  size_t i = 0;
  while (i < px.size()) {
    const std::uint8_t p = px[i];
    size_t n = 1;
    while (i + n < px.size() && px[i + n] == p) ++n;
    i += n;
    size_t k = 0;  // length of the run the last code stood for
    while (n > 0) {
      if (!first && next >= limit) {
        restart();
        k = 0;
      }
      if (k > 0 && k + 1 <= n) {
        code(next);
        ++k;
      } else {
        code(p);
        k = 1;
      }
      n -= k;
    }
  }
  out.Put(eoi);
  return std::move(out.Finish());
}

int ColorBits(size_t count) {
  int bits = 1;
  while ((size_t{1} << bits) < count) ++bits;
  return bits;
}

}  // namespace

QByteArray EncodeGif(const QImage& image, TGifPalette palette, TGifDithering dithering, TGifCompression compression) {
  return EncodeGif(ReduceColors(image, MakePalette(image, palette), dithering), compression);
}

QByteArray EncodeGif(const TIndexedImage& image, TGifCompression compression) {
  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToArray, &error);
  if (!gif) Fail(error);
  struct TCloser {
    GifFileType* Gif;
    ColorMapObject* Map = nullptr;
    ~TCloser() {
      if (Map) GifFreeMapObject(Map);
      if (Gif) EGifCloseFile(Gif, nullptr);
    }
  } closer{gif};

  const int bits = ColorBits(image.Palette.size());
  std::vector<GifColorType> colors(size_t{1} << bits, GifColorType{0, 0, 0});
  for (size_t i = 0; i < image.Palette.size(); ++i)
    colors[i] = {static_cast<GifByteType>(qRed(image.Palette[i])), static_cast<GifByteType>(qGreen(image.Palette[i])),
                 static_cast<GifByteType>(qBlue(image.Palette[i]))};
  closer.Map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
  if (!closer.Map) Fail(E_GIF_ERR_NOT_ENOUGH_MEM);
  EGifSetGifVersion(gif, true);
  if (EGifPutScreenDesc(gif, image.Width, image.Height, bits, 0, closer.Map) == GIF_ERROR) Fail(gif->Error);
  if (EGifPutImageDesc(gif, 0, 0, image.Width, image.Height, false, nullptr) == GIF_ERROR) Fail(gif->Error);
  if (compression == TGifCompression::Lzw) {
    for (int y = 0; y < image.Height; ++y) {
      auto* row = const_cast<GifPixelType*>(image.Pixels.data() + static_cast<size_t>(y) * image.Width);
      if (EGifPutLine(gif, row, image.Width) == GIF_ERROR) Fail(gif->Error);
    }
  } else {
    // giflib wrote the code size byte (its colour bits, at least 2); the codes are ours.
    std::vector<std::vector<GifByteType>> blocks = RunCodes(image, bits < 2 ? 2 : bits);
    for (size_t i = 0; i < blocks.size(); ++i) {
      const int r = i == 0 ? EGifPutCode(gif, bits < 2 ? 2 : bits, blocks[i].data())
                           : EGifPutCodeNext(gif, blocks[i].data());
      if (r == GIF_ERROR) Fail(gif->Error);
    }
    if (EGifPutCodeNext(gif, nullptr) == GIF_ERROR) Fail(gif->Error);
  }
  closer.Gif = nullptr;
  if (EGifCloseFile(gif, &error) == GIF_ERROR) Fail(error);
  return out;
}

}  // namespace curvella::ui
