// Stands in for the metafile writer until it joins this branch.
#include "core/base/error.h"
#include "ui/export/metafile_writer.h"

namespace curvella::ui {

QByteArray RenderMetafile(TMetafileKind, QSize, const std::function<void(QPainter&)>&) {
  throw ECurvellaError::Plain("Metafile export is not available yet.");
}

}  // namespace curvella::ui
