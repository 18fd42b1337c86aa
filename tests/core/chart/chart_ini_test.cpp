/*
 * Tests the INI form of chart formats. WriteChartIni and ReadChartIni, and their file wrappers,
 * carry the frame, both axes, the legend and the four title blocks through a TPropSaver. A
 * TTextLoadOption bit mask decides which user texts a read may replace. Most tests write a chart
 * varied with seed 1 and read it over one varied with seed 2, so any property that a writer or
 * reader skips shows up as a mismatch. Other tests pin the section and key order, the compound
 * value forms, the defaults for missing keys, and the helpers that choose the file name, the INI
 * or XML form, and the settings that remember that choice.
 */
#include "core/chart/chart_ini.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart_samples.h"
#include "core/base/error.h"
#include "core/chart/chart_ini_values.h"
#include "core/chart/format_files.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {

// The seven user-editable texts of a chart, kept apart so a test can check or restore them
// separately from the rest of the looks; the legend title and the title blocks hold several lines
// each.
struct TTexts {
  std::string left, bottom;
  std::vector<std::string> legend, title, subtitle, foot, subfoot;
};

// Fills the fields in TTexts declaration order (left, bottom, legend, title, subtitle, foot,
// subfoot), so this brace list has to follow that order.
TTexts TextsOf(const TChart& c) {
  return {c.LeftAxis.Title.Caption, c.BottomAxis.Title.Caption, c.Legend.TitleLines, c.Title.Lines,
          c.SubTitle.Lines,         c.Foot.Lines,                c.SubFoot.Lines};
}

// Inverse of TextsOf. Copying one chart's texts into another lets a later ExpectSameLooks judge
// only the non-text properties.
void PutTexts(TChart& c, const TTexts& t) {
  c.LeftAxis.Title.Caption = t.left;
  c.BottomAxis.Title.Caption = t.bottom;
  c.Legend.TitleLines = t.legend;
  c.Title.Lines = t.title;
  c.SubTitle.Lines = t.subtitle;
  c.Foot.Lines = t.foot;
  c.SubFoot.Lines = t.subfoot;
}

// One EXPECT per stored part, so a failure names the part that differs; series and tools are not
// compared.
void ExpectSameLooks(const TChart& a, const TChart& b) {
  EXPECT_EQ(b.Frame, a.Frame);
  EXPECT_EQ(b.LeftAxis, a.LeftAxis);
  EXPECT_EQ(b.BottomAxis, a.BottomAxis);
  EXPECT_EQ(b.Legend, a.Legend);
  EXPECT_EQ(b.Title, a.Title);
  EXPECT_EQ(b.SubTitle, a.SubTitle);
  EXPECT_EQ(b.Foot, a.Foot);
  EXPECT_EQ(b.SubFoot, a.SubFoot);
}

// Returns the loaded saver by value, so hand-written INI text can go straight into a Read* call as
// a temporary.
TPropSaver Ini(std::string_view text) {
  TPropSaver ini;
  ini.LoadFromText(text, true);
  return ini;
}

}  // namespace

// Goes through a real file. Seed 1 is saved and then loaded over seed 2 with every text bit set,
// so every stored property, texts included, must arrive.
TEST(ChartIni, FileRoundTripWithAllTextsKeepsEveryStoredProperty) {
  TTempDir dir;
  const std::string file = (dir.Path() / "look.ini").string();
  TChart a;
  VaryLooks(a, 1);
  SaveChartIniFile(file, a);
  TChart b;
  VaryLooks(b, 2);
  LoadChartIniFile(file, b, LoadAllTexts);
  ExpectSameLooks(a, b);
}

// With kLoadNoTexts the target's own texts must stay. After three of them are checked, seed 1's
// texts are copied in, so the final comparison shows that every non-text property was still
// loaded.
TEST(ChartIni, WithoutTextBitsTheTextsStay) {
  TChart a;
  VaryLooks(a, 1);
  TPropSaver ini;
  WriteChartIni(ini, a);
  TChart b;
  VaryLooks(b, 2);
  const TTexts own = TextsOf(b);
  ReadChartIni(ini, b, kLoadNoTexts);
  EXPECT_EQ(b.LeftAxis.Title.Caption, own.left);
  EXPECT_EQ(b.Legend.TitleLines, own.legend);
  EXPECT_EQ(b.Foot.Lines, own.foot);
  PutTexts(b, TextsOf(a));
  ExpectSameLooks(a, b);
}

// Each single bit must load exactly its own text and leave the other six as they were.
TEST(ChartIni, EachTextBitLoadsOnlyItsText) {
  TChart a;
  VaryLooks(a, 1);
  TPropSaver ini;
  WriteChartIni(ini, a);
  const TTexts from = TextsOf(a);
  struct Case {
    TTextLoadOption bit;
    std::function<bool(const TTexts&)> loaded;  // the text that must come from the file
  };
  const Case cases[] = {
      {LoadTitleText, [&](const TTexts& t) { return t.title == from.title; }},
      {LoadSubtitleText, [&](const TTexts& t) { return t.subtitle == from.subtitle; }},
      {LoadFootText, [&](const TTexts& t) { return t.foot == from.foot; }},
      {LoadSubfootText, [&](const TTexts& t) { return t.subfoot == from.subfoot; }},
      {LoadAxisXTitle, [&](const TTexts& t) { return t.bottom == from.bottom; }},
      {LoadAxisYTitle, [&](const TTexts& t) { return t.left == from.left; }},
      {LoadLegendText, [&](const TTexts& t) { return t.legend == from.legend; }},
  };
  for (const auto& c : cases) {
    TChart b;
    VaryLooks(b, 2);
    ReadChartIni(ini, b, c.bit);
    const TTexts got = TextsOf(b);
    EXPECT_TRUE(c.loaded(got)) << std::hex << c.bit;
    // Seeds 1 and 2 give different texts, so only a text read from the file can equal the file's.
    // For LoadTitleText the title matches and the other six keep their seed-2 values, so the sum
    // is 1; any extra match means a bit leaked into another text.
    int fromFile = (got.left == from.left) + (got.bottom == from.bottom) + (got.legend == from.legend) +
                   (got.title == from.title) + (got.subtitle == from.subtitle) + (got.foot == from.foot) +
                   (got.subfoot == from.subfoot);
    EXPECT_EQ(fromFile, 1) << std::hex << c.bit;
  }
}

// The stale LEGEND key written first must not survive. LEGEND then appears fifth in the section
// list, not first, which shows that WriteChartIni recreates each section in writing order instead
// of adding to the old one.
TEST(ChartIni, SectionsAndKeysInWritingOrder) {
  TChart c;
  TPropSaver ini;
  ini.WriteString("LEGEND", "Stale", "x");  // an old section is written anew
  WriteChartIni(ini, c);
  using L = std::vector<std::string>;
  EXPECT_EQ(ini.SectionNames(),
            (L{"VERSION", "FRAME", "LEFT_AXIS", "BOTTOM_AXIS", "LEGEND", "TITLE", "SUBTITLE", "FOOT", "SUBFOOT"}));
  EXPECT_EQ(ini.ReadString("VERSION", "Version", ""), "1.1");
  // The pen form of a default frame. As the pen cases below show, the pieces are the visible flag,
  // the style ordinal, the width, the colour and the small-dots flag.
  EXPECT_EQ(ini.ReadString("FRAME", "Frame", ""), "1;0;1;$00000000;0");
  EXPECT_EQ(ini.SectionKeys("LEFT_AXIS"),
            (L{"AxisVisible", "TitleText", "TitleSize", "TitleAngle", "TitleFont", "ScaleLogarithmic",
               "LogarithmicBase", "ScaleInverted", "LabelsVisible", "LabelsRoundFirst", "LabelsMultiline",
               "LabelsOnAxis", "LabelsAlternate", "OtherSide", "LabelsSize", "LabelsAngle", "LabelsSeparation",
               "LabelsFont", "AxisValuesFormat", "Grid", "GridTicks", "GridTicksLength", "GridTicksInner",
               "GridTicksInnerLength", "GridMinorTicks", "GridMinorTicksLength", "GridMinorGrid",
               "GridMinorGridTickCount", "Axis", "AxisPositionPercent", "AxisEndPosition", "AxisStartPosition"}));
  EXPECT_EQ(ini.SectionKeys("LEGEND"),
            (L{"Visible", "Color", "Inverted", "Interval", "Font", "Legend", "TitleText", "Transparent",
               "Transparency", "FontSeriesColor", "ShapeStyle", "Layot", "VertMargin", "HorizMargin", "TopPos", "Top",
               "Left", "ResizeChart", "CustomPosition", "SymbolVisible", "SymbolPosition", "SymbolWidth",
               "SymbolContinuous", "Frame", "Shadow", "Divider", "TitleFont"}));
  EXPECT_EQ(ini.SectionKeys("FOOT"), (L{"Visible", "Text", "Alignment", "Top", "Left", "CustomPosition", "Transparent",
                                        "Transparency", "ShapeStyle", "Color", "Gradient", "Font", "Frame", "Shadow"}));
}

TEST(ChartIni, CompoundValueForms) {
  TChartFont f;
  f.Name = "Arial";
  f.Size = 9;
  f.Color = 0x00FF0000;
  f.Bold = true;
  f.StrikeOut = true;
  // Font pieces are name, size, colour, charset, then the bold, italic, underline and strikeout
  // flags; colours are written as '$' followed by eight hex digits.
  EXPECT_EQ(FormatFontValue(f), "Arial;9;$00FF0000;1;1;0;0;1");
  TTeeShadow s{4, true, 0x80, 20};
  // The shadow value puts Smooth before Size, unlike the field order of the aggregate initialiser.
  EXPECT_EQ(FormatShadowValue(s), "1;4;$00000080;20");
  TTeeGradient g;
  g.MidColor = kClNone;
  EXPECT_EQ(FormatGradientValue(g), "0;0;$00FFFFFF;$00C0C0C0;$1FFFFFFF;50;0;0");
}

TEST(ChartIni, PenValuesDropEmptyPiecesAndIgnoreShortOnes) {
  struct Case {
    const char* text;
    bool applied;
    TChartPen expected;
  };
  // Every case starts from this pen, so a field left unchanged can be told apart from one that was
  // set.
  TChartPen start = MakePen(0x111111, 2, TPenStyle::psDot, true);
  // A three-piece value is too short and is refused without touching the pen. In the second case
  // the empty piece is dropped, leaving 0, 1, 3, $FF, 1: invisible, style ordinal 1 (psDash),
  // width 3. In the third, pieces that do not parse keep their field. In the fourth, an
  // out-of-range style ordinal keeps psDot while the other pieces still apply.
  const Case cases[] = {
      {"0;1;3", false, start},
      {"0;;1;3;$000000FF;1", true, {false, TPenStyle::psDash, 3, 0x000000FF, true}},
      {"0;x;7;$zz;1", true, {false, TPenStyle::psDot, 7, 0x111111, true}},  // bad pieces keep their field
      {"1;42;7;$00000001;0", true, {true, TPenStyle::psDot, 7, 1, false}},  // unknown style ordinal
  };
  for (const auto& c : cases) {
    TChartPen p = start;
    EXPECT_EQ(ParsePenValue(c.text, p), c.applied) << c.text;
    EXPECT_EQ(p, c.expected) << c.text;
  }
}

TEST(ChartIni, FontValues) {
  TChartFont f;
  f.Bold = true;
  const TChartFont before = f;
  EXPECT_FALSE(ParseFontValue("Arial;9;$0;1;1;0;0", f)) << "seven pieces are too few";
  EXPECT_EQ(f, before);
  // The text has eight pieces, so it is long enough, but its fifth piece is not a valid flag.
  EXPECT_THROW(ParseFontValue("Arial;9;$0;1;yes;0;0;0", f), ECurvellaError);
  EXPECT_EQ(f, before) << "a bad flag fails before anything is applied";
  // With nine pieces the last seven are read as size, colour, charset and the four style flags,
  // and the leading pieces are joined back into the name, so "Odd;Name" stays whole.
  ASSERT_TRUE(ParseFontValue("Odd;Name;12;$00000080;204;0;1;1;0", f));
  EXPECT_EQ(f.Name, "Odd;Name");
  EXPECT_EQ(f.Size, 12);
  EXPECT_EQ(f.Charset, 204);
  EXPECT_FALSE(f.Bold) << "the style is replaced as a whole";
  EXPECT_TRUE(f.Italic);
  EXPECT_TRUE(f.Underline);
}

// A carriage return in an axis caption is stored as byte 0x04, which keeps the value on one INI
// line. It is turned back into a carriage return on read, after a full save and reparse of the
// text.
TEST(ChartIni, AxisCaptionLineBreakTravelsAsEot) {
  TChartAxis a;
  a.Title.Caption = "first\rsecond";
  TPropSaver ini;
  WriteAxisIni(ini, "CHART_AXIS", a);
  EXPECT_EQ(ini.ReadString("CHART_AXIS", "TitleText", ""), std::string("first\x04second"));
  const std::string text = ini.SaveToText();
  TPropSaver back = Ini(text);
  TChartAxis b;
  ReadAxisIni(back, "CHART_AXIS", b, true);
  EXPECT_EQ(b.Title.Caption, "first\rsecond");
}

// The legend reader keeps fields whose keys are absent. A title section that exists instead resets
// its unlisted fields to fixed defaults, except Top, Left and the lines. A title section that is
// absent leaves the title wholly alone.
TEST(ChartIni, MissingKeysKeepExceptInTitleBlocks) {
  TChartLegend l;
  l.Color = 0x123456;
  l.Visible = false;
  ReadLegendIni(Ini("[LEGEND]\nInverted=1\n"), "LEGEND", l, true);
  EXPECT_EQ(l.Color, 0x123456u);
  EXPECT_FALSE(l.Visible);
  EXPECT_TRUE(l.Inverted);

  TChartTitle t;
  t.Visible = false;
  t.Alignment = TTextAlignment::taLeftJustify;
  t.CustomPosition = true;
  t.Transparent = false;
  t.Transparency = 40;
  t.ShapeStyle = TShapeStyle::fosEllipse;
  t.Color = 0x123456;
  t.Top = 11;
  t.Left = 12;
  t.Lines = {"mine"};
  // The only key given is Font, so every other field below comes from the reader's handling of
  // absent keys.
  ReadTitleIni(Ini("[TITLE]\nFont=Arial;9;$0;1;0;0;0;0\n"), "TITLE", t, true);
  EXPECT_TRUE(t.Visible);
  EXPECT_EQ(t.Alignment, TTextAlignment::taCenter);
  EXPECT_FALSE(t.CustomPosition);
  EXPECT_TRUE(t.Transparent);
  EXPECT_EQ(t.Transparency, 0);
  EXPECT_EQ(t.ShapeStyle, TShapeStyle::fosRectangle);
  EXPECT_EQ(t.Color, kClWhite);
  // Top and Left are not reset, unlike the fields checked above.
  EXPECT_EQ(t.Top, 11);
  EXPECT_EQ(t.Left, 12);
  EXPECT_EQ(t.Lines, std::vector<std::string>{"mine"}) << "no Text key, no text change";

  // Foreign text with no title section at all changes no title.
  TChartTitle u = t;
  u.Visible = false;
  ReadTitleIni(Ini("[OTHER]\nA=1\n"), "TITLE", u, true);
  EXPECT_FALSE(u.Visible);
}

// Series keys come out in writing order, and a round trip keeps the format and the title. A read
// with the last argument false keeps the title and an absent colour, but sets the pointer fields
// to defaults when their keys are absent.
TEST(ChartIni, SeriesSectionPointerDefaultsAndTitleBit) {
  TLineSeries a(nullptr);
  Vary(a, 1);
  TPropSaver ini;
  WriteSeriesIni(ini, "CHART_LINESERIES", a);
  EXPECT_EQ(ini.SectionKeys("CHART_LINESERIES"),
            (std::vector<std::string>{"Title", "Color", "ShowInLegend", "LinePen", "PointerFrame", "PointerVisible",
                                      "PointerStyle", "PointerColor", "PointerHSize", "PointerVSize"}));
  TLineSeries b(nullptr);
  Vary(b, 2);
  ReadSeriesIni(ini, "CHART_LINESERIES", b, true);
  EXPECT_EQ(b.Format(), a.Format());
  EXPECT_EQ(b.Title(), a.Title());

  TLineSeries c(nullptr);
  Vary(c, 3);
  const std::string title = c.Title();
  const TColor color = c.Format().Color;
  // Only LinePen is given; its width of 2 is the single value that must come from the text.
  ReadSeriesIni(Ini("[S]\nLinePen=1;0;2;$00000001;0\n"), "S", c, false);
  EXPECT_EQ(c.Title(), title);
  EXPECT_EQ(c.Format().Color, color) << "a missing colour keeps";
  EXPECT_FALSE(c.Format().Pointer.Visible);
  EXPECT_EQ(c.Format().Pointer.Style, TPointerStyle::psRectangle);
  EXPECT_EQ(c.Format().Pointer.Color, kClDefault);
  EXPECT_EQ(c.Format().Pointer.HorizSize, 3);
  EXPECT_EQ(c.Format().Pointer.VertSize, 3);
  EXPECT_EQ(c.Format().LinePen.Width, 2);
}

// LogarithmicBase also accepts a comma as the decimal separator. The other numbers take only a
// dot, allow surrounding blanks and read "inf" as infinity. A number that is refused leaves the
// field at its default, 0 here.
TEST(ChartIni, NumbersReadWithDotAndLogBaseWithCommaToo) {
  TChartAxis a;
  ReadAxisIni(Ini("[A]\nLogarithmicBase=2,5\nAxisPositionPercent= 12.5 \nAxisEndPosition=inf\n"), "A", a, false);
  EXPECT_DOUBLE_EQ(a.LogarithmicBase, 2.5);
  EXPECT_DOUBLE_EQ(a.PositionPercent, 12.5);
  EXPECT_TRUE(std::isinf(a.EndPosition));
  TChartAxis b;
  ReadAxisIni(Ini("[A]\nAxisPositionPercent=1,5\n"), "A", b, false);
  EXPECT_EQ(b.PositionPercent, 0) << "other numbers take only the dot";
}

// A missing file, a missing default-format file and a directory must each change no look and must
// not fire OnChanged.
TEST(ChartIniFiles, MissingFilesChangeNothing) {
  TTempDir dir;
  TChart c;
  VaryLooks(c, 1);
  int changes = 0;
  c.OnChanged = [&] { ++changes; };
  LoadChartIniFile((dir.Path() / "none.ini").string(), c, LoadAllTexts);
  RestoreDefaultDiagramFormat((dir.Path() / "curvella.def").string(), c, LoadAllTexts);
  LoadChartIniFile(dir.Path().string(), c, LoadAllTexts);  // a folder is no file either
  TChart same;
  VaryLooks(same, 1);
  ExpectSameLooks(same, c);
  EXPECT_EQ(changes, 0);
}

// Saving writes the file from scratch. Neither a foreign section nor an old key inside a known
// section survives, and the text starts with VERSION followed by FRAME, with CRLF line ends.
TEST(ChartIniFiles, SaveReplacesTheWholeFile) {
  TTempDir dir;
  const std::string file = dir.Write("f.ini", "[MINE]\nKey=1\n\n[FRAME]\nOld=2\n");
  TChart c;
  SaveChartIniFile(file, c);
  const std::string text = ReadAll(file);
  EXPECT_EQ(text.find("MINE"), std::string::npos);
  EXPECT_EQ(text.find("Old="), std::string::npos);
  EXPECT_EQ(text.rfind("[VERSION]\r\nVersion=1.1\r\n\r\n[FRAME]\r\nFrame=", 0), 0u) << text.substr(0, 80);
}

TEST(ChartIniFiles, DefaultFormatFollowsTheSettingsFile) {
  // The .def path is the settings file's path with its extension replaced.
  EXPECT_EQ(DefaultDiagramFormatPath("/home/u/.config/Curvella/curvella.ini", "/opt/curvella/bin/curvella"),
            "/home/u/.config/Curvella/curvella.def");
  // With no settings file, ".def" is appended to the executable path.
  EXPECT_EQ(DefaultDiagramFormatPath("", "/opt/curvella/bin/curvella"), "/opt/curvella/bin/curvella.def");

  TTempDir dir;
  const std::string def = (dir.Path() / "curvella.def").string();
  TChart a;
  VaryLooks(a, 1);
  SaveDefaultDiagramFormat(def, a);
  TChart fresh;
  fresh.Title.Lines = {"Diagram's own"};
  // kLoadNoTexts restores the looks but keeps the diagram's own title text; the second restore,
  // with every text bit set, replaces that text as well.
  RestoreDefaultDiagramFormat(def, fresh, kLoadNoTexts);
  EXPECT_EQ(fresh.Title.Lines, std::vector<std::string>{"Diagram's own"});
  EXPECT_EQ(fresh.Title.Font, a.Title.Font);
  RestoreDefaultDiagramFormat(def, fresh, LoadAllTexts);
  EXPECT_EQ(fresh.Title.Lines, a.Title.Lines);
}

// A saved format is listed among the recent ones and read again by its
// extension, so the extension it ends up with decides how it is written.
TEST(ChartIniFiles, SavedFormatsAreWrittenAsTheirNameSaysAndLoadedByFilter) {
  TTempDir dir;
  TChartFormsSettings settings;
  std::vector<std::string> saved, loaded;
  settings.OnFormatSaved = [&](const std::string& f) { saved.push_back(f); };
  settings.OnFormatLoaded = [&](const std::string& f) { loaded.push_back(f); };
  TChart a;
  VaryLooks(a, 1);

  struct TCase {
    const char* typed;
    int filter;
    const char* name;
    const char* head;
  };
  // Filter 1 means INI and filter 2 means XML. A typed extension of either form wins over the
  // filter, in any letter case ("typed.XML" under filter 1 becomes XML). Any other extension, such
  // as ".2" in "v1.2", gets the filter's extension appended.
  const TCase cases[] = {
      {"look", 1, "look.ini", "[VERSION]"},
      {"look", 2, "look.xml", "<?xml"},
      {"typed.XML", 1, "typed.XML", "<?xml"},
      {"typed.ini", 2, "typed.ini", "[VERSION]"},
      {"v1.2", 2, "v1.2.xml", "<?xml"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " filter " + std::to_string(c.filter));
    const std::string typed = (dir.Path() / c.typed).string();
    const std::string name = DiagramFormatSaveName(typed, c.filter);
    EXPECT_EQ(name, (dir.Path() / c.name).string());
    // Saving records the filter and the folder in the settings and reports the final name through
    // OnFormatSaved; LoadRecentDiagramFormat then has to bring the foot back.
    SaveDiagramFormatChosen(settings, name, c.filter, a);
    EXPECT_EQ(ReadAll(name).rfind(c.head, 0), 0u);
    EXPECT_EQ(settings.WorkspaceFilter, c.filter);
    EXPECT_EQ(settings.CurDirWorkspace, dir.Path().string());
    EXPECT_EQ(saved.back(), name);
    TChart b;
    LoadRecentDiagramFormat(name, b);
    EXPECT_EQ(b.Foot, a.Foot);
  }

  // What the file holds, not the load dialog's filter or the extension, says how it is read.
  const std::string xml = (dir.Path() / "look.xml").string();
  const std::string ini = (dir.Path() / "look.ini").string();
  const std::string xmlNamedIni = (dir.Path() / "fmt1.ini").string();
  std::filesystem::copy_file(xml, xmlNamedIni);
  const std::string iniNamedXml = (dir.Path() / "fmt2.xml").string();
  std::filesystem::copy_file(ini, iniNamedXml);
  // Each of the four files is loaded under both filters, through the chooser and as a recent file,
  // and every time the title must match whatever the name or the filter says.
  for (const std::string& file : {xml, ini, xmlNamedIni, iniNamedXml}) {
    for (int filter : {1, 2}) {
      TChart b;
      LoadDiagramFormatChosen(settings, file, filter, b);
      EXPECT_EQ(b.Title, a.Title) << file << " filter " << filter;
      TChart c;
      LoadRecentDiagramFormat(file, c);
      EXPECT_EQ(c.Title, a.Title) << file;
    }
  }
  // The chooser reports each load through OnFormatLoaded, so the first entry is the first file
  // tried.
  EXPECT_EQ(loaded.front(), xml);
  // The content looks like XML after some leading bytes and blanks, so despite the .ini name and
  // filter 1 it is parsed as XML, and the unclosed element surfaces as an ECurvellaError.
  const std::string broken = dir.Write("broken.ini", "\xEF\xBB\xBF  <settings><unclosed");
  TChart b;
  EXPECT_THROW(LoadDiagramFormatChosen(settings, broken, 1, b), ECurvellaError) << "read as XML, and it is none";
}

// Both the upper-case .XML file and the .cfg file must load the saved foot. A path that does not
// exist throws Err_FileNotFound, and the message holds the file name.
TEST(ChartIniFiles, RecentFormatPicksByExtension) {
  TTempDir dir;
  TChart a;
  VaryLooks(a, 1);
  const std::string xml = (dir.Path() / "look.XML").string();
  SaveChartSettingsFile(xml, a);
  const std::string ini = (dir.Path() / "look.cfg").string();
  SaveChartIniFile(ini, a);
  for (const std::string& f : {xml, ini}) {
    TChart b;
    LoadRecentDiagramFormat(f, b);
    EXPECT_EQ(b.Foot, a.Foot) << f;
  }
  try {
    TChart b;
    LoadRecentDiagramFormat((dir.Path() / "gone.ini").string(), b);
    ADD_FAILURE();
  } catch (const ECurvellaError& e) {
    // ConstName gives the error's identifier, which is checked separately from the readable text.
    EXPECT_EQ(e.ConstName(), "Err_FileNotFound");
    EXPECT_NE(std::string(e.what()).find("gone.ini"), std::string::npos);
  }
}

// Reading an empty TPropSaver yields the defaults, with the passed folder as the working
// directory. Write puts all eight keys into STT_SOMESTATES in this order, and Read restores them,
// ignoring the fallback folder when the key is present.
TEST(ChartFormsSettings, DefaultsAndRoundTrip) {
  TPropSaver empty;
  TChartFormsSettings s;
  s.Read(empty, "/opt/curvella");
  EXPECT_TRUE(s.CopyTextX);
  EXPECT_TRUE(s.CopyTextY);
  EXPECT_FALSE(s.CopyTextVisibleOnly);
  EXPECT_FALSE(s.CopyTextProperties);
  EXPECT_EQ(s.WorkspaceLoadItems, 0);
  EXPECT_EQ(s.CurDirWorkspace, "/opt/curvella");
  EXPECT_EQ(s.ComboFontsMRU, "");
  EXPECT_EQ(s.WorkspaceFilter, 1);

  s.CopyTextX = false;
  s.CopyTextProperties = true;
  s.WorkspaceLoadItems = 7;
  s.CurDirWorkspace = "/data/formats";
  // A list containing a comma and quotes checks that the value round-trips verbatim.
  s.ComboFontsMRU = "Arial,\"DejaVu Sans\"";
  s.WorkspaceFilter = 2;
  TPropSaver ini;
  s.Write(ini);
  EXPECT_EQ(ini.SectionKeys("STT_SOMESTATES"),
            (std::vector<std::string>{"CopyFormatTxt_X", "CopyFormatTxt_Y", "CopyFormatTxt_V", "CopyFormatTxt_P",
                                      "WorkspaceLoadItems", "CurDirWorkspace", "ComboFontsMRU", "WorkspaceFilter"}));
  TChartFormsSettings back;
  back.Read(ini, "/elsewhere");
  EXPECT_FALSE(back.CopyTextX);
  EXPECT_TRUE(back.CopyTextProperties);
  EXPECT_EQ(back.WorkspaceLoadItems, 7);
  EXPECT_EQ(back.CurDirWorkspace, "/data/formats");
  EXPECT_EQ(back.ComboFontsMRU, s.ComboFontsMRU);
  EXPECT_EQ(back.WorkspaceFilter, 2);
}
