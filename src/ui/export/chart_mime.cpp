/*
 * Builds the clipboard data for a chart picture. The chart is rendered once as a bitmap for the
 * platform's image forms, and PNG and SVG bytes are added using default export settings. For the
 * Wmf or Emf copy formats, a metafile of that kind is also painted through PaintChartPicture. An
 * ECurvellaError thrown while making the metafile is swallowed, so the other forms still reach the
 * clipboard.
 */
#include "ui/export/chart_mime.h"

#include "core/base/error.h"
#include "ui/export/metafile_writer.h"

namespace curvella::ui {

std::unique_ptr<QMimeData> ChartMimeData(const TChartPicture& picture, TChartCopyFormat format) {
  auto data = std::make_unique<QMimeData>();
  const TImageExportSettings defaults;
  const QImage image = RenderChartImage(picture);
  data->setImageData(image);  // the platform's own bitmap forms
  data->setData(QStringLiteral("image/png"), TChartExporterPNG().SaveToStream(picture, defaults));
  data->setData(QStringLiteral("image/svg+xml"), TChartExporterSVG().SaveToStream(picture, defaults));
  // The Bitmap format adds nothing beyond the three forms set above.
  if (format == TChartCopyFormat::Wmf || format == TChartCopyFormat::Emf) {
    const bool emf = format == TChartCopyFormat::Emf;
    // Without the metafile the picture still goes out as PNG and SVG.
    try {
      data->setData(QString::fromLatin1(emf ? kMimeEmf : kMimeWmf),
                    RenderMetafile(emf ? TMetafileKind::Emf : TMetafileKind::Wmf, picture.Size,
                                   [&](QPainter& p) { PaintChartPicture(p, picture); }));
    } catch (const ECurvellaError&) {
    }
  }
  return data;
}

}  // namespace curvella::ui
