// Format texts for Copy Format and Paste Format: one chart object in the INI
// encoding, as plain text. A paste onto a single object applies nothing unless
// the text begins with that object's section header; a paste onto the whole
// chart takes any text. Pastes never replace texts (captions, title lines).
#pragma once

#include <string>
#include <string_view>

#include "core/chart/chart.h"

namespace curvella {

inline constexpr const char* kLegendFormatSection = "CHART_LEGEND";
inline constexpr const char* kAxisFormatSection = "CHART_AXIS";
inline constexpr const char* kSeriesFormatSection = "CHART_LINESERIES";
inline constexpr const char* kPenFormatSection = "CHART_PEN";
inline constexpr const char* kTitleFormatSection = "CHART_TITLE";

// True when text begins with "[" section "]" (letter case aside) and goes on after it.
bool HasFormatHeader(std::string_view text, std::string_view section);

std::string ChartFormatText(const TChart& chart);
std::string LegendFormatText(const TChartLegend& legend);
std::string AxisFormatText(const TChartAxis& axis);
std::string SeriesFormatText(const TLineSeries& series);
std::string FramePenFormatText(const TChartPen& pen);
std::string TitleFormatText(const TChartTitle& title);

// Each returns false, changing nothing, when the header does not match; the
// caller then shows Clipbrd_NoTrueData. The chart is told of the change.
void PasteChartFormatText(std::string_view text, TChart& chart);
bool PasteLegendFormatText(std::string_view text, TChart& chart);
bool PasteAxisFormatText(std::string_view text, TChart& chart, TChartAxis& axis);
bool PasteSeriesFormatText(std::string_view text, TChart& chart, TLineSeries& series);
bool PasteFramePenFormatText(std::string_view text, TChart& chart);
bool PasteTitleFormatText(std::string_view text, TChart& chart, TChartTitle& title);

}  // namespace curvella
