/*
 * Tests pasting clipboard text into a plot. Text without sections becomes one graph read as
 * delimited text, while "[PROPERTIES]" and "[DATA]" sections give one graph per data section,
 * styled by the properties written before it. TClipboardWorld hands its reader settings to the
 * world's reader registry, records the newest line's colour each time the chart reports a change,
 * and pastes through a TGraphAppendParams that carries the text. PropertiesText produces a line's
 * section by saving a series through WriteSeriesIni. Each test then checks points, formats, prompt
 * errors and history entries after the paste.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/chart/chart_ini.h"
#include "core/chart/graph_data_text.h"
#include "core/calc/graph_ops.h"
#include "core/model/graph.h"
#include "core/model/model_world.h"
#include "core/model/plot.h"
#include "core/readers/clipboard_reader.h"
#include "core/settings/prop_saver.h"
#include "core/time/time_test_zone.h"

using namespace curvella;
using namespace curvella::test;
using curvella::test::TZoneScope;

namespace {

using TPoints = std::vector<std::pair<double, double>>;

// Pairs X and Y by index up to ValueCount, so a whole graph compares in one EXPECT_EQ.
TPoints PointsOf(const TGraph& g) {
  TPoints p;
  for (size_t i = 0; i < g.ValueCount(); ++i) p.emplace_back(g.ValuesX()[i], g.ValuesY()[i]);
  return p;
}

struct TClipboardWorld : TModelWorld {
  // Handed to the readers by pointer, so a test can change separators or skip counts between
  // pastes and the next paste reads with the new values.
  TReaderSettings settings;
  // The newest line's colour at each change the chart announces.
  std::vector<TColor> announced;

  TClipboardWorld() {
    readers.SetSettings(&settings);
    // Records kClNone while the plot has no graphs, else the colour of the last graph, so a test
    // can tell which colour was current at each change.
    Plot().Chart().OnChanged = [this] {
      announced.push_back(Plot().IsEmpty() ? kClNone : Format(Plot().GraphCount() - 1).Color);
    };
  }
  ~TClipboardWorld() { Plot().Chart().OnChanged = nullptr; }  // the diagrams outlive `announced`
  void Paste(const std::string& text) {
    // The reader class decides how the text is parsed; "Clipboard" becomes the graph's Source,
    // checked in the first test.
    auto params = std::make_unique<TGraphAppendParams>(ReaderClassOf<TClipbrdDataReader>(), "Clipboard");
    params->Text = text;
    Plot().AddGraph(std::move(params), nullptr);
  }
  const TSeriesFormat& Format(size_t i) { return Plot().GraphAt(i)->Series().Format(); }
};

// A line's properties as Copy writes them: the section, an empty line, "[DATA]".
std::string PropertiesText(TColor color, int width, bool pointer) {
  // A series with no owner, made only to be written out as properties.
  TLineSeries series(nullptr);
  series.SetTitle("copied");
  series.Format().Color = color;
  series.Format().LinePen = MakePen(color, width, TPenStyle::psDash);
  series.Format().Pointer.Visible = pointer;
  TPropSaver ini;
  WriteSeriesIni(ini, "PROPERTIES", series);
  std::string text = ini.SaveToText();
  // Makes the section end with an empty line before "[DATA]": text ending "=1\r\n" gets one more
  // CR LF and becomes "=1\r\n\r\n", while text already ending in two CR LF is left as it is.
  if (text.size() < 4 || text.substr(text.size() - 4) != "\r\n\r\n") text += "\r\n";
  return text + "[DATA]\r\n";
}

}  // namespace

TEST(ClipboardReader, TextWithoutSectionsIsOneGraphReadAsDelimitedText) {
  TClipboardWorld w;
  // Expected result is three points: the "x y" header reads no numbers, "3,5" reads as 3.5, the
  // blank line adds nothing and "5 6 7" keeps only its first two values.
  w.Paste("x y\r\n1 2\r\n3,5 4\r\n\r\n5 6 7\r\n");
  ASSERT_EQ(w.Plot().GraphCount(), 1u);
  const TGraph& g = *w.Plot().GraphAt(0);
  EXPECT_EQ(PointsOf(g), (TPoints{{1, 2}, {3.5, 4}, {5, 6}}));
  EXPECT_EQ(g.Source, "Clipboard");
  EXPECT_EQ(g.Title(), "");
  // The whole paste makes one history entry.
  EXPECT_EQ(w.history.Count(), 1u);
  EXPECT_TRUE(w.prompts.errors.empty());
}

TEST(ClipboardReader, EachDataSectionIsAGraphWithThePropertiesWrittenBeforeIt) {
  TClipboardWorld w;
  const TColor red = 0x00102030, blue = 0x00A0B0C0;
  // Two property blocks, each ending in "[DATA]", are concatenated with their data lines, so the
  // text carries two data sections.
  w.Paste(PropertiesText(red, 3, true) + "1\t10\r\n2\t20\r\n" + PropertiesText(blue, 5, false) + "1\t-1\r\n2\t-2\r\n3\t-3\r\n");
  ASSERT_EQ(w.Plot().GraphCount(), 2u);
  EXPECT_EQ(PointsOf(*w.Plot().GraphAt(0)), (TPoints{{1, 10}, {2, 20}}));
  EXPECT_EQ(PointsOf(*w.Plot().GraphAt(1)), (TPoints{{1, -1}, {2, -2}, {3, -3}}));

  EXPECT_EQ(w.Format(0).Color, red);
  EXPECT_EQ(w.Format(0).LinePen.Width, 3);
  EXPECT_EQ(w.Format(0).LinePen.Style, TPenStyle::psDash);
  EXPECT_TRUE(w.Format(0).Pointer.Visible);
  EXPECT_EQ(w.Format(1).Color, blue);
  EXPECT_EQ(w.Format(1).LinePen.Width, 5);
  EXPECT_FALSE(w.Format(1).Pointer.Visible);
  // The graph keeps its own title; the chart hears of each change once it is made.
  EXPECT_EQ(w.Plot().GraphAt(0)->Series().Title(), "");
  // Red must appear in some announcement while the first graph was newest, and the last one must
  // be blue, so the chart heard of each graph after its format was applied.
  EXPECT_NE(std::find(w.announced.begin(), w.announced.end(), red), w.announced.end());
  ASSERT_FALSE(w.announced.empty());
  EXPECT_EQ(w.announced.back(), blue);
}

TEST(ClipboardReader, PropertiesWaitForDataAndDoNotOutliveIt) {
  TClipboardWorld w;
  const TColor green = 0x00405060;
  // An empty data section adds nothing and keeps the properties for the next data;
  // the second data section has none of its own.
  w.Paste(PropertiesText(green, 4, false) + "[DATA]\r\n1 1\r\n2 2\r\n[DATA]\r\n3 3\r\n4 4\r\n");
  ASSERT_EQ(w.Plot().GraphCount(), 2u);
  EXPECT_EQ(w.Format(0).Color, green);
  EXPECT_EQ(w.Format(0).LinePen.Width, 4);
  EXPECT_NE(w.Format(1).Color, green);
  // Width 1 is what a graph gets when no properties reach it.
  EXPECT_EQ(w.Format(1).LinePen.Width, 1);
}

TEST(ClipboardReader, SectionLinesPropertyLinesAndOtherBrackets) {
  TClipboardWorld w;
  // "[properties]" in any case; a property line is cut at its first separator
  // ("Color=1193046 and more" gives 1193046); other bracket lines are ignored, even
  // inside a properties section; a header may carry more after it.
  w.Paste("[properties] copied\n[OTHER]\nColor=1193046 and more\nLinePen=1;0;2;255;0\n[DATA]extra\n1 1\n[NOTES]\n2 2\n");
  ASSERT_EQ(w.Plot().GraphCount(), 1u);
  EXPECT_EQ(PointsOf(*w.Plot().GraphAt(0)), (TPoints{{1, 1}, {2, 2}}));
  EXPECT_EQ(w.Format(0).Color, 1193046u);
  EXPECT_EQ(w.Format(0).LinePen.Width, 2);

  // Cut at a configured separator too.
  w.settings.ValueSeparators = ";";
  w.Paste("[PROPERTIES]\nColor=65281\nLinePen=1;0;7;255;0\n[DATA]\n1 1\n2 2\n");
  ASSERT_EQ(w.Plot().GraphCount(), 2u);
  EXPECT_EQ(w.Format(1).Color, 65281u);
  EXPECT_EQ(w.Format(1).LinePen.Width, 1) << "the pen value was cut to \"1\" and is ignored";
}

TEST(ClipboardReader, DataLinesFollowTheDelimitedTextRules) {
  TClipboardWorld w;
  // Two skips cover "[DATA]" and "skipped"; OneColumnFirst 0 with step 10 gives X 0 and 10 in each
  // graph.
  w.settings.SkipFirstLines = 2;
  w.settings.OneColumnFirst = 0;
  w.settings.OneColumnInc = 10;
  // The section line counts as a non-empty line for the skip count; one-column
  // X starts afresh for each graph.
  w.Paste("[DATA]\nskipped\n5\n6\n[DATA]\n7\n8\n");
  ASSERT_EQ(w.Plot().GraphCount(), 2u);
  EXPECT_EQ(PointsOf(*w.Plot().GraphAt(0)), (TPoints{{0, 5}, {10, 6}}));
  EXPECT_EQ(PointsOf(*w.Plot().GraphAt(1)), (TPoints{{0, 7}, {10, 8}}));
}

TEST(ClipboardReader, ASectionWithTooFewPointsIsReportedAndTakesItsPropertiesAlong) {
  TClipboardWorld w;
  // The first section has only one point, too few for a graph, so it is reported and its colour
  // goes with it instead of styling the second section.
  w.Paste("[PROPERTIES]\nColor=1193046\n[DATA]\n1 1\n[DATA]\n1 2\n3 4\n");
  ASSERT_EQ(w.Plot().GraphCount(), 1u);
  EXPECT_EQ(PointsOf(*w.Plot().GraphAt(0)), (TPoints{{1, 2}, {3, 4}}));
  EXPECT_NE(w.Format(0).Color, 1193046u);
  ASSERT_EQ(w.prompts.errors.size(), 1u);
  EXPECT_NE(w.prompts.errors[0].find("Too few points"), std::string::npos);
}

TEST(ClipboardReader, BinaryInputStopsWithIllegalCharKeepingGraphsBeforeIt) {
  // Each control byte from 1 to 8 is tried alone; the graph read before "[DATA]" stays and the
  // second section ends with exactly one error.
  for (char bad = 1; bad <= 8; ++bad) {
    TClipboardWorld w;
    w.Paste(std::string("1 2\n3 4\n[DATA]\n5 6\n7 ") + bad + "\n9 10\n");
    EXPECT_EQ(w.Plot().GraphCount(), 1u) << int(bad);
    ASSERT_EQ(w.prompts.errors.size(), 1u) << int(bad);
    EXPECT_NE(w.prompts.errors[0].find("Illegal symbol in input data"), std::string::npos);
  }
}

TEST(ClipboardReader, TextWithoutNumbersAddsNothingAndSaysNothing) {
  TClipboardWorld w;
  // Both an empty paste and a section holding only words must add no graph, no error and no
  // history entry.
  w.Paste("");
  w.Paste("[PROPERTIES]\nColor=255\n[DATA]\nno numbers here\n");
  EXPECT_EQ(w.Plot().GraphCount(), 0u);
  EXPECT_TRUE(w.prompts.errors.empty());
  EXPECT_EQ(w.history.Count(), 0u);
}

TEST(ClipboardReader, AByteOrderMarkBeforePropertiesIsSkipped) {
  TClipboardWorld w;
  const TColor red = 0x00102030;
  // The UTF-8 byte order mark in front of "[PROPERTIES]" must not stop the header from being
  // recognised.
  w.Paste("\xEF\xBB\xBF" + PropertiesText(red, 3, true) + "1\t10\r\n2\t20\r\n");
  ASSERT_EQ(w.Plot().GraphCount(), 1u);
  EXPECT_EQ(PointsOf(*w.Plot().GraphAt(0)), (TPoints{{1, 10}, {2, 20}}));
  EXPECT_EQ(w.Format(0).Color, red);
  EXPECT_EQ(w.Format(0).LinePen.Width, 3);
}

TEST(ClipboardReader, TimeStampsOfCopyGraphDataPasteBackAsTime) {
  // Fixes the local time zone with a TZ-style rule for the test, so time text renders with fixed
  // offsets.
  TZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  TClipboardWorld w;
  const TValueArray x{1711843200.125, 1711846800, 1711850400};  // over the change to summer time
  TGraph* source = w.AddValues("logger", x, {1, 2, 3});
  source->XIsTime = true;
  TGraphArray graphs;
  graphs.Append(source);
  // Writes the source graph as text with '.' as decimal separator, the same text a copy of graph
  // data would put on the clipboard.
  const std::string text = GraphDataText(graphs, {true, true, false, false}, {-1e300, 1e300}, '.');
  // The first line is an ISO time with fraction and offset, a tab, then Y; the fraction must
  // survive for the paste to give x back exactly.
  EXPECT_EQ(text.substr(0, text.find('\r')), "2024-03-31T01:00:00.125+01:00\t1");
  w.Paste(text);
  ASSERT_EQ(w.Plot().GraphCount(), 2u);
  const TGraph& pasted = *w.Plot().GraphAt(1);
  EXPECT_TRUE(pasted.XIsTime);
  EXPECT_FALSE(pasted.YIsTime);
  // Exact comparison, including the .125 fraction and the stamps across the offset change.
  EXPECT_EQ(pasted.ValuesX(), x);
  // A spreadsheet's "date time<TAB>value" reads as one stamp; a lone stamp is no point.
  w.Paste("2024-03-01 12:00:00\t5\n2024-03-01 12:00:01\t6\n2024-03-01\n");
  ASSERT_EQ(w.Plot().GraphCount(), 3u);
  const TGraph& sheet = *w.Plot().GraphAt(2);
  EXPECT_TRUE(sheet.XIsTime);
  EXPECT_EQ(PointsOf(sheet), (TPoints{{1709290800, 5}, {1709290801, 6}}));
  // Numbers stay numbers.
  w.Paste("1 2\n3 4\n");
  // Plain numbers must not be read as times.
  EXPECT_FALSE(w.Plot().GraphAt(3)->XIsTime);
}
