// GIF files through giflib: the picture reduced to the chosen palette with the
// chosen dithering, then coded with LZW (giflib's encoder) or as runs (a code
// stream of our own that any LZW decoder reads, handed to giflib as is).
#pragma once

#include <QByteArray>
#include <QImage>

#include "core/chart/image_export.h"

namespace curvella::ui {

struct TIndexedImage;

// Raises ECurvellaError naming giflib's error when encoding fails.
QByteArray EncodeGif(const QImage& image, TGifPalette palette, TGifDithering dithering, TGifCompression compression);
QByteArray EncodeGif(const TIndexedImage& image, TGifCompression compression);

}  // namespace curvella::ui
