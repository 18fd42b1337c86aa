/*
 * Copies chart parts as settings-file text and pastes such text back. Each copy function fills a
 * fresh TPropSaver through one of the chart's INI writers and returns its text. Each object paste
 * first checks that the text opens with that object's section header, ignoring case and a UTF-8
 * byte-order mark; it returns false when the header does not match, and otherwise reads the
 * section into the target inside a TChartChangeScope. The whole-chart paste makes no header check
 * and reads with kLoadNoTexts.
 */
#include "core/chart/format_clipboard.h"

#include <cctype>

#include "core/chart/chart_ini.h"
#include "core/chart/chart_ini_values.h"
#include "core/settings/prop_saver.h"

namespace curvella {

namespace {

// The key the frame pen is written under on copy and read from on paste.
constexpr const char* kPenKey = "Pen";

// Case-blind ASCII compare; the unsigned char cast keeps high bytes valid for toupper.
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Text copied from some editors starts with a byte-order mark.
std::string_view WithoutUtf8Bom(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

// The settings store matches section names exactly, so the paste reads the
// section under the spelling the text itself uses ("[chart_axis]" too).
bool LoadObjectText(std::string_view text, std::string_view section, TPropSaver& ini, std::string& name) {
  text = WithoutUtf8Bom(text);
  if (!HasFormatHeader(text, section)) return false;
  // The section name is the section.size() characters after "[", in the text's own spelling.
  name = std::string(text.substr(1, section.size()));
  ini.LoadFromText(text, true);
  return true;
}

// A fresh store for each call, so the text holds only what write puts in it.
template <class F> std::string ObjectText(F write) {
  TPropSaver ini;
  write(ini);
  return ini.SaveToText();
}

}  // namespace

// The text must be longer than the bracketed header: with a section "Axis", "[axis]" alone (6
// characters) fails, while "[axis]\r\nPen=..." passes.
bool HasFormatHeader(std::string_view text, std::string_view section) {
  text = WithoutUtf8Bom(text);
  const size_t headerSize = section.size() + 2;
  return text.size() > headerSize && text[0] == '[' && text[headerSize - 1] == ']' &&
         SameNoCase(text.substr(1, section.size()), section);
}

// ===========================================================================
// Copy
// ===========================================================================

std::string ChartFormatText(const TChart& chart) {
  return ObjectText([&](TPropSaver& ini) { WriteChartIni(ini, chart); });
}

std::string LegendFormatText(const TChartLegend& legend) {
  return ObjectText([&](TPropSaver& ini) { WriteLegendIni(ini, kLegendFormatSection, legend); });
}

std::string AxisFormatText(const TChartAxis& axis) {
  return ObjectText([&](TPropSaver& ini) { WriteAxisIni(ini, kAxisFormatSection, axis); });
}

std::string SeriesFormatText(const TLineSeries& series) {
  return ObjectText([&](TPropSaver& ini) { WriteSeriesIni(ini, kSeriesFormatSection, series); });
}

std::string FramePenFormatText(const TChartPen& pen) {
  return ObjectText([&](TPropSaver& ini) { ini.WriteString(kPenFormatSection, kPenKey, FormatPenValue(pen)); });
}

std::string TitleFormatText(const TChartTitle& title) {
  return ObjectText([&](TPropSaver& ini) { WriteTitleIni(ini, kTitleFormatSection, title); });
}

// ===========================================================================
// Paste
// ===========================================================================

void PasteChartFormatText(std::string_view text, TChart& chart) {
  // Loads the text as given, with no header check, and reads it as a whole chart.
  TPropSaver ini;
  ini.LoadFromText(text, true);
  ReadChartIni(ini, chart, kLoadNoTexts);
}

bool PasteLegendFormatText(std::string_view text, TChart& chart) {
  TPropSaver ini;
  std::string s;
  if (!LoadObjectText(text, kLegendFormatSection, ini, s)) return false;
  // Opened only after the header matched, so rejected text does not enter the scope.
  TChartChangeScope changed(chart);
  ReadLegendIni(ini, s, chart.Legend, false);
  return true;
}

bool PasteAxisFormatText(std::string_view text, TChart& chart, TChartAxis& axis) {
  TPropSaver ini;
  std::string s;
  if (!LoadObjectText(text, kAxisFormatSection, ini, s)) return false;
  TChartChangeScope changed(chart);
  ReadAxisIni(ini, s, axis, false);
  return true;
}

bool PasteSeriesFormatText(std::string_view text, TChart& chart, TLineSeries& series) {
  TPropSaver ini;
  std::string s;
  if (!LoadObjectText(text, kSeriesFormatSection, ini, s)) return false;
  TChartChangeScope changed(chart);
  ReadSeriesIni(ini, s, series, false);
  return true;
}

bool PasteFramePenFormatText(std::string_view text, TChart& chart) {
  TPropSaver ini;
  std::string s;
  if (!LoadObjectText(text, kPenFormatSection, ini, s)) return false;
  TChartChangeScope changed(chart);
  // Reads the value that FramePenFormatText writes through FormatPenValue under the same key.
  IniReadPen(ini, s, kPenKey, chart.Frame);
  return true;
}

bool PasteTitleFormatText(std::string_view text, TChart& chart, TChartTitle& title) {
  TPropSaver ini;
  std::string s;
  if (!LoadObjectText(text, kTitleFormatSection, ini, s)) return false;
  TChartChangeScope changed(chart);
  ReadTitleIni(ini, s, title, false);
  return true;
}

}  // namespace curvella
