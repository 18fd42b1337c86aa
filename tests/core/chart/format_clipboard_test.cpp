/*
 * Tests the clipboard texts for chart formats. Each part (axis, legend, title, series, frame pen,
 * whole chart) is written as text that begins with a bracketed section header. Each paste function
 * checks that header before it applies anything. A paste returns false and leaves the target as it
 * was when the section differs. On success it copies the looks but keeps the target's own texts,
 * such as captions and title lines. VaryLooks gives source and target different settings, so every
 * copied value shows up as a change.
 */
#include "core/chart/format_clipboard.h"

#include <gtest/gtest.h>

#include <cctype>

#include "chart_samples.h"

using namespace curvella;
using namespace curvella::test;

namespace {

// Each byte goes to std::tolower through unsigned char, because a negative char value is undefined
// input for it.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Lowers only the part before the first ']', so "[CHART_AXIS]\r\n..." becomes
// "[chart_axis]\r\n..." and the body stays as written.
std::string LowerHeader(const std::string& text) {
  const size_t end = text.find(']');
  return Lower(text.substr(0, end)) + text.substr(end);
}

}  // namespace

TEST(FormatClipboard, HeaderCheck) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"[CHART_AXIS]\r\nAxisVisible=0\r\n", true},
      {"[chart_axis]\r\nAxisVisible=0\r\n", true},
      {"\xEF\xBB\xBF[CHART_AXIS]\r\nAxisVisible=0\r\n", true},  // a byte-order mark from the copying editor
      {"[CHART_AXIS]", false},  // nothing after the header
      {" [CHART_AXIS]\r\nA=1", false},
      {"[CHART_LEGEND]\r\nVisible=0\r\n", false},
      {"[CHART_AXISX]\r\nA=1", false},
      {"", false},
  };
  // The text is streamed on failure to name the case. The header must start the text (a leading
  // space fails) and match the section exactly (CHART_AXISX fails). Some text must follow it, and
  // its case does not matter.
  for (const auto& c : cases) EXPECT_EQ(HasFormatHeader(c.text, kAxisFormatSection), c.ok) << c.text;
}

TEST(FormatClipboard, AxisPasteChecksTheSectionAndKeepsTheCaption) {
  TChart from;
  VaryLooks(from, 1);
  const std::string axisText = AxisFormatText(from.LeftAxis);
  EXPECT_EQ(axisText.rfind("[CHART_AXIS]\r\n", 0), 0u);

  TChart to;
  VaryLooks(to, 2);
  const TChartAxis before = to.BottomAxis;
  int changes = 0;
  to.OnChanged = [&] { ++changes; };
  // A legend text offered as an axis format is refused before anything changes, so OnChanged must
  // not fire.
  EXPECT_FALSE(PasteAxisFormatText(LegendFormatText(from.Legend), to, to.BottomAxis));
  EXPECT_EQ(to.BottomAxis, before) << "a legend text applies nothing to an axis";
  EXPECT_EQ(changes, 0);

  ASSERT_TRUE(PasteAxisFormatText(LowerHeader(axisText), to, to.BottomAxis)) << "the header's case does not matter";
  // One successful paste fires OnChanged once, not once per property.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(to.BottomAxis.Title.Caption, before.Title.Caption) << "pastes never load texts";
  // The expected axis is the source's with the target's caption put back, so the comparison covers
  // every other axis property.
  TChartAxis expected = from.LeftAxis;
  expected.Title.Caption = before.Title.Caption;
  EXPECT_EQ(to.BottomAxis, expected);
}

TEST(FormatClipboard, LegendTitleAndSeriesPastes) {
  TChart from;
  VaryLooks(from, 1);
  TChart to;
  VaryLooks(to, 2);

  const auto ownLegendLines = to.Legend.TitleLines;
  // The legend paste copies all legend looks except TitleLines, which the target keeps.
  ASSERT_TRUE(PasteLegendFormatText(LegendFormatText(from.Legend), to));
  TChartLegend legend = from.Legend;
  legend.TitleLines = ownLegendLines;
  EXPECT_EQ(to.Legend, legend);

  const auto ownLines = to.SubTitle.Lines;
  // A title paste may cross parts: the foot's format lands on the subtitle, which keeps its own
  // lines.
  ASSERT_TRUE(PasteTitleFormatText(TitleFormatText(from.Foot), to, to.SubTitle));
  TChartTitle title = from.Foot;
  title.Lines = ownLines;
  EXPECT_EQ(to.SubTitle, title);
  EXPECT_FALSE(PasteTitleFormatText(AxisFormatText(from.LeftAxis), to, to.Title));

  // Series with no owner, varied with different seeds so their formats differ before the paste.
  TLineSeries a(nullptr), b(nullptr);
  Vary(a, 1);
  Vary(b, 2);
  const std::string ownTitle = b.Title();
  ASSERT_TRUE(PasteSeriesFormatText(SeriesFormatText(a), to, b));
  EXPECT_EQ(b.Format(), a.Format());
  EXPECT_EQ(b.Title(), ownTitle);
  // A pen section is not a series section, so the paste is refused.
  EXPECT_FALSE(PasteSeriesFormatText(FramePenFormatText(from.Frame), to, b));
}

TEST(FormatClipboard, FramePen) {
  TChartPen pen = MakePen(0x00336699, 3, TPenStyle::psDashDot);
  const std::string text = FramePenFormatText(pen);
  EXPECT_EQ(text, "[CHART_PEN]\r\nPen=1;3;3;$00336699;0\r\n\r\n");
  TChart c;
  // A Pen entry under a title header is refused, so the frame stays at its default.
  EXPECT_FALSE(PasteFramePenFormatText("[CHART_TITLE]\r\nPen=0;0;1;$0;0\r\n", c));
  EXPECT_EQ(c.Frame, TChartPen{});
  ASSERT_TRUE(PasteFramePenFormatText(text, c));
  EXPECT_EQ(c.Frame, pen);
  TChart marked;
  // The same leading bytes that HeaderCheck accepts must not stop a pen paste.
  ASSERT_TRUE(PasteFramePenFormatText("\xEF\xBB\xBF" + text, marked));
  EXPECT_EQ(marked.Frame, pen);
}

TEST(FormatClipboard, WholeChartPasteTakesAnyTextAndNoTexts) {
  TChart from;
  VaryLooks(from, 1);
  TChart to;
  VaryLooks(to, 2);
  TChart original;
  VaryLooks(original, 2);

  // The return value is not checked: foreign text is simply ignored.
  PasteChartFormatText("just some words on the clipboard", to);
  EXPECT_EQ(to.Title, original.Title) << "foreign text changes nothing";
  EXPECT_EQ(to.LeftAxis, original.LeftAxis);

  // The whole-chart text carries every part's looks, while title lines, axis captions and legend
  // title lines stay the target's.
  PasteChartFormatText(ChartFormatText(from), to);
  EXPECT_EQ(to.Title.Lines, original.Title.Lines);
  EXPECT_EQ(to.LeftAxis.Title.Caption, original.LeftAxis.Title.Caption);
  EXPECT_EQ(to.Legend.TitleLines, original.Legend.TitleLines);
  EXPECT_EQ(to.Frame, from.Frame);
  // Once the target's lines are swapped for the source's, the titles match completely, which shows
  // only the lines were kept.
  to.Title.Lines = from.Title.Lines;
  EXPECT_EQ(to.Title, from.Title);
  to.BottomAxis.Title.Caption = from.BottomAxis.Title.Caption;
  EXPECT_EQ(to.BottomAxis, from.BottomAxis);
}
