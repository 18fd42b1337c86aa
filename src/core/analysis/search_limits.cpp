#include "core/analysis/search_limits.h"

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

}  // namespace curvella
