// The main window opens the formatting dialogs from its Format, Limits, Line
// Properties and Add Note commands and from double clicks on chart parts.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/calc/graph_ops.h"
#include "core/chart/chart.h"
#include "core/chart/format_clipboard.h"
#include "core/model/plots.h"
#include "ui/app/chart_page.h"
#include "ui/app/chart_view_page.h"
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
  // Filled in by the timer callback in Next. Each table case resets the whole watch with `modal =
  // {}`, so a case whose dialog never opens leaves these empty and fails, instead of matching the
  // caption left from the case before.
  QString className;
  QString caption;
  // The zero-delay single shot fires only when an event loop runs, and the first one to run is the
  // modal loop of the dialog that the next action opens. So Next must be called before that
  // action. The lambda captures `this`, which is fine because the watch is a fixture member that
  // outlives the dialog.
  void Next(std::function<void(QDialog&)> work) {
    QTimer::singleShot(0, [this, work] {
      // activeModalWidget gives the topmost modal widget. qobject_cast turns it into null when
      // that widget is not a QDialog, and then the ASSERT ends only this lambda, not the test.
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      // metaObject()->className() gives the fully qualified class name, which is why the table
      // below spells out "curvella::ui::" for every dialog.
      className = QString::fromLatin1(dlg->metaObject()->className());
      caption = dlg->windowTitle();
      work(*dlg);
    });
  }
  // Rejecting ends the dialog without applying anything, so a cancelled dialog should leave the
  // undo history as it was.
  void NextCancelled() {
    Next([](QDialog& d) { d.reject(); });
  }
};

class FormatCommands : public ::testing::Test {
protected:
  // Start comes first so each test has a running main window before any dialog opens.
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
    // ExecuteAction returns only after the modal dialog closes, because the watch's work runs
    // inside that dialog's own event loop. The fields read on the next two lines are therefore
    // already filled.
    world.W().ExecuteAction(c.action);
    EXPECT_EQ(modal.className, c.className) << c.action;
    EXPECT_EQ(modal.caption, c.caption) << c.action;
  }
  // Cancelling all thirteen dialogs should bring up no information message and record no undo
  // step.
  EXPECT_TRUE(world.Prompts.Infos.empty());
  EXPECT_EQ(world.App->History.Count(), 0u);
}

// An automatic axis keeps no limits of its own (they read 0 and 0): the
// dialog shows where the axis is now, and unticking Auto keeps that view.
TEST_F(FormatCommands, LimitsOfAnAutomaticAxisShowTheRangeOnScreen) {
  world.AddGraph("a", 5, -3.0);  // Y from -12 to 0
  TChart& chart = world.Plot().Chart();
  // The page is repainted before the range is read, so that the range belongs to the chart with
  // the new graph in it.
  world.Page().Repaint();
  const TVisibleRange shown = world.Page().VisibleRangeY();
  // A bottom below -11 shows the axis is scaled to the data (down to -12), not to the 0 and 0 it
  // stores.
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
  // The text must read back as exactly the same double as the range on screen.
  EXPECT_EQ(minText.toDouble(), shown.Min);
  EXPECT_EQ(maxText.toDouble(), shown.Max);
  EXPECT_TRUE(chart.LeftAxis.Automatic());
  // An OK with Auto still ticked leaves the stored minimum at 0 and adds no undo step.
  EXPECT_EQ(chart.LeftAxis.Minimum, 0);
  EXPECT_EQ(world.App->History.Count(), steps);

  modal.Next([](QDialog& d) {
    auto& dlg = static_cast<TwndAxisLimits&>(d);
    // Only the minimum is unticked. OK then fixes that limit at the value the dialog showed, and
    // the maximum stays automatic.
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
  // With the default preference, a double click on the X axis opens its Format dialog.
  world.Page().SelectPart(cpAxis, &chart.BottomAxis);
  modal.NextCancelled();
  world.Page().OnDoubleClick();
  EXPECT_EQ(modal.caption, "X-axis Format");

  // With the preference set, a double click on the Y axis title opens the limits dialog for that
  // axis instead.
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
  // Each title block is made visible and given a line, so that SelectPart has a block to select.
  for (TChartTitle* t : {&chart.Title, &chart.SubTitle, &chart.Foot, &chart.SubFoot}) {
    t->Visible = true;
    t->Lines = {"block"};
  }
  chart.Changed();
  for (const auto& c : cases) {
    modal = {};
    world.Page().SelectPart(c.part);
    // The selection must hold before the double click, or the caption check would test some other
    // part.
    ASSERT_EQ(world.Page().SelectedPart(), c.part);
    modal.NextCancelled();
    world.Page().OnDoubleClick();
    // c.part is streamed as its integer value to name the failing case.
    EXPECT_EQ(modal.caption, c.caption) << c.part;
  }
}

TEST_F(FormatCommands, TitleDialogOkIsOneUndoStep) {
  TChart& chart = world.Plot().Chart();
  const size_t steps = world.App->History.Count();
  modal.Next([](QDialog& d) {
    auto& dlg = static_cast<TwndFormatTitle&>(d);
    dlg.Text()->setPlainText("Spectrum");
    // Preview applies the text before OK, yet the whole dialog must still count as one step.
    dlg.PreviewButton()->click();
    dlg.accept();
  });
  world.W().ExecuteAction("actnFmtTitle");
  EXPECT_EQ(chart.Title.Lines, std::vector<std::string>{"Spectrum"});
  ASSERT_EQ(world.App->History.Count(), steps + 1);
  world.W().ExecuteAction("actnEditUndo");
  // After one undo the title no longer holds the previewed and accepted text.
  EXPECT_NE(chart.Title.Lines, std::vector<std::string>{"Spectrum"});
}

TEST_F(FormatCommands, LinePropertiesFormatsAllSelectedLinesInOneStep) {
  for (const char* name : {"a", "b", "c"}) world.AddGraph(name);
  // All three graphs are selected, so the one dialog sets a width of 6 on each of them, all in a
  // single step.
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
  // A left-justified title with text gives the layout a title rectangle at the left, which the new
  // note must not overlap.
  chart.Title.Alignment = TTextAlignment::taLeftJustify;
  chart.Title.Lines = {"A title on the left, where new annotations used to go"};
  chart.Changed();
  world.W().ExecuteAction("actnToolAddNote");
  ASSERT_EQ(chart.Annotations().size(), 1u);
  EXPECT_EQ(chart.Annotations()[0]->Text, "peak");
  // It goes inside the plot area, clear of the title.
  TChartView* view = world.Page().Widget()->findChild<TChartView*>();
  ASSERT_NE(view, nullptr);
  // The positions come from the view's last layout, in the same coordinates as its title and plot
  // rectangles.
  const TChartLayout& l = view->Layout();
  ASSERT_EQ(l.Annotations.size(), 1u);
  EXPECT_TRUE(l.Plot.contains(l.Annotations[0].Rect.topLeft()));
  EXPECT_FALSE(l.Annotations[0].Rect.intersects(l.Title.Rect));
  // Adding the note is the step; the dialog's formatting is part of it.
  EXPECT_EQ(world.App->History.Count(), 1u);

  // Selecting the background part together with the annotation targets the note, so the double
  // click opens that note's text dialog.
  world.Page().SelectPart(cpBackground, nullptr, chart.Annotations()[0]);
  modal.Next([](QDialog& d) {
    static_cast<TwndChartText&>(d).Text()->setPlainText("valley");
    d.accept();
  });
  world.Page().OnDoubleClick();
  EXPECT_EQ(chart.Annotations()[0]->Text, "valley");
  // The edit is a second step. The first undo brings back "peak" and the second removes the note.
  EXPECT_EQ(world.App->History.Count(), 2u);
  world.W().ExecuteAction("actnEditUndo");
  world.W().ExecuteAction("actnEditUndo");
  EXPECT_TRUE(chart.Annotations().empty());
}

// Each way of changing the chart from a menu, a dialog or a key: one undo
// step that puts back exactly what was there, and an unsaved project.
TEST_F(FormatCommands, EveryChartChangeIsOneUndoStepAndMarksTheProjectModified) {
  world.AddGraph("a");
  world.AddGraph("b", 5, 2.0);
  TPlot& plot = world.Plot();
  TChart& chart = plot.Chart();
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  // Each case runs its change through the main window. A dialog case queues its work on the watch
  // before the action that opens the dialog.
  const Case cases[] = {
      {"Frame Format", [&] {
         modal.Next([](QDialog& d) {
           static_cast<TwndFormatFrame&>(d).PenGroup()->setChecked(false);
           d.accept();
         });
         world.W().ExecuteAction("actnFmtFrame");
       }},
      {"Title Format", [&] {
         modal.Next([](QDialog& d) {
           static_cast<TwndFormatTitle&>(d).Text()->setPlainText("Spectrum");
           d.accept();
         });
         world.W().ExecuteAction("actnFmtTitle");
       }},
      {"Limits of both axes", [&] {
         modal.Next([](QDialog& d) {
           auto& dlg = static_cast<TwndAxisLimits&>(d);
           // The maximum's Auto is unticked and 100 is typed in, so the change really fixes a
           // limit.
           dlg.AutoBox(TwndAxisLimits::bxMax)->setChecked(false);
           dlg.NumberBox(TwndAxisLimits::bxMax)->setText("100");
           dlg.OkButton()->click();
         });
         world.W().ExecuteAction("actnLimitAxesBoth");
       }},
      {"Automatic limits", [&] { world.W().ExecuteAction("actnLimitAuto"); }},
      {"Paste Format onto the legend", [&] {
         // A copy of the legend with visibility flipped and a frame 3 wider goes on the clipboard
         // as format text, so pasting it onto the selected legend must change it.
         TChartLegend other = chart.Legend;
         other.Visible = !other.Visible;
         other.Frame.Width += 3;
         QApplication::clipboard()->setText(QString::fromStdString(LegendFormatText(other)));
         world.Page().SelectPart(cpLegend);
         world.W().ExecuteAction("actnEditPasteFormat");
       }},
      {"Reset to the default format", [&] { world.W().ExecuteAction("actnFmtResetDefault"); }},
      {"Delete on the legend", [&] {
         world.Page().SelectPart(cpLegend);
         world.W().ExecuteAction("actnEditDelete");
       }},
      {"Delete on an axis", [&] {
         world.Page().SelectPart(cpAxis, &chart.LeftAxis);
         world.W().ExecuteAction("actnEditDelete");
       }},
      {"Delete on the title", [&] {
         world.Page().SelectPart(cpTitle);
         world.W().ExecuteAction("actnEditDelete");
       }},
      {"View menu: the frame", [&] {
         QAction* frame = world.W().findChild<QAction*>("Frame");
         // Triggering a checkable action toggles it, so this trigger leaves it unchecked. That
         // differs from the visible frame each case starts with.
         frame->setChecked(true);  // as the menu shows it before the click
         frame->trigger();
       }},
      {"Hide the graph", [&] { world.W().ExecuteAction("actnGrHide"); }},
  };
  // What the chart's format text leaves out: the limits and the lines' visibility.
  auto looks = [&] {
    // This builds a fingerprint of the chart: its format text, then one character per series for
    // visibility, then each axis's minimum, maximum and "a" or "f" for automatic or fixed.
    std::string text = ChartFormatText(chart);
    for (size_t i = 0; i < chart.SeriesCount(); ++i) text += chart.SeriesAt(i)->Visible ? "1" : "0";
    for (const TChartAxis* a : {&chart.LeftAxis, &chart.BottomAxis})
      text += std::to_string(a->Minimum) + ";" + std::to_string(a->Maximum) + (a->Automatic() ? "a" : "f");
    return text;
  };
  // The defaults are saved before the loop sets the title font, so the reset case has settings to
  // return to that differ from the state it starts in.
  world.W().ExecuteAction("actnFmtSavePlotSettingsDefault");  // what the reset case goes back to
  for (const Case& c : cases) {
    // Each case starts from a chart that its change visibly alters.
    chart.Title.Visible = chart.Legend.Visible = chart.LeftAxis.Visible = chart.Frame.Visible = true;
    chart.Title.Lines = {"Old"};
    // Fixed limits of -5 and 5 give the automatic-limits case something to change.
    chart.LeftAxis.SetMinMax(-5, 5);
    chart.Title.Font.Size = 33;  // the default format has another
    for (size_t i = 0; i < plot.GraphCount(); ++i) plot.GraphAt(i)->Series().Visible = true;
    const std::string before = looks();
    // The flag is cleared for each case, so the check below sees only this case's change.
    world.Plot().Plots()->Modified = false;
    // The history position is read again for each case, after the previous case's undo has moved
    // it back.
    const int steps = world.App->History.Position();
    c.act();
    // This guards the test itself: a case that alters nothing could not show that undo puts it
    // back.
    EXPECT_TRUE(looks() != before) << c.what << ": the case changes nothing";
    EXPECT_EQ(world.App->History.Position(), steps + 1) << c.what;
    EXPECT_TRUE(world.Plot().Plots()->Modified) << c.what;
    world.W().ExecuteAction("actnEditUndo");
    // Undo must bring back every part of the fingerprint, including the limits and the visibility
    // that the format text leaves out.
    EXPECT_TRUE(looks() == before) << c.what;
  }
}

TEST_F(FormatCommands, AxisFactorIsAStepAndUndoShowsTheOldFactor) {
  world.AddGraph("a");
  world.Plot().Plots()->Modified = false;
  const int steps = world.App->History.Position();
  // SetFactor(true, 3) sets the factor that FactorX reports, as the next line checks.
  world.W().SetFactor(true, 3);
  EXPECT_EQ(world.Plot().FactorX, 3);
  EXPECT_TRUE(world.Plot().Plots()->Modified);
  ASSERT_EQ(world.App->History.Position(), steps + 1);
  world.W().ExecuteAction("actnEditUndo");
  EXPECT_EQ(world.Plot().FactorX, 0);
  EXPECT_EQ(world.W().FactorX(), 0) << "the status bar follows";
  // The factor is already 0 after the undo, so setting 0 again must add nothing.
  world.W().SetFactor(true, 0);
  EXPECT_EQ(world.App->History.Position(), steps) << "the same factor again is no step";
}

}  // namespace
}  // namespace curvella::ui

namespace curvella::ui {
namespace {

TEST_F(FormatCommands, DraggingAnAnnotationIsOneStepAndAClickIsNone) {
  world.AddGraph("a");
  TChart& chart = world.Plot().Chart();
  // The note sits at 60,60, and the view click at 65,65 lands 5 pixels inside it.
  auto made = std::make_unique<TAnnotationTool>();
  made->Text = "peak";
  made->Left = made->Top = 60;
  auto* note = static_cast<TAnnotationTool*>(chart.AddTool(std::move(made)));
  world.Page().Repaint();
  auto* page = dynamic_cast<TChartViewPage*>(&world.Page());
  ASSERT_NE(page, nullptr);
  TChartView* view = page->View();
  const size_t steps = world.App->History.Count();

  // A press and release with no movement selects the note and records no step.
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(65, 65));
  EXPECT_EQ(world.App->History.Count(), steps) << "a click selects, it moves nothing";

  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(65, 65));
  // Two intermediate moves still add up to one step. The drag from 65,65 to 125,105 moves the note
  // by 60 and 40, from 60,60 to 120,100.
  QTest::mouseMove(view, QPoint(95, 85));
  QTest::mouseMove(view, QPoint(125, 105));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(125, 105));
  EXPECT_EQ(note->Left, 120);
  EXPECT_EQ(note->Top, 100);
  ASSERT_EQ(world.App->History.Count(), steps + 1);
  world.W().ExecuteAction("actnEditUndo");
  // A single undo takes the whole drag back to where the note started.
  EXPECT_EQ(note->Left, 60);
  EXPECT_EQ(note->Top, 60);
}

}  // namespace
}  // namespace curvella::ui
