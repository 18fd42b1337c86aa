// The INI forms of chart values: compound pen, shadow, gradient and font
// values joined by ";", colours as "$" and eight hexadecimal digits, and
// typed reads that leave a property as it is when its key is missing or its
// value does not convert.
#pragma once

#include <string>
#include <string_view>

#include "core/chart/chart_style.h"
#include "core/settings/prop_saver.h"

namespace curvella {

// ---- compound values ---------------------------------------------------------
// Reading splits at every ";" and drops empty pieces. With fewer pieces than
// the value has fields (pen 5, shadow 4, gradient 8, font 8) the value is
// ignored and false returned; otherwise a piece that does not convert leaves
// its own field unchanged. A font's style flag that is not a valid boolean
// raises ECurvellaError (and leaves the font unchanged).
std::string FormatPenValue(const TChartPen& pen);
bool ParsePenValue(std::string_view text, TChartPen& pen);
std::string FormatShadowValue(const TTeeShadow& shadow);
bool ParseShadowValue(std::string_view text, TTeeShadow& shadow);
std::string FormatGradientValue(const TTeeGradient& gradient);
bool ParseGradientValue(std::string_view text, TTeeGradient& gradient);
std::string FormatFontValue(const TChartFont& font);
bool ParseFontValue(std::string_view text, TChartFont& font);

std::string FormatColorValue(TColor color);  // "$00BBGGRR"

// ---- typed keys (a missing key or a value that does not convert changes nothing)
void IniReadBool(const TPropSaver& ini, const std::string& section, const std::string& key, bool& field);
void IniReadInt(const TPropSaver& ini, const std::string& section, const std::string& key, int& field);
void IniReadColor(const TPropSaver& ini, const std::string& section, const std::string& key, TColor& field);
// With commaToo, "," is accepted as the decimal separator as well.
void IniReadNumber(const TPropSaver& ini, const std::string& section, const std::string& key, double& field,
                   bool commaToo = false);
void IniReadOrdinal(const TPropSaver& ini, const std::string& section, const std::string& key, int count, int& field);
template <class E>
void IniReadEnum(const TPropSaver& ini, const std::string& section, const std::string& key, E& field) {
  int v = Ordinal(field);
  IniReadOrdinal(ini, section, key, EnumCount<E>(), v);
  field = static_cast<E>(v);
}
void IniReadPen(const TPropSaver& ini, const std::string& section, const std::string& key, TChartPen& pen);
void IniReadShadow(const TPropSaver& ini, const std::string& section, const std::string& key, TTeeShadow& shadow);
void IniReadGradient(const TPropSaver& ini, const std::string& section, const std::string& key, TTeeGradient& g);
void IniReadFont(const TPropSaver& ini, const std::string& section, const std::string& key, TChartFont& font);

void IniWriteColor(TPropSaver& ini, const std::string& section, const std::string& key, TColor color);
template <class E> void IniWriteEnum(TPropSaver& ini, const std::string& section, const std::string& key, E value) {
  ini.WriteInteger(section, key, Ordinal(value));
}

}  // namespace curvella
