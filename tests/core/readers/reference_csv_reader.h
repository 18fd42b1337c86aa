// The delimited-text line rules written down the plain way, as a reference for
// the streaming reader: a line buffer with a 0 after each value, then at most
// two conversions with ParseNumber. Used by the tests and the fuzz target.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/number_text.h"
#include "core/readers/delimited_layout.h"
#include "core/readers/reader_settings.h"

namespace curvella::test {

using TPoints = std::vector<std::pair<double, double>>;

struct TReference {
  TPoints points;
  size_t lineIndex = 0;
  char sep = '.';
  bool illegal = false;
};

inline std::string ReferenceUnquoted(const std::string& v) {
  return v.size() >= 2 && v.front() == '"' && v.back() == '"' ? UnquoteField(v) : v;
}

// The values of a line with hard separators, by place (blanks separate too,
// two hard separators leave an empty place, quotes hold both): the plain
// splitter the layout detection uses, checked by tests of its own.
inline std::vector<std::string> ReferenceFields(const std::string& line, const std::set<unsigned char>& hard) {
  return SplitValues(line, std::string(hard.begin(), hard.end()));
}

// fieldMode: whether non-blank separators split fields (the plain delimited
// reader); readers of their own lines keep runs of separators.
inline TReference ReferenceRead(const std::string& text, const TReaderSettings& s, int fieldMode = -1) {
  TReference ref;
  std::set<unsigned char> seps(s.ValueSeparators.begin(), s.ValueSeparators.end());
  std::set<unsigned char> hard;
  for (unsigned char c : seps)
    if (c != ' ' && c != '\t') hard.insert(c);
  seps.insert('\t');
  seps.insert(' ');
  const bool fields = fieldMode < 0 ? !hard.empty() : fieldMode == 1;
  const int mode = s.DecimalSeparator;
  ref.sep = mode == 2 ? '.' : mode == 3 ? ',' : s.SystemDecimalSeparator;
  double nextX = s.OneColumnFirst;
  std::string buf;
  // Converts with the autodetect rule; false: the line fails.
  auto convert = [&](const std::string& v, double& d) {
    if (ParseNumber(v, ref.sep, d)) return true;
    if (mode != 0) return false;
    ref.sep = ref.sep == '.' ? ',' : '.';
    return ParseNumber(v, ref.sep, d);
  };
  auto processFieldLine = [&](const std::string& line) {
    ++ref.lineIndex;
    if (static_cast<int>(ref.lineIndex) <= s.SkipFirstLines) return;
    const std::vector<std::string> f = ReferenceFields(line, hard);
    double v[2];
    bool have[2] = {false, false};
    for (size_t i = 0; i < 2 && i < f.size(); ++i) {
      if (IsMissingField(f[i])) continue;
      if (!convert(f[i], v[i])) return;
      have[i] = true;
    }
    if (f.size() == 1 && have[0]) {
      ref.points.emplace_back(nextX, v[0]);
      nextX += s.OneColumnInc;
    } else if (f.size() > 1 && have[0] && have[1]) {
      ref.points.emplace_back(v[0], v[1]);
    }
  };
  auto processLine = [&]() {
    ++ref.lineIndex;
    if (static_cast<int>(ref.lineIndex) <= s.SkipFirstLines) return;
    std::vector<std::string> values;
    size_t start = 0;
    while (start < buf.size()) {
      const size_t end = buf.find('\0', start);
      values.push_back(ReferenceUnquoted(buf.substr(start, end - start)));
      start = end + 1;
    }
    std::vector<double> got;
    for (const auto& v : values) {
      if (got.size() == 2) break;
      double d;
      if (!convert(v, d)) return;
      got.push_back(d);
    }
    if (got.size() == 1) {
      ref.points.emplace_back(nextX, got[0]);
      nextX += s.OneColumnInc;
    } else {
      ref.points.emplace_back(got[0], got[1]);
    }
  };
  if (fields) {
    std::string line;
    bool content = false;
    for (unsigned char c : text) {
      if (c == 0 || c == '\n' || c == '\r') {
        if (content) processFieldLine(line);
        line.clear();
        content = false;
      } else if (c <= 8) {
        ref.illegal = true;
        return ref;
      } else {
        content = content || (c != ' ' && c != '\t');
        line += static_cast<char>(c);
      }
    }
    if (content) processFieldLine(line);
    return ref;
  }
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
