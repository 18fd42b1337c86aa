// A thin solid line of very many points drawn straight into a coverage
// buffer, in device pixels, split over the processor's cores: one pass over
// the values, no path per segment. QPainter would stroke each of ten million
// segments on its own; this draws the same 1-pixel line at a fraction of the
// cost. Painting blends the buffer once in the line's colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/chart/scale_map.h"

namespace curvella::ui {

struct TCoverage {
  QRect Rect;                  // the device pixels it covers
  std::vector<std::uint8_t> Alpha;  // 0..255 per pixel, row by row
};

struct TRasterRequest {
  const double* X = nullptr;
  const double* Y = nullptr;
  size_t Count = 0;
  TScaleMap XMap, YMap;        // value -> logical pixel
  QRect Clip;                  // device pixels drawn into (the plot area)
  double ScaleX = 1, ScaleY = 1, DX = 0, DY = 0;  // logical -> device pixel
  bool Antialias = true;
  int Threads = 0;             // 0: one per core
  bool Vector = true;          // off only to compare against the plain loops
};

void RasterizeLine(const TRasterRequest& request, TCoverage& out);
// The buffer as a premultiplied image in one colour.
QImage CoverageImage(const TCoverage& coverage, const QColor& color);

}  // namespace curvella::ui
