/*
 * Converts settings value text: integers in decimal or hexadecimal, ';'-split parts, and comma
 * text. FormatCommaText and ParseCommaText share one quoting rule, so a list written by one reads
 * back the same through the other.
 */
#include "core/settings/value_text.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "core/base/number_text.h"

namespace curvella {

namespace {

bool ParseHex(std::string_view digits, long long& out) {
  // At most 16 digits fit in 64 bits; parsing as unsigned and then casting lets the top bit become
  // the sign.
  if (digits.empty() || digits.size() > 16) return false;
  unsigned long long v = 0;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
  out = static_cast<long long>(v);
  return true;
}

bool NeedsQuotes(std::string_view item) {
  // Empty items are quoted, so a list holding one empty item writes as two quote characters,
  // unlike the empty list, which writes as nothing.
  if (item.empty()) return true;
  for (unsigned char c : item)
    if (c <= ' ' || c == ',' || c == '"' || c == 0x7F) return true;
  return false;
}

}  // namespace

bool ParseSettingsInteger(std::string_view text, long long& out) {
  const std::string_view t = TrimBlanks(text);
  if (!t.empty() && t[0] == '$') return ParseHex(t.substr(1), out);
  // The size check sends a bare "0x" to ParseInt64 instead of ParseHex.
  if (t.size() >= 3 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) return ParseHex(t.substr(2), out);
  return ParseInt64(t, out);
}

bool ParseSettingsInt(std::string_view text, int& out) {
  long long v = 0;
  if (!ParseSettingsInteger(text, v) || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

std::vector<std::string_view> SplitParts(std::string_view text) {
  std::vector<std::string_view> parts;
  if (text.empty()) return parts;
  std::size_t pos = 0;
  while (true) {
    const std::size_t semi = text.find(';', pos);
    if (semi == std::string_view::npos) {
      parts.push_back(text.substr(pos));
      return parts;
    }
    // The views point into text, so the caller must keep it alive; ";" alone gives two empty
    // parts.
    parts.push_back(text.substr(pos, semi - pos));
    pos = semi + 1;
  }
}

std::string FormatCommaText(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& item = items[i];
    if (!NeedsQuotes(item)) {
      out += item;
      continue;
    }
    out += '"';
    for (char c : item) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

std::vector<std::string> ParseCommaText(std::string_view text) {
  std::vector<std::string> items;
  if (TrimBlanks(text).empty()) return items;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (true) {
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string item;
    if (i < n && text[i] == '"') {
      ++i;
      // A quote that is never closed takes the rest of the text as the item.
      while (i < n) {
        if (text[i] == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
      // Text between the closing quote and the next comma is kept rather than lost.
      const std::size_t comma = std::min(text.find(',', i), n);
      // Example: "ab" c,d gives the items abc and d.
      item += TrimBlanks(text.substr(i, comma - i));
      i = comma;
    } else {
      const std::size_t comma = std::min(text.find(',', i), n);
      item = TrimBlanks(text.substr(i, comma - i));
      i = comma;
    }
    items.push_back(std::move(item));
    // After "a," the loop runs once more with i at the end and pushes the empty trailing item.
    if (i < n && text[i] == ',') {
      ++i;
      continue;
    }
    return items;
  }
}

}  // namespace curvella
