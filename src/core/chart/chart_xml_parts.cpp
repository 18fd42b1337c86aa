/*
 * Converts single XML attribute values and the small appearance parts (pen, gradient, shadow,
 * font, margins, multi-line texts) between chart structures and XML. Every reader first gets its
 * attribute through Required, which throws when it is absent, and then parses the text, throwing
 * through NotValid when it does not convert. Each part has a writer and a reader that use the same
 * attribute names, so a name changed in one must be changed in the other. Readers assign fields
 * one at a time, so a throw partway leaves the fields already read changed.
 */
#include "core/chart/chart_xml_parts.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/settings/value_text.h"

namespace curvella {

namespace {

// Compares ASCII letters without regard to case; the cast to unsigned char keeps bytes above 127
// from reaching tolower as negative values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Always throws, which lets XmlReal end without a return after calling it.
[[noreturn]] void NotValid(std::string_view text, const char* what) {
  throw ECurvellaError::Plain("'" + std::string(text) + "' is not a valid " + what + " value");
}

// pugixml gives an empty attribute that tests false when none has this name, so a missing
// attribute fails with an error naming both the attribute and the element.
pugi::xml_attribute Required(const pugi::xml_node& node, const char* attr) {
  pugi::xml_attribute a = node.attribute(attr);
  if (!a)
    throw ECurvellaError::Plain("Attribute \"" + std::string(attr) + "\" is missing in element \"" +
                                std::string(node.name()) + "\"");
  return a;
}

}  // namespace

// ===========================================================================
// Single values
// ===========================================================================

std::string XmlString(const pugi::xml_node& node, const char* attr) { return Required(node, attr).value(); }

// Blanks are trimmed first, then "true"/"false" in any case are tried before a number, so " TRUE "
// gives true, "2" gives true, "0" gives false and "yes" throws.
bool XmlBool(const pugi::xml_node& node, const char* attr) {
  const std::string_view t = TrimBlanks(Required(node, attr).value());
  if (EqualsNoCase(t, "true")) return true;
  if (EqualsNoCase(t, "false")) return false;
  long long v = 0;
  if (!ParseSettingsInteger(t, v)) NotValid(t, "boolean");
  return v != 0;
}

// Unlike XmlBool and XmlReal, this passes the text to ParseSettingsInt untrimmed.
int XmlInt(const pugi::xml_node& node, const char* attr) {
  const std::string_view t = Required(node, attr).value();
  int v = 0;
  if (!ParseSettingsInt(t, v)) NotValid(t, "integer");
  return v;
}

// The accepted range runs from the int32 minimum to the uint32 maximum, so both a negative signed
// form and an unsigned 32-bit form are read.
TColor XmlColor(const pugi::xml_node& node, const char* attr) {
  const std::string_view t = Required(node, attr).value();
  long long v = 0;
  // Negative values are system colours written as signed 32-bit numbers.
  if (!ParseSettingsInteger(t, v) || v < std::numeric_limits<std::int32_t>::min() ||
      v > std::numeric_limits<std::uint32_t>::max())
    NotValid(t, "colour");
  // Going through uint32 first wraps negatives, so "-1" becomes 4294967295 before the cast to
  // TColor.
  return static_cast<TColor>(static_cast<std::uint32_t>(v));
}

// The infinity words are checked before any parsing; the "." form is tried first and "," only when
// commaToo is set, so "1,5" converts only with commaToo.
double XmlReal(const pugi::xml_node& node, const char* attr, bool commaToo) {
  const std::string_view t = TrimBlanks(Required(node, attr).value());
  if (EqualsNoCase(t, "INF")) return std::numeric_limits<double>::infinity();
  if (EqualsNoCase(t, "-INF")) return -std::numeric_limits<double>::infinity();
  double v = 0;
  if (ParseNumber(t, '.', v) || (commaToo && ParseNumber(t, ',', v))) return v;
  NotValid(t, "floating point");
}

// Valid ordinals run from 0 to count - 1; with count 3, "3" and "-1" both throw, and the message
// repeats the attribute's text.
int XmlOrdinal(const pugi::xml_node& node, const char* attr, int count) {
  const int v = XmlInt(node, attr);
  if (v < 0 || v >= count) NotValid(Required(node, attr).value(), "enumeration");
  return v;
}

// Written as a signed 32-bit number, which lies inside the range XmlColor reads back.
void ColorAttribute(TXmlWriter& w, std::string_view name, TColor color) {
  w.IntAttribute(name, static_cast<std::int32_t>(color));
}

// Always uses ".", so values written here read back without commaToo.
void RealAttribute(TXmlWriter& w, std::string_view name, double value) { w.Attribute(name, FormatNumber(value, '.')); }

// ===========================================================================
// Multi-line texts
// ===========================================================================

std::string JoinLines(const std::vector<std::string>& lines) {
  // Every line, the last one too, gets CR LF after it: {"a","b"} gives "a\r\nb\r\n", and an empty
  // list gives an empty text.
  std::string out;
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

// Lone CR and lone LF each end a line, so "a\n\nb" gives "a", "", "b".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    out.emplace_back(text.substr(start, i - start));
    // A CR directly followed by LF is taken as one break, so "a\r\nb" gives two lines, not three.
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  // Text after the last break becomes a final line; a text ending in a break adds no empty line.
  if (start < text.size()) out.emplace_back(text.substr(start));
  return out;
}

// All lines become one text child of the element.
void WriteLinesElement(TXmlWriter& w, std::string_view name, const std::vector<std::string>& lines) {
  w.StartElement(name);
  w.Text(JoinLines(lines));
  w.EndElement();
}

// ===========================================================================
// Parts
// ===========================================================================

void WritePenAttributes(TXmlWriter& w, const TChartPen& pen) {
  // Writes into the element the caller has open; ReadPenAttributes expects these five names.
  w.BoolAttribute("Visible", pen.Visible);
  EnumAttribute(w, "Style", pen.Style);
  w.IntAttribute("Width", pen.Width);
  ColorAttribute(w, "Color", pen.Color);
  w.BoolAttribute("SmallDots", pen.SmallDots);
}

void ReadPenAttributes(const pugi::xml_node& node, TChartPen& pen) {
  pen.Visible = XmlBool(node, "Visible");
  pen.Style = XmlEnum<TPenStyle>(node, "Style");
  pen.Width = XmlInt(node, "Width");
  pen.Color = XmlColor(node, "Color");
  pen.SmallDots = XmlBool(node, "SmallDots");
}

// Read back by calling ReadPenAttributes on the element.
void WritePen(TXmlWriter& w, std::string_view name, const TChartPen& pen) {
  w.StartElement(name);
  WritePenAttributes(w, pen);
  w.EndElement();
}

void WriteGradient(TXmlWriter& w, std::string_view name, const TTeeGradient& g) {
  w.StartElement(name);
  w.BoolAttribute("Visible", g.Visible);
  EnumAttribute(w, "Direction", g.Direction);
  ColorAttribute(w, "StartColor", g.StartColor);
  ColorAttribute(w, "EndColor", g.EndColor);
  ColorAttribute(w, "MidColor", g.MidColor);
  w.IntAttribute("Balance", g.Balance);
  w.IntAttribute("RadialX", g.RadialX);
  w.IntAttribute("RadialY", g.RadialY);
  w.EndElement();
}

// Reads the eight attributes WriteGradient writes.
void ReadGradient(const pugi::xml_node& node, TTeeGradient& g) {
  g.Visible = XmlBool(node, "Visible");
  g.Direction = XmlEnum<TGradientDirection>(node, "Direction");
  g.StartColor = XmlColor(node, "StartColor");
  g.EndColor = XmlColor(node, "EndColor");
  g.MidColor = XmlColor(node, "MidColor");
  g.Balance = XmlInt(node, "Balance");
  g.RadialX = XmlInt(node, "RadialX");
  g.RadialY = XmlInt(node, "RadialY");
}

void WriteShadow(TXmlWriter& w, std::string_view name, const TTeeShadow& s) {
  w.StartElement(name);
  w.IntAttribute("Size", s.Size);
  w.BoolAttribute("Smooth", s.Smooth);
  ColorAttribute(w, "Color", s.Color);
  w.IntAttribute("Transparency", s.Transparency);
  w.EndElement();
}

// Reads the four attributes WriteShadow writes.
void ReadShadow(const pugi::xml_node& node, TTeeShadow& s) {
  s.Size = XmlInt(node, "Size");
  s.Smooth = XmlBool(node, "Smooth");
  s.Color = XmlColor(node, "Color");
  s.Transparency = XmlInt(node, "Transparency");
}

// The style flags are stored under the single letters B, I, U and S.
void WriteFont(TXmlWriter& w, std::string_view name, const TChartFont& f) {
  w.StartElement(name);
  w.Attribute("Name", f.Name);
  w.IntAttribute("Size", f.Size);
  ColorAttribute(w, "Color", f.Color);
  w.IntAttribute("Charset", f.Charset);
  w.BoolAttribute("B", f.Bold);
  w.BoolAttribute("I", f.Italic);
  w.BoolAttribute("U", f.Underline);
  w.BoolAttribute("S", f.StrikeOut);
  w.EndElement();
}

// Name, Size, Color and Charset are assigned before the flags are read, so a missing flag leaves
// these four already changed.
void ReadFont(const pugi::xml_node& node, TChartFont& f) {
  f.Name = XmlString(node, "Name");
  f.Size = XmlInt(node, "Size");
  f.Color = XmlColor(node, "Color");
  f.Charset = XmlInt(node, "Charset");
  // The style is set from the four flags together.
  const bool b = XmlBool(node, "B");
  const bool i = XmlBool(node, "I");
  const bool u = XmlBool(node, "U");
  const bool s = XmlBool(node, "S");
  // All four flags have been read before any is assigned, so a failure on one leaves the old style
  // whole.
  f.Bold = b;
  f.Italic = i;
  f.Underline = u;
  f.StrikeOut = s;
}

// The element name is fixed; ReadMargins is given the element by the caller.
void WriteMargins(TXmlWriter& w, const TMargins& m) {
  w.StartElement("Margins");
  w.IntAttribute("Left", m.Left);
  w.IntAttribute("Top", m.Top);
  w.IntAttribute("Right", m.Right);
  w.IntAttribute("Bottom", m.Bottom);
  w.EndElement();
}

void ReadMargins(const pugi::xml_node& node, TMargins& m) {
  m.Left = XmlInt(node, "Left");
  m.Top = XmlInt(node, "Top");
  m.Right = XmlInt(node, "Right");
  m.Bottom = XmlInt(node, "Bottom");
}

}  // namespace curvella
