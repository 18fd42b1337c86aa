// Windows bitmap files in all seven colour depths (1, 4, 8, 15, 16, 24 and 32
// bits per pixel); Qt's own writer knows only some of them.
#pragma once

#include <QByteArray>
#include <QImage>

#include "core/chart/image_export.h"

namespace curvella::ui {

// 1 bit: black and white; 4 bits: the 16 standard colours; 8 bits: 256
// colours fitted to the picture; 15 bits: 5-5-5; 16 bits: 5-6-5 (bit fields).
QByteArray EncodeBmp(const QImage& image, TBmpDepth depth);

}  // namespace curvella::ui
