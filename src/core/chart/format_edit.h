// What the formatting dialogs do to the appearance model that needs no window:
// caption lines, title lines shown in reading order, the font row's merge,
// the legend's place and the limits of an axis. The dialogs only move values
// between these records and their controls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/chart/chart_axis.h"
#include "core/chart/chart_legend.h"
#include "core/chart/chart_style.h"

namespace curvella {

// ---- texts -----------------------------------------------------------------

// The lines of a text box as one axis caption: joined by CR, line feeds gone.
std::string JoinCaptionLines(const std::vector<std::string>& lines);
// An annotation's lines joined by CR LF, the line break its text is kept with.
std::string JoinNoteLines(const std::vector<std::string>& lines);
// A caption split at its line breaks (CR, LF or CR LF) for the text box.
std::vector<std::string> SplitCaptionLines(std::string_view caption);
// The foot and the subfoot are stacked from the bottom up, so their box lists
// them reversed to read top to bottom; the same call turns them back.
std::vector<std::string> TitleLinesForBox(const std::vector<std::string>& lines, bool stackedUpwards);

// ---- font row ----------------------------------------------------------------

inline constexpr int kFallbackFontSize = 9;
// Larger text fills no page and only makes the dialogs' samples unusable.
inline constexpr int kMaxFontSize = 500;

// What the font row shows; the style is the three toggles only.
struct TFontRowValues {
  std::string Name;
  int Size = 8;
  TColor Color = kClBlack;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
};

TFontRowValues FontRowFrom(const TChartFont& font);
// Name, size, colour and style from the row; strike-out is cleared, the
// character set is kept.
TChartFont MergeFontRow(const TChartFont& font, const TFontRowValues& row);
// A size box text: a whole number (blanks around allowed) from 1 to
// kMaxFontSize, else kFallbackFontSize with valid false.
int ParseFontSizeText(std::string_view text, bool* valid = nullptr);

// The recently used font names: the chosen one moves to the top; at most
// limit names are kept.
inline constexpr size_t kFontMruLimit = 10;
void PushRecentFont(std::vector<std::string>& names, const std::string& name, size_t limit = kFontMruLimit);

// ---- legend place --------------------------------------------------------------

enum class TLegendPlace { Left, Top, Right, Bottom, Custom };

struct TLegendPosition {
  TLegendPlace Place = TLegendPlace::Right;
  int Top = 0;
  int Left = 0;
  int Margin = 0;  // HorizMargin at the left or right, VertMargin at the top or bottom
  int TopPos = 10;
};

TLegendPosition ReadLegendPosition(const TChartLegend& legend);
// Custom keeps the alignment and the margins and sets only Top and Left; any
// other place ends the custom position, sets both margins and lets the
// legend resize the chart.
void WriteLegendPosition(TChartLegend& legend, const TLegendPosition& position);

// ---- axis limits ------------------------------------------------------------------

struct TAxisLimits {
  double Min = 0;
  double Max = 0;
  double Step = 0;
  bool AutoMin = true;
  bool AutoMax = true;
  bool AutoStep = true;
};

TAxisLimits ReadAxisLimits(const TChartAxis& axis);
// Fixed minimum and maximum first (automatic scaling off), then the automatic
// ends as ticked, then the step (0 when automatic).
void WriteAxisLimits(TChartAxis& axis, const TAxisLimits& limits);

// Why limits cannot make a drawable axis, as a text constant (empty when they
// can): fixed ends the wrong way round or equal, a range wider than a double
// holds (no tick could be placed), a negative step. An automatic end is
// checked against nothing: the data decide it.
std::string AxisLimitsFault(const TAxisLimits& limits);

}  // namespace curvella
