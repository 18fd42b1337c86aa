// Print settings: the margin rules and the CHART_PRINT section.
#include <gtest/gtest.h>

#include "core/chart/print_settings.h"
#include "core/settings/prop_saver.h"

using namespace curvella;

TEST(PrintMargins, EachUpToFiftyAndOppositePairsUpToNinetyNine) {
  struct TCase {
    TPrintMargins m;
    TMarginSide side;
    int value;
    bool allowed;
  };
  const TCase cases[] = {
      {{15, 15, 15, 15}, TMarginSide::Left, 50, true},
      {{15, 15, 15, 15}, TMarginSide::Left, 60, false},  // out of range
      {{15, 15, 15, 15}, TMarginSide::Top, -1, false},
      {{15, 15, 50, 15}, TMarginSide::Left, 50, false},  // 100 exceeds 99
      {{15, 15, 50, 15}, TMarginSide::Left, 49, true},
      {{15, 50, 15, 15}, TMarginSide::Bottom, 50, false},
      {{15, 50, 15, 15}, TMarginSide::Right, 50, true},  // not opposite
      {{0, 0, 0, 0}, TMarginSide::Top, 0, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MarginAllowed(c.m, c.side, c.value), c.allowed)
        << MarginOf(c.m, TMarginSide::Left) << ";" << c.m.Top << ";" << c.m.Right << ";" << c.m.Bottom << " side "
        << static_cast<int>(c.side) << " = " << c.value;
}

TEST(PrintMargins, ProportionalMarginsGiveTheChartsShapeCentred) {
  // A4 landscape (297 x 210) and a 600 x 400 chart, smallest margin 10.
  const TPrintMargins m = ProportionalMargins({10, 20, 30, 40}, 297, 210, 600, 400);
  EXPECT_EQ(m.Left, m.Right);
  EXPECT_EQ(m.Top, m.Bottom);
  EXPECT_EQ(std::min(m.Left, m.Top), 10);  // touches the smallest margin on one pair
  EXPECT_TRUE(KeepsProportions(m, 297, 210, 600, 400));
  const TPageRect r = MarginRect(m, 297, 210);
  EXPECT_NEAR(r.Width / r.Height, 1.5, 0.05);

  // Portrait page, wide chart: the width is limited, top and bottom grow.
  const TPrintMargins p = ProportionalMargins(kDefaultPrintMargins, 210, 297, 800, 300);
  EXPECT_EQ(p.Left, 15);
  EXPECT_GT(p.Top, 15);
  EXPECT_TRUE(KeepsProportions(p, 210, 297, 800, 300));
  // Doing it again changes nothing.
  EXPECT_EQ(ProportionalMargins(p, 210, 297, 800, 300), p);
  // A very tall chart cannot push a pair beyond the sum rule.
  const TPrintMargins thin = ProportionalMargins({0, 0, 0, 0}, 297, 210, 1, 10000);
  EXPECT_TRUE(MarginAllowed(thin, TMarginSide::Left, thin.Left));
  // Nothing to measure: unchanged.
  EXPECT_EQ(ProportionalMargins({1, 2, 3, 4}, 297, 210, 0, 400), (TPrintMargins{1, 2, 3, 4}));
}

TEST(PrintMargins, DraggedMarginsBreakProportions) {
  const TPrintMargins m = ProportionalMargins(kDefaultPrintMargins, 297, 210, 600, 400);
  TPrintMargins dragged = m;
  dragged.Left += 10;
  EXPECT_FALSE(KeepsProportions(dragged, 297, 210, 600, 400));
}

TEST(PrintSettings, SectionRoundTripsAndUnsetValuesStayUnset) {
  TPropSaver saver = TPropSaver::CreateEmpty();
  TPrintSettings read;
  ReadPrintSettings(saver, read);
  EXPECT_EQ(read, TPrintSettings{});
  EXPECT_FALSE(read.Orientation);  // the printer's own
  EXPECT_FALSE(read.Margins);      // the chart's

  TPrintSettings p;
  p.Orientation = 0;
  p.Proportional = true;
  p.ShowMargins = false;
  p.PrintAsImage = true;
  p.Copies = 3;
  p.Margins = TPrintMargins{5, 10, 20, 49};
  p.PrinterName = "Office; 2nd floor";
  WritePrintSettings(saver, p);
  EXPECT_EQ(saver.ReadString("CHART_PRINT", "Margins", ""), "5;10;20;49");
  ReadPrintSettings(saver, read);
  EXPECT_EQ(read, p);
}

TEST(PrintSettings, BadStoredValuesFallBack) {
  TPropSaver saver = TPropSaver::CreateEmpty();
  saver.LoadFromText("[CHART_PRINT]\r\nMargins=50;10;50;10\r\nCopies=0\r\nOrientation=7\r\n", true);
  TPrintSettings read;
  ReadPrintSettings(saver, read);
  EXPECT_FALSE(read.Margins);  // left and right add up to 100
  EXPECT_EQ(read.Copies, 1);
  EXPECT_EQ(read.Orientation, 1);
  saver.LoadFromText("[CHART_PRINT]\r\nMargins=1;2;x;4\r\n", true);
  ReadPrintSettings(saver, read);
  EXPECT_FALSE(read.Margins);
  saver.LoadFromText("[CHART_PRINT]\r\nMargins=70;2;3;4\r\n", true);
  ReadPrintSettings(saver, read);
  EXPECT_EQ(read.Margins, (TPrintMargins{50, 2, 3, 4}));
}
