/*
 * Writes and reads the XML form of chart appearance through TXmlWriter and pugixml nodes: axes,
 * legend, title blocks, the frame, axis limits, graph line formats and annotations. Each Write
 * function opens an element, stores the object's fields as attributes and child elements, and
 * closes it. Its Read counterpart looks up the same names, so names and nesting must match on both
 * sides. Readers skip an absent child element, leaving that part of the object unchanged, but
 * every element they do find sets all of its attributes. ReadChartSettings checks the Version
 * attribute before changing anything, and it and ReadAxesLimits hold a TChartChangeScope while
 * they change the chart.
 */
#include "core/chart/chart_xml.h"

#include <cmath>
#include <limits>

#include "core/base/error.h"
#include "core/base/texts.h"
#include "core/chart/chart_xml_parts.h"

namespace curvella {

// Index:
//   axis
//   legend
//   title block
//   chart settings and axis limits
//   graph line
//   annotation

namespace {

// Positions are stored in thousandths, truncated toward zero. A value that no
// integer can hold is clamped rather than left to an undefined conversion.
long long Thousandths(double percent) {
  // 12.3456 % becomes 12345.6, truncated to 12345, which reads back as 12.345. -0.0009 truncates
  // to 0.
  const double v = std::trunc(percent * 1000.0);
  if (std::isnan(v)) return 0;
  // INT_MAX (2147483647) is exactly representable as a double, so the comparisons are exact.
  constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
  if (v > kMax) return std::numeric_limits<int>::max();
  // The lower bound is -INT_MAX rather than INT_MIN, keeping the clamp symmetric.
  if (v < -kMax) return -std::numeric_limits<int>::max();
  return static_cast<long long>(v);
}

// pugixml returns an empty, false-testing node for a missing child, which the readers' "if (auto n
// = Child(...))" form relies on.
pugi::xml_node Child(const pugi::xml_node& node, const char* name) { return node.child(name); }

}  // namespace

// ===========================================================================
// Axis
// ===========================================================================

void WriteAxis(TXmlWriter& w, std::string_view name, const TChartAxis& a) {
  w.StartElement(name);
  w.BoolAttribute("Visible", a.Visible);
  WritePen(w, "Line", a.AxisPen);

  // The three positions are stored in thousandths because the attributes are integers; a
  // PositionPercent of 50.5 is written as 50500.
  w.StartElement("Position");
  w.IntAttribute("Percent", Thousandths(a.PositionPercent));
  w.IntAttribute("Start", Thousandths(a.StartPosition));
  w.IntAttribute("End", Thousandths(a.EndPosition));
  w.EndElement();

  w.StartElement("Scale");
  w.BoolAttribute("Logarithmic", a.Logarithmic);
  RealAttribute(w, "LogarithmicBase", a.LogarithmicBase);
  w.BoolAttribute("ScaleInverted", a.Inverted);
  w.EndElement();

  w.StartElement("Title");
  w.IntAttribute("Size", a.Title.Size);
  w.IntAttribute("Angle", a.Title.Angle);
  WriteFont(w, "Font", a.Title.Font);
  w.StartElement("Text");
  w.Text(a.Title.Caption);
  w.EndElement();
  w.EndElement();

  w.StartElement("Labels");
  w.BoolAttribute("Visible", a.Labels);
  w.IntAttribute("Size", a.LabelsSize);
  w.IntAttribute("Angle", a.LabelsAngle);
  w.IntAttribute("Separation", a.LabelsSeparation);
  // The ValuesFormat string is stored as it is.
  w.Attribute("ValuesFormat", a.AxisValuesFormat);
  w.StartElement("Options");
  w.BoolAttribute("RoundFirst", a.RoundFirstLabel);
  w.BoolAttribute("Multiline", a.LabelsMultiLine);
  w.BoolAttribute("OnAxis", a.LabelsOnAxis);
  w.BoolAttribute("Alternate", a.LabelsAlternate);
  w.BoolAttribute("OtherSide", a.OtherSide);
  w.EndElement();
  WriteFont(w, "Font", a.LabelsFont);
  // Only where set: older readers pass over it, files without it keep their form.
  if (a.LabelKind != TAxisLabelKind::Auto || !a.TimeFormat.empty()) {
    // Kind is the enumeration's integer, and ReadAxis accepts only 0..2.
    w.StartElement("Time");
    w.IntAttribute("Kind", static_cast<int>(a.LabelKind));
    w.Attribute("Format", a.TimeFormat);
    w.EndElement();
  }
  w.EndElement();

  w.StartElement("MajorGrid");
  WritePen(w, "Lines", a.Grid);
  w.StartElement("Ticks");
  // WritePenAttributes puts the pen on the Ticks element itself, beside Length, and ReadAxis reads
  // both from that one node.
  WritePenAttributes(w, a.Ticks);
  w.IntAttribute("Length", a.TickLength);
  w.EndElement();
  w.StartElement("InnerTicks");
  WritePenAttributes(w, a.TicksInner);
  w.IntAttribute("Length", a.TickInnerLength);
  w.EndElement();
  w.EndElement();

  w.StartElement("MinorGrid");
  WritePen(w, "Lines", a.MinorGrid);
  w.StartElement("Ticks");
  WritePenAttributes(w, a.MinorTicks);
  w.IntAttribute("Length", a.MinorTickLength);
  w.IntAttribute("Count", a.MinorTickCount);
  w.EndElement();
  w.EndElement();

  w.EndElement();
}

void ReadAxis(const pugi::xml_node& node, TChartAxis& a) {
  a.Visible = XmlBool(node, "Visible");
  if (auto n = Child(node, "Line")) ReadPenAttributes(n, a.AxisPen);
  if (auto n = Child(node, "Position")) {
    // Dividing by 1000.0 turns the stored 50500 back into 50.5.
    a.PositionPercent = XmlInt(n, "Percent") / 1000.0;
    a.StartPosition = XmlInt(n, "Start") / 1000.0;
    a.EndPosition = XmlInt(n, "End") / 1000.0;
  }
  if (auto n = Child(node, "Scale")) {
    a.Logarithmic = XmlBool(n, "Logarithmic");
    // Older files carry the writer's locale separator.
    a.LogarithmicBase = XmlReal(n, "LogarithmicBase", true);
    a.Inverted = XmlBool(n, "ScaleInverted");
  }
  if (auto n = Child(node, "Title")) {
    a.Title.Size = XmlInt(n, "Size");
    a.Title.Angle = XmlInt(n, "Angle");
    if (auto f = Child(n, "Font")) ReadFont(f, a.Title.Font);
    if (auto t = Child(n, "Text")) a.Title.Caption = t.text().get();
  }
  if (auto n = Child(node, "Labels")) {
    a.Labels = XmlBool(n, "Visible");
    a.LabelsSize = XmlInt(n, "Size");
    a.LabelsAngle = XmlInt(n, "Angle");
    a.LabelsSeparation = XmlInt(n, "Separation");
    a.AxisValuesFormat = XmlString(n, "ValuesFormat");
    if (auto f = Child(n, "Font")) ReadFont(f, a.LabelsFont);
    if (auto o = Child(n, "Options")) {
      a.RoundFirstLabel = XmlBool(o, "RoundFirst");
      a.LabelsMultiLine = XmlBool(o, "Multiline");
      a.LabelsOnAxis = XmlBool(o, "OnAxis");
      a.LabelsAlternate = XmlBool(o, "Alternate");
      a.OtherSide = XmlBool(o, "OtherSide");
    }
    // Both are reset first, so a Labels element without Time, as written for Auto with no format,
    // reads back as Auto with an empty format.
    a.LabelKind = TAxisLabelKind::Auto;
    a.TimeFormat.clear();
    if (auto t = Child(n, "Time")) {
      const int kind = XmlInt(t, "Kind");
      // A stored kind of 5, or any other value outside 0..2, gives Auto.
      a.LabelKind = kind >= 0 && kind <= 2 ? static_cast<TAxisLabelKind>(kind) : TAxisLabelKind::Auto;
      a.TimeFormat = XmlString(t, "Format");
    }
  }
  if (auto n = Child(node, "MajorGrid")) {
    if (auto p = Child(n, "Lines")) ReadPenAttributes(p, a.Grid);
    if (auto p = Child(n, "Ticks")) {
      ReadPenAttributes(p, a.Ticks);
      // The length comes from the same Ticks element as the pen.
      a.TickLength = XmlInt(p, "Length");
    }
    if (auto p = Child(n, "InnerTicks")) {
      ReadPenAttributes(p, a.TicksInner);
      a.TickInnerLength = XmlInt(p, "Length");
    }
  }
  if (auto n = Child(node, "MinorGrid")) {
    if (auto p = Child(n, "Lines")) ReadPenAttributes(p, a.MinorGrid);
    if (auto p = Child(n, "Ticks")) {
      ReadPenAttributes(p, a.MinorTicks);
      a.MinorTickLength = XmlInt(p, "Length");
      a.MinorTickCount = XmlInt(p, "Count");
    }
  }
}

// ===========================================================================
// Legend
// ===========================================================================

void WriteLegend(TXmlWriter& w, std::string_view name, const TChartLegend& l) {
  w.StartElement(name);
  w.BoolAttribute("Visible", l.Visible);

  w.StartElement("Frame");
  WritePenAttributes(w, l.Frame);
  // The Frame element carries the pen attributes and ShapeStyle together.
  EnumAttribute(w, "ShapeStyle", l.ShapeStyle);
  w.EndElement();
  WritePen(w, "Divider", l.DividingLines);
  WriteFont(w, "Font", l.Font);

  w.StartElement("Options");
  ColorAttribute(w, "Color", l.Color);
  w.BoolAttribute("Inverted", l.Inverted);
  w.BoolAttribute("FontSeriesColor", l.FontSeriesColor);
  w.BoolAttribute("Transparent", l.Transparent);
  w.IntAttribute("Transparency", l.Transparency);
  w.EndElement();

  w.StartElement("Position");
  // "Layot" is the name ReadLegend looks up, so both sides have to change together or stored files
  // stop matching.
  EnumAttribute(w, "Layot", l.Alignment);
  // Only the margin for the current alignment is stored. For laRight that is HorizMargin, and
  // VertMargin is not written.
  w.IntAttribute("Margin", l.Margin());
  w.IntAttribute("Pos", l.TopPos);
  w.BoolAttribute("ResizeChart", l.ResizeChart);
  w.BoolAttribute("Custom", l.CustomPosition);
  w.IntAttribute("Top", l.Top);
  w.IntAttribute("Left", l.Left);
  w.EndElement();

  w.StartElement("Symbols");
  w.BoolAttribute("Visible", l.Symbol.Visible);
  EnumAttribute(w, "Position", l.Symbol.Position);
  w.IntAttribute("Width", l.Symbol.Width);
  w.BoolAttribute("Continuous", l.Symbol.Continuous);
  // VertSpacing is stored with the symbols, as Interval.
  w.IntAttribute("Interval", l.VertSpacing);
  w.EndElement();

  WriteGradient(w, "Gradient", l.Gradient);
  WriteShadow(w, "Shadow", l.Shadow);
  // The lines are written as one text, which ReadLegend splits back with SplitLines.
  WriteLinesElement(w, "TitleText", l.TitleLines);
  // Files without it keep the default title font (older readers skip it).
  WriteFont(w, "TitleFont", l.TitleFont);
  w.EndElement();
}

void ReadLegend(const pugi::xml_node& node, TChartLegend& l) {
  l.Visible = XmlBool(node, "Visible");
  if (auto n = Child(node, "Frame")) {
    ReadPenAttributes(n, l.Frame);
    l.ShapeStyle = XmlEnum<TShapeStyle>(n, "ShapeStyle");
  }
  if (auto n = Child(node, "Divider")) ReadPenAttributes(n, l.DividingLines);
  if (auto n = Child(node, "Font")) ReadFont(n, l.Font);
  if (auto n = Child(node, "Options")) {
    l.Color = XmlColor(n, "Color");
    l.Inverted = XmlBool(n, "Inverted");
    l.FontSeriesColor = XmlBool(n, "FontSeriesColor");
    l.Transparent = XmlBool(n, "Transparent");
    l.Transparency = XmlInt(n, "Transparency");
  }
  if (auto n = Child(node, "Position")) {
    // The margin goes to the one that the alignment just read selects.
    l.Alignment = XmlEnum<TLegendAlignment>(n, "Layot");
    // "Layot" 2 is laTop, so the stored margin goes to VertMargin and HorizMargin keeps its value.
    l.Margin() = XmlInt(n, "Margin");
    l.TopPos = XmlInt(n, "Pos");
    l.ResizeChart = XmlBool(n, "ResizeChart");
    l.Top = XmlInt(n, "Top");
    l.Left = XmlInt(n, "Left");
    l.CustomPosition = XmlBool(n, "Custom");
  }
  if (auto n = Child(node, "Symbols")) {
    l.Symbol.Visible = XmlBool(n, "Visible");
    l.Symbol.Position = XmlEnum<TLegendSymbolPosition>(n, "Position");
    l.Symbol.Width = XmlInt(n, "Width");
    l.Symbol.Continuous = XmlBool(n, "Continuous");
    l.VertSpacing = XmlInt(n, "Interval");
  }
  if (auto n = Child(node, "Gradient")) ReadGradient(n, l.Gradient);
  if (auto n = Child(node, "Shadow")) ReadShadow(n, l.Shadow);
  // The title lines are replaced as a whole, not merged.
  if (auto n = Child(node, "TitleText")) l.TitleLines = SplitLines(n.text().get());
  // Without a TitleFont element the current title font stays.
  if (auto n = Child(node, "TitleFont")) ReadFont(n, l.TitleFont);
}

// ===========================================================================
// Title block
// ===========================================================================

void WriteTitle(TXmlWriter& w, std::string_view name, const TChartTitle& t) {
  // Position data sits in Room and look in View, and the other parts follow as named children.
  w.StartElement(name);
  w.BoolAttribute("Visible", t.Visible);

  w.StartElement("Room");
  EnumAttribute(w, "Alignment", t.Alignment);
  w.BoolAttribute("CustomPosition", t.CustomPosition);
  w.IntAttribute("Top", t.Top);
  w.IntAttribute("Left", t.Left);
  w.EndElement();

  w.StartElement("View");
  w.BoolAttribute("Transparent", t.Transparent);
  w.IntAttribute("Transparency", t.Transparency);
  EnumAttribute(w, "ShapeStyle", t.ShapeStyle);
  ColorAttribute(w, "Color", t.Color);
  w.EndElement();

  WriteGradient(w, "Gradient", t.Gradient);
  WriteFont(w, "Font", t.Font);
  WritePen(w, "Frame", t.Frame);
  WriteShadow(w, "Shadow", t.Shadow);
  WriteLinesElement(w, "Text", t.Lines);
  w.EndElement();
}

void ReadTitle(const pugi::xml_node& node, TChartTitle& t) {
  // Visible is read from the block element itself, whether or not any child is present.
  t.Visible = XmlBool(node, "Visible");
  if (auto n = Child(node, "Room")) {
    t.Alignment = XmlEnum<TTextAlignment>(n, "Alignment");
    t.Top = XmlInt(n, "Top");
    t.Left = XmlInt(n, "Left");
    t.CustomPosition = XmlBool(n, "CustomPosition");
  }
  if (auto n = Child(node, "View")) {
    t.Transparent = XmlBool(n, "Transparent");
    t.Transparency = XmlInt(n, "Transparency");
    t.ShapeStyle = XmlEnum<TShapeStyle>(n, "ShapeStyle");
    t.Color = XmlColor(n, "Color");
  }
  if (auto n = Child(node, "Gradient")) ReadGradient(n, t.Gradient);
  if (auto n = Child(node, "Font")) ReadFont(n, t.Font);
  // The Frame element written by WritePen carries its pen as attributes, which ReadPenAttributes
  // reads.
  if (auto n = Child(node, "Frame")) ReadPenAttributes(n, t.Frame);
  if (auto n = Child(node, "Shadow")) ReadShadow(n, t.Shadow);
  // The whole text of Text becomes the line list, replacing the old lines.
  if (auto n = Child(node, "Text")) t.Lines = SplitLines(n.text().get());
}

// ===========================================================================
// Chart settings and axis limits
// ===========================================================================

void WriteChartSettings(TXmlWriter& w, const TChart& c) {
  // Version is an attribute of the element the caller has opened, and ReadChartSettings compares
  // it exactly.
  w.IntAttribute("Version", kPlotSettingsVersion);
  WritePen(w, "Frame", c.Frame);
  WriteAxis(w, "LeftAxis", c.LeftAxis);
  WriteAxis(w, "BottomAxis", c.BottomAxis);
  WriteLegend(w, "Legend", c.Legend);
  WriteTitle(w, "Title", c.Title);
  WriteTitle(w, "Subtitle", c.SubTitle);
  WriteTitle(w, "Foot", c.Foot);
  WriteTitle(w, "Subfoot", c.SubFoot);
}

void ReadChartSettings(const pugi::xml_node& node, TChart& c) {
  // Any other version, older or newer, throws before the change scope opens and before any field
  // is read.
  if (XmlInt(node, "Version") != kPlotSettingsVersion)
    throw ECurvellaError::Plain(FormatText("Wrong file version. Required version is %d", {kPlotSettingsVersion}));
  // The scope lives to the end of the function, spanning all the reads below.
  TChartChangeScope changed(c);
  if (auto n = Child(node, "Frame")) ReadPenAttributes(n, c.Frame);
  if (auto n = Child(node, "LeftAxis")) ReadAxis(n, c.LeftAxis);
  if (auto n = Child(node, "BottomAxis")) ReadAxis(n, c.BottomAxis);
  if (auto n = Child(node, "Legend")) ReadLegend(n, c.Legend);
  if (auto n = Child(node, "Title")) ReadTitle(n, c.Title);
  if (auto n = Child(node, "Subtitle")) ReadTitle(n, c.SubTitle);
  if (auto n = Child(node, "Foot")) ReadTitle(n, c.Foot);
  if (auto n = Child(node, "Subfoot")) ReadTitle(n, c.SubFoot);
}

namespace {

void WriteLimits(TXmlWriter& w, std::string_view name, const TChartAxis& a) {
  w.StartElement(name);
  w.BoolAttribute("MinAuto", a.AutomaticMinimum);
  // Min and Max are written even when the matching Auto flag is set.
  RealAttribute(w, "Min", a.Minimum);
  w.BoolAttribute("MaxAuto", a.AutomaticMaximum);
  RealAttribute(w, "Max", a.Maximum);
  RealAttribute(w, "Step", a.Increment);
  w.EndElement();
}

void ReadLimits(const pugi::xml_node& node, TChartAxis& a) {
  const double min = XmlReal(node, "Min");
  const double max = XmlReal(node, "Max");
  // Both bounds are applied through SetMinMax before the flags. A flag can only switch automatic
  // scaling on here; a false flag leaves the state SetMinMax left.
  a.SetMinMax(min, max);
  if (XmlBool(node, "MinAuto")) a.AutomaticMinimum = true;
  if (XmlBool(node, "MaxAuto")) a.AutomaticMaximum = true;
  // The step is assigned directly, not through SetMinMax.
  a.Increment = XmlReal(node, "Step");
}

}  // namespace

void WriteAxesLimits(TXmlWriter& w, const TChart& c) {
  // X holds the bottom axis and Y the left one, and ReadAxesLimits maps them back the same way.
  WriteLimits(w, "X", c.BottomAxis);
  WriteLimits(w, "Y", c.LeftAxis);
}

void ReadAxesLimits(const pugi::xml_node& node, TChart& c) {
  TChartChangeScope changed(c);
  if (auto n = Child(node, "X")) ReadLimits(n, c.BottomAxis);
  if (auto n = Child(node, "Y")) ReadLimits(n, c.LeftAxis);
}

// ===========================================================================
// Graph line
// ===========================================================================

void WriteSeriesFormat(TXmlWriter& w, std::string_view name, const TLineSeries& s) {
  // The title comes from the series and everything else from its format.
  const TSeriesFormat& f = s.Format();
  w.StartElement(name);
  w.Attribute("Title", s.Title());
  ColorAttribute(w, "Color", f.Color);
  w.BoolAttribute("ShowInLegend", f.ShowInLegend);
  WritePen(w, "LinePen", f.LinePen);
  w.StartElement("Pointer");
  w.BoolAttribute("Visible", f.Pointer.Visible);
  EnumAttribute(w, "Style", f.Pointer.Style);
  ColorAttribute(w, "Color", f.Pointer.Color);
  w.IntAttribute("HSize", f.Pointer.HorizSize);
  w.IntAttribute("VSize", f.Pointer.VertSize);
  WritePen(w, "Frame", f.Pointer.Frame);
  w.EndElement();
  w.EndElement();
}

void ReadSeriesFormat(const pugi::xml_node& element, TLineSeries& s) {
  TSeriesFormat& f = s.Format();
  // The title is set through SetTitle rather than through the format.
  s.SetTitle(XmlString(element, "Title"));
  f.Color = XmlColor(element, "Color");
  f.ShowInLegend = XmlBool(element, "ShowInLegend");
  if (auto n = Child(element, "LinePen")) ReadPenAttributes(n, f.LinePen);
  if (auto n = Child(element, "Pointer")) {
    f.Pointer.Visible = XmlBool(n, "Visible");
    f.Pointer.Style = XmlEnum<TPointerStyle>(n, "Style");
    f.Pointer.Color = XmlColor(n, "Color");
    f.Pointer.HorizSize = XmlInt(n, "HSize");
    f.Pointer.VertSize = XmlInt(n, "VSize");
    if (auto p = Child(n, "Frame")) ReadPenAttributes(p, f.Pointer.Frame);
  }
}

// The name is copied into a std::string because pugixml needs a null-terminated key. A missing
// child leaves the series unchanged.
void ReadSeriesFormat(const pugi::xml_node& parent, std::string_view name, TLineSeries& s) {
  const std::string key(name);
  if (auto n = parent.child(key.c_str())) ReadSeriesFormat(n, s);
}

// ===========================================================================
// Annotation
// ===========================================================================

void WriteAnnotation(TXmlWriter& w, std::string_view name, const TAnnotationTool& a) {
  w.StartElement(name);
  w.BoolAttribute("Active", a.Active);
  w.StartElement("Position");
  w.IntAttribute("Top", a.Top);
  w.IntAttribute("Left", a.Left);
  // Attributes older readers pass over: they keep the pixel place.
  if (a.Anchor.IsSet()) {
    // The four anchor values go onto the Position element beside Top and Left.
    w.IntAttribute("ChartWidth", a.Anchor.ChartWidth);
    w.IntAttribute("ChartHeight", a.Anchor.ChartHeight);
    RealAttribute(w, "PlotLeft", a.Anchor.PlotLeft);
    RealAttribute(w, "PlotTop", a.Anchor.PlotTop);
  }
  w.EndElement();
  WriteFont(w, "Font", a.Font);
  WriteMargins(w, a.Margins);
  w.StartElement("Text");
  EnumAttribute(w, "Alignment", a.TextAlignment);
  w.Text(a.Text);
  w.EndElement();
  w.EndElement();
}

void ReadAnnotation(const pugi::xml_node& element, TAnnotationTool& a) {
  a.Active = XmlBool(element, "Active");
  if (auto n = Child(element, "Position")) {
    a.Left = XmlInt(n, "Left");
    a.Top = XmlInt(n, "Top");
    // Without the whole anchor (files of older versions) the pixel place holds.
    a.Anchor = {};
    // An anchor is taken only when all four attributes are present.
    if (n.attribute("ChartWidth") && n.attribute("ChartHeight") && n.attribute("PlotLeft") && n.attribute("PlotTop")) {
      TAnnotationAnchor anchor{XmlInt(n, "ChartWidth"), XmlInt(n, "ChartHeight"), XmlReal(n, "PlotLeft"),
                               XmlReal(n, "PlotTop")};
      // A stored PlotLeft that is not finite, such as "nan", leaves the anchor cleared, so the
      // pixel Left and Top apply.
      if (anchor.IsSet() && std::isfinite(anchor.PlotLeft) && std::isfinite(anchor.PlotTop)) a.Anchor = anchor;
    }
  }
  if (auto n = Child(element, "Font")) ReadFont(n, a.Font);
  if (auto n = Child(element, "Margins")) ReadMargins(n, a.Margins);
  if (auto n = Child(element, "Text")) {
    // The alignment and the text come from the same Text element, as WriteAnnotation stores them.
    a.TextAlignment = XmlEnum<TTextAlignment>(n, "Alignment");
    a.Text = n.text().get();
  }
}

}  // namespace curvella
