// Windows metafiles (EMF and WMF) of anything a QPainter draws: the chart
// painter paints onto a metafile device of ours, whose records libuemf encodes.
// Used by the image exporters and the clipboard.
#pragma once

#include <QByteArray>
#include <QSize>

#include <functional>

class QPainter;

namespace curvella::ui {

enum class TMetafileKind { Emf, Wmf };

// The bytes of a whole metafile of sizePx pixels (at 96 dpi) holding what paint
// draws. Throws ECurvellaError when the picture cannot be written.
QByteArray RenderMetafile(TMetafileKind kind, QSize sizePx, const std::function<void(QPainter&)>& paint);

}  // namespace curvella::ui
