/*
 * Holds the image export choices. It reads them from the settings file with range checks, keeps
 * them read at most once per TRememberedImageExport, and writes them back only if they were read.
 * It also works out the exporter and final file name from the chosen name and filter, and the
 * pixel size of the image. Width and height of 0 stand for the chart's own size, and aspect ratios
 * keep both sides within kMaxImageSide.
 */
#include "core/chart/image_export.h"

#include <algorithm>
#include <filesystem>
#include <cmath>

#include "core/settings/prop_saver.h"

namespace curvella {

int BitsPerPixel(TBmpDepth depth) {
  static constexpr int kBits[] = {1, 4, 8, 15, 16, 24, 32};
  // An out-of-range depth is clamped to the nearest end: 0 gives 1 bit and 9 gives 32. Depth 6
  // indexes kBits[5], which is 24.
  return kBits[std::clamp(static_cast<int>(depth), 1, 7) - 1];
}

// ===========================================================================
// settings
// ===========================================================================

namespace {

int ReadRange(const TPropSaver& ini, const char* key, int def, int lo, int hi) {
  const long long v = ini.ReadInteger(kImageExportSection, key, def);
  // An out-of-range value falls back to the default, unlike the clamps in Read: a stored
  // Bmp.PixelFormat of 9 reads as 6, not 7.
  return v < lo || v > hi ? def : static_cast<int>(v);
}

}  // namespace

void TImageExportSettings::Read(const TPropSaver& ini) {
  const std::string s = kImageExportSection;
  Path = ini.ReadString(s, "Path", "");
  // A stored 0 becomes 1; the index counts from 1, as ResolveExportTarget expects.
  FilterIndex = static_cast<int>(std::clamp<long long>(ini.ReadInteger(s, "FilterIndex", 1), 1, 1000));
  // The side is clamped to 0..kMaxImageSide; 0 means the chart's size in EffectiveImageSize.
  Width = static_cast<int>(std::clamp<long long>(ini.ReadInteger(s, "Width", 0), 0, kMaxImageSide));
  Height = static_cast<int>(std::clamp<long long>(ini.ReadInteger(s, "Height", 0), 0, kMaxImageSide));
  Proportional = ini.ReadBool(s, "Proportional", false);
  AsScreenSize = ini.ReadBool(s, "AsScreenSize", false);
  WhiteBackground = ini.ReadBool(s, "WhiteBackground", true);
  HideSelector = ini.ReadBool(s, "HideSelector", true);
  BmpDepth = static_cast<TBmpDepth>(ReadRange(ini, "Bmp.PixelFormat", 6, 1, 7));
  // A quality of 0 reads as 1 and 150 reads as 100.
  JpgQuality = static_cast<int>(std::clamp<long long>(ini.ReadInteger(s, "Jpg.Quality", 60), 1, 100));
  JpgGrayscale = ini.ReadBool(s, "Jpg.Grayscale", false);
  JpgProgressive = ini.ReadBool(s, "Jpg.Progressive", false);
  GifCompression = static_cast<TGifCompression>(ReadRange(ini, "Gif.Compression", 0, 0, 1));
  GifDithering = static_cast<TGifDithering>(ReadRange(ini, "Gif.Dithering", 0, 0, kGifDitheringCount - 1));
  GifPalette = static_cast<TGifPalette>(ReadRange(ini, "Gif.Palette", 0, 0, kGifPaletteCount - 1));
}

void TImageExportSettings::Write(TPropSaver& ini) const {
  const std::string s = kImageExportSection;
  ini.WriteString(s, "Path", Path);
  ini.WriteInteger(s, "FilterIndex", FilterIndex);
  ini.WriteInteger(s, "Width", Width);
  ini.WriteInteger(s, "Height", Height);
  ini.WriteBool(s, "Proportional", Proportional);
  ini.WriteBool(s, "AsScreenSize", AsScreenSize);
  ini.WriteBool(s, "WhiteBackground", WhiteBackground);
  ini.WriteBool(s, "HideSelector", HideSelector);
  ini.WriteInteger(s, "Bmp.PixelFormat", static_cast<int>(BmpDepth));
  ini.WriteInteger(s, "Jpg.Quality", JpgQuality);
  ini.WriteBool(s, "Jpg.Grayscale", JpgGrayscale);
  ini.WriteBool(s, "Jpg.Progressive", JpgProgressive);
  ini.WriteInteger(s, "Gif.Compression", static_cast<int>(GifCompression));
  ini.WriteInteger(s, "Gif.Dithering", static_cast<int>(GifDithering));
  ini.WriteInteger(s, "Gif.Palette", static_cast<int>(GifPalette));
}

TImageExportSettings& TRememberedImageExport::Get(const std::string& settingsFile) {
  // Only the first call reads the file. Later calls return the cached settings even for another
  // file name, and the returned reference lets callers edit them in place.
  if (!m_read) return Get(TPropSaver(settingsFile, true));
  return m_settings;
}

TImageExportSettings& TRememberedImageExport::Get(const TPropSaver& ini) {
  if (!m_read) {
    m_settings.Read(ini);
    m_read = true;
  }
  return m_settings;
}

void TRememberedImageExport::WriteIfRead(TPropSaver& ini) const {
  // Settings never read are not written, so a save cannot overwrite stored choices with defaults.
  if (m_read) m_settings.Write(ini);
}

// ===========================================================================
// file names
// ===========================================================================

std::string FileExtension(std::string_view fileName) {
  // Only '/' splits folders, and the dot is searched in the last part only: "dir.v/file" gives "",
  // "a.tar.gz" gives "gz", "a." gives "".
  const size_t slash = fileName.find_last_of('/');
  const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  return dot == std::string_view::npos ? std::string() : std::string(base.substr(dot + 1));
}

std::string ImageExtension(std::string_view fileName) {
  std::string ext = FileExtension(fileName);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  // "PIC.JPEG" gives "jpg", so both spellings pick the same exporter.
  return ext == "jpeg" ? "jpg" : ext;
}

TExportTarget ResolveExportTarget(const std::string& fileName, int filterIndex,
                                  const std::vector<std::string>& extensions, bool keepName) {
  const std::string ext = ImageExtension(fileName);
  TExportTarget t;
  t.FileName = fileName;
  for (size_t i = 0; i < extensions.size(); ++i) {
    // A known extension keeps the name as given and leaves Appended false.
    if (!ext.empty() && ext == extensions[i]) {
      t.Exporter = i;
      return t;
    }
  }
  // The filter index counts from 1; 0 or a value past the list picks the first exporter.
  t.Exporter = filterIndex >= 1 && static_cast<size_t>(filterIndex) <= extensions.size()
                   ? static_cast<size_t>(filterIndex - 1)
                   : 0;
  // "/dev/stdout" or a FIFO is the place the user meant, not a folder for "/dev/stdout.png".
  std::error_code ec;
  const auto kind = std::filesystem::status(fileName, ec).type();
  // If status fails, the path is not treated as special, so an extension may be appended.
  const bool special = !ec && kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::directory &&
                       kind != std::filesystem::file_type::not_found;
  if (keepName || special) return t;
  // Example: "plot" with filter 2 and {"png", "jpg"} gives "plot.jpg", and "plot.txt" with filter
  // 1 gives "plot.txt.png". Appended is set even when the list is empty and no extension is added.
  if (!extensions.empty()) t.FileName += "." + extensions[t.Exporter];
  t.Appended = true;
  return t;
}

// ===========================================================================
// sizes
// ===========================================================================

TPixelSize EffectiveImageSize(const TImageExportSettings& s, TPixelSize chart) {
  TPixelSize r;
  // Each side falls back to the chart on its own, so Width 0 with Height 300 keeps the chart's
  // width and 300.
  r.Width = s.Width <= 0 || s.AsScreenSize ? chart.Width : s.Width;
  r.Height = s.Height <= 0 || s.AsScreenSize ? chart.Height : s.Height;
  return r;
}

int HeightForWidth(int width, double ratio, int oldHeight) {
  // A ratio that is zero, negative or NaN keeps the old value instead of dividing or rounding
  // garbage.
  if (!(ratio > 0)) return oldHeight;
  // Width 800 with ratio 0.75 gives 600; the result is clamped into 0..kMaxImageSide.
  return std::clamp(static_cast<int>(std::lround(width * ratio)), 0, kMaxImageSide);
}

int WidthForHeight(int height, double ratio, int oldWidth) {
  if (!(ratio > 0)) return oldWidth;
  // The inverse of HeightForWidth: height 600 with ratio 0.75 gives 800.
  return std::clamp(static_cast<int>(std::lround(height / ratio)), 0, kMaxImageSide);
}

}  // namespace curvella
