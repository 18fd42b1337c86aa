// Every exporter writes a small chart that reads back with the right size,
// depth and the line where it belongs; the file write keeps the old picture
// when a picture cannot be made; the chart's looks come back afterwards.
#include "ui/export/chart_exporter.h"

#include <QBuffer>
#include <QtEndian>
#include <QImageReader>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/base/error.h"
#include "export_world.h"
#include "support/temp_dir.h"
#include "ui/export/bmp_writer.h"
#include "ui/export/chart_looks.h"
#include "ui/export/color_reduction.h"
#include "ui/export/gif_writer.h"

using namespace curvella;
using namespace curvella::test;

namespace {

QImage Decode(const QByteArray& bytes, const char* format = nullptr) {
  // A null image is reported as a non-fatal failure with the reader's error and still returned, so
  // the caller's checks go on.
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, format);
  QImage image = reader.read();
  EXPECT_FALSE(image.isNull()) << reader.errorString().toStdString();
  return image;
}

// A GIF decoded by giflib: size, palette and indices.
ui::TIndexedImage DecodeGif(const QByteArray& bytes) {
  // giflib reads through the callback. TSource keeps the read position in the byte array, and each
  // call copies no more than what is left, so near the end fewer bytes come back than were asked
  // for.
  struct TSource {
    const QByteArray* Bytes;
    int Pos = 0;
  } source{&bytes};
  auto read = [](GifFileType* gif, GifByteType* buf, int n) {
    auto* s = static_cast<TSource*>(gif->UserData);
    n = std::min(n, static_cast<int>(s->Bytes->size()) - s->Pos);
    memcpy(buf, s->Bytes->constData() + s->Pos, n);
    s->Pos += n;
    return n;
  };
  int error = 0;
  GifFileType* gif = DGifOpen(&source, read, &error);
  ui::TIndexedImage out;
  if (!gif) {
    ADD_FAILURE() << "DGifOpen: " << GifErrorString(error);
    return out;
  }
  // Exactly one image is required. The size and palette come from the screen descriptor and its
  // global colour map.
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount != 1) {
    ADD_FAILURE() << "DGifSlurp: " << GifErrorString(gif->Error);
  } else {
    out.Width = gif->SWidth;
    out.Height = gif->SHeight;
    const ColorMapObject* map = gif->SColorMap;
    for (int i = 0; i < map->ColorCount; ++i)
      out.Palette.push_back(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    const SavedImage& image = gif->SavedImages[0];
    // The raster is copied width times height before DGifCloseFile frees it.
    out.Pixels.assign(image.RasterBits, image.RasterBits + static_cast<size_t>(out.Width) * out.Height);
  }
  DGifCloseFile(gif, &error);
  return out;
}

QColor At(const ui::TIndexedImage& image, QPoint p) {
  // The index is row-major, y * Width + x, with no bounds check, so points must lie inside the
  // image.
  return QColor::fromRgb(image.Palette[image.Pixels[static_cast<size_t>(p.y()) * image.Width + p.x()]]);
}

std::string ReadFile(const std::filesystem::path& path) {
  // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const QColor kRed(255, 0, 0);

}  // namespace

// ===========================================================================
// raster formats
// ===========================================================================

TEST(ChartExport, PngAndJpegReadBackWithTheLineInPlace) {
  TExportWorld w;
  TImageExportSettings options;
  const QPoint line = w.LinePixel();

  const QImage png = Decode(ui::TChartExporterPNG().SaveToStream(w.Picture(), options), "png");
  // The picture of TExportWorld is 320 by 240, and its line pixel must be red. The white corner
  // pixel shows that the background was painted.
  EXPECT_EQ(png.size(), QSize(320, 240));
  EXPECT_FALSE(png.hasAlphaChannel());
  EXPECT_TRUE(Near(png.pixelColor(line), kRed, 8));
  EXPECT_EQ(png.pixelColor(1, 1), QColor(Qt::white));

  options.JpgQuality = 95;
  const QByteArray jpegBytes = ui::TChartExporterJPG().SaveToStream(w.Picture(), options);
  const QImage jpeg = Decode(jpegBytes, "jpg");
  EXPECT_EQ(jpeg.size(), QSize(320, 240));
  EXPECT_FALSE(jpeg.isGrayscale());
  // Lossy compression moves the line's colour, hence the wider tolerance of 40.
  EXPECT_TRUE(Near(jpeg.pixelColor(line), kRed, 40));

  options.JpgGrayscale = true;
  options.JpgProgressive = true;
  options.JpgQuality = 20;
  const QByteArray grayBytes = ui::TChartExporterJPG().SaveToStream(w.Picture(), options);
  const QImage gray = Decode(grayBytes, "jpg");
  EXPECT_TRUE(gray.isGrayscale());
  EXPECT_LT(gray.pixelColor(line).red(), 160);  // red is darkish in grey
  EXPECT_TRUE(grayBytes.contains(QByteArray("\xFF\xC2", 2)));    // progressive frame
  EXPECT_FALSE(jpegBytes.contains(QByteArray("\xFF\xC2", 2)));
  // At quality 20 and in grey, the file must come out smaller than the quality-95 colour file.
  EXPECT_LT(grayBytes.size(), jpegBytes.size());
}

TEST(ChartExport, BmpInEveryColourDepth) {
  TExportWorld w;
  const QPoint line = w.LinePixel();
  struct Case {
    TBmpDepth depth;
    int storedBits, compression;
    QColor line;
    int tolerance;
  };
  // 15-bit pixels are stored in 16 bits with compression 0, and 16-bit ones with compression 3
  // (bit fields). In 1 bit the red line becomes black. 5-bit channels lose precision, hence
  // tolerance 8.
  const Case cases[] = {
      {TBmpDepth::Bpp1, 1, 0, QColor(0, 0, 0), 0},    {TBmpDepth::Bpp4, 4, 0, kRed, 0},
      {TBmpDepth::Bpp8, 8, 0, kRed, 0},               {TBmpDepth::Bpp15, 16, 0, kRed, 8},
      {TBmpDepth::Bpp16, 16, 3, kRed, 8},             {TBmpDepth::Bpp24, 24, 0, kRed, 0},
      {TBmpDepth::Bpp32, 32, 0, kRed, 0},
  };
  TImageExportSettings options;
  for (const Case& c : cases) {
    options.BmpDepth = c.depth;
    const QByteArray bytes = ui::TChartExporterBMP().SaveToStream(w.Picture(), options);
    SCOPED_TRACE(BitsPerPixel(c.depth));
    ASSERT_GT(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), "BM");
    // In the BMP header, the bits per pixel are at offset 28 and the compression at 30; offset 2
    // holds the total file size.
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), c.storedBits);
    EXPECT_EQ(static_cast<unsigned char>(bytes[30]), c.compression);
    const int fileSize = qFromLittleEndian<qint32>(bytes.constData() + 2);
    EXPECT_EQ(fileSize, bytes.size());
    const QImage image = Decode(bytes, "bmp");
    EXPECT_EQ(image.size(), QSize(320, 240));
    EXPECT_TRUE(Near(image.pixelColor(line), c.line, c.tolerance)) << image.pixelColor(line).name().toStdString();
    EXPECT_TRUE(Near(image.pixelColor(2, 2), QColor(Qt::white), c.tolerance));
  }
}

TEST(ChartExport, GifPalettesDitheringAndBothCodings) {
  TExportWorld w;
  const QPoint line = w.LinePixel();
  const QImage picture = ui::RenderChartImage(w.Picture());
  struct Case {
    TGifPalette palette;
    TGifDithering dithering;
    size_t colors;  // palette entries stored (a power of two)
    bool gray;
  };
  // colors 0 skips the palette size check, for the cases whose entry count is not fixed here. The
  // grey palettes must give equal channels at the line.
  const Case cases[] = {
      {TGifPalette::None, TGifDithering::Nearest, 0, false},
      {TGifPalette::WindowsSystem, TGifDithering::FloydSteinberg, 32, false},
      {TGifPalette::WindowsHalftone, TGifDithering::Stucki, 256, false},
      {TGifPalette::WindowsGray, TGifDithering::Sierra, 4, true},
      {TGifPalette::Monochrome, TGifDithering::JarvisJudiceNinke, 2, true},
      {TGifPalette::Gray256, TGifDithering::StevensonArce, 256, true},
      {TGifPalette::Netscape, TGifDithering::Burkes, 256, false},
      {TGifPalette::OptimizedPow2, TGifDithering::Nearest, 0, false},
      {TGifPalette::Optimized256, TGifDithering::FloydSteinberg, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.palette));
    // Each palette and dithering pair is encoded with LZW and with RLE. Both must decode to the
    // same indices through giflib, and to the same colours through Qt's reader.
    const QByteArray lzw = ui::EncodeGif(picture, c.palette, c.dithering, TGifCompression::Lzw);
    const QByteArray rle = ui::EncodeGif(picture, c.palette, c.dithering, TGifCompression::Rle);
    const ui::TIndexedImage a = DecodeGif(lzw), b = DecodeGif(rle);
    ASSERT_EQ(a.Width, 320);
    ASSERT_EQ(a.Height, 240);
    if (c.colors) {
      EXPECT_EQ(a.Palette.size(), c.colors);
    }
    // Both codings carry the same pixels; another decoder agrees on the runs.
    EXPECT_EQ(a.Pixels, b.Pixels);
    EXPECT_EQ(Decode(rle, "gif").convertToFormat(QImage::Format_RGB32),
              Decode(lzw, "gif").convertToFormat(QImage::Format_RGB32));
    const QColor got = At(a, line);
    if (c.palette == TGifPalette::Monochrome) {
      // Error diffusion may leave a single pixel of the red line white (the error
      // it carries depends on the text drawn above); the line as a whole stays black.
      int black = 0, blackAbove = 0;
      for (int dx = -10; dx <= 10; ++dx) {
        black += At(a, line + QPoint(dx, 0)) == QColor(Qt::black);
        blackAbove += At(a, line + QPoint(dx, -6)) == QColor(Qt::black);
      }
      // Of the 21 pixels along the line, at least 11 must be black. Six rows above it, on the
      // background, at most 2 may be black.
      EXPECT_GE(black, 11);
      EXPECT_LE(blackAbove, 2);
    } else if (c.gray) {
      EXPECT_TRUE(got.red() == got.green() && got.green() == got.blue() && got.red() < 192);
    } else {
      EXPECT_EQ(got, kRed);
    }
    EXPECT_EQ(At(a, {1, 1}), QColor(Qt::white));
  }
}

TEST(ChartExport, OptimizedPaletteKeepsFewColoursExactly) {
  QImage image(64, 8, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int x = 0; x < 64; ++x) image.setPixel(x, 3, x < 20 ? qRgb(10, 200, 30) : qRgb(250, 0, 100));
  const std::vector<QRgb> pow2 = ui::MakePalette(image, TGifPalette::OptimizedPow2);
  // Two colours plus white give exactly 3 entries, and each is kept exactly, with no rounding.
  EXPECT_EQ(pow2.size(), 3u);  // stored padded to 4 entries
  const ui::TIndexedImage gif = DecodeGif(ui::EncodeGif(image, TGifPalette::OptimizedPow2, TGifDithering::FloydSteinberg,
                                                        TGifCompression::Rle));
  EXPECT_EQ(gif.Palette.size(), 4u);
  EXPECT_EQ(At(gif, {5, 3}), QColor(10, 200, 30));
  EXPECT_EQ(At(gif, {40, 3}), QColor(250, 0, 100));
  EXPECT_EQ(At(gif, {40, 4}), QColor(Qt::white));

  // Many colours: the fitted palette holds 256 and stays close to each of them.
  QImage ramp(256, 64, QImage::Format_RGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) ramp.setPixel(x, y, qRgb(x, y * 4, 255 - x));
  const std::vector<QRgb> fitted = ui::MakePalette(ramp, TGifPalette::Optimized256);
  EXPECT_EQ(fitted.size(), 256u);
  const ui::TIndexedImage reduced = ui::ReduceColors(ramp, fitted, TGifDithering::Nearest);
  int worst = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) {
      const QRgb c = reduced.Palette[reduced.Pixels[static_cast<size_t>(y) * 256 + x]];
      worst = std::max({worst, std::abs(qRed(c) - x), std::abs(qGreen(c) - y * 4), std::abs(qBlue(c) - (255 - x))});
    }
  EXPECT_LE(worst, 24);
}

// ===========================================================================
// vector formats
// ===========================================================================

// Titles and texts with XML's special characters and non-Latin letters give
// an SVG that parses and keeps them; its size is in pixels, as its view box.
TEST(ChartExport, SvgOfAnyTitleIsXmlOfPixelSize) {
  TExportWorld w;
  // The title holds &, <, >, both kinds of quote and Cyrillic letters, so every XML escape must
  // round-trip.
  const std::string title = "Signal & noise <T < 5 K> \"q\" 'a' Сигнал";
  w.plot.SetTitle(title);
  w.chart.Title.Lines = {title};
  w.chart.Title.Visible = true;
  const QByteArray svg = ui::TChartExporterSVG().SaveToStream(w.Picture(), TImageExportSettings());
  QXmlStreamReader xml(svg);
  QString titleText, width, height;
  bool inTitle = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("svg")) {
      width = xml.attributes().value(QLatin1String("width")).toString();
      height = xml.attributes().value(QLatin1String("height")).toString();
    }
    // Text is gathered only while the innermost open element is a title. Any end element stops
    // gathering, so text after a nested element is not added.
    if (xml.isStartElement()) inTitle = xml.name() == QLatin1String("title");
    if (xml.isCharacters() && inTitle) titleText += xml.text();
    if (xml.isEndElement()) inTitle = false;
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
  EXPECT_EQ(titleText.toStdString(), title);
  EXPECT_EQ(width, QStringLiteral("320px"));
  EXPECT_EQ(height, QStringLiteral("240px"));
  EXPECT_TRUE(QSvgRenderer(svg).isValid());
}

TEST(ChartExport, SvgAndPdfAreWellFormedAndOfTheGivenSize) {
  TExportWorld w;
  TImageExportSettings options;
  const QByteArray svg = ui::TChartExporterSVG().SaveToStream(w.Picture(), options);
  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 320, 240));
  // Rendering onto black makes the white corner prove that the SVG paints its own background.
  QImage drawn(320, 240, QImage::Format_RGB32);
  drawn.fill(Qt::black);
  QPainter p(&drawn);
  renderer.render(&p);
  p.end();
  EXPECT_TRUE(Near(drawn.pixelColor(w.LinePixel()), kRed, 8));
  EXPECT_EQ(drawn.pixelColor(1, 1), QColor(Qt::white));

  const QByteArray pdf = ui::TChartExporterPDF().SaveToStream(w.Picture(), options);
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
  // 320 x 240 pixels at 96 dpi
  EXPECT_TRUE(pdf.contains("/MediaBox [0 0 240.000000 180.000000]")) << pdf.left(1000).toStdString();
}

// ===========================================================================
// files and looks
// ===========================================================================

TEST(ChartExport, AFailedPictureLeavesTheOldFile) {
  TExportWorld w;
  TTempDir dir;
  const std::filesystem::path file = dir.Path() / "chart.png";
  TImageExportSettings options;
  ui::TChartExporterPNG().SaveToFile(file.string(), w.Picture(), options);
  const std::string before = ReadFile(file);
  ASSERT_EQ(before.substr(1, 3), "PNG");

  // A zero size and an oversized EMF picture both throw ECurvellaError. The file from the first
  // save must still be there, byte for byte.
  EXPECT_THROW(ui::TChartExporterPNG().SaveToFile(file.string(), w.Picture({0, 0}), options), ECurvellaError);
  EXPECT_THROW(ui::TChartExporterEMF().SaveToFile(file.string(), w.Picture({30000, 10}), options), ECurvellaError);
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left
}

// The guard puts back the background, the gradient and the selector when it is destroyed, here
// while an exception leaves the block. Unticking white puts the old looks back at once.
TEST(ChartExport, LooksComeBackWhateverHappened) {
  TExportWorld w;
  TMultiSelectorTool& selector = EnsureMultiSelector(w.chart);
  w.chart.BackColor = kClBtnFace;
  w.chart.BackGradient.Visible = true;
  int changes = 0;
  w.chart.OnChanged = [&] { ++changes; };
  try {
    ui::TChartLooksGuard looks(w.chart, &selector);
    looks.SetWhiteBackground(true);
    looks.SetHideSelector(true);
    EXPECT_EQ(w.chart.BackColor, kClWhite);
    EXPECT_FALSE(w.chart.BackGradient.Visible);
    EXPECT_FALSE(selector.Active);
    looks.SetWhiteBackground(false);  // unticking in the window shows the old looks again
    EXPECT_EQ(w.chart.BackColor, kClBtnFace);
    EXPECT_TRUE(w.chart.BackGradient.Visible);
    looks.SetWhiteBackground(true);
    throw std::runtime_error("encoder failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(w.chart.BackColor, kClBtnFace);
  EXPECT_TRUE(w.chart.BackGradient.Visible);
  EXPECT_TRUE(selector.Active);
  EXPECT_GE(changes, 4);  // the view repaints after each change and after the restore
}

TEST(ChartExport, SelectionMarksOnlyWhenTheSelectorIsActive) {
  TExportWorld w;
  TMultiSelectorTool& selector = EnsureMultiSelector(w.chart);
  // With the selector active, the selected series is drawn with marks, so the image differs from
  // the inactive one.
  selector.SelectSeries(&w.plot.GraphAt(0)->Series());
  const QImage shown = ui::RenderChartImage(w.Picture());
  selector.Active = false;
  const QImage hidden = ui::RenderChartImage(w.Picture());
  EXPECT_NE(shown, hidden);
  selector.ClearSelection();
  // While the selector is inactive, clearing the selection changes nothing in the picture.
  EXPECT_EQ(ui::RenderChartImage(w.Picture()), hidden);
}

TEST(ChartExport, ADiagramWithoutGraphsStillHasAxes) {
  TChartWorld w;
  ui::TChartPicture p;
  p.Plot = &w.plot;
  p.Size = {200, 150};
  const QImage image = ui::RenderChartImage(p);
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 100;
  // With no graphs, dark pixels (grey below 100) still come from the axes. There must be more than
  // 200 of them on a 200 by 150 picture.
  EXPECT_GT(dark, 200);  // axis lines, ticks and labels
}

TEST(ChartExport, ExportersInFilterOrder) {
  ui::TChartExporter exporter;
  EXPECT_EQ(exporter.Extensions(),
            (std::vector<std::string>{"bmp", "wmf", "emf", "jpg", "gif", "png", "svg", "pdf"}));
  EXPECT_EQ(exporter.FilterText(),
            "Bitmap (*.bmp)|*.bmp|Metafile (*.wmf)|*.wmf|Enhanced Metafile (*.emf)|*.emf|JPEG (*.jpg)|*.jpg|"
            "GIF (*.gif)|*.gif|PNG (*.png)|*.png|SVG (*.svg)|*.svg|PDF (*.pdf)|*.pdf");
  // The extension lookup ignores case, so "PNG" finds the sixth exporter. "jpeg" is not an alias
  // and gives null.
  EXPECT_EQ(exporter.ForExtension("PNG"), &exporter.At(5));
  EXPECT_EQ(exporter.ForExtension("jpeg"), nullptr);
}

TEST(ChartExport, GreyPalettesGoByBrightness) {
  QImage image(3, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(0, 0, 255));   // dark blue
  image.setPixel(1, 0, qRgb(255, 0, 0));   // a red line must not vanish on white
  image.setPixel(2, 0, qRgb(255, 255, 0));  // yellow is light
  // In both grey palettes a colour maps by its brightness: dark blue goes to black, red stays
  // darkish so the line shows on white, and yellow goes light.
  for (TGifPalette palette : {TGifPalette::Monochrome, TGifPalette::WindowsGray}) {
    const ui::TIndexedImage r = ui::ReduceColors(image, ui::MakePalette(image, palette), TGifDithering::Nearest);
    EXPECT_EQ(r.Palette[r.Pixels[0]], qRgb(0, 0, 0)) << static_cast<int>(palette);
    EXPECT_LT(qRed(r.Palette[r.Pixels[1]]), 160) << static_cast<int>(palette);
    EXPECT_GT(qRed(r.Palette[r.Pixels[2]]), 160) << static_cast<int>(palette);
  }
}
