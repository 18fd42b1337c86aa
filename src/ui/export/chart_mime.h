// The chart as clipboard data: PNG and SVG always (so office programs and
// drawing programs both paste it), and a Windows metafile when the
// "Diagram copy format" preference asks for one.
#pragma once

#include <QMimeData>

#include <memory>

#include "ui/export/chart_exporter.h"

namespace curvella::ui {

// The ChartCopyFormat preference.
enum class TChartCopyFormat : int { Wmf = 0, Emf = 1, Bitmap = 2 };

inline constexpr const char* kMimeEmf = "image/x-emf";
inline constexpr const char* kMimeWmf = "image/x-wmf";

std::unique_ptr<QMimeData> ChartMimeData(const TChartPicture& picture, TChartCopyFormat format);

}  // namespace curvella::ui
