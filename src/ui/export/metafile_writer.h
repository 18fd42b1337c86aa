// Windows metafiles (EMF and WMF) of a picture painted through QPainter: the
// painter's calls become metafile records of the chosen kind.
#pragma once

#include <QByteArray>
#include <QPainter>
#include <QSize>

#include <functional>

namespace curvella::ui {

enum class TMetafileKind { Emf, Wmf };

// The file's bytes; sizePx is the picture's size in pixels (96 per inch).
// Raises ECurvellaError when the metafile cannot be made.
QByteArray RenderMetafile(TMetafileKind kind, QSize sizePx, const std::function<void(QPainter&)>& paint);

}  // namespace curvella::ui
