// Reducing a true-colour picture to at most 256 colours for GIF and the
// palette depths of BMP: the nine palettes (fixed tables, or one fitted to the
// picture by median cut) and the seven ways of choosing a pixel's colour
// (nearest, or one of six error-diffusion kernels).
#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

#include "core/chart/image_export.h"

namespace curvella::ui {

struct TIndexedImage {
  int Width = 0, Height = 0;
  std::vector<QRgb> Palette;      // at most 256 entries
  std::vector<std::uint8_t> Pixels;  // Width * Height indices, rows top to bottom
};

// The palette for the picture: a fixed table, or fitted to its colours.
std::vector<QRgb> MakePalette(const QImage& image, TGifPalette kind);
// The standard 16 colours of a 4-bit Windows bitmap.
std::vector<QRgb> Vga16Palette();

// Maps every pixel onto the palette; dithering spreads each pixel's error.
TIndexedImage ReduceColors(const QImage& image, std::vector<QRgb> palette, TGifDithering dithering);

}  // namespace curvella::ui
