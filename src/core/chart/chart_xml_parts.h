// The XML forms of the small appearance parts (pen, gradient, shadow, font,
// margins, multi-line texts) and of single values, shared by the chart's
// element writers and readers. Every value is an attribute; a present element
// must carry all attributes of its kind, and one that is missing or does not
// convert fails the read with an ECurvellaError.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "core/base/xml_writer.h"
#include "core/chart/chart_style.h"

namespace curvella {

// Parse flags for documents these readers see: a text made only of blanks
// (an annotation of spaces) is kept when it is an element's only content.
inline constexpr unsigned kChartXmlParseFlags = pugi::parse_default | pugi::parse_ws_pcdata_single;

// ---- single values ------------------------------------------------------------
// Booleans "true"/"false" in any case, or a number (non-zero = true); integers
// and colours in decimal (or "$" hexadecimal); colours may be negative (system
// colours). Reals use "." as separator, "INF"/"-INF" for the infinities.
std::string XmlString(const pugi::xml_node& node, const char* attr);
bool XmlBool(const pugi::xml_node& node, const char* attr);
int XmlInt(const pugi::xml_node& node, const char* attr);
TColor XmlColor(const pugi::xml_node& node, const char* attr);
// With commaToo, "," is accepted as the separator as well.
double XmlReal(const pugi::xml_node& node, const char* attr, bool commaToo = false);
int XmlOrdinal(const pugi::xml_node& node, const char* attr, int count);
template <class E> E XmlEnum(const pugi::xml_node& node, const char* attr) {
  return static_cast<E>(XmlOrdinal(node, attr, EnumCount<E>()));
}

void ColorAttribute(TXmlWriter& w, std::string_view name, TColor color);
void RealAttribute(TXmlWriter& w, std::string_view name, double value);
template <class E> void EnumAttribute(TXmlWriter& w, std::string_view name, E value) {
  w.IntAttribute(name, Ordinal(value));
}

// ---- multi-line texts -----------------------------------------------------------
// Each line followed by CR LF; reading splits at CR, LF or CR LF, and a final
// line break adds no empty line.
std::string JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(std::string_view text);
void WriteLinesElement(TXmlWriter& w, std::string_view name, const std::vector<std::string>& lines);

// ---- parts: attributes into the open element, or a whole element -------------
void WritePenAttributes(TXmlWriter& w, const TChartPen& pen);
void ReadPenAttributes(const pugi::xml_node& node, TChartPen& pen);
void WritePen(TXmlWriter& w, std::string_view name, const TChartPen& pen);

void WriteGradient(TXmlWriter& w, std::string_view name, const TTeeGradient& gradient);
void ReadGradient(const pugi::xml_node& node, TTeeGradient& gradient);

void WriteShadow(TXmlWriter& w, std::string_view name, const TTeeShadow& shadow);
void ReadShadow(const pugi::xml_node& node, TTeeShadow& shadow);

void WriteFont(TXmlWriter& w, std::string_view name, const TChartFont& font);
void ReadFont(const pugi::xml_node& node, TChartFont& font);

// Always named "Margins".
void WriteMargins(TXmlWriter& w, const TMargins& margins);
void ReadMargins(const pugi::xml_node& node, TMargins& margins);

}  // namespace curvella
