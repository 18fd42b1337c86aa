// The chart formatting dialogs driven offscreen: one undo step per opening,
// Cancel after Preview, the texts' line rules, the legend's place, the limits'
// "Auto" handling, several lines at once, the font row, the gradient
// sub-dialog, keys, remembered pages and places, and the title presets.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/base/language.h"
#include "core/chart/chart.h"
#include "core/chart/chart_forms_settings.h"
#include "core/chart/format_edit.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "ui/controls/color_button.h"
#include "ui/controls/font_row.h"
#include "ui/controls/pen_group.h"
#include "ui/dialogs/axis_limits.h"
#include "ui/dialogs/chart_text.h"
#include "ui/dialogs/format_axis.h"
#include "ui/dialogs/format_frame.h"
#include "ui/dialogs/format_gradient.h"
#include "ui/dialogs/format_graph.h"
#include "ui/dialogs/format_legend.h"
#include "ui/dialogs/format_title.h"

namespace curvella::ui {
namespace {

// Shared test setup: an undo history, form settings, a preset list and a plot whose chart counts
// its change notifications.
struct TFormatWorld {
  TKavHistory history;
  TChartFormsSettings forms;
  std::vector<std::string> presets;
  // Counts calls of the template editor callback.
  int edits = 0;
  TPlot plot{nullptr, "test"};
  TChart& chart = plot.Chart();
  // Incremented by the chart's OnChanged callback on every change notification.
  int changes = 0;

  TFormatWorld() {
    // Remembered pages and places are kept by free functions outside any dialog, so they are
    // cleared to keep each test independent of the ones before it.
    ForgetDialogPlaces();
    chart.OnChanged = [this] { ++changes; };
  }
  TFormatContext Context() {
    TFormatContext c;
    c.History = &history;
    c.Forms = &forms;
    c.Presets.List = &presets;
    // Template editing adds "edited" to the list and reports a change.
    c.Presets.Edit = [this](QWidget*) {
      ++edits;
      presets.push_back("edited");
      return true;
    };
    return c;
  }
};

// Runs work on the next modal dialog that opens (the gradient dialog).
template <class TDialog> void OnNextModal(std::function<void(TDialog&)> work) {
  // exec blocks the caller, so a zero-delay timer is used to run the work from inside the modal
  // dialog's own event loop once it is active.
  QTimer::singleShot(0, [work] {
    auto* dlg = qobject_cast<TDialog*>(QApplication::activeModalWidget());
    // An ASSERT inside the lambda only leaves the lambda; the test itself goes on.
    ASSERT_NE(dlg, nullptr);
    work(*dlg);
  });
}

TEST(FormatAxis, PreviewTwiceThenOkIsOneStepRestoringTheAxis) {
  TFormatWorld w;
  const TChartAxis before = w.chart.LeftAxis;
  TwndFormatAxis dlg(w.chart, w.chart.LeftAxis, w.Context());
  // The left axis is the Y-axis; the bottom axis, below, is the X-axis.
  EXPECT_EQ(dlg.windowTitle(), "Y-axis Format");
  dlg.TitleText()->setPlainText("Voltage");
  dlg.PreviewButton()->click();
  EXPECT_EQ(w.chart.LeftAxis.Title.Caption, "Voltage");  // shown on the chart at once
  dlg.TitleText()->setPlainText("Current");
  dlg.LogBox()->setChecked(true);
  dlg.PreviewButton()->click();
  dlg.MajorGrid()->setChecked(false);
  dlg.OkButton()->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(w.chart.LeftAxis.Logarithmic);
  EXPECT_FALSE(w.chart.LeftAxis.Grid.Visible);
  // Two previews and OK make one history entry, and its undo goes back to the axis as it was
  // before the dialog opened, not as of the first preview.
  ASSERT_EQ(w.history.Count(), 1u);
  EXPECT_EQ(w.history.UndoCommand()->Title(), "format axis");
  w.history.Undo();
  EXPECT_EQ(w.chart.LeftAxis, before);
}

TEST(FormatAxis, OpeningAndOkChangesNothingButTheStrikeOut) {
  TFormatWorld w;
  TChartAxis& axis = w.chart.BottomAxis;
  // \r is the stored line break; the dialog shows it as \n.
  axis.Title.Caption = "two\rlines";
  axis.SetMinMax(-3.5, 12.25);
  axis.Increment = 0.5;
  axis.Title.Font.Bold = true;
  axis.Title.Font.StrikeOut = true;
  axis.MinorGrid.Visible = true;
  axis.TickInnerLength = 0;
  // The expected axis differs from the current one only in StrikeOut being cleared.
  TChartAxis expected = axis;
  expected.Title.Font.StrikeOut = false;
  TwndFormatAxis dlg(w.chart, axis, w.Context());
  EXPECT_EQ(dlg.windowTitle(), "X-axis Format");
  EXPECT_EQ(dlg.TitleText()->toPlainText(), "two\nlines");
  dlg.accept();
  EXPECT_EQ(axis, expected);
  EXPECT_TRUE(axis.Title.Font.Bold);
}

TEST(FormatAxis, CaptionTypedOverTwoLinesIsStoredWithCr) {
  TFormatWorld w;
  TwndFormatAxis dlg(w.chart, w.chart.LeftAxis, w.Context());
  dlg.TitleText()->clear();
  QTest::keyClicks(dlg.TitleText(), "Line one");
  // Return inside the text box starts a new line instead of pressing OK.
  QTest::keyClick(dlg.TitleText(), Qt::Key_Return);
  QTest::keyClicks(dlg.TitleText(), "Line two");
  dlg.accept();
  EXPECT_EQ(w.chart.LeftAxis.Title.Caption, "Line one\rLine two");
}

TEST(FormatAxis, ManualEndsFollowTheirChecks) {
  TFormatWorld w;
  TwndFormatAxis dlg(w.chart, w.chart.LeftAxis, w.Context());
  // With Auto checked, both end boxes are disabled.
  EXPECT_TRUE(dlg.AutoBox()->isChecked());
  EXPECT_FALSE(dlg.MinBox()->isEnabled());
  dlg.AutoBox()->setChecked(false);
  // Only the minimum is made manual, so the maximum box stays disabled and the maximum stays
  // automatic.
  dlg.MinAutoBox()->setChecked(false);
  EXPECT_TRUE(dlg.MinBox()->isEnabled());
  EXPECT_FALSE(dlg.MaxBox()->isEnabled());
  dlg.MinBox()->setText("-7.5");
  dlg.accept();
  EXPECT_FALSE(w.chart.LeftAxis.AutomaticMinimum);
  EXPECT_TRUE(w.chart.LeftAxis.AutomaticMaximum);
  EXPECT_EQ(w.chart.LeftAxis.Minimum, -7.5);
}

// An automatic axis shows the range on screen, as the limits dialog does; a
// value that makes no axis is refused on Preview and OK, pointing at its box.
TEST(FormatAxis, AutomaticEndsShowTheRangeOnScreenAndValuesThatMakeNoAxisAreRefused) {
  struct Case {
    const char* what;
    std::function<void(TwndFormatAxis&)> set;
    QString warning;
  };
  // Each case breaks one rule. For example, a minimum of 2000 lies above the shown maximum of
  // 1400.
  const Case cases[] = {
      {"no number", [](TwndFormatAxis& d) { d.MinBox()->setText("abc"); }, "\"abc\" is not a valid number."},
      {"empty", [](TwndFormatAxis& d) { d.MinBox()->clear(); }, "\"\" is not a valid number."},
      {"minimum above maximum", [](TwndFormatAxis& d) { d.MinBox()->setText("2000"); },
       "The minimum must be less than the maximum."},
      {"range wider than a double", [](TwndFormatAxis& d) {
         // The span from -1e308 to 1e308 is 2e308, which is beyond the largest double (about
         // 1.8e308).
         d.MinBox()->setText("-1e308");
         d.MaxBox()->setText("1e308");
       }, "The range from the minimum to the maximum is too wide to draw."},
      {"log base 1", [](TwndFormatAxis& d) {
         d.LogBox()->setChecked(true);
         d.LogBaseBox()->setText("1");
       }, "The logarithm base must be a number greater than 1."},
      {"ends crossed", [](TwndFormatAxis& d) {
         // A start of 80 above an end of 20.
         d.StartBox()->setValue(80);
         d.EndBox()->setValue(20);
       }, "The beginning of the axis must be less than its ending."},
      {"negative step", [](TwndFormatAxis& d) { d.StepBox()->setText("-1"); }, "The step must not be negative."},
  };
  for (const Case& c : cases) {
    TFormatWorld w;
    TFormatContext context = w.Context();
    // ShownRange hands out -12..1400, the range on screen, which the boxes must show instead of
    // the limits stored in the axis.
    context.ShownRange = [](const TChartAxis&, double& min, double& max) {
      min = -12;
      max = 1400;
      return true;
    };
    TChartAxis& axis = w.chart.LeftAxis;
    const TChartAxis before = axis;
    TwndFormatAxis dlg(w.chart, axis, context);
    EXPECT_EQ(dlg.MinBox()->text().toDouble(), -12) << "not the 0 the axis holds";
    EXPECT_EQ(dlg.MaxBox()->text().toDouble(), 1400);
    dlg.AutoBox()->setChecked(false);
    dlg.MinAutoBox()->setChecked(false);
    // All three Auto boxes are cleared, so the typed values are the ones used.
    dlg.MaxAutoBox()->setChecked(false);
    c.set(dlg);
    // Preview and OK must both refuse, and the axis must stay unchanged after each.
    for (QPushButton* button : {dlg.PreviewButton(), dlg.OkButton()}) {
      QString warning;
      // The warning is modal, so a zero-delay timer reads it and closes it from inside the message
      // box's loop. If no box appears, the warning stays empty and the comparison fails.
      QTimer::singleShot(0, [&warning] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          warning = box->text();
          box->accept();
        }
      });
      button->click();
      EXPECT_EQ(warning, c.warning) << c.what;
      EXPECT_EQ(axis, before) << c.what;
    }
    // The dialog is never accepted and nothing reaches the history.
    EXPECT_NE(dlg.result(), QDialog::Accepted) << c.what;
    EXPECT_EQ(w.history.Count(), 0u) << c.what;
  }
}

TEST(FormatLegend, PreviewThenCancelLeavesLegendAndHistoryAlone) {
  TFormatWorld w;
  const TChartLegend before = w.chart.Legend;
  TwndFormatLegend dlg(w.chart, w.chart.Legend, w.Context());
  dlg.VisibleBox()->setChecked(false);
  // Place buttons are looked up by their TLegendPlace value.
  dlg.PlaceButton(static_cast<int>(TLegendPlace::Bottom))->setChecked(true);
  dlg.PreviewButton()->click();
  EXPECT_FALSE(w.chart.Legend.Visible);
  // Cancel after Preview puts the legend back and adds no history entry.
  dlg.CancelButton()->click();
  EXPECT_EQ(w.chart.Legend, before);
  EXPECT_EQ(w.history.Count(), 0u);
}

TEST(FormatLegend, CustomKeepsAlignmentAndMarginsAtTopSetsBoth) {
  TFormatWorld w;
  TChartLegend& l = w.chart.Legend;
  l.Alignment = TLegendAlignment::laLeft;
  l.HorizMargin = 6;
  l.VertMargin = 2;
  // ResizeChart starts off; choosing Top turns it on.
  l.ResizeChart = false;
  {
    TwndFormatLegend dlg(w.chart, l, w.Context());
    EXPECT_EQ(dlg.MarginBox()->value(), 6);
    dlg.PlaceButton(static_cast<int>(TLegendPlace::Custom))->setChecked(true);
    EXPECT_TRUE(dlg.TopBox()->isEnabled());
    // The Custom place enables the Top and Left boxes and disables the single margin box.
    EXPECT_FALSE(dlg.MarginBox()->isEnabled());
    dlg.TopBox()->setValue(33);
    dlg.LeftBox()->setValue(44);
    dlg.accept();
  }
  EXPECT_TRUE(l.CustomPosition);
  EXPECT_EQ(l.Top, 33);
  EXPECT_EQ(l.Left, 44);
  EXPECT_EQ(l.Alignment, TLegendAlignment::laLeft);
  EXPECT_EQ(l.HorizMargin, 6);
  EXPECT_EQ(l.VertMargin, 2);
  {
    TwndFormatLegend dlg(w.chart, l, w.Context());
    EXPECT_TRUE(dlg.PlaceButton(static_cast<int>(TLegendPlace::Custom))->isChecked());
    dlg.PlaceButton(static_cast<int>(TLegendPlace::Top))->setChecked(true);
    // With the Top place, the one margin box writes both margins: 9 and 9.
    dlg.MarginBox()->setValue(9);
    dlg.accept();
  }
  EXPECT_FALSE(l.CustomPosition);
  EXPECT_EQ(l.Alignment, TLegendAlignment::laTop);
  EXPECT_EQ(l.HorizMargin, 9);
  EXPECT_EQ(l.VertMargin, 9);
  EXPECT_TRUE(l.ResizeChart);
  // Two accepted dialogs make two history entries.
  EXPECT_EQ(w.history.Count(), 2u);
}

TEST(FormatLegend, SimpleStyleDisablesTheBoxControls) {
  TFormatWorld w;
  TwndFormatLegend dlg(w.chart, w.chart.Legend, w.Context());
  dlg.SimpleButton()->setChecked(true);
  EXPECT_FALSE(dlg.GradientButton()->isEnabled());
  EXPECT_FALSE(dlg.FrameGroup()->isEnabled());
  dlg.reject();
}

// The gradient dialog writes into the legend's own gradient; the legend
// dialog took its copy before, so its Cancel and the Undo of its OK cover it.
TEST(FormatLegend, GradientChangeIsCoveredByCancelAndUndo) {
  TFormatWorld w;
  const TChartLegend before = w.chart.Legend;
  auto setGradient = [](TwndFormatGradient& g) {
    g.VisibleBox()->setChecked(true);
    // Direction button 7 gives gdRadial, as checked below.
    g.Directions()->button(7)->click();
    g.accept();
  };
  {
    TwndFormatLegend dlg(w.chart, w.chart.Legend, w.Context());
    OnNextModal<TwndFormatGradient>(setGradient);
    // The click opens the gradient dialog modally, and OnNextModal runs setGradient inside it.
    dlg.GradientButton()->click();
    // The legend's gradient has changed already, while the legend dialog is still open.
    EXPECT_TRUE(w.chart.Legend.Gradient.Visible);
    EXPECT_EQ(w.chart.Legend.Gradient.Direction, TGradientDirection::gdRadial);
    dlg.reject();
  }
  // The legend's Cancel also undoes the gradient change made by the sub-dialog.
  EXPECT_EQ(w.chart.Legend, before);
  EXPECT_EQ(w.history.Count(), 0u);
  {
    TwndFormatLegend dlg(w.chart, w.chart.Legend, w.Context());
    OnNextModal<TwndFormatGradient>(setGradient);
    dlg.GradientButton()->click();
    dlg.accept();
  }
  EXPECT_TRUE(w.chart.Legend.Gradient.Visible);
  ASSERT_EQ(w.history.Count(), 1u);
  w.history.Undo();
  EXPECT_EQ(w.chart.Legend, before);
}

TEST(FormatGradient, CancelAfterPreviewRestoresTheGradient) {
  TFormatWorld w;
  TTeeGradient& g = w.chart.Title.Gradient;
  const TTeeGradient before = g;
  // Built without a context, so the gradient dialog writes no history.
  TwndFormatGradient dlg(w.chart, g);
  EXPECT_EQ(dlg.windowTitle(), "Gradient Settings");
  dlg.VisibleBox()->setChecked(true);
  dlg.BalanceBox()->setValue(80);
  // The sample copy follows the box at once; the gradient itself changes only on Preview.
  EXPECT_EQ(dlg.Sample().Balance, 80);  // the sample follows at once
  EXPECT_EQ(g, before);
  dlg.PreviewButton()->click();
  EXPECT_TRUE(g.Visible);
  EXPECT_EQ(g.Balance, 80);
  dlg.BalanceBox()->setValue(20);
  dlg.PreviewButton()->click();
  dlg.reject();
  EXPECT_EQ(g, before);
}

TEST(FormatTitle, FootLinesShownReversedAndWrittenBackInOrder) {
  TFormatWorld w;
  w.chart.Foot.Lines = {"a", "b"};
  TwndFormatTitle dlg(w.chart, w.chart.Foot, w.Context());
  EXPECT_EQ(dlg.windowTitle(), "First Caption Format");
  // The foot lines a, b are shown bottom line first as "b\na", and the typed "c\nb\na" is stored
  // as a, b, c.
  EXPECT_EQ(dlg.Text()->toPlainText(), "b\na");
  dlg.Text()->setPlainText("c\nb\na");
  dlg.accept();
  EXPECT_EQ(w.chart.Foot.Lines, (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(w.history.Count(), 1u);
  EXPECT_EQ(w.history.UndoCommand()->Title(), "format first caption");

  w.chart.Title.Lines = {"a", "b"};
  TwndFormatTitle title(w.chart, w.chart.Title, w.Context());
  // Title lines are shown in their stored order.
  EXPECT_EQ(title.Text()->toPlainText(), "a\nb");
  title.reject();
}

TEST(FormatTitle, BoldAndStrikeOutBecomesBoldThroughTheFontRow) {
  TFormatWorld w;
  w.chart.SubTitle.Font.Bold = true;
  w.chart.SubTitle.Font.StrikeOut = true;
  TwndFormatTitle dlg(w.chart, w.chart.SubTitle, w.Context());
  EXPECT_TRUE(dlg.Font()->BoldButton()->isChecked());
  // "big" is no size: the stored size becomes 9 and the box is reset to show 9.
  dlg.Font()->SizeBox()->setEditText("big");
  dlg.accept();
  EXPECT_TRUE(w.chart.SubTitle.Font.Bold);
  EXPECT_FALSE(w.chart.SubTitle.Font.StrikeOut);
  EXPECT_EQ(w.chart.SubTitle.Font.Size, 9);
  EXPECT_EQ(dlg.Font()->SizeBox()->currentText(), "9");
}

TEST(FormatTitle, TogglePairsKeepExactlyOneDown) {
  TFormatWorld w;
  TwndFormatTitle dlg(w.chart, w.chart.Title, w.Context());
  EXPECT_TRUE(dlg.DefaultButton()->isChecked());
  // Default and Custom behave as a pair with exactly one of them pressed.
  dlg.CustomButton()->click();
  EXPECT_FALSE(dlg.DefaultButton()->isChecked());
  dlg.CustomButton()->click();  // a second click leaves it down
  EXPECT_TRUE(dlg.CustomButton()->isChecked());
  EXPECT_TRUE(dlg.SimpleButton()->isChecked());
  // The gradient button is disabled in the Simple style and enabled again by Fine.
  EXPECT_FALSE(dlg.GradientButton()->isEnabled());
  dlg.FineButton()->click();
  EXPECT_TRUE(dlg.GradientButton()->isEnabled());
  dlg.accept();
  EXPECT_TRUE(w.chart.Title.CustomPosition);
  EXPECT_FALSE(w.chart.Title.Transparent);
}

TEST(FormatGraph, ThreeLinesGetTheSameSettingsInOneStep) {
  TFormatWorld w;
  std::vector<TLineSeries*> lines;
  for (const char* name : {"a", "b", "c"}) {
    TGraph* g = w.plot.CreateGraph(name);
    lines.push_back(&g->Series());
  }
  // Only line b has markers before the dialog; the dialog applies its settings to all three lines.
  lines[1]->Format().Pointer.Visible = true;
  std::vector<TSeriesFormat> before;
  for (TLineSeries* s : lines) before.push_back(s->Format());
  TwndFormatGraph dlg(w.chart, lines, w.Context());
  EXPECT_EQ(dlg.windowTitle(), "Line properties");
  dlg.LineGroup()->WidthBox()->setValue(3);
  dlg.LineGroup()->ColorButton()->ChooseColor(RgbColor(200, 0, 0));
  dlg.MarkersGroup()->setChecked(true);
  // Style index 6 stores psStar.
  dlg.StyleBox()->setCurrentIndex(6);
  dlg.WidthBox()->setValue(5);
  dlg.ShowInLegendBox()->setChecked(false);
  dlg.PreviewButton()->click();
  dlg.accept();
  for (TLineSeries* s : lines) {
    EXPECT_EQ(s->Format().LinePen.Width, 3);
    EXPECT_EQ(s->Format().Color, RgbColor(200, 0, 0));
    EXPECT_TRUE(s->Format().Pointer.Visible);
    EXPECT_EQ(s->Format().Pointer.Style, TPointerStyle::psStar);
    EXPECT_EQ(s->Format().Pointer.HorizSize, 5);
    EXPECT_EQ(s->Format().Pointer.Color, kClDefault);  // left as shown: follows the line
    EXPECT_FALSE(s->Format().ShowInLegend);
  }
  ASSERT_EQ(w.history.Count(), 1u);
  EXPECT_EQ(w.history.UndoCommand()->Title(), "format graph line");
  w.history.Undo();
  // Undo gives each line back its own previous format, b's markers included.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]->Format(), before[i]);
}

TEST(AxisLimits, TypingClearsAutoAndAutoStepMeansZero) {
  TFormatWorld w;
  TChartAxis& axis = w.chart.BottomAxis;
  axis.Increment = 2;
  // false: limits of the one axis passed.
  TwndAxisLimits dlg(w.chart, axis, false, w.Context());
  EXPECT_EQ(dlg.windowTitle(), "Limits of X-axis");
  EXPECT_TRUE(dlg.AutoBox(TwndAxisLimits::bxMin)->isChecked());
  // An Increment of 2 means the step starts as not automatic.
  EXPECT_FALSE(dlg.AutoBox(TwndAxisLimits::bxStep)->isChecked());
  dlg.NumberBox(TwndAxisLimits::bxMin)->selectAll();
  QTest::keyClicks(dlg.NumberBox(TwndAxisLimits::bxMin), "-4");
  // Typing into a number box clears its Auto check.
  EXPECT_FALSE(dlg.AutoBox(TwndAxisLimits::bxMin)->isChecked());
  EXPECT_TRUE(dlg.AutoBox(TwndAxisLimits::bxMax)->isChecked());
  // An automatic step is written as Increment 0.
  dlg.AutoBox(TwndAxisLimits::bxStep)->setChecked(true);
  dlg.OkButton()->click();
  EXPECT_EQ(axis.Minimum, -4);
  EXPECT_FALSE(axis.AutomaticMinimum);
  EXPECT_TRUE(axis.AutomaticMaximum);
  EXPECT_EQ(axis.Increment, 0);
  ASSERT_EQ(w.history.Count(), 1u) << "one undo step";
  w.history.Undo();
  EXPECT_TRUE(axis.AutomaticMinimum);
  EXPECT_EQ(axis.Increment, 2);
}

// A limit that is no number must not become a fixed limit of whatever the box held before.
TEST(AxisLimits, ALimitThatIsNoNumberIsRefusedAndTheDialogStays) {
  TFormatWorld w;
  TChartAxis& axis = w.chart.LeftAxis;
  TwndAxisLimits dlg(w.chart, axis, false, w.Context());
  dlg.show();
  dlg.NumberBox(TwndAxisLimits::bxMin)->selectAll();
  QTest::keyClicks(dlg.NumberBox(TwndAxisLimits::bxMin), "abc");
  // Typing cleared the Auto check, so OK has to read "abc".
  ASSERT_FALSE(dlg.AutoBox(TwndAxisLimits::bxMin)->isChecked());
  QString warning;
  QTimer::singleShot(0, [&warning] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      warning = box->text();
      box->accept();
    }
  });
  dlg.OkButton()->click();
  EXPECT_EQ(warning, QStringLiteral("\"abc\" is not a valid number."));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  // The minimum stays automatic; nothing was applied.
  EXPECT_TRUE(axis.AutomaticMinimum);
  EXPECT_EQ(w.history.Count(), 0u);
}

TEST(AxisLimits, AutoAllOnBothAxesMakesBothFullyAutomatic) {
  TFormatWorld w;
  for (TChartAxis* a : {&w.chart.LeftAxis, &w.chart.BottomAxis}) {
    // Both axes get 1..2 with step 0.25, and the bottom axis is then moved to 5..9, so the two
    // axes differ.
    a->SetMinMax(1, 2);
    a->Increment = 0.25;
  }
  w.chart.BottomAxis.SetMinMax(5, 9);
  TwndAxisLimits dlg(w.chart, w.chart.LeftAxis, true, w.Context());
  EXPECT_EQ(dlg.windowTitle(), "Limits of Both Axes");
  EXPECT_EQ(dlg.NumberBox(TwndAxisLimits::bxMin)->text(), "1");  // the axis passed
  // Auto All closes the dialog as Accepted and makes both axes automatic, with step 0.
  dlg.AutoAllButton()->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  for (TChartAxis* a : {&w.chart.LeftAxis, &w.chart.BottomAxis}) {
    EXPECT_TRUE(a->Automatic());
    EXPECT_EQ(a->Increment, 0);
  }
}

TEST(AxisLimits, BothAxesGetTheSameFixedLimits) {
  TFormatWorld w;
  // true: the limits apply to both axes.
  TwndAxisLimits dlg(w.chart, w.chart.BottomAxis, true, w.Context());
  dlg.NumberBox(TwndAxisLimits::bxMin)->setText("-1");
  dlg.NumberBox(TwndAxisLimits::bxMax)->setText("1");
  dlg.AutoBox(TwndAxisLimits::bxMin)->setChecked(false);
  dlg.AutoBox(TwndAxisLimits::bxMax)->setChecked(false);
  dlg.accept();
  for (TChartAxis* a : {&w.chart.LeftAxis, &w.chart.BottomAxis}) {
    EXPECT_FALSE(a->Automatic());
    EXPECT_EQ(a->Minimum, -1);
    EXPECT_EQ(a->Maximum, 1);
  }
}

TEST(ChartText, AnnotationAxisAndLegendTexts) {
  TFormatWorld w;
  TAnnotationTool note;
  {
    TwndChartText dlg(w.chart, note, w.Context());
    EXPECT_EQ(dlg.windowTitle(), "Annotation Text");
    EXPECT_GE(dlg.minimumWidth(), 440);
    dlg.Text()->setPlainText("first\nsecond");
    dlg.VisibleBox()->setChecked(false);
    dlg.accept();
  }
  // The annotation stores line breaks as \r\n, the axis caption below as \r, and the legend text
  // as a vector of lines.
  EXPECT_EQ(note.Text, "first\r\nsecond");
  EXPECT_FALSE(note.Active);
  EXPECT_EQ(w.history.UndoCommand()->Title(), "format annotation");
  {
    TwndChartText dlg(w.chart, w.chart.LeftAxis, w.Context());
    EXPECT_EQ(dlg.windowTitle(), "Y-axis Title");
    dlg.Text()->setPlainText("u\nv");
    dlg.accept();
  }
  EXPECT_EQ(w.chart.LeftAxis.Title.Caption, "u\rv");
  {
    TwndChartText dlg(w.chart, w.chart.Legend, w.Context());
    EXPECT_EQ(dlg.windowTitle(), "Legend Text");
    dlg.Text()->setPlainText("Curves");
    dlg.accept();
  }
  EXPECT_EQ(w.chart.Legend.TitleLines, std::vector<std::string>{"Curves"});
  EXPECT_EQ(w.history.Count(), 3u);
}

TEST(FormatDialogs, CtrlEnterInTheTextBoxPressesOkEscCancels) {
  TFormatWorld w;
  {
    TwndFormatTitle dlg(w.chart, w.chart.Title, w.Context());
    dlg.show();
    dlg.Text()->setPlainText("keyed");
    // Ctrl+Return inside the text box presses OK and closes the dialog.
    QTest::keyClick(dlg.Text(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
  }
  EXPECT_EQ(w.chart.Title.Lines, std::vector<std::string>{"keyed"});
  {
    TwndFormatTitle dlg(w.chart, w.chart.Title, w.Context());
    dlg.show();
    dlg.Text()->setPlainText("dropped");
    dlg.PreviewButton()->click();
    // Escape rejects, which also undoes the preview above.
    QTest::keyClick(dlg.Text(), Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  EXPECT_EQ(w.chart.Title.Lines, std::vector<std::string>{"keyed"});
  // Only the first dialog's OK reached the history.
  EXPECT_EQ(w.history.Count(), 1u);
}

TEST(FormatDialogs, PageAndPlaceRememberedPerKindAsPoints) {
  TFormatWorld w;
  {
    TwndFormatAxis dlg(w.chart, w.chart.LeftAxis, w.Context());
    dlg.show();
    EXPECT_EQ(dlg.Pages()->currentIndex(), 0);  // "Title" the first time
    dlg.Pages()->setCurrentIndex(2);
    // A negative position, as on a screen left of and above the primary one, is remembered as it
    // stands.
    dlg.move(-1500, -20);  // a screen left of and above the primary one
    dlg.reject();
  }
  // Both axes' format dialogs share the key "FormatAxis".
  const TDialogPlace& place = RememberedDialogPlace("FormatAxis");
  EXPECT_TRUE(place.Known);
  EXPECT_EQ(place.Page, 2);
  EXPECT_EQ(place.Position, QPoint(-1500, -20));
  {
    TwndFormatAxis dlg(w.chart, w.chart.BottomAxis, w.Context());
    dlg.show();
    EXPECT_EQ(dlg.Pages()->currentIndex(), 2);
    EXPECT_EQ(dlg.pos(), QPoint(-1500, -20));
    dlg.reject();
  }
  // Another kind keeps its own.
  TwndFormatLegend legend(w.chart, w.chart.Legend, w.Context());
  // The legend dialog has its own key, so it still opens on page 0.
  legend.show();
  EXPECT_EQ(legend.Pages()->currentIndex(), 0);
  legend.reject();
}

TEST(FormatDialogs, RecentFontNamesGoBackToTheSettings) {
  TFormatWorld w;
  w.forms.ComboFontsMRU = "Arial";
  TwndFormatTitle dlg(w.chart, w.chart.Title, w.Context());
  EXPECT_EQ(dlg.Font()->NameBox()->itemText(0), "Arial");
  dlg.Font()->NameBox()->setEditText("Courier New");
  dlg.accept();
  EXPECT_EQ(w.chart.Title.Font.Name, "Courier New");
  // The new name goes first and Arial moves after it; the name with a space is quoted.
  EXPECT_EQ(w.forms.ComboFontsMRU, "\"Courier New\",Arial");
}

TEST(FormatDialogs, TemplatesListPresetsAndInsertAtTheCaret) {
  TFormatWorld w;
  {
    TFormatContext none = w.Context();
    // With no preset list, the templates button is disabled.
    none.Presets = {};
    TwndChartText dlg(w.chart, w.chart.LeftAxis, none);
    EXPECT_FALSE(dlg.Templates()->isEnabled());
    dlg.reject();
  }
  TwndChartText dlg(w.chart, w.chart.LeftAxis, w.Context());
  ASSERT_TRUE(dlg.Templates()->isEnabled());
  dlg.Templates()->Rebuild();
  QList<QAction*> items = dlg.Templates()->menu()->actions();
  ASSERT_EQ(items.size(), 3);  // "(empty)", separator, "Edit Templates..."
  EXPECT_EQ(items[0]->text(), "(empty)");
  EXPECT_FALSE(items[0]->isEnabled());
  EXPECT_EQ(items[2]->text(), "Edit Templates...");
  items[2]->trigger();
  EXPECT_EQ(w.edits, 1);
  // The "-" entry becomes a separator, giving: Time, separator, Voltage, separator, Edit.
  w.presets = {"Time, s", "-", "Voltage, mV"};
  dlg.Templates()->Rebuild();
  items = dlg.Templates()->menu()->actions();
  ASSERT_EQ(items.size(), 5);
  EXPECT_TRUE(items[1]->isSeparator());
  dlg.Text()->setPlainText("U = ");
  dlg.Text()->moveCursor(QTextCursor::End);
  // items[2] is "Voltage, mV", inserted at the caret, which sits at the end of the text.
  items[2]->trigger();
  EXPECT_EQ(dlg.Text()->toPlainText(), "U = Voltage, mV");
  dlg.reject();
}

TEST(FormatFrame, OkWritesThePenInOneStep) {
  TFormatWorld w;
  TwndFormatFrame dlg(w.chart, w.chart.Frame, w.Context());
  EXPECT_EQ(dlg.windowTitle(), "Line Format");
  // The frame's pen width is capped at 20.
  EXPECT_EQ(dlg.PenGroup()->WidthBox()->maximum(), 20);
  dlg.PenGroup()->WidthBox()->setValue(4);
  dlg.PenGroup()->setChecked(false);
  dlg.accept();
  EXPECT_EQ(w.chart.Frame.Width, 4);
  EXPECT_FALSE(w.chart.Frame.Visible);
  ASSERT_EQ(w.history.Count(), 1u);
  EXPECT_EQ(w.history.UndoCommand()->Title(), "format pen");
  w.history.Undo();
  EXPECT_TRUE(w.chart.Frame.Visible);
}

#ifdef CURVELLA_SOURCE_DIR
// Each opening builds its texts in the language active at that moment.
TEST(FormatDialogs, TextsFollowTheActiveLanguage) {
  TFormatWorld w;
  // Each dialog reads the active language when it is built, so this one opens with the loaded
  // texts.
  TLanguage::Instance().LoadFile(std::filesystem::path(CURVELLA_SOURCE_DIR) / "langs" / "ru.lng");
  {
    TwndFormatLegend dlg(w.chart, w.chart.Legend, w.Context());
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Формат легенды"));
    EXPECT_EQ(dlg.Pages()->tabText(1), QString::fromUtf8("Дополнительно"));
    EXPECT_EQ(dlg.PlaceButton(static_cast<int>(TLegendPlace::Top))->text(), QString::fromUtf8("Сверху"));
    dlg.reject();
  }
  // English again, so the dialogs built later, and the later tests, get English texts.
  TLanguage::Instance().ResetToEnglish();
  TwndFormatLegend dlg(w.chart, w.chart.Legend, w.Context());
  EXPECT_EQ(dlg.windowTitle(), "Legend Format");
  dlg.reject();
}
#endif

}  // namespace
}  // namespace curvella::ui
