// Search limits as clipboard text: the two limit texts joined by the
// character 0x14, which pasting splits again (tabs split too, so a row
// copied from a table pastes as well).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace curvella {

inline constexpr char kLimitsSeparator = '\x14';

std::string LimitsClipboardText(std::string_view x1, std::string_view x2);

struct TPastedLimits {
  std::optional<double> X1, X2;
};

// The first part that reads as a number gives X1, the next such part X2;
// parts that are not numbers are passed over.
TPastedLimits ParseLimitsClipboardText(std::string_view text, char decimalSeparator);

// A limit picked on a chart, where one pixel spans `resolution` units: rounded
// to the power of ten not above that span, so it shows the digits the pick can
// tell and no more. A resolution that is not a positive number changes nothing.
double RoundToResolution(double value, double resolution);

}  // namespace curvella
