#include "ui/export/metafile_writer.h"

#include <QPainter>

#include <algorithm>

#include "core/base/error.h"
#include "ui/export/metafile_engine.h"
#include "ui/export/metafile_records.h"

namespace curvella::ui {

namespace {

// Longest side the 16-bit logical coordinates can hold with a guard band.
constexpr int kMaxSide = 21000;

}  // namespace

QByteArray RenderMetafile(TMetafileKind kind, QSize sizePx, const std::function<void(QPainter&)>& paint) {
  const int longest = std::max(sizePx.width(), sizePx.height());
  if (sizePx.width() < 1 || sizePx.height() < 1 || longest > kMaxSide)
    throw ECurvellaError::Plain("A metafile cannot be " + std::to_string(sizePx.width()) + " x " +
                                std::to_string(sizePx.height()) + " pixels");
  // Logical units per pixel: as fine as 16 bits allow, for smooth curves.
  const int scale = std::clamp(kMaxSide / longest, 1, 16);
  std::unique_ptr<metafile::TRecordSink> sink =
      kind == TMetafileKind::Emf ? metafile::MakeEmfSink(sizePx, scale) : metafile::MakeWmfSink(sizePx, scale);
  metafile::TMetafileEngine engine(*sink, sizePx, scale);
  {
    metafile::TMetafileDevice device(sizePx, engine);
    QPainter painter;
    if (!painter.begin(&device)) throw ECurvellaError::Plain("Cannot paint into a metafile");
    paint(painter);
    painter.end();
  }
  if (engine.Failure()) std::rethrow_exception(engine.Failure());
  return sink->Finish();
}

}  // namespace curvella::ui
