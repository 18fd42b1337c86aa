// Printing a chart: the remembered print settings (section CHART_PRINT) and
// the rules of the print margins, which the print window, direct printing and
// the printer setup share without knowing the printer.
#pragma once

#include <optional>
#include <string>

namespace curvella {

class TPropSaver;

// Left, top, right, bottom margin in percent of the page.
struct TPrintMargins {
  int Left = 15, Top = 15, Right = 15, Bottom = 15;
  bool operator==(const TPrintMargins&) const = default;
};

// The chart's print margins until someone changes them.
inline constexpr TPrintMargins kDefaultPrintMargins{};

struct TPrintSettings {
  std::optional<int> Orientation;  // 0 portrait, 1 landscape; unset: the printer's own
  bool Proportional = false;
  bool ShowMargins = true;
  bool PrintAsImage = false;
  int Copies = 1;
  std::optional<TPrintMargins> Margins;  // unset: kDefaultPrintMargins
  std::string PrinterName;
  bool operator==(const TPrintSettings&) const = default;
};

void ReadPrintSettings(const TPropSaver& s, TPrintSettings& p);
void WritePrintSettings(TPropSaver& s, const TPrintSettings& p);

enum class TMarginSide { Left, Top, Right, Bottom };

inline constexpr int kMaxMargin = 50;     // each margin
inline constexpr int kMaxMarginSum = 99;  // a margin and the opposite one

int MarginOf(const TPrintMargins& m, TMarginSide side);
void SetMargin(TPrintMargins& m, TMarginSide side, int value);
// Whether side may take value: 0..50, and with the opposite margin at most 99.
bool MarginAllowed(const TPrintMargins& m, TMarginSide side, int value);

// The printed area of a page (any unit) inside the margins.
struct TPageRect {
  double Left = 0, Top = 0, Width = 0, Height = 0;
};
TPageRect MarginRect(const TPrintMargins& m, double pageWidth, double pageHeight);

// Margins that print the chart with its on-screen proportions: the largest
// area of that shape inside the page less the smallest current margin all
// round, centred. Unchanged when a size is not positive.
TPrintMargins ProportionalMargins(const TPrintMargins& current, double pageWidth, double pageHeight, double chartWidth,
                                  double chartHeight);
// Whether the margins keep the chart's proportions (as far as whole percents can).
bool KeepsProportions(const TPrintMargins& m, double pageWidth, double pageHeight, double chartWidth,
                      double chartHeight);

}  // namespace curvella
