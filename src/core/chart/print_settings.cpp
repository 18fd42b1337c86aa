/*
 * Reads and writes the print settings as key–value entries and does the margin arithmetic in whole
 * percents of the page. Reading starts from defaults and takes only what is present and valid.
 * Margins are stored as one "left;top;right;bottom" text, which ParseMargins checks against the
 * same limits MarginAllowed applies to edits. MarginRect turns percents into a page area,
 * ProportionalMargins picks margins that match the chart's shape, and KeepsProportions tests
 * margins against that shape within rounding.
 */
#include "core/chart/print_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/settings/prop_saver.h"
#include "core/settings/settings_sections.h"

namespace curvella {

namespace {

// Accepts exactly four whole numbers split by ';' and nothing else; the fourth runs to the end, so
// "15;15;15;15;" fails. Each value is clamped to 0..50, so a negative one becomes 0. Only two
// opposite margins of 50 can then break the sum of 99 checked below, and in that case the whole
// text is rejected.
std::optional<TPrintMargins> ParseMargins(const std::string& text) {
  TPrintMargins m;
  int* fields[] = {&m.Left, &m.Top, &m.Right, &m.Bottom};
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t end = i < 3 ? text.find(';', at) : text.size();
    if (end == std::string::npos) return std::nullopt;
    const std::string piece = text.substr(at, end - at);
    char* stop = nullptr;
    const long v = std::strtol(piece.c_str(), &stop, 10);
    if (piece.empty() || *stop != '\0') return std::nullopt;
    *fields[i] = static_cast<int>(std::clamp(v, 0L, static_cast<long>(kMaxMargin)));
    at = end + 1;
  }
  for (TMarginSide side : {TMarginSide::Left, TMarginSide::Top})
    if (!MarginAllowed(m, side, MarginOf(m, side))) return std::nullopt;
  return m;
}

TMarginSide Opposite(TMarginSide side) {
  switch (side) {
    case TMarginSide::Left: return TMarginSide::Right;
    case TMarginSide::Right: return TMarginSide::Left;
    case TMarginSide::Top: return TMarginSide::Bottom;
    default: return TMarginSide::Top;
  }
}

}  // namespace

void ReadPrintSettings(const TPropSaver& s, TPrintSettings& p) {
  const std::string sec = kSectionChartPrint;
  // Because reading starts from defaults, a missing key keeps its default, and an unparsable
  // Margins entry leaves the margins unset.
  p = TPrintSettings{};
  // Any stored value other than 0 reads as landscape.
  if (s.KeyExists(sec, "Orientation")) p.Orientation = s.ReadInteger(sec, "Orientation", 1) == 0 ? 0 : 1;
  p.Proportional = s.ReadBool(sec, "Proportional", false);
  p.ShowMargins = s.ReadBool(sec, "ShowMargins", true);
  p.PrintAsImage = s.ReadBool(sec, "PrintAsImage", false);
  p.Copies = static_cast<int>(std::clamp(s.ReadInteger(sec, "Copies", 1), 1LL, 10000LL));
  if (s.KeyExists(sec, "Margins")) p.Margins = ParseMargins(s.ReadString(sec, "Margins", ""));
  p.PrinterName = s.ReadString(sec, "PrinterName", "");
}

void WritePrintSettings(TPropSaver& s, const TPrintSettings& p) {
  const std::string sec = kSectionChartPrint;
  // Unset values write no key. The margins text has the form ParseMargins reads back.
  if (p.Orientation) s.WriteInteger(sec, "Orientation", *p.Orientation);
  s.WriteBool(sec, "Proportional", p.Proportional);
  s.WriteBool(sec, "ShowMargins", p.ShowMargins);
  s.WriteBool(sec, "PrintAsImage", p.PrintAsImage);
  s.WriteInteger(sec, "Copies", p.Copies);
  if (p.Margins) {
    char text[64];
    std::snprintf(text, sizeof text, "%d;%d;%d;%d", p.Margins->Left, p.Margins->Top, p.Margins->Right,
                  p.Margins->Bottom);
    s.WriteString(sec, "Margins", text);
  }
  s.WriteString(sec, "PrinterName", p.PrinterName);
}

int MarginOf(const TPrintMargins& m, TMarginSide side) {
  switch (side) {
    case TMarginSide::Left: return m.Left;
    case TMarginSide::Top: return m.Top;
    case TMarginSide::Right: return m.Right;
    default: return m.Bottom;
  }
}

void SetMargin(TPrintMargins& m, TMarginSide side, int value) {
  switch (side) {
    case TMarginSide::Left: m.Left = value; break;
    case TMarginSide::Top: m.Top = value; break;
    case TMarginSide::Right: m.Right = value; break;
    default: m.Bottom = value; break;
  }
}

bool MarginAllowed(const TPrintMargins& m, TMarginSide side, int value) {
  return value >= 0 && value <= kMaxMargin && value + MarginOf(m, Opposite(side)) <= kMaxMarginSum;
}

// Example: a page width of 210 with left and right margins of 15 gives Left 31.5 and Width 147.
// Width and height never go below 0.
TPageRect MarginRect(const TPrintMargins& m, double pageWidth, double pageHeight) {
  TPageRect r;
  r.Left = pageWidth * m.Left / 100.0;
  r.Top = pageHeight * m.Top / 100.0;
  r.Width = std::max(0.0, pageWidth * (100 - m.Left - m.Right) / 100.0);
  r.Height = std::max(0.0, pageHeight * (100 - m.Top - m.Bottom) / 100.0);
  return r;
}

TPrintMargins ProportionalMargins(const TPrintMargins& current, double pageWidth, double pageHeight, double chartWidth,
                                  double chartHeight) {
  if (pageWidth <= 0 || pageHeight <= 0 || chartWidth <= 0 || chartHeight <= 0) return current;
  // Example: page 200×100, all margins 15, chart 400×100 (aspect 4). The box is 140×70, and a
  // width of 140 gives a height of 35, which fits. The margins become 15 left and right, and (100
  // − 35) / 2 = 32.5, rounded to 33, top and bottom. Each result is clamped to 0..49 to stay
  // within the sum limit.
  const int base = std::min({current.Left, current.Top, current.Right, current.Bottom});
  const double boxWidth = pageWidth * (100 - 2 * base) / 100.0, boxHeight = pageHeight * (100 - 2 * base) / 100.0;
  const double aspect = chartWidth / chartHeight;
  double width = boxWidth, height = boxWidth / aspect;
  if (height > boxHeight) height = boxHeight, width = boxHeight * aspect;
  auto half = [](double page, double used) {
    return std::clamp(static_cast<int>(std::lround((page - used) / 2 / page * 100)), 0, kMaxMarginSum / 2);
  };
  const int x = half(pageWidth, width), y = half(pageHeight, height);
  return TPrintMargins{x, y, x, y};
}

bool KeepsProportions(const TPrintMargins& m, double pageWidth, double pageHeight, double chartWidth,
                      double chartHeight) {
  // Non-positive sizes or an empty printed area never count as keeping proportions.
  if (pageWidth <= 0 || pageHeight <= 0 || chartWidth <= 0 || chartHeight <= 0) return false;
  const TPageRect r = MarginRect(m, pageWidth, pageHeight);
  if (r.Width <= 0 || r.Height <= 0) return false;
  // One percent of the page either way is what whole-percent margins can miss by.
  const double aspect = chartWidth / chartHeight, printed = r.Width / r.Height;
  // With the margins of the example above, the printed area is 140×34, a shape of 4.12 against 4,
  // which is off by 2.9%. The slack is 2/140 + 1/34, about 4.4%, so those margins count as keeping
  // proportions.
  const double slack = pageWidth / 100 / r.Width + pageHeight / 100 / r.Height;
  return std::abs(printed / aspect - 1) <= slack;
}

}  // namespace curvella
