/*
 * Tests the XML form of chart formats. It covers whole-file round trips through
 * SaveChartSettingsFile and LoadChartSettingsFile, the document header and element order, the
 * error messages for bad files, and the per-part writers and readers for axis, legend, limits,
 * series, annotation, title and pen. Small fragments are written with Xml, which runs a TXmlWriter
 * into a string, and are checked after parsing with TParsed using the loader's own parse flags. As
 * in the INI tests, round trips go from a seed-1 sample onto a seed-2 one.
 */
#include "core/chart/chart_xml.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/base/error.h"
#include "core/chart/chart_xml_parts.h"
#include "core/chart/format_files.h"
#include "chart_samples.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {

// EndDocument closes what is still open, which is why fragments below can start AxesLimits or
// Graph without ending them and still parse.
std::string Xml(const std::function<void(TXmlWriter&)>& body) {
  std::string text;
  TXmlWriter w([&text](std::string_view s) { text.append(s); });
  body(w);
  w.EndDocument();
  return text;
}

struct TParsed {
  pugi::xml_document doc;
  // A parse failure is reported together with the text but does not stop the test; later checks
  // then fail on an empty node.
  explicit TParsed(const std::string& text) {
    const auto r = doc.load_string(text.c_str(), kChartXmlParseFlags);
    if (!r) ADD_FAILURE() << r.description() << "\n" << text;
  }
  pugi::xml_node Root() const { return doc.first_child(); }
};

// The margin that the alignment does not use is not in the XML form.
void ExpectSameLooks(const TChart& expected, TChart& actual) {
  EXPECT_EQ(actual.Frame, expected.Frame);
  EXPECT_EQ(actual.LeftAxis, expected.LeftAxis);
  EXPECT_EQ(actual.BottomAxis, expected.BottomAxis);
  // The unused margin is copied from expected so that the equality checks only what the file
  // holds: a vertical legend stores HorizMargin, a horizontal one VertMargin.
  if (expected.Legend.IsVertical()) actual.Legend.VertMargin = expected.Legend.VertMargin;
  else actual.Legend.HorizMargin = expected.Legend.HorizMargin;
  EXPECT_EQ(actual.Legend, expected.Legend);
  EXPECT_EQ(actual.Title, expected.Title);
  EXPECT_EQ(actual.SubTitle, expected.SubTitle);
  EXPECT_EQ(actual.Foot, expected.Foot);
  EXPECT_EQ(actual.SubFoot, expected.SubFoot);
}

}  // namespace

TEST(ChartXml, FormatFileRoundTripKeepsEveryStoredProperty) {
  TTempDir dir;
  const std::string file = (dir.Path() / "look.xml").string();
  TChart a;
  VaryLooks(a, 1);
  SaveChartSettingsFile(file, a);

  TChart b;
  VaryLooks(b, 2);
  int changes = 0;
  b.OnChanged = [&] { ++changes; };
  LoadChartSettingsFile(file, b);
  ExpectSameLooks(a, b);
  EXPECT_EQ(changes, 1) << "the view repaints once per load";
}

TEST(ChartXml, FormatFileStartsWithDeclarationAndVersionedRoot) {
  TChart c;
  // ChartSettingsFileText returns the whole file text without writing it, so the header can be
  // checked exactly.
  const std::string text = ChartSettingsFileText(c);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n<PlotSettings Version=\"2\">\r\n",
                       0),
            0u)
      << text.substr(0, 120);
  TParsed p(text);
  std::vector<std::string> children;
  for (auto n : p.Root().children()) children.push_back(n.name());
  EXPECT_EQ(children, (std::vector<std::string>{"Frame", "LeftAxis", "BottomAxis", "Legend", "Title", "Subtitle",
                                                "Foot", "Subfoot"}));
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(ChartXml, LoadFailuresNameTheFileAndTheCause) {
  TTempDir dir;
  struct Case {
    const char* name;
    const char* content;  // null: no file
    const char* cause;
  };
  // Every failure must be an ECurvellaError named TChart_WrongXMLFile, whose message starts with
  // the file name and then contains the cause. For the broken and the missing file the cause is
  // empty, so only the prefix is checked.
  const Case cases[] = {
      {"v1.xml", "<PlotSettings Version=\"1\"/>", "Wrong file version. Required version is 2"},
      {"noversion.xml", "<PlotSettings/>", "Attribute \"Version\" is missing"},
      {"other.xml", "<CurvellaProject Version=\"1\"/>", "No plots root node"},
      {"broken.xml", "<PlotSettings Version=\"2\"><Frame", ""},
      {"missing.xml", nullptr, ""},
      {"badpen.xml", "<PlotSettings Version=\"2\"><Frame Visible=\"maybe\" Style=\"0\" Width=\"1\" Color=\"0\" "
                     "SmallDots=\"false\"/></PlotSettings>",
       "'maybe' is not a valid boolean value"},
  };
  for (const auto& c : cases) {
    const std::string file = c.content ? dir.Write(c.name, c.content) : (dir.Path() / c.name).string();
    TChart chart;
    try {
      LoadChartSettingsFile(file, chart);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const ECurvellaError& e) {
      const std::string msg = e.what();
      EXPECT_EQ(e.ConstName(), "TChart_WrongXMLFile") << c.name;
      EXPECT_EQ(msg.rfind("File \"" + file + "\" is not a correct diagram settings file\r\n\r\n", 0), 0u) << msg;
      EXPECT_NE(msg.find(c.cause), std::string::npos) << c.name << ": " << msg;
    }
  }
}

// Positions are stored as integers in thousandths, truncated toward zero: 12.3456 becomes 12345
// and −0.0019 becomes −1, read back as 12.345 and −0.001. A value beyond int range is clamped to
// INT_MAX.
TEST(ChartXml, AxisPositionsAreThousandthsTruncated) {
  TChartAxis a;
  a.PositionPercent = 12.3456;
  a.StartPosition = -0.0019;
  a.EndPosition = 1e300;  // no integer holds it; clamped instead of undefined
  TParsed p(Xml([&](TXmlWriter& w) { WriteAxis(w, "LeftAxis", a); }));
  const auto pos = p.Root().child("Position");
  EXPECT_STREQ(pos.attribute("Percent").value(), "12345");
  EXPECT_STREQ(pos.attribute("Start").value(), "-1");
  EXPECT_STREQ(pos.attribute("End").value(), "2147483647");
  TChartAxis b;
  ReadAxis(p.Root(), b);
  EXPECT_DOUBLE_EQ(b.PositionPercent, 12.345);
  EXPECT_DOUBLE_EQ(b.StartPosition, -0.001);
}

// The one Margin attribute carries VertMargin or HorizMargin according to the written alignment.
// The reader picks its target from the alignment it reads, not from the one the legend had before.
TEST(ChartXml, LegendMarginGoesWhereTheReadAlignmentSays) {
  TChartLegend top;
  top.Alignment = TLegendAlignment::laTop;
  top.VertMargin = 17;
  top.HorizMargin = 3;
  TParsed p(Xml([&](TXmlWriter& w) { WriteLegend(w, "Legend", top); }));
  EXPECT_STREQ(p.Root().child("Position").attribute("Margin").value(), "17");

  TChartLegend left;
  left.Alignment = TLegendAlignment::laLeft;
  left.HorizMargin = 5;
  left.VertMargin = 6;
  ReadLegend(p.Root(), left);
  EXPECT_EQ(left.Alignment, TLegendAlignment::laTop);
  EXPECT_EQ(left.VertMargin, 17);
  EXPECT_EQ(left.HorizMargin, 5) << "the other margin is not in the file";
}

// X is written first, with a dot as decimal separator. SetMinMax switches both automatic flags
// off, and AutomaticMaximum is then set on again; the read must reproduce exactly that mix.
TEST(ChartXml, AxesLimitsUseDotAndTurnAutomaticOnAfterFixing) {
  TChart a;
  TVary v(1);
  VaryLimits(v, a.LeftAxis);
  a.BottomAxis.SetMinMax(0.5, 1.0 / 3);
  a.BottomAxis.AutomaticMaximum = true;
  a.BottomAxis.Increment = 0.25;
  TParsed p(Xml([&](TXmlWriter& w) {
    w.StartElement("AxesLimits");
    WriteAxesLimits(w, a);
  }));
  const auto x = p.Root().child("X");
  EXPECT_STREQ(x.attribute("Min").value(), "0.5");
  // 1/3 is written with 15 significant digits.
  EXPECT_STREQ(x.attribute("Max").value(), "0.333333333333333");
  EXPECT_STREQ(x.attribute("MinAuto").value(), "false");
  EXPECT_STREQ(x.attribute("MaxAuto").value(), "true");
  EXPECT_STREQ(p.Root().first_child().name(), "X");

  TChart b;
  TVary v2(2);
  VaryLimits(v2, b.LeftAxis);
  ReadAxesLimits(p.Root(), b);
  EXPECT_EQ(b.LeftAxis, a.LeftAxis);
  EXPECT_EQ(b.BottomAxis.Minimum, 0.5);
  EXPECT_FALSE(b.BottomAxis.AutomaticMinimum);
  EXPECT_TRUE(b.BottomAxis.AutomaticMaximum);
  EXPECT_EQ(b.BottomAxis.Increment, 0.25);
}

// The format sits under a named child holding LinePen and Pointer, with the pointer's frame nested
// inside. The series title comes back too, and a child name that is absent leaves the format
// untouched.
TEST(ChartXml, SeriesFormatRoundTripAndMissingLine) {
  TLineSeries a(nullptr), b(nullptr);
  Vary(a, 1);
  Vary(b, 2);
  TParsed p(Xml([&](TXmlWriter& w) {
    w.StartElement("Graph");
    WriteSeriesFormat(w, "Line", a);
  }));
  const auto line = p.Root().child("Line");
  std::vector<std::string> kids;
  for (auto n : line.children()) kids.push_back(n.name());
  EXPECT_EQ(kids, (std::vector<std::string>{"LinePen", "Pointer"}));
  EXPECT_TRUE(line.child("Pointer").child("Frame"));

  ReadSeriesFormat(p.Root(), "Line", b);
  EXPECT_EQ(b.Title(), a.Title());
  EXPECT_EQ(b.Format(), a.Format());

  TLineSeries c(nullptr);
  Vary(c, 3);
  const TSeriesFormat before = c.Format();
  ReadSeriesFormat(p.Root(), "NoSuchLine", c);
  EXPECT_EQ(c.Format(), before);
}

TEST(ChartXml, AnnotationRoundTripAndOptionalText) {
  TAnnotationTool a, b;
  Vary(a, 1);
  Vary(b, 2);
  TParsed p(Xml([&](TXmlWriter& w) { WriteAnnotation(w, "Annotation", a); }));
  ReadAnnotation(p.Root(), b);
  EXPECT_EQ(b, a);

  // Without "Text" the alignment and the text stay; blanks alone are a text.
  TParsed noText("<Annotation Active=\"false\"><Position Top=\"7\" Left=\"8\"/></Annotation>");
  TAnnotationTool c;
  c.Text = "kept";
  ReadAnnotation(noText.Root(), c);
  EXPECT_EQ(c.Text, "kept");
  EXPECT_EQ(c.Left, 8);
  EXPECT_EQ(c.Top, 7);
  // Whitespace-only text is kept as written, which needs parse flags that keep blank text nodes;
  // Alignment 2 reads as taCenter.
  TParsed blanks("<Annotation Active=\"true\"><Text Alignment=\"2\">   </Text></Annotation>");
  ReadAnnotation(blanks.Root(), c);
  EXPECT_EQ(c.Text, "   ");
  EXPECT_EQ(c.TextAlignment, TTextAlignment::taCenter);
}

// The anchor (the chart's size when the annotation was placed, and its place
// in the plot area) is extra attributes of Position, which older readers pass
// over; a file without them, or with values no chart can have, leaves the
// annotation unanchored, placed by its pixels.
TEST(ChartXml, AnnotationAnchorIsOptional) {
  TAnnotationTool a;
  a.Left = 120;
  a.Top = 40;
  a.Anchor = {600, 400, 0.25, 0.1};
  const std::string anchored = Xml([&](TXmlWriter& w) { WriteAnnotation(w, "Annotation", a); });
  EXPECT_NE(anchored.find("<Position Top=\"40\" Left=\"120\" ChartWidth=\"600\" ChartHeight=\"400\" "
                          "PlotLeft=\"0.25\" PlotTop=\"0.1\"/>"),
            std::string::npos)
      << anchored;
  TAnnotationTool b;
  ReadAnnotation(TParsed(anchored).Root(), b);
  EXPECT_EQ(b.Anchor, a.Anchor);

  // A default anchor is unset and writes no extra Position attributes.
  a.Anchor = {};
  const std::string plain = Xml([&](TXmlWriter& w) { WriteAnnotation(w, "Annotation", a); });
  EXPECT_NE(plain.find("<Position Top=\"40\" Left=\"120\"/>"), std::string::npos) << plain;
  ReadAnnotation(TParsed(plain).Root(), b);
  EXPECT_FALSE(b.Anchor.IsSet());
  EXPECT_EQ(b, a);

  // Each variant is refused as a whole: a zero width, a non-finite plot fraction or a missing
  // height leaves the anchor unset, while Top and Left still load.
  for (const char* odd : {"ChartWidth=\"0\" ChartHeight=\"400\" PlotLeft=\"0.5\" PlotTop=\"0.5\"",
                          "ChartWidth=\"600\" ChartHeight=\"400\" PlotLeft=\"INF\" PlotTop=\"0.5\"",
                          "ChartWidth=\"600\" PlotLeft=\"0.5\" PlotTop=\"0.5\""}) {
    TAnnotationTool c;
    ReadAnnotation(TParsed(std::string("<Annotation Active=\"true\"><Position Top=\"7\" Left=\"8\" ") + odd +
                           "/></Annotation>")
                       .Root(),
                   c);
    EXPECT_FALSE(c.Anchor.IsSet()) << odd;
    EXPECT_EQ(c.Left, 8);
  }
}

TEST(ChartXml, ValueFormsAcceptedOnRead) {
  // Booleans are read in any case and as 0/1, LogarithmicBase also with a comma decimal, integers
  // with a '$' hex prefix ($10 is 16), and colours as negative numbers for system colours.
  TParsed p(
      "<Axis Visible=\"TRUE\">"
      "<Scale Logarithmic=\"1\" LogarithmicBase=\"2,5\" ScaleInverted=\"False\"/>"
      "<Line Visible=\"0\" Style=\"4\" Width=\"$10\" Color=\"-16777201\" SmallDots=\"true\"/>"
      "</Axis>");
  TChartAxis a;
  ReadAxis(p.Root(), a);
  EXPECT_TRUE(a.Visible);
  EXPECT_TRUE(a.Logarithmic);
  EXPECT_DOUBLE_EQ(a.LogarithmicBase, 2.5) << "a file written under a comma locale still reads";
  EXPECT_FALSE(a.Inverted);
  EXPECT_FALSE(a.AxisPen.Visible);
  EXPECT_EQ(a.AxisPen.Style, TPenStyle::psDashDotDot);
  EXPECT_EQ(a.AxisPen.Width, 16);
  EXPECT_EQ(a.AxisPen.Color, kClBtnFace) << "system colours are negative in the file";
}

// A missing child element leaves its part alone, but a child that is present with a required
// attribute missing throws.
TEST(ChartXml, MissingChildKeepsItsPartButAMissingAttributeFails) {
  TChartTitle t;
  t.Lines = {"kept"};
  t.Color = 0x123456;
  TParsed onlyVisible("<Title Visible=\"false\"/>");
  ReadTitle(onlyVisible.Root(), t);
  EXPECT_FALSE(t.Visible);
  EXPECT_EQ(t.Lines, std::vector<std::string>{"kept"});
  EXPECT_EQ(t.Color, 0x123456u);

  // What was applied before the failing attribute stays applied.
  TParsed partial("<Title Visible=\"true\"><Room Alignment=\"0\" Top=\"4\"/></Title>");
  EXPECT_THROW(ReadTitle(partial.Root(), t), ECurvellaError);
  EXPECT_EQ(t.Alignment, TTextAlignment::taLeftJustify);
  EXPECT_EQ(t.Top, 4);
}

TEST(ChartXml, UnknownOrdinalsAreRefused) {
  // Style ordinals above or below the enumeration throw and leave the default style, unlike the
  // INI pen reader, which keeps the old style silently.
  for (const char* xml : {"<P Visible=\"true\" Style=\"9\" Width=\"1\" Color=\"0\" SmallDots=\"false\"/>",
                          "<P Visible=\"true\" Style=\"-1\" Width=\"1\" Color=\"0\" SmallDots=\"false\"/>"}) {
    TParsed p(xml);
    TChartPen pen;
    EXPECT_THROW(ReadPenAttributes(p.Root(), pen), ECurvellaError) << xml;
    EXPECT_EQ(pen.Style, TPenStyle::psSolid);
  }
}

TEST(ChartXml, MultiLineTextsSplitAtAnyLineBreak) {
  // JoinLines ends every line with CRLF, empty lines included.
  EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
  using L = std::vector<std::string>;
  // SplitLines accepts CRLF, LF or CR and drops one trailing break. Empty text gives no lines,
  // while a lone break gives one empty line.
  EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (L{"a", "", "b"}));
  EXPECT_EQ(SplitLines("a\nb\rc"), (L{"a", "b", "c"}));
  EXPECT_EQ(SplitLines(""), L{});
  EXPECT_EQ(SplitLines("\r\n"), L{""});

  TChartTitle t;
  t.Lines = {};
  TParsed p(Xml([&](TXmlWriter& w) { WriteTitle(w, "Foot", t); }));
  TChartTitle u;
  u.Lines = {"old"};
  ReadTitle(p.Root(), u);
  EXPECT_TRUE(u.Lines.empty()) << "an empty Text element clears the lines";
}
