// Typed values of TPropSaver: the text forms of numbers, fonts, lists.
#include <cctype>
#include <cstdio>
#include <limits>

#include "core/base/number_text.h"
#include "core/settings/prop_saver.h"
#include "core/settings/value_text.h"

namespace curvella {

namespace {

// Compares byte by byte after upper-casing, so "inf", "Inf" and "INF" match; the cast to unsigned
// char keeps bytes above 127 from reaching std::toupper as negative values, which the standard
// leaves undefined.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Always gives exactly 8 upper-case digits with leading zeros, for example 255 gives "000000FF";
// the buffer holds those 8 and the terminating NUL.
std::string HexDigits8(std::uint32_t value) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(value));
  return buf;
}

// Leaves the field as it was when the piece does not parse, so a damaged piece of a compound value
// falls back to the default's part instead of 0.
void ReadIntPart(std::string_view part, int& field) {
  int v = 0;
  if (ParseSettingsInt(part, v)) field = v;
}

// Any non-zero integer is true, so "1", "5" and "-1" all read as true; a piece that is not an
// integer leaves the flag unchanged.
void ReadBoolPart(std::string_view part, bool& field) {
  long long v = 0;
  if (ParseSettingsInteger(part, v)) field = v != 0;
}

}  // namespace

// ===========================================================================
// Strings, numbers
// ===========================================================================

std::string TPropSaver::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  // A missing key gives the default, while a key present with an empty value gives an empty
  // string.
  const auto v = FindValue(section, key);
  return v ? std::string(*v) : def;
}

void TPropSaver::WriteString(const std::string& section, const std::string& key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line += key;
  line += '=';
  line += value;
  // The whole line is scanned, so a line break inside the key is turned into a blank as well as
  // one inside the value.
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  SetLine(section, std::move(line));
}

long long TPropSaver::ReadInteger(const std::string& section, const std::string& key, long long def) const {
  const auto v = FindValue(section, key);
  long long out = 0;
  // Both a missing key and a value that does not parse give the default.
  return v && ParseSettingsInteger(*v, out) ? out : def;
}

void TPropSaver::WriteInteger(const std::string& section, const std::string& key, long long value) {
  WriteString(section, key, std::to_string(value));
}

bool TPropSaver::ReadBool(const std::string& section, const std::string& key, bool def) const {
  // The default is passed on as 1 or 0, so a missing or non-integer value returns def, and any
  // non-zero integer is true.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TPropSaver::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

double TPropSaver::ReadFloat(const std::string& section, const std::string& key, double def) const {
  const auto v = FindValue(section, key);
  if (!v) return def;
  // The infinities are matched on the trimmed text, so " -inf " is also negative infinity; every
  // other value goes to ParseNumber with "." as the decimal separator.
  const std::string_view t = TrimBlanks(*v);
  if (EqualsNoCase(t, "INF")) return std::numeric_limits<double>::infinity();
  if (EqualsNoCase(t, "-INF")) return -std::numeric_limits<double>::infinity();
  double out = 0;
  return ParseNumber(t, '.', out) ? out : def;
}

void TPropSaver::WriteFloat(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, FormatNumber(value, '.'));
}

void TPropSaver::WriteHex(const std::string& section, const std::string& key, std::uint32_t value) {
  // The "$" prefix is what lets ReadInteger read the value back as hexadecimal.
  WriteString(section, key, "$" + HexDigits8(value));
}

// ===========================================================================
// Compound values
// ===========================================================================

TRect TPropSaver::ReadRect(const std::string& section, const std::string& key, const TRect& def) const {
  const auto v = FindValue(section, key);
  if (!v) return def;
  const auto parts = SplitParts(*v);
  // Fewer than 4 pieces give the whole default; with 4 or more, each piece that does not parse
  // keeps the default's field, and pieces beyond the fourth are ignored.
  if (parts.size() < 4) return def;
  TRect r = def;
  ReadIntPart(parts[0], r.Left);
  ReadIntPart(parts[1], r.Top);
  ReadIntPart(parts[2], r.Right);
  ReadIntPart(parts[3], r.Bottom);
  return r;
}

void TPropSaver::WriteRect(const std::string& section, const std::string& key, const TRect& value) {
  // The pieces are written in the order that ReadRect reads them: Left, Top, Right, Bottom.
  WriteString(section, key,
              std::to_string(value.Left) + ";" + std::to_string(value.Top) + ";" + std::to_string(value.Right) +
                  ";" + std::to_string(value.Bottom));
}

TPoint TPropSaver::ReadPoint(const std::string& section, const std::string& key, const TPoint& def) const {
  const auto v = FindValue(section, key);
  if (!v) return def;
  const auto parts = SplitParts(*v);
  // Needs at least X and Y; a single piece gives the whole default.
  if (parts.size() < 2) return def;
  TPoint p = def;
  ReadIntPart(parts[0], p.X);
  ReadIntPart(parts[1], p.Y);
  return p;
}

void TPropSaver::WritePoint(const std::string& section, const std::string& key, const TPoint& value) {
  WriteString(section, key, std::to_string(value.X) + ";" + std::to_string(value.Y));
}

bool TPropSaver::ReadFont(const std::string& section, const std::string& key, TFontData& font) const {
  const auto v = FindValue(section, key);
  if (!v) return false;
  const auto parts = SplitParts(*v);
  constexpr std::size_t kParts = 8;
  if (parts.size() < kParts) return false;
  // A font name holding ";" spreads over several parts; the last seven are fixed.
  const std::size_t nameParts = parts.size() - (kParts - 1);
  std::string name(parts[0]);
  for (std::size_t i = 1; i < nameParts; ++i) {
    name += ';';
    name += parts[i];
  }
  font.Name = std::move(name);
  const auto* rest = parts.data() + nameParts;
  ReadIntPart(rest[0], font.Size);
  long long color = 0;
  // Parsed as 64-bit and then narrowed to 32 bits, so "$FFFFFFFF" keeps all its bits.
  if (ParseSettingsInteger(rest[1], color)) font.Color = static_cast<std::uint32_t>(color);
  ReadIntPart(rest[2], font.Charset);
  ReadBoolPart(rest[3], font.Bold);
  ReadBoolPart(rest[4], font.Italic);
  ReadBoolPart(rest[5], font.Underline);
  ReadBoolPart(rest[6], font.StrikeOut);
  return true;
}

void TPropSaver::WriteFont(const std::string& section, const std::string& key, const TFontData& font) {
  std::string v = font.Name;
  v += ';' + std::to_string(font.Size);
  v += ";$" + HexDigits8(font.Color);
  v += ';' + std::to_string(font.Charset);
  // The four flags follow in the fixed order Bold, Italic, Underline, StrikeOut that ReadFont
  // expects.
  for (bool flag : {font.Bold, font.Italic, font.Underline, font.StrikeOut}) v += flag ? ";1" : ";0";
  WriteString(section, key, v);
}

// ===========================================================================
// Lists
// ===========================================================================

std::vector<std::string> TPropSaver::ReadStrings(const std::string& section, const std::string& key,
                                                 const std::vector<std::string>& def) const {
  const auto v = FindValue(section, key);
  return v ? ParseCommaText(*v) : def;
}

void TPropSaver::WriteStrings(const std::string& section, const std::string& key,
                              const std::vector<std::string>& items) {
  WriteString(section, key, FormatCommaText(items));
}

void TPropSaver::WriteStringsSection(const std::string& section, const std::vector<std::string>& items) {
  // Creating the section even for an empty list keeps its place in the file order.
  ObtainSection(section);
  // Old ItemN keys are dropped first, so a shorter list leaves no stale entries behind it; keys
  // are numbered from 1.
  ClearSection(section);
  for (std::size_t i = 0; i < items.size(); ++i) WriteString(section, "Item" + std::to_string(i + 1), items[i]);
}

std::vector<long long> TPropSaver::ReadIntegerList(const std::string& section, const std::string& key) const {
  std::vector<long long> out;
  if (const auto v = FindValue(section, key)) {
    for (std::string_view part : SplitParts(*v)) {
      long long n = 0;
      // Pieces that are not integers are skipped rather than stopping the read, so "1;x;3" gives
      // {1, 3}.
      if (ParseSettingsInteger(part, n)) out.push_back(n);
    }
  }
  return out;
}

void TPropSaver::WriteIntegerList(const std::string& section, const std::string& key,
                                  const std::vector<long long>& values) {
  std::string v;
  for (long long n : values) {
    // Each number is followed by ";", so {1, 2} is stored as "1;2;" and an empty list as an empty
    // value.
    v += std::to_string(n);
    v += ';';
  }
  WriteString(section, key, v);
}

}  // namespace curvella
