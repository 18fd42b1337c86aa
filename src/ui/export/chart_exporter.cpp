/*
 * Turns a chart picture into the bytes of each export format and finds the exporter for a file
 * extension. Every exporter draws through PaintChartPicture; the bitmap formats first render a
 * white 96-dpi image with RenderChartImage and encode it, BMP and GIF with the program's own
 * encoders and JPEG and PNG with Qt's image writer, while metafile, SVG and PDF paint straight
 * into their devices. SaveToFile builds the whole byte array before handing it to the file
 * replacement. TChartExporter owns one exporter per format in a fixed order shared by At,
 * Extensions and FilterText.
 */
#include "ui/export/chart_exporter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>

#include "core/base/error.h"
#include "core/base/language.h"
#include "core/model/plot.h"
#include "core/settings/atomic_file.h"
#include "ui/chart/chart_painter.h"
#include "ui/export/bmp_writer.h"
#include "ui/export/gif_writer.h"
#include "ui/export/metafile_writer.h"

namespace curvella::ui {

// Index: drawing, the exporters, the list.

// ===========================================================================
// drawing
// ===========================================================================

void PaintChartPicture(QPainter& painter, const TChartPicture& picture) {
  // Without a plot nothing is drawn, so a bitmap stays plain white and the other formats get an
  // empty picture of the given size.
  if (!picture.Plot) return;
  TChartPainter chartPainter;
  TPaintOptions options;
  options.Selector = picture.Selector;
  options.Locale = picture.Locale;
  // The paint rectangle is the whole picture size from the origin, whatever device the painter is
  // on.
  chartPainter.Paint(painter, QRect(QPoint(0, 0), picture.Size), *picture.Plot, options);
}

QImage RenderChartImage(const TChartPicture& picture) {
  QImage image(picture.Size, QImage::Format_RGB32);
  // An empty size, or one too large to allocate, gives a null image, reported as an error instead
  // of producing an empty file.
  if (image.isNull()) throw ECurvellaError::Plain("Cannot make a picture of this size.");
  // White shows wherever the painter leaves pixels undrawn, and is all there is without a plot.
  image.fill(Qt::white);
  image.setDotsPerMeterX(3780);  // 96 dots per inch: model pixels are device pixels
  image.setDotsPerMeterY(3780);
  QPainter painter(&image);
  PaintChartPicture(painter, picture);
  return image;
}

namespace {

// The translated description, a bar and the pattern; FilterText joins these lines with further
// bars.
std::string FilterLine(std::string_view description, std::string_view extension) {
  return TLanguage::Instance().TranslateForm(description) + "|*." + std::string(extension);
}

// Encodes into memory through a buffer. Quality -1 leaves the writer's default, and the
// progressive flag is set only when asked. A failed write throws with the format name and the
// writer's error text.
QByteArray WriteWithQt(const QImage& image, const char* format, int quality, bool progressive) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  if (progressive) writer.setProgressiveScanWrite(true);
  if (!writer.write(image))
    throw ECurvellaError::Plain(std::string(format) + " encoder: " + writer.errorString().toStdString());
  return bytes;
}

}  // namespace

// ===========================================================================
// the exporters
// ===========================================================================

void TChartExporterBase::SaveToFile(const std::string& fileName, const TChartPicture& picture,
                                    const TImageExportSettings& options, TWriteProtected protectedFile) const {
  // Encoding comes before the file is touched, so an exception from rendering or encoding stops
  // here.
  const QByteArray bytes = SaveToStream(picture, options);
  ReplaceFileContents(fileName, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), protectedFile);
}

QByteArray TChartExporterBMP::SaveToStream(const TChartPicture& picture, const TImageExportSettings& options) const {
  return EncodeBmp(RenderChartImage(picture), options.BmpDepth);
}
std::string TChartExporterBMP::Filter() const { return FilterLine("Bitmap (*.bmp)", "bmp"); }

QByteArray TChartExporterWMF::SaveToStream(const TChartPicture& picture, const TImageExportSettings&) const {
  return RenderMetafile(TMetafileKind::Wmf, picture.Size, [&](QPainter& p) { PaintChartPicture(p, picture); });
}
std::string TChartExporterWMF::Filter() const { return FilterLine("Metafile (*.wmf)", "wmf"); }

QByteArray TChartExporterEMF::SaveToStream(const TChartPicture& picture, const TImageExportSettings&) const {
  return RenderMetafile(TMetafileKind::Emf, picture.Size, [&](QPainter& p) { PaintChartPicture(p, picture); });
}
std::string TChartExporterEMF::Filter() const { return FilterLine("Enhanced Metafile (*.emf)", "emf"); }

QByteArray TChartExporterJPG::SaveToStream(const TChartPicture& picture, const TImageExportSettings& options) const {
  QImage image = RenderChartImage(picture);
  // Grayscale comes from converting the image before encoding, not from a writer option.
  if (options.JpgGrayscale) image = image.convertToFormat(QImage::Format_Grayscale8);
  // Clamped to 1..100 whatever the settings hold, e.g. 0 becomes 1.
  return WriteWithQt(image, "jpg", std::clamp(options.JpgQuality, 1, 100), options.JpgProgressive);
}
std::string TChartExporterJPG::Filter() const { return FilterLine("JPEG (*.jpg)", "jpg"); }

QByteArray TChartExporterGIF::SaveToStream(const TChartPicture& picture, const TImageExportSettings& options) const {
  return EncodeGif(RenderChartImage(picture), options.GifPalette, options.GifDithering, options.GifCompression);
}
std::string TChartExporterGIF::Filter() const { return FilterLine("GIF (*.gif)", "gif"); }

QByteArray TChartExporterPNG::SaveToStream(const TChartPicture& picture, const TImageExportSettings&) const {
  // PNG takes no settings; -1 keeps the writer's default quality.
  return WriteWithQt(RenderChartImage(picture), "png", -1, false);
}
std::string TChartExporterPNG::Filter() const { return FilterLine("PNG (*.png)", "png"); }

namespace {

// What Qt's SVG generator leaves for us: a size in millimetres (viewers then
// draw 1200 x 801 for 1200 x 800) and a single font family, which a machine
// without it replaces with its default serif.
QByteArray FinishSvg(const QByteArray& generated, QSize size) {
  // Works on the generator's output as text: first the width and height of the opening svg tag,
  // then every font-family attribute anywhere.
  QString text = QString::fromUtf8(generated);
  const qsizetype open = text.indexOf(QLatin1String("<svg"));
  const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('>'), open);
  // Skipped when there is no opening tag or it is never closed.
  if (close > open) {
    QString tag = text.mid(open, close - open);
    // Only attributes inside the opening tag are replaced, and the leading space keeps names like
    // stroke-width out; e.g. a 1200 x 800 picture gets width="1200px" and height="800px".
    tag.replace(QRegularExpression(QStringLiteral(" width=\"[^\"]*\"")),
                QStringLiteral(" width=\"%1px\"").arg(size.width()));
    tag.replace(QRegularExpression(QStringLiteral(" height=\"[^\"]*\"")),
                QStringLiteral(" height=\"%1px\"").arg(size.height()));
    text.replace(open, close - open, tag);
  }
  // Static, so the pattern is compiled once for all exports.
  static const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
  QString out;
  // Room for the longer family lists the loop writes.
  out.reserve(text.size() + text.size() / 16);
  qsizetype last = 0;
  // Copies the text between matches unchanged and turns each match's family into a list: three
  // known families get common equivalents and a generic family, and any other name is quoted with
  // sans-serif behind it, e.g. Foo becomes 'Foo', sans-serif.
  for (auto it = family.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += QStringView(text).mid(last, m.capturedStart() - last);
    const QString name = m.captured(1);
    QString list;
    if (name == QLatin1String("Liberation Sans")) list = QStringLiteral("Arial, 'Liberation Sans', sans-serif");
    else if (name == QLatin1String("Liberation Serif")) list = QStringLiteral("'Times New Roman', 'Liberation Serif', serif");
    else if (name == QLatin1String("Liberation Mono")) list = QStringLiteral("'Courier New', 'Liberation Mono', monospace");
    else list = QStringLiteral("'%1', sans-serif").arg(name);
    out += QStringLiteral("font-family=\"%1\"").arg(list);
    last = m.capturedEnd();
  }
  // The tail after the last match, or the whole text when there was none.
  out += QStringView(text).mid(last);
  return out.toUtf8();
}

}  // namespace

QByteArray TChartExporterSVG::SaveToStream(const TChartPicture& picture, const TImageExportSettings&) const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(picture.Size);
  // A viewBox equal to the pixel size keeps one SVG unit per picture pixel.
  svg.setViewBox(QRect(QPoint(0, 0), picture.Size));
  svg.setResolution(96);
  // The generator writes the title as it is: "&" or "<" would make the file no XML.
  svg.setTitle(picture.Plot ? QString::fromStdString(picture.Plot->Title()).toHtmlEscaped() : QString());
  QPainter painter;
  if (!painter.begin(&svg)) throw ECurvellaError::Plain("SVG: cannot start the picture.");
  PaintChartPicture(painter, picture);
  // The generator completes the document only when the painter ends, so the text fixes must come
  // after end.
  painter.end();
  return FinishSvg(bytes, picture.Size);
}
std::string TChartExporterSVG::Filter() const { return FilterLine("SVG (*.svg)", "svg"); }

QByteArray TChartExporterPDF::SaveToStream(const TChartPicture& picture, const TImageExportSettings&) const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&buffer);
  // At 96 dpi the painter's units are the picture's pixels.
  pdf.setResolution(96);
  // The page is the picture size in points: 1200 x 800 pixels give 900 x 600 points; ExactMatch
  // keeps that size instead of snapping to a standard page.
  pdf.setPageSize(QPageSize(QSizeF(picture.Size) * 72.0 / 96.0, QPageSize::Point, QString(), QPageSize::ExactMatch));
  // No margins, so painting from (0, 0) starts at the page corner and the picture fills the page.
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  if (picture.Plot) pdf.setTitle(QString::fromStdString(picture.Plot->Title()));
  pdf.setCreator(QStringLiteral("Curvella"));
  QPainter painter;
  if (!painter.begin(&pdf)) throw ECurvellaError::Plain("PDF: cannot start the picture.");
  PaintChartPicture(painter, picture);
  painter.end();
  return bytes;
}
std::string TChartExporterPDF::Filter() const { return FilterLine("PDF (*.pdf)", "pdf"); }

// ===========================================================================
// the list
// ===========================================================================

TChartExporter::TChartExporter() {
  // This order is the filter order: the n-th line of FilterText and At(n) name the same exporter.
  m_exporters.push_back(std::make_unique<TChartExporterBMP>());
  m_exporters.push_back(std::make_unique<TChartExporterWMF>());
  m_exporters.push_back(std::make_unique<TChartExporterEMF>());
  m_exporters.push_back(std::make_unique<TChartExporterJPG>());
  m_exporters.push_back(std::make_unique<TChartExporterGIF>());
  m_exporters.push_back(std::make_unique<TChartExporterPNG>());
  m_exporters.push_back(std::make_unique<TChartExporterSVG>());
  m_exporters.push_back(std::make_unique<TChartExporterPDF>());
}

std::vector<std::string> TChartExporter::Extensions() const {
  std::vector<std::string> out;
  for (const auto& e : m_exporters) out.push_back(e->Extension());
  return out;
}

std::string TChartExporter::FilterText() const {
  std::string out;
  for (const auto& e : m_exporters) {
    if (!out.empty()) out += '|';
    out += e->Filter();
  }
  return out;
}

const TChartExporterBase* TChartExporter::ForExtension(std::string_view extension) const {
  std::string ext(extension);
  // tolower gets an unsigned char, since negative char values are undefined for it; the stored
  // extensions are lowercase, so "PNG" finds the PNG exporter.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& e : m_exporters)
    if (e->Extension() == ext) return e.get();
  return nullptr;
}

}  // namespace curvella::ui
