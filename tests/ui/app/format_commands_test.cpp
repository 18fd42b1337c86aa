// The main window opens the formatting dialogs from its Format, Limits, Line
// Properties and Add Note commands and from double clicks on chart parts.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/calc/graph_ops.h"
#include "core/chart/chart.h"
#include "ui/app/chart_page.h"
#include "ui/chart/chart_view.h"
#include "ui/controls/pen_group.h"
#include "ui/dialogs/axis_limits.h"
#include "ui/dialogs/chart_text.h"
#include "ui/dialogs/format_axis.h"
#include "ui/dialogs/format_frame.h"
#include "ui/dialogs/format_graph.h"
#include "ui/dialogs/format_legend.h"
#include "ui/dialogs/format_title.h"
#include "window_world.h"

namespace curvella::ui {
namespace {

using curvella::ui::test::TWindowWorld;

// The modal dialog that opens next: its class and caption are noted, then
// work runs on it (which must close it).
struct TModalWatch {
  QString className;
  QString caption;
  void Next(std::function<void(QDialog&)> work) {
    QTimer::singleShot(0, [this, work] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      className = QString::fromLatin1(dlg->metaObject()->className());
      caption = dlg->windowTitle();
      work(*dlg);
    });
  }
  void NextCancelled() {
    Next([](QDialog& d) { d.reject(); });
  }
};

class FormatCommands : public ::testing::Test {
protected:
  void SetUp() override {
    world.Start();
    ForgetDialogPlaces();
  }
  TWindowWorld world;
  TModalWatch modal;
};

TEST_F(FormatCommands, FormatAndLimitsActionsOpenTheirDialogs) {
  struct {
    const char* action;
    const char* className;
    const char* caption;
  } cases[] = {
      {"actnFmtTitle", "curvella::ui::TwndFormatTitle", "Title Format"},
      {"actnFmtSubtitle", "curvella::ui::TwndFormatTitle", "Subtitle Format"},
      {"actnFmtFoot", "curvella::ui::TwndFormatTitle", "First Caption Format"},
      {"actnFmtSubfoot", "curvella::ui::TwndFormatTitle", "Second Caption Format"},
      {"actnFmtLegend", "curvella::ui::TwndFormatLegend", "Legend Format"},
      {"actnFmtFrame", "curvella::ui::TwndFormatFrame", "Line Format"},
      {"actnFmtAxisX", "curvella::ui::TwndFormatAxis", "X-axis Format"},
      {"actnFmtAxisY", "curvella::ui::TwndFormatAxis", "Y-axis Format"},
      {"actnFmtTitleX", "curvella::ui::TwndChartText", "X-axis Title"},
      {"actnFmtTitleY", "curvella::ui::TwndChartText", "Y-axis Title"},
      {"actnLimitsX", "curvella::ui::TwndAxisLimits", "Limits of X-axis"},
      {"actnLimitsY", "curvella::ui::TwndAxisLimits", "Limits of Y-axis"},
      {"actnLimitAxesBoth", "curvella::ui::TwndAxisLimits", "Limits of Both Axes"},
  };
  for (const auto& c : cases) {
    modal = {};
    modal.NextCancelled();
    world.W().ExecuteAction(c.action);
    EXPECT_EQ(modal.className, c.className) << c.action;
    EXPECT_EQ(modal.caption, c.caption) << c.action;
  }
  EXPECT_TRUE(world.Prompts.Infos.empty());
  EXPECT_EQ(world.App->History.Count(), 0u);
}

// An automatic axis keeps no limits of its own (they read 0 and 0): the
// dialog shows where the axis is now, and unticking Auto keeps that view.
TEST_F(FormatCommands, LimitsOfAnAutomaticAxisShowTheRangeOnScreen) {
  world.AddGraph("a", 5, -3.0);  // Y from -12 to 0
  TChart& chart = world.Plot().Chart();
  world.Page().Repaint();
  const TVisibleRange shown = world.Page().VisibleRangeY();
  ASSERT_LT(shown.Min, -11);
  const size_t steps = world.App->History.Count();
  QString minText, maxText;
  modal.Next([&](QDialog& d) {
    auto& dlg = static_cast<TwndAxisLimits&>(d);
    minText = dlg.NumberBox(TwndAxisLimits::bxMin)->text();
    maxText = dlg.NumberBox(TwndAxisLimits::bxMax)->text();
    dlg.OkButton()->click();  // Auto left as it is: nothing changes
  });
  world.W().ExecuteAction("actnLimitsY");
  EXPECT_EQ(minText.toDouble(), shown.Min);
  EXPECT_EQ(maxText.toDouble(), shown.Max);
  EXPECT_TRUE(chart.LeftAxis.Automatic());
  EXPECT_EQ(chart.LeftAxis.Minimum, 0);
  EXPECT_EQ(world.App->History.Count(), steps);

  modal.Next([](QDialog& d) {
    auto& dlg = static_cast<TwndAxisLimits&>(d);
    dlg.AutoBox(TwndAxisLimits::bxMin)->setChecked(false);
    dlg.OkButton()->click();
  });
  world.W().ExecuteAction("actnLimitsY");
  EXPECT_FALSE(chart.LeftAxis.AutomaticMinimum);
  EXPECT_EQ(chart.LeftAxis.Minimum, shown.Min) << "not the 0 the axis held";
  EXPECT_TRUE(chart.LeftAxis.AutomaticMaximum);
}

TEST_F(FormatCommands, AxisDoubleClickOpensFormatOrLimitsByPreference) {
  TChart& chart = world.Plot().Chart();
  world.Page().SelectPart(cpAxis, &chart.BottomAxis);
  modal.NextCancelled();
  world.Page().OnDoubleClick();
  EXPECT_EQ(modal.caption, "X-axis Format");

  world.App->Preferences.AxisDblClickShowLimits = true;
  chart.LeftAxis.Title.Caption = "Y";  // a title to click on
  chart.Changed();
  world.Page().SelectPart(cpAxisTitle, &chart.LeftAxis);
  modal.NextCancelled();
  world.Page().OnDoubleClick();
  EXPECT_EQ(modal.caption, "Limits of Y-axis");
}

TEST_F(FormatCommands, DoubleClicksOnLegendAndTitleBlocks) {
  struct {
    int part;
    const char* caption;
  } cases[] = {{cpLegend, "Legend Format"},         {cpTitle, "Title Format"},
               {cpSubtitle, "Subtitle Format"},     {cpFoot, "First Caption Format"},
               {cpSubfoot, "Second Caption Format"}};
  // Every block shown, so there is something to click on.
  TChart& chart = world.Plot().Chart();
  world.AddGraph("a");
  for (TChartTitle* t : {&chart.Title, &chart.SubTitle, &chart.Foot, &chart.SubFoot}) {
    t->Visible = true;
    t->Lines = {"block"};
  }
  chart.Changed();
  for (const auto& c : cases) {
    modal = {};
    world.Page().SelectPart(c.part);
    ASSERT_EQ(world.Page().SelectedPart(), c.part);
    modal.NextCancelled();
    world.Page().OnDoubleClick();
    EXPECT_EQ(modal.caption, c.caption) << c.part;
  }
}

TEST_F(FormatCommands, TitleDialogOkIsOneUndoStep) {
  TChart& chart = world.Plot().Chart();
  const size_t steps = world.App->History.Count();
  modal.Next([](QDialog& d) {
    auto& dlg = static_cast<TwndFormatTitle&>(d);
    dlg.Text()->setPlainText("Spectrum");
    dlg.PreviewButton()->click();
    dlg.accept();
  });
  world.W().ExecuteAction("actnFmtTitle");
  EXPECT_EQ(chart.Title.Lines, std::vector<std::string>{"Spectrum"});
  ASSERT_EQ(world.App->History.Count(), steps + 1);
  world.W().ExecuteAction("actnEditUndo");
  EXPECT_NE(chart.Title.Lines, std::vector<std::string>{"Spectrum"});
}

TEST_F(FormatCommands, LinePropertiesFormatsAllSelectedLinesInOneStep) {
  for (const char* name : {"a", "b", "c"}) world.AddGraph(name);
  world.Page().SelectAllVisible();
  const size_t steps = world.App->History.Count();
  modal.Next([](QDialog& d) {
    static_cast<TwndFormatGraph&>(d).LineGroup()->WidthBox()->setValue(6);
    d.accept();
  });
  world.W().ExecuteAction("actnGrLineProp");
  EXPECT_EQ(modal.caption, "Line properties");
  for (size_t i = 0; i < world.Plot().GraphCount(); ++i)
    EXPECT_EQ(world.Plot().GraphAt(i)->Series().Format().LinePen.Width, 6);
  EXPECT_EQ(world.App->History.Count(), steps + 1);
}

TEST_F(FormatCommands, AddNoteAddsTheAnnotationOnlyOnOk) {
  TChart& chart = world.Plot().Chart();
  modal.NextCancelled();
  world.W().ExecuteAction("actnToolAddNote");
  EXPECT_EQ(modal.caption, "Annotation Text");
  EXPECT_TRUE(chart.Annotations().empty());
  modal.Next([](QDialog& d) {
    static_cast<TwndChartText&>(d).Text()->setPlainText("peak");
    d.accept();
  });
  chart.Title.Alignment = TTextAlignment::taLeftJustify;
  chart.Title.Lines = {"A title on the left, where new annotations used to go"};
  chart.Changed();
  world.W().ExecuteAction("actnToolAddNote");
  ASSERT_EQ(chart.Annotations().size(), 1u);
  EXPECT_EQ(chart.Annotations()[0]->Text, "peak");
  // It goes inside the plot area, clear of the title.
  TChartView* view = world.Page().Widget()->findChild<TChartView*>();
  ASSERT_NE(view, nullptr);
  const TChartLayout& l = view->Layout();
  ASSERT_EQ(l.Annotations.size(), 1u);
  EXPECT_TRUE(l.Plot.contains(l.Annotations[0].Rect.topLeft()));
  EXPECT_FALSE(l.Annotations[0].Rect.intersects(l.Title.Rect));
  // A new note is no format step to undo.
  EXPECT_EQ(world.App->History.Count(), 0u);

  world.Page().SelectPart(cpBackground, nullptr, chart.Annotations()[0]);
  modal.Next([](QDialog& d) {
    static_cast<TwndChartText&>(d).Text()->setPlainText("valley");
    d.accept();
  });
  world.Page().OnDoubleClick();
  EXPECT_EQ(chart.Annotations()[0]->Text, "valley");
  EXPECT_EQ(world.App->History.Count(), 1u);
}

}  // namespace
}  // namespace curvella::ui
