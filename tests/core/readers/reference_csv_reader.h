// The delimited-text line rules written down the plain way, as a reference for
// the streaming reader: a line buffer with a 0 after each value, then at most
// two conversions with ParseNumber. Used by the tests and the fuzz target.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/number_text.h"
#include "core/readers/reader_settings.h"

namespace curvella::test {

using TPoints = std::vector<std::pair<double, double>>;

struct TReference {
  TPoints points;
  size_t lineIndex = 0;
  char sep = '.';
  bool illegal = false;
};

inline TReference ReferenceRead(const std::string& text, const TReaderSettings& s) {
  TReference ref;
  std::set<unsigned char> seps(s.ValueSeparators.begin(), s.ValueSeparators.end());
  seps.insert('\t');
  seps.insert(' ');
  const int mode = s.DecimalSeparator;
  ref.sep = mode == 2 ? '.' : mode == 3 ? ',' : s.SystemDecimalSeparator;
  double nextX = s.OneColumnFirst;
  std::string buf;
  auto processLine = [&]() {
    ++ref.lineIndex;
    if (static_cast<int>(ref.lineIndex) <= s.SkipFirstLines) return;
    std::vector<std::string> values;
    size_t start = 0;
    while (start < buf.size()) {
      const size_t end = buf.find('\0', start);
      values.push_back(buf.substr(start, end - start));
      start = end + 1;
    }
    std::vector<double> got;
    for (const auto& v : values) {
      if (got.size() == 2) break;
      double d;
      if (ParseNumber(v, ref.sep, d)) {
        got.push_back(d);
        continue;
      }
      if (mode != 0) return;
      ref.sep = ref.sep == '.' ? ',' : '.';
      if (!ParseNumber(v, ref.sep, d)) return;
      got.push_back(d);
    }
    if (got.size() == 1) {
      ref.points.emplace_back(nextX, got[0]);
      nextX += s.OneColumnInc;
    } else {
      ref.points.emplace_back(got[0], got[1]);
    }
  };
  for (unsigned char c : text) {
    if (c == 0 || c == '\n' || c == '\r') {
      if (!buf.empty()) {
        if (buf.back() != '\0') buf.push_back('\0');
        processLine();
        buf.clear();
      }
    } else if (c <= 8) {
      ref.illegal = true;
      return ref;
    } else if (seps.count(c)) {
      if (!buf.empty() && buf.back() != '\0') buf.push_back('\0');
    } else {
      buf.push_back(static_cast<char>(c));
    }
  }
  if (!buf.empty()) {
    if (buf.back() != '\0') buf.push_back('\0');
    processLine();
  }
  return ref;
}

}  // namespace curvella::test
