// Axes of time values: calendar ticks, labels that fit, the date once where it changes.
#include <gtest/gtest.h>

#include <QStringList>

#include "chart_world.h"
#include "core/time/time_test_zone.h"
#include "core/time/time_text.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::test;

namespace {

constexpr double kMar1 = 1709251200;  // 2024-03-01 00:00 UTC

QStringList Texts(const TAxisLayout& a, int line) {
  QStringList out;
  for (const TAxisLabel& l : a.Labels) out << (line < l.Text.Lines.size() ? l.Text.Lines[line] : QString());
  return out;
}

}  // namespace

TEST(TimeAxis, SpansFromSecondsToDecadesGetCalendarLabelsThatFit) {
  TZoneScope zone("UTC0", true);
  struct Case { double span; const char* firstLabel; const char* firstContext; };
  const Case cases[] = {
      {60, "00:00:00", "2024-03-01"},   // a minute: seconds
      {86400, "00:00", "2024-03-01"},   // a day: hours
      {31 * 86400, "Mar 04", "2024"},   // a month: weeks from Monday
      {3653 * 86400, "2025", ""},       // ten years: years, no second line
  };
  for (const Case& c : cases) {
    TChartWorld w;
    TGraph* g = w.Add("logger", {kMar1, kMar1 + c.span}, {0, 1});
    g->XIsTime = true;
    w.Render({800, 400});
    const TAxisLayout& x = w.Layout().Bottom;
    ASSERT_GE(x.Labels.size(), 3u) << c.span;
    EXPECT_LE(x.Labels.size(), 16u) << c.span;
    EXPECT_EQ(x.Labels[0].Text.Lines[0], c.firstLabel) << c.span;
    EXPECT_EQ(Texts(x, 1)[0], c.firstContext) << c.span;
    // Labels never overlap, and the second line is not repeated.
    for (size_t i = 1; i < x.Labels.size(); ++i) {
      EXPECT_LT(x.Labels[i - 1].Rect.right(), x.Labels[i].Rect.left()) << c.span;
      if (x.Labels[i].Text.Lines.size() > 1)
        EXPECT_NE(x.Labels[i].Text.Lines[1], Texts(x, 1)[0]) << c.span;
    }
    // Ticks on the calendar: every label is a whole unit of its own form.
    for (const TAxisLabel& l : x.Labels) EXPECT_EQ(std::fmod(l.Value, 1.0), 0.0) << c.span;
  }
}

TEST(TimeAxis, TheDateLineAppearsWhereTheDayChangesAndOwnFormatsRule) {
  TZoneScope zone("UTC0", true);
  TChartWorld w;
  TGraph* g = w.Add("logger", {kMar1 + 18 * 3600, kMar1 + 30 * 3600}, {0, 1});
  g->XIsTime = true;
  w.Render({800, 400});
  const QStringList dates = Texts(w.Layout().Bottom, 1);
  EXPECT_EQ(dates.count("2024-03-01"), 1);
  EXPECT_EQ(dates.count("2024-03-02"), 1);
  EXPECT_EQ(Texts(w.Layout().Bottom, 0)[dates.indexOf("2024-03-02")], "00:00");

  w.chart.BottomAxis.TimeFormat = "dd.MM. HH'h'";
  w.Render({800, 400});
  EXPECT_EQ(w.Layout().Bottom.Labels[0].Text.Lines, QStringList{"01.03. 18h"});
  // Numbers when asked for, whatever the graphs are.
  w.chart.BottomAxis.LabelKind = TAxisLabelKind::Numbers;
  w.Render({800, 400});
  EXPECT_FALSE(w.Layout().Bottom.Labels[0].Text.Lines[0].contains(':'));
}
