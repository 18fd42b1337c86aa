// The variance dialog and the Allan Variance command: refusals that keep the
// dialog open, the new log-log diagram, its single undo step, and the values
// remembered over a restart.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "core/base/texts.h"
#include "core/model/graph.h"
#include "core/model/plots.h"
#include "ui/dialogs/params_allan.h"
#include "window_world.h"

using namespace curvella;
using namespace curvella::ui;
using namespace curvella::ui::test;

// Each case opens a fresh dialog with default parameters and a graph step of 0.5, types the text
// and presses Return in the field, which runs the same check as OK. A comma decimal or surrounding
// blanks are still read ("0,5" gives 0.5, " 3e-3 " gives 0.003). An empty field passes with Tau0
// at 0. Zero, negatives, letters and the overflowing 1e999 are refused.
TEST(ParamsAllan, Tau0FieldIsCheckedOnOk) {
  struct TCase {
    const char* text;
    bool accepted;
    double tau0;
    // The expected message; the word "positive" selects the translated text of
    // ParamErr_Tau0Positive instead of being compared literally.
    const char* error = "";
  } cases[] = {
      {"", true, 0}, {"0.25", true, 0.25}, {"0,5", true, 0.5}, {" 3e-3 ", true, 0.003},
      {"0", false, 0, "positive"}, {"-1", false, 0, "positive"}, {"abc", false, 0, "\"abc\" is not a valid number."},
      {"1e999", false, 0, "\"1e999\" is not a valid number."},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> errors;
    TwndParamsAllan wnd({}, 0.5, [&](const std::string& e) { errors.push_back(e); }, nullptr);
    wnd.show();
    wnd.Tau0Field()->setText(QString::fromUtf8(c.text));
    // Octave spacing is chosen before the key press, so each accepted case also shows that the
    // spacing reaches Params().
    wnd.SpacingButton(TTauSpacing::Octave)->setChecked(true);
    QTest::keyClick(wnd.Tau0Field(), Qt::Key_Return);
    EXPECT_EQ(wnd.result() == QDialog::Accepted, c.accepted) << c.text;
    // A refused value reports exactly one error through the callback, and an accepted value
    // reports none.
    EXPECT_EQ(errors.size(), c.accepted ? 0u : 1u) << c.text;
    if (c.accepted) {
      EXPECT_EQ(wnd.Params().Tau0, c.tau0) << c.text;
      EXPECT_EQ(wnd.Params().Spacing, TTauSpacing::Octave);
    } else {
      // A refusal leaves the dialog open for a correction instead of closing it.
      EXPECT_TRUE(wnd.isVisible()) << c.text;
      EXPECT_EQ(errors[0], std::string_view(c.error) == "positive" ? Txt("ParamErr_Tau0Positive") : c.error) << c.text;
    }
  }
  // The field's hint names the graph's own step.
  TwndParamsAllan wnd({TDeviationKind::Allan, 2, TTauSpacing::All}, 0.5, nullptr, nullptr);
  // The placeholder carries the graph step passed to the constructor, while the field text shows
  // the Tau0 of the given parameters.
  EXPECT_TRUE(wnd.Tau0Field()->placeholderText().contains("0.5"));
  EXPECT_EQ(wnd.Tau0Field()->text(), "2");
  EXPECT_TRUE(wnd.KindButton(TDeviationKind::Allan)->isChecked());
  EXPECT_TRUE(wnd.SpacingButton(TTauSpacing::All)->isChecked());
}

TEST(VarianceCommand, NewLogLogDiagramInOneStepAndValuesKeptOverARestart) {
  TWindowWorld world;
  world.Start();
  EXPECT_TRUE(world.W().Action("actnPlotVariance")->isVisible());
  EXPECT_TRUE(world.W().Action("actnPlotVariance")->isEnabled());
  // Graph a has 64 points at x = 0..63 and is the one selected below, so the command works on it,
  // not on b.
  world.AddGraph("a", 64, 1.0);
  world.AddGraph("b", 40, 2.0);
  TPlot* source = world.W().CurrentPlot();
  world.Page().SelectOnly(&source->GraphAt(0)->Series());

  // The dialog runs modally inside ExecuteAction, so its handler must be armed before the call;
  // the timer acts once the dialog is the active modal widget.
  OnNextDialog([](QDialog* dlg) {
    auto* wnd = qobject_cast<TwndParamsAllan*>(dlg);
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->KindButton(TDeviationKind::Standard)->isChecked()) << "the first opening shows the defaults";
    wnd->KindButton(TDeviationKind::Allan)->setChecked(true);
    wnd->SpacingButton(TTauSpacing::Octave)->setChecked(true);
    wnd->Tau0Field()->setText("2");
    wnd->accept();
  });
  ASSERT_TRUE(world.W().ExecuteAction("actnPlotVariance"));
  Pump(50);
  ASSERT_EQ(world.W().Project()->Count(), 2u);
  TPlot* added = world.W().CurrentPlot();
  ASSERT_NE(added, source);
  ASSERT_EQ(added->GraphCount(), 1u);
  EXPECT_EQ(added->GraphAt(0)->Title(), "ADEV(a)");
  // Octave spacing doubles tau from Tau0 = 2, which gives six values: 2, 4, 8, 16, 32, 64.
  EXPECT_EQ(added->GraphAt(0)->ValuesX(), (TValueArray{2, 4, 8, 16, 32, 64}));
  EXPECT_TRUE(added->Chart().BottomAxis.Logarithmic);
  EXPECT_TRUE(added->Chart().LeftAxis.Logarithmic);
  added->Chart().LeftAxis.Title.Caption = "mine";  // a look of its own, kept over undo and redo
  // One Undo takes the new diagram away with its tab; Redo brings both back.
  ASSERT_TRUE(world.W().ExecuteAction("actnEditUndo"));
  Pump(20);
  EXPECT_EQ(world.W().Project()->Count(), 1u);
  EXPECT_EQ(world.W().Tabs()->count(), 1);
  EXPECT_EQ(world.W().CurrentPlot(), source);
  ASSERT_TRUE(world.W().ExecuteAction("actnEditRedo"));
  Pump(20);
  ASSERT_EQ(world.W().Project()->Count(), 2u);
  EXPECT_EQ(world.W().Tabs()->count(), 2);
  // Redo brings back the same plot object, which is why the caption changed before the undo is
  // still there.
  EXPECT_EQ(world.W().CurrentPlot(), added);
  EXPECT_EQ(added->GraphCount(), 1u);
  EXPECT_EQ(added->Chart().LeftAxis.Title.Caption, "mine");
  EXPECT_TRUE(added->Chart().LeftAxis.Logarithmic);
  // The fake prompts recorded no error box through the whole sequence.
  EXPECT_TRUE(world.Prompts.Errors.empty());
  // Stopping destroys the window, which writes the settings into the world's temporary folder; the
  // folder outlives the restart because the same world starts again.
  world.Stop();

  // Confirmed values are written at exit and shown at the next run's first opening.
  world.Start();
  world.AddGraph("c", 8, 1.0);
  bool seen = false;
  OnNextDialog([&](QDialog* dlg) {
    auto* wnd = qobject_cast<TwndParamsAllan*>(dlg);
    ASSERT_NE(wnd, nullptr);
    seen = true;
    EXPECT_TRUE(wnd->KindButton(TDeviationKind::Allan)->isChecked());
    EXPECT_TRUE(wnd->SpacingButton(TTauSpacing::Octave)->isChecked());
    EXPECT_EQ(wnd->Tau0Field()->text(), "2");
    // Rejecting adds nothing, so the project keeps only its first plot.
    wnd->reject();
  });
  world.W().ExecuteAction("actnPlotVariance");
  Pump(50);
  // Without this flag, a dialog that never came up would let the test pass silently.
  EXPECT_TRUE(seen);
  EXPECT_EQ(world.W().Project()->Count(), 1u);
}
