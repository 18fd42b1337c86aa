/*
 * Writes a BMP file byte by byte from an image: a 14-byte file header, a 40-byte info header, then
 * bit masks for 16 bits or a palette for 8 bits and less, then the pixel rows. Depths of 8 bits
 * and below first reduce the image to palette indices through the colour-reduction code, while
 * deeper depths pack each pixel's RGB directly.
 */
#include "ui/export/bmp_writer.h"

#include <cstdint>
#include <vector>

#include "ui/export/color_reduction.h"

namespace curvella::ui {

namespace {

// Little-endian, the byte order of every BMP header field.
void Put16(QByteArray& b, std::uint16_t v) {
  b.append(char(v & 0xFF));
  b.append(char(v >> 8));
}

void Put32(QByteArray& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray EncodeBmp(const QImage& source, TBmpDepth depth) {
  // RGB32 makes every scan line an array of QRgb, which the pixel loop reads directly whatever the
  // source format was.
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const int w = image.width(), h = image.height();
  const int bits = BitsPerPixel(depth);
  // 15-bit pixels are stored in 16-bit words; only the header's bit count and the packing differ
  // from 16 bits.
  const int storedBits = bits == 15 ? 16 : bits;
  const bool bitFields = bits == 16;
  // Each row is padded to a multiple of 4 bytes: e.g. 10 pixels at 4 bits are 40 bits, 5 bytes,
  // stored as 8.
  const int rowBytes = ((w * storedBits + 31) / 32) * 4;

  TIndexedImage indexed;
  if (bits <= 8) {
    std::vector<QRgb> palette = bits == 1   ? MakePalette(image, TGifPalette::Monochrome)
                                : bits == 4 ? Vga16Palette()
                                            : MakePalette(image, TGifPalette::Optimized256);
    indexed = ReduceColors(image, std::move(palette), TGifDithering::Nearest);
  }
  const std::uint32_t paletteBytes = bits <= 8 ? 4u * static_cast<std::uint32_t>(indexed.Palette.size()) : 0;
  const std::uint32_t maskBytes = bitFields ? 12 : 0;
  // Pixel data begin after both headers, the masks and the palette: e.g. 8 bits with 256 palette
  // entries give 14 + 40 + 1024 = 1078.
  const std::uint32_t offset = 14 + 40 + maskBytes + paletteBytes;
  const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes) * static_cast<std::uint32_t>(h);

  QByteArray out;
  out.reserve(static_cast<qsizetype>(offset + imageBytes));
  out.append("BM", 2);
  Put32(out, offset + imageBytes);
  Put32(out, 0);
  Put32(out, offset);
  // BITMAPINFOHEADER, rows bottom-up; 96 dpi.
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  // A positive height marks the rows as bottom-up, which is why the row loop starts at the last
  // scan line.
  Put32(out, static_cast<std::uint32_t>(h));
  Put16(out, 1);
  Put16(out, static_cast<std::uint16_t>(storedBits));
  Put32(out, bitFields ? 3 : 0);  // BI_BITFIELDS or BI_RGB
  Put32(out, imageBytes);
  Put32(out, 3780);
  Put32(out, 3780);
  // The colours-used field holds the number of palette entries actually written.
  Put32(out, bits <= 8 ? static_cast<std::uint32_t>(indexed.Palette.size()) : 0);
  Put32(out, 0);
  if (bitFields) {
    // Red, green and blue masks of the 5-6-5 layout.
    Put32(out, 0xF800);
    Put32(out, 0x07E0);
    Put32(out, 0x001F);
  }
  for (QRgb c : indexed.Palette) Put32(out, c & 0x00FFFFFFu);  // B, G, R, 0

  std::vector<std::uint8_t> row(static_cast<size_t>(rowBytes));
  for (int y = h - 1; y >= 0; --y) {
    // Cleared for each row because the 1- and 4-bit cases OR bits into bytes and the padding bytes
    // must stay zero.
    std::fill(row.begin(), row.end(), 0);
    const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const std::uint8_t* idx = bits <= 8 ? indexed.Pixels.data() + static_cast<size_t>(y) * w : nullptr;
    for (int x = 0; x < w; ++x) {
      const QRgb c = src[x];
      switch (bits) {
        // Leftmost pixel in the highest bit: x = 10 goes into byte 1 at bit 5.
        case 1: row[x >> 3] |= static_cast<std::uint8_t>((idx[x] & 1) << (7 - (x & 7))); break;
        // Even x takes the high nibble, odd x the low one.
        case 4: row[x >> 1] |= static_cast<std::uint8_t>((idx[x] & 15) << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = idx[x]; break;
        case 15:
        case 16: {
          // Each channel keeps its top bits: pure red is 31 << 10 = 0x7C00 in 5-5-5 and 31 << 11 =
          // 0xF800 in 5-6-5, where green keeps six bits.
          const std::uint16_t v = bits == 15 ? static_cast<std::uint16_t>(((qRed(c) >> 3) << 10) |
                                                                          ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3))
                                             : static_cast<std::uint16_t>(((qRed(c) >> 3) << 11) |
                                                                          ((qGreen(c) >> 2) << 5) | (qBlue(c) >> 3));
          row[2 * x] = static_cast<std::uint8_t>(v & 0xFF);
          row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        }
        case 24:
          row[3 * x] = static_cast<std::uint8_t>(qBlue(c));
          row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
          row[3 * x + 2] = static_cast<std::uint8_t>(qRed(c));
          break;
        // 32 bits: blue, green, red and an unused zero byte.
        default:
          row[4 * x] = static_cast<std::uint8_t>(qBlue(c));
          row[4 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
          row[4 * x + 2] = static_cast<std::uint8_t>(qRed(c));
          row[4 * x + 3] = 0;
      }
    }
    out.append(reinterpret_cast<const char*>(row.data()), rowBytes);
  }
  return out;
}

}  // namespace curvella::ui
