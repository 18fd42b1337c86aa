// Axis values as text through a format string: "0" and "#" digit places, "."
// for the decimal separator, "," for digit grouping, "E+00" / "E-00" exponent
// forms, quoted or plain literal text, and up to three ";" sections (positive,
// negative, zero). Separators are the user's, handed in by the caller. No
// value shows more than 15 significant digits (the rest is binary noise).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace curvella::ui {

// What axis labels fall back to when the default format would print equal
// texts for different ticks or over-wide ones: "1.5E-18", "-2E21", "0".
inline constexpr const char* kShortExponentFormat = "0.##############E-0;-0.##############E-0;0";

class TValueFormatter {
public:
  // An empty format gives the general 15-digit form.
  explicit TValueFormatter(std::string_view format, std::string decimalSeparator = ".",
                           std::string groupSeparator = ",");

  std::string Format(double value) const;

private:
  struct TSection {
    std::string Prefix, IntSuffix, FracSuffix, Suffix;
    int MinInt = 0;      // "0" places before the point
    int MinFrac = 0;     // up to the last "0" after the point
    int MaxFrac = 0;     // every place after the point
    bool Grouping = false;
    bool Scientific = false;
    bool ExpAlwaysSign = false;
    bool ExpLower = false;
    int ExpDigits = 1;
    bool HasDigits = false;
  };
  static TSection ParseSection(std::string_view text);
  std::string FormatFixed(double magnitude, const TSection& s, bool& allZero) const;
  std::string FormatScientific(double magnitude, const TSection& s, bool& allZero) const;

  std::vector<TSection> m_sections;
  std::string m_decimal, m_group;
};

}  // namespace curvella::ui
