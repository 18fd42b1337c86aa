// The INI encoding of chart appearance: INI diagram format files, the default
// format file and the format texts on the clipboard all go through these
// section writers and readers. Keys, value forms and the order in which the
// readers apply them are fixed so that files stay interchangeable.
#pragma once

#include <string>

#include "core/chart/chart.h"
#include "core/settings/prop_saver.h"

namespace curvella {

// Which texts an INI reader replaces; every other property is always read.
enum TTextLoadOption : unsigned {
  LoadAllTexts = 0x002,
  LoadTitleText = 0x004,
  LoadSubtitleText = 0x008,
  LoadFootText = 0x010,
  LoadSubfootText = 0x020,
  LoadAxisXTitle = 0x040,
  LoadAxisYTitle = 0x080,
  LoadLegendText = 0x100,
};
using TTextLoadOptions = unsigned;
inline constexpr TTextLoadOptions kLoadNoTexts = 0;

inline constexpr const char* kIniVersion = "1.1";

// ---- one object per section ---------------------------------------------------
// A missing key leaves its property as it is, except in a title block (see
// ReadTitleIni) and for a line's pointer keys (see ReadSeriesIni).
void WriteAxisIni(TPropSaver& ini, const std::string& section, const TChartAxis& axis);
void ReadAxisIni(const TPropSaver& ini, const std::string& section, TChartAxis& axis, bool loadTitle);

void WriteLegendIni(TPropSaver& ini, const std::string& section, const TChartLegend& legend);
void ReadLegendIni(const TPropSaver& ini, const std::string& section, TChartLegend& legend, bool loadText);

void WriteTitleIni(TPropSaver& ini, const std::string& section, const TChartTitle& title);
// Missing keys reset Visible (true), Alignment (centre), CustomPosition (false),
// Transparent (true), Transparency (0), ShapeStyle (rectangle) and Color
// (white). A section that is not there at all changes nothing.
void ReadTitleIni(const TPropSaver& ini, const std::string& section, TChartTitle& title, bool loadText);

// Missing pointer keys give: not visible, style 0, the default colour, size 3.
// Like a title block, a missing section changes nothing.
void WriteSeriesIni(TPropSaver& ini, const std::string& section, const TLineSeries& series);
void ReadSeriesIni(const TPropSaver& ini, const std::string& section, TLineSeries& series, bool loadTitle);

// ---- the whole chart ------------------------------------------------------------
// VERSION, FRAME, then LEFT_AXIS, BOTTOM_AXIS, LEGEND, TITLE, SUBTITLE, FOOT and
// SUBFOOT, each of the latter written anew (old content of those sections goes).
void WriteChartIni(TPropSaver& ini, const TChart& chart);
// Reads FRAME, the axes, the legend and the title blocks; VERSION is not looked at.
void ReadChartIni(const TPropSaver& ini, TChart& chart, TTextLoadOptions options);

}  // namespace curvella
