/*
 * Tests the helpers behind the chart format boxes. They split and join caption text, order foot
 * lines, merge a font row into a chart font, parse font sizes, keep the recent-font list, place
 * the legend and set axis limits. Each Read/Write or Split/Join pair is checked to round-trip.
 * Each Write is checked to leave alone the fields the box does not show.
 */
#include "core/chart/format_edit.h"

#include <gtest/gtest.h>

using namespace curvella;

namespace {

using TLines = std::vector<std::string>;

TEST(FormatEdit, CaptionLinesJoinedByCrWithoutLineFeeds) {
  EXPECT_EQ(JoinCaptionLines({"Voltage", "mV"}), "Voltage\rmV");
  // Line feeds are dropped wherever they sit, and the pieces are joined by a single CR, so "a\r\n"
  // and "\nb" give "a\rb".
  EXPECT_EQ(JoinCaptionLines({"a\r\n", "\nb"}), "a\rb");
  EXPECT_EQ(JoinCaptionLines({}), "");
  EXPECT_EQ(JoinCaptionLines({"one"}), "one");
  // What the box shows comes back unchanged.
  EXPECT_EQ(JoinCaptionLines(SplitCaptionLines("x\ry\r\rz")), "x\ry\r\rz");
  // Splitting accepts CRLF and LF as well as CR.
  EXPECT_EQ(SplitCaptionLines("a\r\nb\nc"), (TLines{"a", "b", "c"}));
  EXPECT_TRUE(SplitCaptionLines("").empty());
}

TEST(FormatEdit, FootLinesShownReversedAndWrittenBackInOrder) {
  const TLines stored{"a", "b"};
  // A foot is shown in reverse order. Reversing undoes itself, so the same call with true turns
  // box lines back into stored order. With false the order is kept.
  const TLines shown = TitleLinesForBox(stored, true);
  EXPECT_EQ(shown, (TLines{"b", "a"}));
  EXPECT_EQ(TitleLinesForBox(shown, true), stored);
  EXPECT_EQ(TitleLinesForBox(stored, false), stored);
}

TEST(FormatEdit, FontRowKeepsOnlyItsThreeStylesAndTheCharset) {
  TChartFont font;
  font.Bold = true;
  font.StrikeOut = true;
  font.Charset = 204;
  // When the row is built from the font itself, StrikeOut is cleared because it is not one of the
  // row's three styles, while Charset survives the merge.
  const TChartFont out = MergeFontRow(font, FontRowFrom(font));
  EXPECT_TRUE(out.Bold);
  EXPECT_FALSE(out.StrikeOut);
  EXPECT_FALSE(out.Italic);
  EXPECT_EQ(out.Charset, 204);

  // The row gives name, size, colour and then the bold, italic and underline flags, as the checks
  // below read them back.
  TFontRowValues row{"Courier New", 14, RgbColor(1, 2, 3), false, true, true};
  const TChartFont set = MergeFontRow(font, row);
  EXPECT_EQ(set.Name, "Courier New");
  EXPECT_EQ(set.Size, 14);
  EXPECT_EQ(set.Color, RgbColor(1, 2, 3));
  EXPECT_FALSE(set.Bold);
  EXPECT_TRUE(set.Italic && set.Underline);
}

TEST(FormatEdit, FontSizeTextThatIsNoWholeNumberBecomesNine) {
  struct {
    const char* text;
    int size;
    bool valid;
  } cases[] = {{"12", 12, true}, {" 8 ", 8, true}, {"", 9, false}, {"abc", 9, false}, {"10.5", 9, false},
               {"-4", 9, false}, {"0", 9, false}, {"99999999999", 9, false}, {"500", 500, true},
               {"501", 9, false}, {"100000", 9, false}};
  // After trimming spaces only whole numbers from 1 to 500 are accepted. Anything else, including
  // a number too large for int, gives 9 and marks the text invalid.
  for (const auto& c : cases) {
    // valid starts as the opposite of the expected answer, so the check proves that the function
    // writes it in every case.
    bool valid = !c.valid;
    EXPECT_EQ(ParseFontSizeText(c.text, &valid), c.size) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
  }
}

TEST(FormatEdit, RecentFontsMoveToTopWithoutDuplicatesUpToTheLimit) {
  TLines names{"Arial", "Courier New", "Tahoma"};
  // An existing name moves to the front instead of being added twice.
  PushRecentFont(names, "Tahoma");
  EXPECT_EQ(names, (TLines{"Tahoma", "Arial", "Courier New"}));
  // An empty name is ignored.
  PushRecentFont(names, "");
  EXPECT_EQ(names.size(), 3u);
  // With a limit of 3, the new name at the front pushes the last one, Courier New, off the end.
  PushRecentFont(names, "Verdana", 3);
  EXPECT_EQ(names, (TLines{"Verdana", "Tahoma", "Arial"}));
}

TEST(FormatEdit, CustomLegendKeepsAlignmentAndMargins) {
  TChartLegend legend;
  legend.Alignment = TLegendAlignment::laLeft;
  legend.HorizMargin = 7;
  legend.VertMargin = 3;
  legend.ResizeChart = false;
  // For a legend at the side the single margin shown is HorizMargin.
  TLegendPosition p = ReadLegendPosition(legend);
  EXPECT_EQ(p.Place, TLegendPlace::Left);
  EXPECT_EQ(p.Margin, 7);  // the margin of a legend at the side

  p.Place = TLegendPlace::Custom;
  p.Top = 40;
  p.Left = 50;
  p.Margin = 99;
  // Writing a custom place sets only CustomPosition, Top and Left. The box's margin of 99 is not
  // written, so alignment, both margins and ResizeChart keep their values.
  WriteLegendPosition(legend, p);
  EXPECT_TRUE(legend.CustomPosition);
  EXPECT_EQ(legend.Top, 40);
  EXPECT_EQ(legend.Left, 50);
  EXPECT_EQ(legend.Alignment, TLegendAlignment::laLeft);
  EXPECT_EQ(legend.HorizMargin, 7);
  EXPECT_EQ(legend.VertMargin, 3);
  EXPECT_FALSE(legend.ResizeChart);
  EXPECT_EQ(ReadLegendPosition(legend).Place, TLegendPlace::Custom);

  p.Place = TLegendPlace::Top;
  p.Margin = 12;
  p.TopPos = 30;
  // Writing a top place clears the custom flag and sets the alignment. It puts the one margin into
  // both HorizMargin and VertMargin and switches ResizeChart back on.
  WriteLegendPosition(legend, p);
  EXPECT_FALSE(legend.CustomPosition);
  EXPECT_EQ(legend.Alignment, TLegendAlignment::laTop);
  EXPECT_EQ(legend.HorizMargin, 12);
  EXPECT_EQ(legend.VertMargin, 12);
  EXPECT_EQ(legend.TopPos, 30);
  EXPECT_TRUE(legend.ResizeChart);
  EXPECT_EQ(ReadLegendPosition(legend).Margin, 12);
}

TEST(FormatEdit, AxisLimitsAutoFlags) {
  TChartAxis axis;
  axis.SetMinMax(1, 5);
  axis.Increment = 0.5;
  TAxisLimits l = ReadAxisLimits(axis);
  // A fixed minimum and maximum with a nonzero increment read back with no automatic flag set.
  EXPECT_FALSE(l.AutoMin || l.AutoMax || l.AutoStep);
  EXPECT_EQ(l.Step, 0.5);

  // Min fixed, Max automatic, Step automatic: the increment becomes 0.
  l.Min = -2;
  l.Max = 8;
  l.AutoMax = true;
  l.AutoStep = true;
  // Max is still stored as 8 even though it is marked automatic.
  WriteAxisLimits(axis, l);
  EXPECT_EQ(axis.Minimum, -2);
  EXPECT_EQ(axis.Maximum, 8);
  EXPECT_FALSE(axis.AutomaticMinimum);
  EXPECT_TRUE(axis.AutomaticMaximum);
  EXPECT_EQ(axis.Increment, 0);
  // An increment of 0 reads back as an automatic step.
  EXPECT_TRUE(ReadAxisLimits(axis).AutoStep);

  l = {0, 10, 2, true, true, true};
  // With all three flags set the axis becomes fully automatic, and the step of 2 is not kept.
  WriteAxisLimits(axis, l);
  EXPECT_TRUE(axis.Automatic());
  EXPECT_EQ(axis.Increment, 0);
}

}  // namespace
