#include "core/analysis/search_limits.h"

#include <cmath>

#include "core/base/number_text.h"

namespace curvella {

std::string LimitsClipboardText(std::string_view x1, std::string_view x2) {
  std::string text(x1);
  text += kLimitsSeparator;
  text += x2;
  return text;
}

TPastedLimits ParseLimitsClipboardText(std::string_view text, char decimalSeparator) {
  TPastedLimits limits;
  size_t start = 0;
  while (start <= text.size() && !limits.X2) {
    size_t end = text.find_first_of(std::string_view("\t\x14", 2), start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    // Text copied from elsewhere often ends with a line break.
    while (!part.empty() && (part.back() == '\r' || part.back() == '\n')) part.remove_suffix(1);
    double v = 0;
    if (ParseNumber(part, decimalSeparator, v)) {
      if (!limits.X1) limits.X1 = v;
      else limits.X2 = v;
    }
    start = end + 1;
  }
  return limits;
}

double RoundToResolution(double value, double resolution) {
  if (!(resolution > 0) || !std::isfinite(resolution) || !std::isfinite(value)) return value;
  const int exponent = static_cast<int>(std::floor(std::log10(resolution)));
  // Beyond the digits a double holds there is nothing to round away.
  if (std::fabs(value) / resolution > 1e15) return value;
  // A whole power of ten scales exactly; dividing by it last gives the double
  // nearest the decimal, which prints as typed.
  if (exponent < 0) {
    const long double scale = std::pow(10.0L, -exponent);
    return static_cast<double>(std::round(value * scale)) / static_cast<double>(scale);
  }
  const long double step = std::pow(10.0L, exponent);
  return static_cast<double>(std::round(value / step)) * static_cast<double>(step);
}

}  // namespace curvella
