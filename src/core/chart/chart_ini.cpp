/*
 * Stores a chart's appearance in INI sections and reads it back: one section per axis, one for the
 * legend and one for each of the four title blocks, plus a FRAME key and a VERSION key. Series
 * formats go to separate sections through the series functions. Each writer puts its object's
 * fields under fixed key names, and these names are the file format, so renaming one, "Layot"
 * included, loses that value in existing files. Readers mostly go through the IniRead helpers; the
 * title and series readers first check that their section exists and set some fields to fixed
 * values before reading them. Captions and titles are read only when the caller's load options ask
 * for them.
 */
#include "core/chart/chart_ini.h"

#include <algorithm>

#include "core/chart/chart_ini_values.h"

namespace curvella {

// Index:
//   axis
//   legend
//   title block
//   graph line
//   whole chart

namespace {

// An axis caption's line breaks (CR) would split the INI line; 0x04 stands in for them.
constexpr char kCaptionBreak = '\x04';

// Takes a copy and swaps each CR for kCaptionBreak; CaptionFromIni swaps them back, so "A\rB" is
// stored as A, 0x04, B and read again as "A\rB".
std::string CaptionToIni(std::string s) {
  std::replace(s.begin(), s.end(), '\r', kCaptionBreak);
  return s;
}

std::string CaptionFromIni(std::string s) {
  std::replace(s.begin(), s.end(), kCaptionBreak, '\r');
  return s;
}

}  // namespace

// ===========================================================================
// Axis
// ===========================================================================

void WriteAxisIni(TPropSaver& ini, const std::string& s, const TChartAxis& a) {
  // Writes every axis field; only the label kind and the time format below are conditional.
  ini.WriteBool(s, "AxisVisible", a.Visible);
  ini.WriteString(s, "TitleText", CaptionToIni(a.Title.Caption));
  ini.WriteInteger(s, "TitleSize", a.Title.Size);
  ini.WriteInteger(s, "TitleAngle", a.Title.Angle);
  ini.WriteString(s, "TitleFont", FormatFontValue(a.Title.Font));
  ini.WriteBool(s, "ScaleLogarithmic", a.Logarithmic);
  ini.WriteFloat(s, "LogarithmicBase", a.LogarithmicBase);
  ini.WriteBool(s, "ScaleInverted", a.Inverted);
  ini.WriteBool(s, "LabelsVisible", a.Labels);
  ini.WriteBool(s, "LabelsRoundFirst", a.RoundFirstLabel);
  ini.WriteBool(s, "LabelsMultiline", a.LabelsMultiLine);
  ini.WriteBool(s, "LabelsOnAxis", a.LabelsOnAxis);
  ini.WriteBool(s, "LabelsAlternate", a.LabelsAlternate);
  ini.WriteBool(s, "OtherSide", a.OtherSide);
  ini.WriteInteger(s, "LabelsSize", a.LabelsSize);
  ini.WriteInteger(s, "LabelsAngle", a.LabelsAngle);
  ini.WriteInteger(s, "LabelsSeparation", a.LabelsSeparation);
  ini.WriteString(s, "LabelsFont", FormatFontValue(a.LabelsFont));
  ini.WriteString(s, "AxisValuesFormat", a.AxisValuesFormat);
  // Written only when either differs from its default (Auto, empty), so a plain axis leaves no
  // LabelsTime keys. WriteChartIni erases the section first, so no older LabelsTime survives.
  if (a.LabelKind != TAxisLabelKind::Auto || !a.TimeFormat.empty()) {
    ini.WriteInteger(s, "LabelsTime", static_cast<int>(a.LabelKind));
    ini.WriteString(s, "LabelsTimeFormat", a.TimeFormat);
  }
  ini.WriteString(s, "Grid", FormatPenValue(a.Grid));
  ini.WriteString(s, "GridTicks", FormatPenValue(a.Ticks));
  ini.WriteInteger(s, "GridTicksLength", a.TickLength);
  ini.WriteString(s, "GridTicksInner", FormatPenValue(a.TicksInner));
  ini.WriteInteger(s, "GridTicksInnerLength", a.TickInnerLength);
  ini.WriteString(s, "GridMinorTicks", FormatPenValue(a.MinorTicks));
  ini.WriteInteger(s, "GridMinorTicksLength", a.MinorTickLength);
  ini.WriteString(s, "GridMinorGrid", FormatPenValue(a.MinorGrid));
  ini.WriteInteger(s, "GridMinorGridTickCount", a.MinorTickCount);
  ini.WriteString(s, "Axis", FormatPenValue(a.AxisPen));
  ini.WriteFloat(s, "AxisPositionPercent", a.PositionPercent);
  ini.WriteFloat(s, "AxisEndPosition", a.EndPosition);
  ini.WriteFloat(s, "AxisStartPosition", a.StartPosition);
}

void ReadAxisIni(const TPropSaver& ini, const std::string& s, TChartAxis& a, bool loadTitle) {
  IniReadBool(ini, s, "AxisVisible", a.Visible);
  // The caption changes only when the caller asked for axis titles and the key is present, so a
  // file without TitleText keeps the current caption.
  if (loadTitle && ini.KeyExists(s, "TitleText")) a.Title.Caption = CaptionFromIni(ini.ReadString(s, "TitleText", ""));
  IniReadInt(ini, s, "TitleAngle", a.Title.Angle);
  IniReadInt(ini, s, "TitleSize", a.Title.Size);
  IniReadFont(ini, s, "TitleFont", a.Title.Font);
  IniReadBool(ini, s, "ScaleLogarithmic", a.Logarithmic);
  IniReadNumber(ini, s, "LogarithmicBase", a.LogarithmicBase, true);
  IniReadBool(ini, s, "ScaleInverted", a.Inverted);
  IniReadBool(ini, s, "LabelsVisible", a.Labels);
  IniReadBool(ini, s, "LabelsRoundFirst", a.RoundFirstLabel);
  IniReadBool(ini, s, "LabelsMultiline", a.LabelsMultiLine);
  IniReadBool(ini, s, "LabelsOnAxis", a.LabelsOnAxis);
  IniReadBool(ini, s, "LabelsAlternate", a.LabelsAlternate);
  IniReadBool(ini, s, "OtherSide", a.OtherSide);
  IniReadInt(ini, s, "LabelsSize", a.LabelsSize);
  IniReadInt(ini, s, "LabelsAngle", a.LabelsAngle);
  IniReadInt(ini, s, "LabelsSeparation", a.LabelsSeparation);
  // The current format is the fallback, so a missing key keeps it.
  a.AxisValuesFormat = ini.ReadString(s, "AxisValuesFormat", a.AxisValuesFormat);
  // Starts at 0 (Auto) rather than the axis's current kind. A read value outside 0..2, such as 3
  // or -1, also becomes Auto.
  int kind = 0;
  IniReadInt(ini, s, "LabelsTime", kind);
  a.LabelKind = kind >= 0 && kind <= 2 ? static_cast<TAxisLabelKind>(kind) : TAxisLabelKind::Auto;
  // Falls back to empty rather than to the current format. This matches the writer, which leaves
  // the key out only when the format is empty and the kind is Auto.
  a.TimeFormat = ini.ReadString(s, "LabelsTimeFormat", "");
  IniReadFont(ini, s, "LabelsFont", a.LabelsFont);
  IniReadInt(ini, s, "GridTicksLength", a.TickLength);
  IniReadInt(ini, s, "GridTicksInnerLength", a.TickInnerLength);
  IniReadPen(ini, s, "Grid", a.Grid);
  IniReadPen(ini, s, "GridTicks", a.Ticks);
  IniReadPen(ini, s, "GridTicksInner", a.TicksInner);
  IniReadInt(ini, s, "GridMinorTicksLength", a.MinorTickLength);
  IniReadInt(ini, s, "GridMinorGridTickCount", a.MinorTickCount);
  IniReadPen(ini, s, "GridMinorGrid", a.MinorGrid);
  IniReadPen(ini, s, "GridMinorTicks", a.MinorTicks);
  IniReadNumber(ini, s, "AxisPositionPercent", a.PositionPercent);
  IniReadNumber(ini, s, "AxisEndPosition", a.EndPosition);
  IniReadNumber(ini, s, "AxisStartPosition", a.StartPosition);
  IniReadPen(ini, s, "Axis", a.AxisPen);
}

// ===========================================================================
// Legend
// ===========================================================================

void WriteLegendIni(TPropSaver& ini, const std::string& s, const TChartLegend& l) {
  // Writes every legend field; TitleText holds the title lines as a list, and "Interval" carries
  // VertSpacing.
  ini.WriteBool(s, "Visible", l.Visible);
  IniWriteColor(ini, s, "Color", l.Color);
  ini.WriteBool(s, "Inverted", l.Inverted);
  ini.WriteInteger(s, "Interval", l.VertSpacing);
  ini.WriteString(s, "Font", FormatFontValue(l.Font));
  ini.WriteString(s, "Legend", FormatGradientValue(l.Gradient));
  ini.WriteStrings(s, "TitleText", l.TitleLines);
  ini.WriteBool(s, "Transparent", l.Transparent);
  ini.WriteInteger(s, "Transparency", l.Transparency);
  ini.WriteBool(s, "FontSeriesColor", l.FontSeriesColor);
  IniWriteEnum(ini, s, "ShapeStyle", l.ShapeStyle);
  IniWriteEnum(ini, s, "Layot", l.Alignment);
  ini.WriteInteger(s, "VertMargin", l.VertMargin);
  ini.WriteInteger(s, "HorizMargin", l.HorizMargin);
  ini.WriteInteger(s, "TopPos", l.TopPos);
  ini.WriteInteger(s, "Top", l.Top);
  ini.WriteInteger(s, "Left", l.Left);
  ini.WriteBool(s, "ResizeChart", l.ResizeChart);
  ini.WriteBool(s, "CustomPosition", l.CustomPosition);
  ini.WriteBool(s, "SymbolVisible", l.Symbol.Visible);
  IniWriteEnum(ini, s, "SymbolPosition", l.Symbol.Position);
  ini.WriteInteger(s, "SymbolWidth", l.Symbol.Width);
  ini.WriteBool(s, "SymbolContinuous", l.Symbol.Continuous);
  ini.WriteString(s, "Frame", FormatPenValue(l.Frame));
  ini.WriteString(s, "Shadow", FormatShadowValue(l.Shadow));
  ini.WriteString(s, "Divider", FormatPenValue(l.DividingLines));
  // Last, as it came last; files without it keep the default title font.
  ini.WriteString(s, "TitleFont", FormatFontValue(l.TitleFont));
}

void ReadLegendIni(const TPropSaver& ini, const std::string& s, TChartLegend& l, bool loadText) {
  IniReadBool(ini, s, "Visible", l.Visible);
  IniReadColor(ini, s, "Color", l.Color);
  IniReadBool(ini, s, "Inverted", l.Inverted);
  IniReadInt(ini, s, "Interval", l.VertSpacing);
  IniReadFont(ini, s, "Font", l.Font);
  IniReadGradient(ini, s, "Legend", l.Gradient);
  // Title lines are replaced only when the caller asked for legend text and the key exists.
  if (loadText && ini.KeyExists(s, "TitleText")) l.TitleLines = ini.ReadStrings(s, "TitleText", {});
  IniReadFont(ini, s, "TitleFont", l.TitleFont);
  IniReadBool(ini, s, "Transparent", l.Transparent);
  IniReadInt(ini, s, "Transparency", l.Transparency);
  IniReadBool(ini, s, "FontSeriesColor", l.FontSeriesColor);
  IniReadEnum(ini, s, "ShapeStyle", l.ShapeStyle);
  IniReadEnum(ini, s, "Layot", l.Alignment);
  IniReadInt(ini, s, "VertMargin", l.VertMargin);
  IniReadInt(ini, s, "HorizMargin", l.HorizMargin);
  IniReadInt(ini, s, "TopPos", l.TopPos);
  IniReadInt(ini, s, "Top", l.Top);
  IniReadInt(ini, s, "Left", l.Left);
  IniReadBool(ini, s, "ResizeChart", l.ResizeChart);
  IniReadBool(ini, s, "CustomPosition", l.CustomPosition);
  IniReadBool(ini, s, "SymbolVisible", l.Symbol.Visible);
  IniReadEnum(ini, s, "SymbolPosition", l.Symbol.Position);
  IniReadInt(ini, s, "SymbolWidth", l.Symbol.Width);
  IniReadBool(ini, s, "SymbolContinuous", l.Symbol.Continuous);
  IniReadPen(ini, s, "Frame", l.Frame);
  IniReadShadow(ini, s, "Shadow", l.Shadow);
  IniReadPen(ini, s, "Divider", l.DividingLines);
}

// ===========================================================================
// Title block
// ===========================================================================

void WriteTitleIni(TPropSaver& ini, const std::string& s, const TChartTitle& t) {
  ini.WriteBool(s, "Visible", t.Visible);
  ini.WriteStrings(s, "Text", t.Lines);
  IniWriteEnum(ini, s, "Alignment", t.Alignment);
  ini.WriteInteger(s, "Top", t.Top);
  ini.WriteInteger(s, "Left", t.Left);
  ini.WriteBool(s, "CustomPosition", t.CustomPosition);
  ini.WriteBool(s, "Transparent", t.Transparent);
  ini.WriteInteger(s, "Transparency", t.Transparency);
  IniWriteEnum(ini, s, "ShapeStyle", t.ShapeStyle);
  IniWriteColor(ini, s, "Color", t.Color);
  ini.WriteString(s, "Gradient", FormatGradientValue(t.Gradient));
  ini.WriteString(s, "Font", FormatFontValue(t.Font));
  ini.WriteString(s, "Frame", FormatPenValue(t.Frame));
  ini.WriteString(s, "Shadow", FormatShadowValue(t.Shadow));
}

void ReadTitleIni(const TPropSaver& ini, const std::string& s, TChartTitle& t, bool loadText) {
  // Without the section the resets below would turn any foreign text (a
  // whole-chart paste takes any clipboard text) into a change of all titles.
  if (!ini.SectionExists(s)) return;
  // Read with true as the fallback, so a title section without Visible shows the block.
  t.Visible = ini.ReadBool(s, "Visible", true);
  // Lines change only when this block's text was asked for and Text exists.
  if (loadText && ini.KeyExists(s, "Text")) t.Lines = ini.ReadStrings(s, "Text", {});
  // Alignment, Transparency, ShapeStyle and Color are set to fixed values before their reads, and
  // Visible, CustomPosition and Transparent fall back to fixed values. With the section present,
  // these fields therefore do not depend on the title's previous state.
  t.Alignment = TTextAlignment::taCenter;
  IniReadEnum(ini, s, "Alignment", t.Alignment);
  IniReadInt(ini, s, "Top", t.Top);
  IniReadInt(ini, s, "Left", t.Left);
  t.CustomPosition = ini.ReadBool(s, "CustomPosition", false);
  t.Transparent = ini.ReadBool(s, "Transparent", true);
  t.Transparency = 0;
  IniReadInt(ini, s, "Transparency", t.Transparency);
  t.ShapeStyle = TShapeStyle::fosRectangle;
  IniReadEnum(ini, s, "ShapeStyle", t.ShapeStyle);
  t.Color = kClWhite;
  IniReadColor(ini, s, "Color", t.Color);
  IniReadGradient(ini, s, "Gradient", t.Gradient);
  IniReadFont(ini, s, "Font", t.Font);
  IniReadPen(ini, s, "Frame", t.Frame);
  IniReadShadow(ini, s, "Shadow", t.Shadow);
}

// ===========================================================================
// Graph line
// ===========================================================================

void WriteSeriesIni(TPropSaver& ini, const std::string& s, const TLineSeries& series) {
  const TSeriesFormat& f = series.Format();
  ini.WriteString(s, "Title", series.Title());
  IniWriteColor(ini, s, "Color", f.Color);
  ini.WriteBool(s, "ShowInLegend", f.ShowInLegend);
  ini.WriteString(s, "LinePen", FormatPenValue(f.LinePen));
  ini.WriteString(s, "PointerFrame", FormatPenValue(f.Pointer.Frame));
  ini.WriteBool(s, "PointerVisible", f.Pointer.Visible);
  IniWriteEnum(ini, s, "PointerStyle", f.Pointer.Style);
  IniWriteColor(ini, s, "PointerColor", f.Pointer.Color);
  ini.WriteInteger(s, "PointerHSize", f.Pointer.HorizSize);
  ini.WriteInteger(s, "PointerVSize", f.Pointer.VertSize);
}

void ReadSeriesIni(const TPropSaver& ini, const std::string& s, TLineSeries& series, bool loadTitle) {
  // A missing section leaves the series untouched, so the fixed pointer values below do not
  // overwrite its format.
  if (!ini.SectionExists(s)) return;
  TSeriesFormat& f = series.Format();
  // The title changes only when loadTitle is set and the key exists.
  if (loadTitle && ini.KeyExists(s, "Title")) series.SetTitle(ini.ReadString(s, "Title", ""));
  IniReadColor(ini, s, "Color", f.Color);
  IniReadBool(ini, s, "ShowInLegend", f.ShowInLegend);
  IniReadPen(ini, s, "LinePen", f.LinePen);
  IniReadPen(ini, s, "PointerFrame", f.Pointer.Frame);
  // Unlike colour, line pen and legend flag, the pointer fields are set to fixed values, either
  // before their reads or as their fallback: not visible, rectangle style, default colour and 3 by
  // 3. The result therefore does not depend on the pointer's previous state.
  f.Pointer.Visible = ini.ReadBool(s, "PointerVisible", false);
  f.Pointer.Style = TPointerStyle::psRectangle;
  IniReadEnum(ini, s, "PointerStyle", f.Pointer.Style);
  f.Pointer.Color = kClDefault;
  IniReadColor(ini, s, "PointerColor", f.Pointer.Color);
  f.Pointer.HorizSize = 3;
  IniReadInt(ini, s, "PointerHSize", f.Pointer.HorizSize);
  f.Pointer.VertSize = 3;
  IniReadInt(ini, s, "PointerVSize", f.Pointer.VertSize);
}

// ===========================================================================
// Whole chart
// ===========================================================================

namespace {
// Pairs each title section's name with its TChart member and its text-load bit. Both the writer
// and the reader loop over this table, so the four blocks use the same section names in both
// directions.
struct TTitleSection {
  const char* name;
  TChartTitle TChart::*title;
  TTextLoadOption bit;
};
constexpr TTitleSection kTitleSections[] = {
    {"TITLE", &TChart::Title, LoadTitleText},
    {"SUBTITLE", &TChart::SubTitle, LoadSubtitleText},
    {"FOOT", &TChart::Foot, LoadFootText},
    {"SUBFOOT", &TChart::SubFoot, LoadSubfootText},
};
}  // namespace

void WriteChartIni(TPropSaver& ini, const TChart& c) {
  // Records kIniVersion; ReadChartIni does not read it back.
  ini.WriteString("VERSION", "Version", kIniVersion);
  ini.WriteString("FRAME", "Frame", FormatPenValue(c.Frame));
  // Erases the seven sections before writing them, so keys written earlier and not written now,
  // such as a LabelsTime omitted for an Auto axis, do not stay behind. FRAME and VERSION are
  // single keys that are simply overwritten.
  for (const char* s : {"LEFT_AXIS", "BOTTOM_AXIS", "LEGEND", "TITLE", "SUBTITLE", "FOOT", "SUBFOOT"})
    ini.EraseSection(s);
  WriteAxisIni(ini, "LEFT_AXIS", c.LeftAxis);
  WriteAxisIni(ini, "BOTTOM_AXIS", c.BottomAxis);
  WriteLegendIni(ini, "LEGEND", c.Legend);
  // c.*t.title reaches the member the table names, e.g. &TChart::SubTitle for SUBTITLE.
  for (const auto& t : kTitleSections) WriteTitleIni(ini, t.name, c.*t.title);
}

void ReadChartIni(const TPropSaver& ini, TChart& c, TTextLoadOptions options) {
  // Calls Changed() once when the read ends, also when a reader throws part way.
  TChartChangeScope changed(c);
  // A text is loaded when LoadAllTexts or that text's own bit is set. With options =
  // LoadAxisXTitle only, the bottom axis title is read, while the left axis title, the legend text
  // and the title texts are not.
  const auto wants = [options](unsigned bit) { return (options & (LoadAllTexts | bit)) != 0; };
  IniReadPen(ini, "FRAME", "Frame", c.Frame);
  ReadAxisIni(ini, "LEFT_AXIS", c.LeftAxis, wants(LoadAxisYTitle));
  ReadAxisIni(ini, "BOTTOM_AXIS", c.BottomAxis, wants(LoadAxisXTitle));
  ReadLegendIni(ini, "LEGEND", c.Legend, wants(LoadLegendText));
  for (const auto& t : kTitleSections) ReadTitleIni(ini, t.name, c.*t.title, wants(t.bit));
}

}  // namespace curvella
