/*
 * Pure helpers behind the formatting dialogs: caption and note texts are joined from and split
 * into text-box lines, a font row is merged back into a full font, size texts and the recent-font
 * list are checked and kept, and the legend's place and an axis's limits are read into plain
 * records and written back. Each Read function pairs with a Write function, so a dialog reads a
 * record, edits it, and writes it back. For axes, AxisLimitsFault is meant to be asked before
 * WriteAxisLimits. Nothing here keeps state between calls.
 */
#include "core/chart/format_edit.h"

#include <cmath>

#include <algorithm>
#include <charconv>

namespace curvella {

// ===========================================================================
// texts
// ===========================================================================

std::string JoinCaptionLines(const std::vector<std::string>& lines) {
  // Breaks inside a line are dropped, not kept, so {"a", "b\n"} gives "a\rb"; an empty vector
  // gives "".
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\r';
    for (char c : lines[i])
      if (c != '\n' && c != '\r') out += c;
  }
  return out;
}

// Same as JoinCaptionLines but with CR LF between lines: {"x", "y"} gives "x\r\ny".
std::string JoinNoteLines(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "\r\n";
    for (char c : lines[i])
      if (c != '\n' && c != '\r') out += c;
  }
  return out;
}

std::vector<std::string> SplitCaptionLines(std::string_view caption) {
  std::vector<std::string> lines;
  // An empty caption gives no lines at all, not one empty line, so the text box starts empty.
  if (caption.empty()) return lines;
  std::string line;
  for (size_t i = 0; i < caption.size(); ++i) {
    const char c = caption[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      // CR LF counts as one break. LF CR counts as two, so "a\n\rb" gives {"a", "", "b"}.
      if (c == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // The text after the last break is always pushed, so "a\n" gives {"a", ""}.
  lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> TitleLinesForBox(const std::vector<std::string>& lines, bool stackedUpwards) {
  std::vector<std::string> out = lines;
  // Reversing twice restores the order, so the box's lines go back to the model through the same
  // call.
  if (stackedUpwards) std::reverse(out.begin(), out.end());
  return out;
}

// ===========================================================================
// font row
// ===========================================================================

TFontRowValues FontRowFrom(const TChartFont& font) {
  return {font.Name, font.Size, font.Color, font.Bold, font.Italic, font.Underline};
}

TChartFont MergeFontRow(const TChartFont& font, const TFontRowValues& row) {
  TChartFont out = font;
  out.Name = row.Name;
  out.Size = row.Size;
  out.Color = row.Color;
  out.Bold = row.Bold;
  out.Italic = row.Italic;
  out.Underline = row.Underline;
  // The row has no strike-out toggle, so the merge always clears it rather than carrying a hidden
  // value.
  out.StrikeOut = false;
  return out;
}

int ParseFontSizeText(std::string_view text, bool* valid) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  int size = 0;
  // from_chars takes no leading '+' and stops at the first non-digit. So "12" gives 12, "12pt" and
  // "+12" fail the end check, and a number too large for int fails through ec.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
  // Examples: "0" fails on size > 0, "600" fails on kMaxFontSize, and blanks alone are empty after
  // trimming; each returns kFallbackFontSize.
  const bool ok = !text.empty() && ec == std::errc() && end == text.data() + text.size() && size > 0 &&
                  size <= kMaxFontSize;
  if (valid) *valid = ok;
  return ok ? size : kFallbackFontSize;
}

void PushRecentFont(std::vector<std::string>& names, const std::string& name, size_t limit) {
  if (name.empty()) return;
  // Any earlier copies are removed before inserting at the front, so the name appears once: {A, B,
  // C} with B gives {B, A, C}.
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
  names.insert(names.begin(), name);
  // Trimming drops the oldest names at the tail; a limit of 0 empties the list.
  if (names.size() > limit) names.resize(limit);
}

// ===========================================================================
// legend place
// ===========================================================================

TLegendPosition ReadLegendPosition(const TChartLegend& legend) {
  TLegendPosition p;
  if (legend.CustomPosition) {
    p.Place = TLegendPlace::Custom;
  } else {
    // An alignment other than left, top or bottom reads as Right, the same default
    // WriteLegendPosition uses.
    switch (legend.Alignment) {
      case TLegendAlignment::laLeft: p.Place = TLegendPlace::Left; break;
      case TLegendAlignment::laTop: p.Place = TLegendPlace::Top; break;
      case TLegendAlignment::laBottom: p.Place = TLegendPlace::Bottom; break;
      default: p.Place = TLegendPlace::Right; break;
    }
  }
  // The coordinates and TopPos are copied for every place, so the dialog still holds the last
  // custom spot when the user switches to Custom.
  p.Top = legend.Top;
  p.Left = legend.Left;
  p.Margin = legend.Margin();
  p.TopPos = legend.TopPos;
  return p;
}

void WriteLegendPosition(TChartLegend& legend, const TLegendPosition& position) {
  // The early return leaves alignment, both margins, TopPos and ResizeChart as they were.
  if (position.Place == TLegendPlace::Custom) {
    legend.CustomPosition = true;
    legend.Top = position.Top;
    legend.Left = position.Left;
    return;
  }
  legend.CustomPosition = false;
  switch (position.Place) {
    case TLegendPlace::Top: legend.Alignment = TLegendAlignment::laTop; break;
    case TLegendPlace::Bottom: legend.Alignment = TLegendAlignment::laBottom; break;
    case TLegendPlace::Left: legend.Alignment = TLegendAlignment::laLeft; break;
    default: legend.Alignment = TLegendAlignment::laRight; break;
  }
  legend.VertMargin = position.Margin;
  legend.HorizMargin = position.Margin;
  legend.TopPos = position.TopPos;
  legend.ResizeChart = true;
}

// ===========================================================================
// axis limits
// ===========================================================================

TAxisLimits ReadAxisLimits(const TChartAxis& axis) {
  return {axis.Minimum, axis.Maximum, axis.Increment, axis.AutomaticMinimum, axis.AutomaticMaximum,
          axis.Increment == 0};
}

std::string AxisLimitsFault(const TAxisLimits& limits) {
  // The negated comparison also rejects a NaN step. It runs before the automatic-end check, so a
  // negative fixed step is reported even when both ends are automatic.
  if (!limits.AutoStep && !(limits.Step >= 0)) return "TChart_NegativeStep";
  // Any automatic end skips the range checks below.
  if (limits.AutoMin || limits.AutoMax) return {};
  // Equal ends (5 and 5) fail here, as does a NaN end.
  if (!(limits.Min < limits.Max)) return "TChart_MinNotBelowMax";
  // Min -1e308 and Max 1e308 pass the order check, but their difference overflows to infinity.
  if (!std::isfinite(limits.Max - limits.Min)) return "TChart_RangeTooWide";
  return {};
}

void WriteAxisLimits(TChartAxis& axis, const TAxisLimits& limits) {
  axis.SetMinMax(limits.Min, limits.Max);
  // Automatic ends are only switched on here, never off. The fixed Min and Max are written even
  // for an end marked automatic.
  if (limits.AutoMin) axis.AutomaticMinimum = true;
  if (limits.AutoMax) axis.AutomaticMaximum = true;
  // An automatic step is stored as 0, and ReadAxisLimits reads 0 as automatic, so a fixed step of
  // 0 also comes back as automatic.
  axis.Increment = limits.AutoStep ? 0 : limits.Step;
}

}  // namespace curvella
