/*
 * Converts chart pens, shadows, gradients, fonts and colours to and from the ";"-joined text
 * values of the INI format files, and reads single typed keys from a TPropSaver. Each parser
 * splits its text with Pieces and hands every piece to a Piece* helper, which writes its field
 * only when the piece converts, so one bad piece leaves just that field as it was. The IniRead*
 * functions first check that the key exists, then pass its string to the same helpers or parsers,
 * so a missing key never touches the property. All colours, alone or inside a compound value, are
 * written through FormatColorValue.
 */
#include "core/chart/chart_ini_values.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/settings/value_text.h"

namespace curvella {

namespace {

// Empty pieces do not count toward a value's fields, so "1;;0" yields two pieces, and a trailing
// ";" adds none.
std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::string_view p : SplitParts(text))
    if (!p.empty()) out.push_back(p);
  return out;
}

// Booleans are written as "1" or "0"; PieceBool reads any nonzero integer back as true.
const char* Bit(bool b) { return b ? "1" : "0"; }

// "2" gives true and "0" false; a piece that is not an integer leaves the field as it was.
void PieceBool(std::string_view p, bool& field) {
  long long v = 0;
  if (ParseSettingsInteger(p, v)) field = v != 0;
}

void PieceInt(std::string_view p, int& field) {
  int v = 0;
  if (ParseSettingsInt(p, v)) field = v;
}

// Both the signed and the unsigned 32-bit ranges are accepted, and a negative value keeps its
// two's-complement bits: -16777201 becomes 0xFF00000F, which is kClBtnFace. Out of range, out is
// left unchanged and false is returned.
bool ColorFromInteger(long long v, TColor& out) {
  if (v < -2147483648LL || v > 0xFFFFFFFFLL) return false;
  out = static_cast<TColor>(static_cast<std::uint32_t>(v));
  return true;
}

void PieceColor(std::string_view p, TColor& field) {
  long long v = 0;
  if (ParseSettingsInteger(p, v)) ColorFromInteger(v, field);
}

// OrdinalToEnum rejects ordinals outside 0..EnumCount-1. TPenStyle has 9 values, so a style piece
// of "9" leaves Style unchanged.
template <class E> void PieceEnum(std::string_view p, E& field) {
  long long v = 0;
  if (ParseSettingsInteger(p, v)) OrdinalToEnum(v, field);
}

}  // namespace

// ===========================================================================
// Compound values
// ===========================================================================

std::string FormatColorValue(TColor color) {
  // "$" plus at most eight hex digits of a 32-bit value plus the terminator fits in 12 bytes;
  // kClBtnFace formats as "$FF00000F".
  char buf[12];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
  return buf;
}

// The piece order must match the indices ParsePenValue reads; a default pen gives
// "1;0;1;$00000000;0".
std::string FormatPenValue(const TChartPen& p) {
  return std::string(Bit(p.Visible)) + ";" + std::to_string(Ordinal(p.Style)) + ";" + std::to_string(p.Width) + ";" +
         FormatColorValue(p.Color) + ";" + Bit(p.SmallDots);
}

bool ParsePenValue(std::string_view text, TChartPen& p) {
  const auto v = Pieces(text);
  // Pieces beyond the fifth are ignored.
  if (v.size() < 5) return false;
  PieceBool(v[0], p.Visible);
  PieceEnum(v[1], p.Style);
  PieceInt(v[2], p.Width);
  PieceColor(v[3], p.Color);
  PieceBool(v[4], p.SmallDots);
  return true;
}

// Smooth comes first here although Size leads the struct; the legend's default shadow {3, false,
// kClGray, 0} gives "0;3;$00808080;0".
std::string FormatShadowValue(const TTeeShadow& s) {
  return std::string(Bit(s.Smooth)) + ";" + std::to_string(s.Size) + ";" + FormatColorValue(s.Color) + ";" +
         std::to_string(s.Transparency);
}

bool ParseShadowValue(std::string_view text, TTeeShadow& s) {
  const auto v = Pieces(text);
  if (v.size() < 4) return false;
  PieceBool(v[0], s.Smooth);
  PieceInt(v[1], s.Size);
  PieceColor(v[2], s.Color);
  PieceInt(v[3], s.Transparency);
  return true;
}

// The default gradient gives "0;0;$00FFFFFF;$00C0C0C0;$1FFFFFFF;50;0;0".
std::string FormatGradientValue(const TTeeGradient& g) {
  return std::string(Bit(g.Visible)) + ";" + std::to_string(Ordinal(g.Direction)) + ";" +
         FormatColorValue(g.StartColor) + ";" + FormatColorValue(g.EndColor) + ";" + FormatColorValue(g.MidColor) +
         ";" + std::to_string(g.Balance) + ";" + std::to_string(g.RadialX) + ";" + std::to_string(g.RadialY);
}

bool ParseGradientValue(std::string_view text, TTeeGradient& g) {
  const auto v = Pieces(text);
  if (v.size() < 8) return false;
  PieceBool(v[0], g.Visible);
  PieceEnum(v[1], g.Direction);
  PieceColor(v[2], g.StartColor);
  PieceColor(v[3], g.EndColor);
  PieceColor(v[4], g.MidColor);
  PieceInt(v[5], g.Balance);
  PieceInt(v[6], g.RadialX);
  PieceInt(v[7], g.RadialY);
  return true;
}

// The name goes first as it is, ";" included; a default 8-point Arial gives
// "Arial;8;$00000000;1;0;0;0;0".
std::string FormatFontValue(const TChartFont& f) {
  return f.Name + ";" + std::to_string(f.Size) + ";" + FormatColorValue(f.Color) + ";" + std::to_string(f.Charset) +
         ";" + Bit(f.Bold) + ";" + Bit(f.Italic) + ";" + Bit(f.Underline) + ";" + Bit(f.StrikeOut);
}

bool ParseFontValue(std::string_view text, TChartFont& f) {
  const auto v = Pieces(text);
  constexpr size_t kFields = 8;
  if (v.size() < kFields) return false;
  // The last seven pieces are the fixed fields, so a name holding ";" stays whole.
  const size_t nameParts = v.size() - (kFields - 1);
  // rest[0..2] are size, colour and charset, and rest[3..6] the four style flags.
  // "Times;X;10;$00000000;1;1;0;0;0" has nine pieces, so nameParts is 2 and rest starts at "10".
  const std::string_view* rest = v.data() + nameParts;
  bool style[4];
  // All four flags are validated before any field is assigned, which is why a throw here leaves
  // the font untouched.
  for (int i = 0; i < 4; ++i) {
    long long b = 0;
    if (!ParseSettingsInteger(rest[3 + i], b))
      throw ECurvellaError::Plain("'" + std::string(rest[3 + i]) + "' is not a valid boolean value");
    style[i] = b != 0;
  }
  // The name pieces are joined again with ";".
  std::string name(v[0]);
  for (size_t i = 1; i < nameParts; ++i) {
    name += ';';
    name += v[i];
  }
  f.Name = std::move(name);
  PieceInt(rest[0], f.Size);
  PieceColor(rest[1], f.Color);
  PieceInt(rest[2], f.Charset);
  f.Bold = style[0];
  f.Italic = style[1];
  f.Underline = style[2];
  f.StrikeOut = style[3];
  return true;
}

// ===========================================================================
// Typed keys
// ===========================================================================

void IniReadBool(const TPropSaver& ini, const std::string& section, const std::string& key, bool& field) {
  // ReadBool receives the current value as its default.
  field = ini.ReadBool(section, key, field);
}

void IniReadInt(const TPropSaver& ini, const std::string& section, const std::string& key, int& field) {
  // The value goes through PieceInt so that a non-integer keeps the current value.
  if (!ini.KeyExists(section, key)) return;
  PieceInt(ini.ReadString(section, key, ""), field);
}

void IniReadColor(const TPropSaver& ini, const std::string& section, const std::string& key, TColor& field) {
  if (!ini.KeyExists(section, key)) return;
  PieceColor(ini.ReadString(section, key, ""), field);
}

void IniReadNumber(const TPropSaver& ini, const std::string& section, const std::string& key, double& field,
                   bool commaToo) {
  if (!ini.KeyExists(section, key)) return;
  // Without commaToo the result is ReadFloat's. With it, the trimmed raw string is parsed again
  // with "," as the separator, and a success overrides the first result: "2,5" gives 2.5.
  field = ini.ReadFloat(section, key, field);
  double v = 0;
  if (commaToo && ParseNumber(TrimBlanks(ini.ReadString(section, key, "")), ',', v)) field = v;
}

void IniReadOrdinal(const TPropSaver& ini, const std::string& section, const std::string& key, int count,
                    int& field) {
  if (!ini.KeyExists(section, key)) return;
  int v = 0;
  // With count 3, "3" or "-1" leaves the field as it was.
  if (ParseSettingsInt(ini.ReadString(section, key, ""), v) && v >= 0 && v < count) field = v;
}

void IniReadPen(const TPropSaver& ini, const std::string& section, const std::string& key, TChartPen& pen) {
  // A value with too few pieces is ignored, leaving the pen as it was.
  if (ini.KeyExists(section, key)) ParsePenValue(ini.ReadString(section, key, ""), pen);
}

void IniReadShadow(const TPropSaver& ini, const std::string& section, const std::string& key, TTeeShadow& shadow) {
  if (ini.KeyExists(section, key)) ParseShadowValue(ini.ReadString(section, key, ""), shadow);
}

void IniReadGradient(const TPropSaver& ini, const std::string& section, const std::string& key, TTeeGradient& g) {
  if (ini.KeyExists(section, key)) ParseGradientValue(ini.ReadString(section, key, ""), g);
}

void IniReadFont(const TPropSaver& ini, const std::string& section, const std::string& key, TChartFont& font) {
  // An ECurvellaError from ParseFontValue passes through to the caller.
  if (ini.KeyExists(section, key)) ParseFontValue(ini.ReadString(section, key, ""), font);
}

void IniWriteColor(TPropSaver& ini, const std::string& section, const std::string& key, TColor color) {
  // Writes the same "$"-hex form the compound values use.
  ini.WriteString(section, key, FormatColorValue(color));
}

}  // namespace curvella
