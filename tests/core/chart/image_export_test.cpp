/*
 * Tests the image export rules. A file name and the dialog filter pick an exporter and a final
 * name. The output size comes from the settings and the chart, and proportional sides are computed
 * from a ratio. The export settings are read from and written to a TPropSaver.
 * TRememberedImageExport reads them on first use and writes them back only if they were read.
 */
#include "core/chart/image_export.h"

#include <gtest/gtest.h>

#include "core/settings/prop_saver.h"

using namespace curvella;

namespace {

// Extensions in filter order. Filter indices count from 1, so filter 4 picks exporter 3 (jpg) and
// filter 6 picks exporter 5 (png).
const std::vector<std::string> kExts = {"bmp", "wmf", "emf", "jpg", "gif", "png", "svg", "pdf"};
constexpr int kJpegFilter = 4, kPngFilter = 6;

}  // namespace

TEST(ImageExportTarget, ExtensionDecidesElseFilterExtensionIsAppended) {
  struct Case {
    const char* name;
    int filter;
    size_t exporter;
    const char* result;
  };
  const Case cases[] = {
      {"/t/a.png", kJpegFilter, 5, "/t/a.png"},          // the name wins over the filter
      {"/t/a", kJpegFilter, 3, "/t/a.jpg"},              // no extension: the filter's is added
      {"/t/a.jpeg", kPngFilter, 3, "/t/a.jpeg"},         // .jpeg names a JPEG too
      {"/dev/null", kPngFilter, 5, "/dev/null"},         // a device is written as named
      {"/t/A.PNG", kJpegFilter, 5, "/t/A.PNG"},          // compared in lower case, kept as typed
      {"/t/a.b/c", kPngFilter, 5, "/t/a.b/c.png"},       // a dot in a folder is no extension
      {"/t/a.", kPngFilter, 5, "/t/a..png"},             // an empty extension matches nothing
      {"/t/a.svg", 1, 6, "/t/a.svg"},
      {"/t/a", 99, 0, "/t/a.bmp"},                       // a stored index out of range: the first
  };
  // Appended must be true exactly when the resolved name differs from the one given.
  for (const Case& c : cases) {
    const TExportTarget t = ResolveExportTarget(c.name, c.filter, kExts);
    EXPECT_EQ(t.Exporter, c.exporter) << c.name;
    EXPECT_EQ(t.FileName, c.result) << c.name;
    EXPECT_EQ(t.Appended, t.FileName != c.name) << c.name;
  }
  // A format asked for by name keeps any name without a picture extension.
  const TExportTarget kept = ResolveExportTarget("/t/a.out", kJpegFilter, kExts, true);
  EXPECT_EQ(kept.FileName, "/t/a.out");
  EXPECT_EQ(kept.Exporter, 3u);
}

TEST(ImageExportSize, ZeroOrAsScreenTakesTheChartSide) {
  TImageExportSettings s;
  // Zero sides take both values from the chart. A negative height falls back too, so 800 by -3
  // gives 800 by 480.
  EXPECT_EQ(EffectiveImageSize(s, {640, 480}), (TPixelSize{640, 480}));
  s.Width = 800;
  s.Height = -3;
  EXPECT_EQ(EffectiveImageSize(s, {640, 480}), (TPixelSize{800, 480}));
  s.Height = 600;
  EXPECT_EQ(EffectiveImageSize(s, {640, 480}), (TPixelSize{800, 600}));
  // AsScreenSize overrides any size that was set.
  s.AsScreenSize = true;
  EXPECT_EQ(EffectiveImageSize(s, {640, 480}), (TPixelSize{640, 480}));
}

TEST(ImageExportSize, ProportionsFollowTheRatio) {
  const double ratio = 600.0 / 800.0;
  // Height is width times ratio, 400 × 0.75 = 300. Width is height divided by ratio, 300 / 0.75 =
  // 400.
  EXPECT_EQ(HeightForWidth(400, ratio, 600), 300);
  EXPECT_EQ(WidthForHeight(300, ratio, 800), 400);
  // 9999 × 2 lies beyond kMaxImageSide, so the result is clamped to it.
  EXPECT_EQ(HeightForWidth(9999, 2.0, 600), kMaxImageSide);  // clamped to the box's range
  // A zero ratio returns the third argument, the current side, unchanged.
  EXPECT_EQ(HeightForWidth(400, 0.0, 600), 600);             // no ratio known: unchanged
}

TEST(ImageExportSettings, DefaultsRoundTripAndRangeChecks) {
  TPropSaver ini;
  TImageExportSettings d;
  // Reading from an empty store gives the defaults.
  d.Read(ini);
  EXPECT_EQ(d.FilterIndex, 1);
  EXPECT_EQ(d.BmpDepth, TBmpDepth::Bpp24);
  EXPECT_EQ(d.JpgQuality, 60);
  EXPECT_TRUE(d.WhiteBackground);
  EXPECT_TRUE(d.HideSelector);

  TImageExportSettings s;
  s.Path = "/home/x";
  s.FilterIndex = 4;
  s.Width = 800;
  s.Height = 600;
  s.Proportional = true;
  s.BmpDepth = TBmpDepth::Bpp4;
  s.JpgQuality = 95;
  s.JpgProgressive = true;
  s.GifCompression = TGifCompression::Rle;
  s.GifDithering = TGifDithering::Burkes;
  s.GifPalette = TGifPalette::Optimized256;
  s.Write(ini);
  // BmpDepth is stored as an integer under Bmp.PixelFormat, and Bpp4 writes 2.
  EXPECT_EQ(ini.ReadInteger(kImageExportSection, "Bmp.PixelFormat", 0), 2);
  TImageExportSettings r;
  r.Read(ini);
  EXPECT_EQ(r.Path, s.Path);
  EXPECT_EQ(r.FilterIndex, 4);
  EXPECT_EQ(r.Width, 800);
  EXPECT_TRUE(r.Proportional);
  EXPECT_EQ(r.BmpDepth, TBmpDepth::Bpp4);
  EXPECT_EQ(r.JpgQuality, 95);
  EXPECT_TRUE(r.JpgProgressive);
  EXPECT_EQ(r.GifCompression, TGifCompression::Rle);
  EXPECT_EQ(r.GifDithering, TGifDithering::Burkes);
  EXPECT_EQ(r.GifPalette, TGifPalette::Optimized256);

  // These values are out of range: the pixel format falls back to 24 bits, quality is clamped to
  // 100 and a negative palette gives None.
  ini.WriteInteger(kImageExportSection, "Bmp.PixelFormat", 9);
  ini.WriteInteger(kImageExportSection, "Jpg.Quality", 500);
  ini.WriteInteger(kImageExportSection, "Gif.Palette", -1);
  r.Read(ini);
  EXPECT_EQ(r.BmpDepth, TBmpDepth::Bpp24);
  EXPECT_EQ(r.JpgQuality, 100);
  EXPECT_EQ(r.GifPalette, TGifPalette::None);
}

TEST(ImageExportSettings, WrittenBackOnlyWhenReadInThisRun) {
  TPropSaver stored;
  stored.WriteInteger(kImageExportSection, "Width", 123);
  stored.WriteString(kImageExportSection, "Unknown", "kept");

  TRememberedImageExport untouched;
  TPropSaver out1 = stored;
  // An object that never read writes nothing, so the store, unknown key included, stays as it was.
  untouched.WriteIfRead(out1);
  EXPECT_EQ(out1.SaveToText(), stored.SaveToText());

  TRememberedImageExport used;
  // The first Get reads the store and later calls return the same values. The two changes add up
  // to 78, while Width keeps the stored 123.
  used.Get(stored).Height = 77;
  used.Get(stored).Height += 1;  // the second Get keeps the values of the run
  TPropSaver out2 = stored;
  used.WriteIfRead(out2);
  EXPECT_EQ(out2.ReadInteger(kImageExportSection, "Width", 0), 123);
  EXPECT_EQ(out2.ReadInteger(kImageExportSection, "Height", 0), 78);
}
