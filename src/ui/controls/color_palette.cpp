#include "ui/controls/color_palette.h"

#include <algorithm>
#include <cmath>

namespace curvella::ui {

namespace {

std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(std::clamp(r, 0, 255) | (std::clamp(g, 0, 255) << 8) | (std::clamp(b, 0, 255) << 16));
}

// The full-intensity hue of column c: the rising or falling channel moves in
// quarter steps 0, 3F, 7F, BF, FF between the six primary and secondary hues.
void FullHue(int column, int& r, int& g, int& b) {
  auto step = [](int k) { return k == 0 ? 0 : k * 64 - 1; };
  const int segment = column / 4, k = column % 4;
  switch (segment) {
    case 0: r = 255, g = step(k), b = 0; break;          // red → yellow
    case 1: r = 255 - step(k), g = 255, b = 0; break;    // yellow → green
    case 2: r = 0, g = 255, b = step(k); break;          // green → cyan
    case 3: r = 0, g = 255 - step(k), b = 255; break;    // cyan → blue
    case 4: r = step(k), g = 0, b = 255; break;          // blue → magenta
    default: r = 255, g = 0, b = 255 - step(k); break;   // magenta → red
  }
}

constexpr std::uint32_t kLastRow[kPaletteColumns] = {
    0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x808000, 0x800080,
    0x800000, 0x008080, 0x008000, 0x000080, 0xFFFFFF, 0xFBFBFB, 0xF7F7F7, 0xF2F2F2,
    0xEDEDED, 0xE6E6E6, 0xD6D6D6, 0xADADAD, 0x848484, 0x5B5B5B, 0x333333, 0x000000};

}  // namespace

std::uint32_t PaletteColor(int row, int column) {
  if (row < 0 || row >= kPaletteRows || column < 0 || column >= kPaletteColumns) return 0;
  if (row == kPaletteRows - 1) return kLastRow[column];
  int r, g, b;
  FullHue(column, r, g, b);
  if (row < 4) {  // tints toward white
    const double t = (4 - row) / 5.0;
    return Rgb(std::lround(r + (255 - r) * t), std::lround(g + (255 - g) * t), std::lround(b + (255 - b) * t));
  }
  const double f = 1.0 - (row - 4) / 6.5;  // shades toward black
  return Rgb(std::lround(r * f), std::lround(g * f), std::lround(b * f));
}

}  // namespace curvella::ui
