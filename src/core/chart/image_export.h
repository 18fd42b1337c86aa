// The rules of saving a diagram as a picture that need no window: the
// remembered options (section CHART_IMAGE_EXPORT), which exporter a file name
// picks, and how the picture's size follows the chart's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace curvella {

class TPropSaver;

inline constexpr const char* kImageExportSection = "CHART_IMAGE_EXPORT";

// BMP colour depths as stored: 1 = 1 bit ... 7 = 32 bits per pixel.
enum class TBmpDepth : int { Bpp1 = 1, Bpp4, Bpp8, Bpp15, Bpp16, Bpp24, Bpp32 };
int BitsPerPixel(TBmpDepth depth);

enum class TGifCompression : int { Lzw = 0, Rle = 1 };
enum class TGifDithering : int { Nearest = 0, FloydSteinberg, Stucki, Sierra, JarvisJudiceNinke, StevensonArce, Burkes };
enum class TGifPalette : int {
  None = 0,          // the picture's own colours (at most 256 of them), optimized beyond that
  WindowsSystem,     // 20 colours
  WindowsHalftone,   // 256 colours
  WindowsGray,       // 4 greys
  Monochrome,        // black and white
  Gray256,           // 256 greys
  Netscape,          // 216 web colours
  OptimizedPow2,     // the fewest 2^n colours that hold the picture, at most 256
  Optimized256,
};
inline constexpr int kGifDitheringCount = 7;
inline constexpr int kGifPaletteCount = 9;

struct TImageExportSettings {
  std::string Path;     // folder of the last saved picture
  int FilterIndex = 1;  // 1-based, in the save dialog's filter list
  int Width = 0;        // 0 or less: the chart's current width
  int Height = 0;
  bool Proportional = false;
  bool AsScreenSize = false;
  bool WhiteBackground = true;
  bool HideSelector = true;
  TBmpDepth BmpDepth = TBmpDepth::Bpp24;
  int JpgQuality = 60;  // 1..100
  bool JpgGrayscale = false;
  bool JpgProgressive = false;
  TGifCompression GifCompression = TGifCompression::Lzw;
  TGifDithering GifDithering = TGifDithering::Nearest;
  TGifPalette GifPalette = TGifPalette::None;

  // Values out of range are brought into it.
  void Read(const TPropSaver& ini);
  void Write(TPropSaver& ini) const;
};

// The settings as the program keeps them: read from the settings file on first
// use, and written back at exit only when they were read in this run, so a run
// that saved no picture leaves the stored values alone.
class TRememberedImageExport {
public:
  TImageExportSettings& Get(const std::string& settingsFile);
  bool WasRead() const { return m_read; }
  void WriteIfRead(TPropSaver& ini) const;
  // For callers that already hold the store.
  TImageExportSettings& Get(const TPropSaver& ini);

private:
  TImageExportSettings m_settings;
  bool m_read = false;
};

// Where a picture goes: the exporter the name's extension picks (compared in
// lower case against the extensions in order; "jpeg" is "jpg"), else the
// filter's exporter with "." and its extension appended. A name that stands
// for a device, a FIFO or a socket is written as given, and so is any name
// with keepName (the format was asked for by name).
struct TExportTarget {
  size_t Exporter = 0;  // 0-based index into the extensions
  std::string FileName;
  bool Appended = false;
};
// filterIndex is 1-based; out of range it means the first.
TExportTarget ResolveExportTarget(const std::string& fileName, int filterIndex,
                                  const std::vector<std::string>& extensions, bool keepName = false);
// The name's extension in lower case, with "jpeg" given as "jpg".
std::string ImageExtension(std::string_view fileName);
// The extension of the file name part, without the dot; empty when there is none.
std::string FileExtension(std::string_view fileName);

struct TPixelSize {
  int Width = 0, Height = 0;
  bool operator==(const TPixelSize&) const = default;
};
inline constexpr int kMaxImageSide = 9999;
// A stored side of 0 or less, or "as screen size", takes the chart's side.
TPixelSize EffectiveImageSize(const TImageExportSettings& s, TPixelSize chart);
// The other side when one side changes and proportions are kept; ratio is
// height / width (0 when unknown: the other side stays).
int HeightForWidth(int width, double ratio, int oldHeight);
int WidthForHeight(int height, double ratio, int oldWidth);

}  // namespace curvella
