// What curvella-cli hands its picture module (loaded on the first export):
// the diagram and the command's checked arguments.
#pragma once

#include <string>

namespace curvella {

class TPlot;

struct TCliExportRequest {
  TPlot* Plot = nullptr;
  std::string FileName;
  int FilterIndex = 6;  // 1-based: bmp, wmf, emf, jpg, gif, png, svg, pdf
  int Width = 800, Height = 600;
  int Quality = 60;
  // The format was asked for by name: a name without a picture extension is kept as given.
  bool KeepName = false;
  bool ReplaceReadOnly = false;
};

// The module's one entry, "CurvellaCliExport": the final file name when an
// extension was appended, else empty. Raises the exporters' errors.
using TCliExportFunc = std::string (*)(const TCliExportRequest& request);
inline constexpr const char* kCliExportModule = "curvella-cli-export.so";
inline constexpr const char* kCliExportEntry = "CurvellaCliExport";

}  // namespace curvella
