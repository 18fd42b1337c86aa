// The operation parameter dialogs driven through their keys: function keys
// that step choices and move the focus, relabelling, the refusals that keep
// the dialog open at the field to correct, and the values each hands back.
#include <filesystem>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "core/base/language.h"
#include "core/base/texts.h"
#include "ui/app/window_world.h"
#include "ui/controls/float_edit.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/range_frame.h"
#include "ui/dialogs/params_despike.h"
#include "ui/dialogs/params_misc.h"
#include "ui/dialogs/params_norm.h"
#include "ui/dialogs/params_offset.h"
#include "ui/dialogs/params_random_sample.h"
#include "ui/dialogs/params_scale.h"
#include "ui/dialogs/params_trim.h"

namespace curvella::ui::test {
namespace {

// Shows the dialog and waits until it has the focus, as a modal one would.
void ShowUp(QDialog& dlg) {
  // show() by itself does not always give a window the keyboard focus, so it is activated and then
  // awaited; only then is QApplication::focusWidget() dependable for the presses that follow. The
  // ASSERT returns only from this helper, so a test that calls it carries on after a failure.
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
}

// A key as the user presses it: to whatever has the focus.
void Press(QDialog& dlg, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // With nothing focused, the key goes to the dialog itself, so the dialog's own key handling
  // still receives it instead of the key being lost.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &dlg;
  QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
}

void Type(TKavFloatEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Each row is the state after one key. F8 advances the quantity choice and wraps: the default is 2
// (X avg), so 3, then 0, then 1. F9 only swaps the direction, and only item 0's label follows it.
// Focus is checked only on the row that lands on 3, the arbitrary value.
TEST(ParamsOffset, F8StepsTheQuantityF9TheDirectionAndTheLabelsFollow) {
  TFakePrompts prompts;
  TOffsetParams start;  // along X, average
  TwndParamsOffset dlg(start, prompts, nullptr);
  ShowUp(dlg);
  struct Step {
    int key;
    int kind;
    TDirection direction;
    const char* firstLabel;
    bool valueFocused;
  };
  // The X and Y labels are spaced and written differently, and they are compared exactly, so
  // relabelling must give them character for character.
  const Step steps[] = {
      {Qt::Key_F8, 3, TDirection::AlongX, "X @ Y_max --> 0", true},
      {Qt::Key_F8, 0, TDirection::AlongX, "X @ Y_max --> 0", false},
      {Qt::Key_F9, 0, TDirection::AlongY, "Y max  -->  0", false},
      {Qt::Key_F8, 1, TDirection::AlongY, "Y max  -->  0", false},
      {Qt::Key_F9, 1, TDirection::AlongX, "X @ Y_max --> 0", false},
  };
  for (const Step& s : steps) {
    Press(dlg, s.key);
    EXPECT_EQ(dlg.QuantityGroup()->Index(), s.kind);
    EXPECT_EQ(dlg.Params().Direction, s.direction);
    EXPECT_EQ(dlg.QuantityGroup()->Item(0)->text(), QString::fromUtf8(s.firstLabel));
    if (s.valueFocused) {
      EXPECT_EQ(QApplication::focusWidget(), dlg.ValueEdit());
    }
  }
  // Item 2 keeps its X label here because the direction is back to X after the last F9.
  EXPECT_EQ(dlg.QuantityGroup()->Item(2)->text(), QStringLiteral("X avg --> 0"));
  // The arbitrary entry's label comes from the text table, not from the direction, so it is looked
  // up rather than spelled out.
  EXPECT_EQ(dlg.QuantityGroup()->Item(3)->text(), QString::fromStdString(Txt("Param_Arbitrary")));
  // Typing a value chooses the arbitrary value.
  Type(dlg.ValueEdit(), QStringLiteral("-2.5"));
  // The index was 1 before typing; typing alone moved it to 3.
  EXPECT_EQ(dlg.QuantityGroup()->Index(), 3);
  Press(dlg, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The value reaches Params as a double, so -2.5 compares exactly.
  EXPECT_EQ(dlg.Params().Value, -2.5);
  EXPECT_EQ(dlg.Params().ValueKind, 3);
}

// For each starting kind, the value edit has the focus on opening exactly when the kind is 3. The
// Y label shows that the direction passed in already sets the labels when the dialog is built.
TEST(ParamsOffset, TheValueFieldHasTheFocusOnOpeningOnlyForAnArbitraryValue) {
  for (std::uint8_t kind : {0, 2, 3}) {
    TFakePrompts prompts;
    TwndParamsOffset dlg(TOffsetParams{TDirection::AlongY, kind, 1}, prompts, nullptr);
    ShowUp(dlg);
    // kind is a uint8_t, which would stream as a character, so it is widened to int for the
    // failure message.
    EXPECT_EQ(QApplication::focusWidget() == dlg.ValueEdit(), kind == 3) << int(kind);
    EXPECT_EQ(dlg.QuantityGroup()->Item(0)->text(), QStringLiteral("Y max  -->  0"));
  }
}

// Each case sets the text directly and then returns focus to the factor group, so Return is
// pressed away from the value field. A refusal must still put the focus on the value field with
// its text selected. "-0" shows that a negative zero is refused like a plain zero, whichever
// factor was chosen.
TEST(ParamsNorm, AZeroFactorIsRefusedAtTheValueFieldWhicheverFactorIsChosen) {
  struct Case {
    bool perMaximum;
    const char* value;
    const char* error;  // nothing for accepted
  };
  const Case cases[] = {
      {true, "0", "ParamErr_ZeroNormFactor"},
      {false, "0", "ParamErr_ZeroNormFactor"},
      {false, "-0", "ParamErr_ZeroNormFactor"},
      {false, "1e", "ParamErr_WrongFloat"},
      {false, "0.5", nullptr},
      {true, "4", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TFakePrompts prompts;
    TNormalizeParams start;
    start.PerMaximum = c.perMaximum;
    // The starting value is nonzero, so only the text set below can cause a zero refusal.
    start.Value = 3;
    TwndParamsNorm dlg(start, prompts, nullptr);
    ShowUp(dlg);
    dlg.ValueEdit()->setText(QString::fromLatin1(c.value));  // as set, not typed: the choice stays
    // The focus is moved away from the value edit, so the later focus check shows that the refusal
    // moved it back.
    dlg.FactorGroup()->FocusChecked();
    Press(dlg, Qt::Key_Return);
    if (!c.error) {
      EXPECT_TRUE(prompts.Errors.empty());
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
      EXPECT_EQ(dlg.Params().PerMaximum, c.perMaximum);
      continue;
    }
    ASSERT_EQ(prompts.Errors.size(), 1u);
    // Only the wrong-number message takes an argument, the offending text. For example, "1e" is
    // formatted into ParamErr_WrongFloat, while the zero message is used as it stands.
    const std::string expected =
        std::string(c.error) == "ParamErr_WrongFloat" ? TxtFmt(c.error, {c.value}) : Txt(c.error);
    EXPECT_EQ(prompts.Errors[0], expected);
    EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
    EXPECT_EQ(QApplication::focusWidget(), dlg.ValueEdit());
    // The whole rejected text is selected, so the user's next keystrokes replace it.
    EXPECT_EQ(dlg.ValueEdit()->selectedText(), QString::fromLatin1(c.value));
  }
}

// Default parameters choose the maximum, so the group's first item has the focus. F8 switches to a
// typed factor and moves the focus to the value edit, and a second F8 switches back. F9 changes
// the direction apart from the factor.
TEST(ParamsNorm, F8TogglesTheFactorAndTheFocusFollows) {
  TFakePrompts prompts;
  TwndParamsNorm dlg(TNormalizeParams{}, prompts, nullptr);
  ShowUp(dlg);
  EXPECT_EQ(QApplication::focusWidget(), dlg.FactorGroup()->Item(0)) << "maximum chosen: the group has the focus";
  Press(dlg, Qt::Key_F8);
  EXPECT_FALSE(dlg.Params().PerMaximum);
  EXPECT_EQ(QApplication::focusWidget(), dlg.ValueEdit());
  Press(dlg, Qt::Key_F8);
  EXPECT_TRUE(dlg.Params().PerMaximum);
  Press(dlg, Qt::Key_F9);
  EXPECT_EQ(dlg.Params().Direction, TDirection::AlongY);
  // The maximum was chosen again just before this, so typing must choose the value on its own.
  Type(dlg.ValueEdit(), QStringLiteral("8"));
  EXPECT_FALSE(dlg.Params().PerMaximum) << "typing chooses the value";
}

// F8 cycles the centre through five choices and wraps from 4 back to 0. Reaching 4 moves the focus
// into the centre edit, and F7 returns the focus to the factor edit whatever the centre choice is.
TEST(ParamsScale, F7FocusesTheFactorF8StepsTheCentre) {
  TFakePrompts prompts;
  TwndParamsScale dlg(TScaleParams{}, prompts, nullptr);
  ShowUp(dlg);
  EXPECT_EQ(QApplication::focusWidget(), dlg.FactorEdit()) << "the factor has the focus on opening";
  EXPECT_EQ(dlg.FactorEdit()->Value(), 1.0) << "OK as opened changes nothing";
  for (int expected : {1, 2, 3, 4, 0, 1}) {
    Press(dlg, Qt::Key_F8);
    EXPECT_EQ(dlg.CenterGroup()->Index(), expected);
    if (expected == 4) {
      EXPECT_EQ(QApplication::focusWidget(), dlg.CenterEdit());
    }
  }
  Press(dlg, Qt::Key_F7);
  EXPECT_EQ(QApplication::focusWidget(), dlg.FactorEdit());
  // The centre group was left at 1 by the last F8, so this shows that typing a centre selects
  // choice 4 without a key.
  Type(dlg.CenterEdit(), QStringLiteral("7"));
  EXPECT_EQ(dlg.CenterGroup()->Index(), 4);
  Type(dlg.FactorEdit(), QStringLiteral("0.5"));
  // F9 turns the direction to Y just before accepting, so Params must carry the key's effect
  // together with both typed values.
  Press(dlg, Qt::Key_F9);
  Press(dlg, Qt::Key_Return);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  const TScaleParams p = dlg.Params();
  EXPECT_EQ(p.Direction, TDirection::AlongY);
  EXPECT_EQ(p.CenterKind, 4);
  EXPECT_EQ(p.CenterValue, 7);
  EXPECT_EQ(p.Factor, 0.5);
}

// Each form takes its own window title from the text table, and both handle the keys the same way:
// F8 moves the focus to the value edit and F9 switches the direction.
TEST(ParamsMisc, TheTwoFormsHaveTheirCaptionsAndShareTheKeys) {
  for (auto form : {TwndParamsMisc::TForm::Flip, TwndParamsMisc::TForm::Inverse}) {
    TFakePrompts prompts;
    TwndParamsMisc dlg(form, TMiscParams{}, prompts, nullptr);
    ShowUp(dlg);
    EXPECT_EQ(dlg.windowTitle().toStdString(), Txt(form == TwndParamsMisc::TForm::Flip ? "Func_Flip" : "Func_Inverse"));
    // The focus starts on the direction group, so a move of the focus by F8 can be seen.
    dlg.DirectionGroup()->FocusChecked();
    Press(dlg, Qt::Key_F8);
    EXPECT_EQ(QApplication::focusWidget(), dlg.ValueEdit());
    Press(dlg, Qt::Key_F9);
    EXPECT_EQ(dlg.Params().Direction, TDirection::AlongY);
    Type(dlg.ValueEdit(), QStringLiteral("10"));
    Press(dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Params().Value, 10);
  }
}

// Kind 1 swaps the percentage labels for absolute Max and Min, and Up and Down move the focus
// between the two bound edits. Max -3 and Min 8 come back as Max 8 and Min -3 through both Return
// and Escape, so Params reports the fields after a rejection too.
TEST(ParamsDespike, KindRelabelsArrowsSwitchFieldsAndBoundsComeInOrder) {
  for (bool ok : {true, false}) {
    TFakePrompts prompts;
    TwndParamsDespike dlg(TDespikeParams{}, prompts, nullptr);
    ShowUp(dlg);
    EXPECT_EQ(dlg.MaxLabel()->text(), QStringLiteral("Plus (%)"));
    EXPECT_EQ(dlg.MinLabel()->text(), QStringLiteral("Minus (%)"));
    // A click, not a key, picks the kind, so the relabelling follows from the group's change
    // itself.
    dlg.KindGroup()->Item(1)->click();
    EXPECT_EQ(dlg.MaxLabel()->text(), QStringLiteral("Max"));
    EXPECT_EQ(dlg.MinLabel()->text(), QStringLiteral("Min"));
    dlg.MaxEdit()->setFocus();
    // Down from Max reaches Min, and the pair of presses after it checks that the move works in
    // both directions and can be repeated.
    Press(dlg, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), dlg.MinEdit());
    Press(dlg, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), dlg.MaxEdit());
    Press(dlg, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), dlg.MinEdit());
    // Upper bound below the lower one: put in order by either button.
    Type(dlg.MaxEdit(), QStringLiteral("-3"));
    Type(dlg.MinEdit(), QStringLiteral("8"));
    Press(dlg, ok ? Qt::Key_Return : Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), ok ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(dlg.Params().Max, 8);
    EXPECT_EQ(dlg.Params().Min, -3);
    EXPECT_EQ(dlg.Params().Kind, 1);
  }
}

// Each side's group is enabled only while that side is ticked. F8 toggles the left side and F9 the
// right, and ticking a side moves the focus into its value edit. On the right, ticking Visible
// makes the unreadable text irrelevant, so Return is accepted.
TEST(ParamsTrim, F8AndF9ToggleTheSidesATickedSideTakesTheFocusTypingClearsVisible) {
  TFakePrompts prompts;
  TTrimParams start;  // left on, right off
  start.VisibleLeft = true;
  TwndParamsTrim dlg(start, prompts, nullptr);
  ShowUp(dlg);
  EXPECT_TRUE(dlg.Side(0).Group->isEnabled());
  EXPECT_FALSE(dlg.Side(1).Group->isEnabled());
  Press(dlg, Qt::Key_F9);
  EXPECT_TRUE(dlg.Params().TrimRight);
  EXPECT_TRUE(dlg.Side(1).Group->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), dlg.Side(1).Value);
  Press(dlg, Qt::Key_F8);
  EXPECT_FALSE(dlg.Params().TrimLeft);
  EXPECT_FALSE(dlg.Side(0).Group->isEnabled());
  Press(dlg, Qt::Key_F8);
  EXPECT_TRUE(dlg.Params().TrimLeft);
  EXPECT_EQ(QApplication::focusWidget(), dlg.Side(0).Value);
  EXPECT_TRUE(dlg.Params().VisibleLeft);
  // This appends "5" without selecting first, since only the act of typing matters. It must clear
  // VisibleLeft even though the left side was ticked with the visible edge on.
  QTest::keyClicks(dlg.Side(0).Value, QStringLiteral("5"));
  EXPECT_FALSE(dlg.Params().VisibleLeft) << "a typed bound replaces the visible edge";
  dlg.Side(1).Visible->setChecked(true);
  dlg.Side(1).Refine->setChecked(true);
  dlg.Side(1).Value->setText(QStringLiteral("oops"));  // not used: the visible edge is
  Press(dlg, Qt::Key_Return);
  // On a refusal, the first error message is printed with the failure.
  ASSERT_EQ(dlg.result(), QDialog::Accepted) << (prompts.Errors.empty() ? "" : prompts.Errors[0]);
  const TTrimParams p = dlg.Params();
  EXPECT_TRUE(p.TrimLeft && p.TrimRight && p.VisibleRight && p.RefineRight);
  EXPECT_FALSE(p.VisibleLeft || p.RefineLeft);
}

// The range checks of the random sample dialog: the same frame and checks as the formula window's.
TEST(ParamsRandomSample, RangeChecksKeepTheDialogOpenAtTheField) {
  // shown* are the values the fields hold after Return. The range is put in order even when the
  // input is refused, so they are checked in every case.
  struct Case {
    const char* what;
    double min, max, step;
    bool useStep;
    int points;
    std::string error;  // empty: accepted
    int field;          // 0 Min, 2 Step, 3 Points
    double shownMin, shownMax, shownStep;
  };
  // Traced: a swapped range 10..0 becomes 0..10 and is accepted. Equal bounds are refused at Min.
  // A step equal to or wider than the range is refused at Step, with the step and the range width
  // as arguments. A negative step is shown as positive. 4..-4 with step -9 becomes -4..4, shows 9,
  // and is refused with -9 and width 8. In the points mode, a zero step is not checked.
  const Case cases[] = {
      {"swapped", 10, 0, 1, true, 101, "", 0, 0, 10, 1},
      {"zero range", 5, 5, 1, true, 101, Txt("ParamErr_ZeroRange"), 0, 5, 5, 1},
      {"zero step", 0, 100, 0, true, 101, TxtFmt("ParamErr_WrongStep", {0.0, 100.0}), 2, 0, 100, 0},
      {"step as wide as the range", 0, 100, 100, true, 101, TxtFmt("ParamErr_WrongStep", {100.0, 100.0}), 2, 0, 100, 100},
      {"negative step", 0, 100, -2, true, 101, "", 0, 0, 100, 2},
      {"swapped, negative step too wide", 4, -4, -9, true, 101, TxtFmt("ParamErr_WrongStep", {-9.0, 8.0}), 2, -4, 4, 9},
      {"points amount ignores the step", 0, 1, 0, false, 5, "", 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFakePrompts prompts;
    TRandomSampleParams start;
    start.Range = {c.min, c.max, c.step, c.points, c.useStep};
    TwndParamsRandomSample dlg(start, prompts, nullptr);
    ShowUp(dlg);
    TFrameRangeParams* frame = dlg.RangeFrame();
    frame->MaxEdit()->setFocus();
    Press(dlg, Qt::Key_Return);
    EXPECT_EQ(frame->MinEdit()->Value(), c.shownMin);
    EXPECT_EQ(frame->MaxEdit()->Value(), c.shownMax);
    EXPECT_EQ(frame->StepEdit()->Value(), c.shownStep);
    if (c.error.empty()) {
      EXPECT_TRUE(prompts.Errors.empty()) << prompts.Errors.front();
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
      EXPECT_EQ(dlg.Params().Range.Min, c.shownMin);
      EXPECT_EQ(dlg.Params().Range.UseStep, c.useStep);
      continue;
    }
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(prompts.Errors.size(), 1u);
    EXPECT_EQ(prompts.Errors[0], c.error);
    // The order matches the field indices in Case: 0 Min, 1 Max, 2 Step, 3 Points.
    QWidget* fields[] = {frame->MinEdit(), frame->MaxEdit(), frame->StepEdit(), frame->PointsEdit()};
    EXPECT_EQ(QApplication::focusWidget(), fields[c.field]);
  }
}

// Through both paths, Return in the field and a mouse click on OK, the typed 1 is what gets
// checked. The dialog stays open with the message, and the focus is on the points field.
TEST(ParamsRandomSample, OnePointIsRefusedWithAMessageAtTheField) {
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter in the field" : "OK clicked");
    TFakePrompts prompts;
    TwndParamsRandomSample dlg(TRandomSampleParams{}, prompts, nullptr);
    ShowUp(dlg);
    TFrameRangeParams* frame = dlg.RangeFrame();
    frame->PointsEdit()->setFocus();
    frame->PointsEdit()->selectAll();
    QTest::keyClicks(frame->PointsEdit(), "1");
    if (enter) Press(dlg, Qt::Key_Return);
    else QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible()) << "not the 101 points shown before";
    ASSERT_EQ(prompts.Errors.size(), 1u);
    EXPECT_EQ(prompts.Errors[0], "Number of points (1) must be from 2 to 10000.");
    EXPECT_EQ(QApplication::focusWidget(), frame->PointsEdit());
  }
}

TEST(ParamsRandomSample, EditingStepOrPointsChoosesItsWay) {
  TFakePrompts prompts;
  TwndParamsRandomSample dlg(TRandomSampleParams{}, prompts, nullptr);
  ShowUp(dlg);
  TFrameRangeParams* frame = dlg.RangeFrame();
  frame->PointsEdit()->setFocus();
  // Down in the points field lowers the default 101 to 100 and selects the points mode with it.
  Press(dlg, Qt::Key_Down);
  EXPECT_TRUE(frame->PointsAmount()->isChecked());
  EXPECT_EQ(dlg.Params().Range.Points, 100);
  // Typing a step selects the step mode, and Params picks up the typed 0.25 at once.
  Type(frame->StepEdit(), QStringLiteral("0.25"));
  EXPECT_TRUE(frame->WithStep()->isChecked());
  EXPECT_EQ(dlg.Params().Range.Step, 0.25);
}

}  // namespace
}  // namespace curvella::ui::test

namespace curvella::ui::test {
namespace {

// For a look by eye, into the folder of the documentation pictures.
TEST(ParamsDialogs, TheTitleHasRoomInTheWindowsFrame) {
  // Both dialogs are built before the loop and each is shown in turn. The title of each one is
  // measured against its own width.
  TFakePrompts prompts;
  TwndParamsRandomSample sample(TRandomSampleParams{}, prompts, nullptr);
  TwndParamsMisc flip(TwndParamsMisc::TForm::Flip, TMiscParams{}, prompts, nullptr);
  for (QDialog* dlg : std::initializer_list<QDialog*>{&sample, &flip}) {
    ShowUp(*dlg);
    // Title bars draw a bold font about a fifth larger than the dialog's, beside
    // an icon and three buttons of some 110 pixels.
    QFont caption = dlg->font();
    caption.setBold(true);
    caption.setPointSizeF(caption.pointSizeF() * 1.2);
    // For example, a title 300 pixels wide in the enlarged bold font needs a dialog at least 410
    // pixels wide.
    EXPECT_GE(dlg->width(), QFontMetrics(caption).horizontalAdvance(dlg->windowTitle()) + 110)
        << dlg->windowTitle().toStdString();
  }
}

// The Russian texts go into the shared language instance, so English is restored right after the
// title is read from a temporary dialog. This happens before any check, so the later tests see
// English texts.
TEST(ParamsScale, TheWindowIsNamedAsItsCommandInRussianToo) {
  TLanguage::Instance().LoadFile(std::filesystem::path(CURVELLA_SOURCE_DIR) / "langs" / "ru.lng");
  TFakePrompts prompts;
  const QString title = TwndParamsScale(TScaleParams{}, prompts, nullptr).windowTitle();
  TLanguage::Instance().ResetToEnglish();
  EXPECT_TRUE(title.startsWith(QString::fromUtf8("Масштаб"))) << title.toStdString() << ": the menu says Масштаб";
}

TEST(ParamsDialogs, PicturesForALookByEye) {
  // Without CURVELLA_DOC_IMAGES the test is skipped. With it, each dialog is shown with default
  // parameters and saved as a PNG into that folder, and a failed save counts as a failure.
  const QString folder = qEnvironmentVariable("CURVELLA_DOC_IMAGES");
  if (folder.isEmpty()) GTEST_SKIP() << "CURVELLA_DOC_IMAGES not set";
  TFakePrompts prompts;
  auto save = [&](QDialog& dlg, const char* name) {
    ShowUp(dlg);
    EXPECT_TRUE(dlg.grab().toImage().save(folder + QStringLiteral("/") + QString::fromLatin1(name)));
  };
  TwndParamsOffset offset(TOffsetParams{}, prompts, nullptr);
  save(offset, "params_offset.png");
  TwndParamsScale scale(TScaleParams{}, prompts, nullptr);
  save(scale, "params_scale.png");
  TwndParamsTrim trim(TTrimParams{}, prompts, nullptr);
  save(trim, "params_trim.png");
  TwndParamsDespike despike(TDespikeParams{}, prompts, nullptr);
  save(despike, "params_despike.png");
  TwndParamsRandomSample sample(TRandomSampleParams{}, prompts, nullptr);
  save(sample, "params_random_sample.png");
}

}  // namespace
}  // namespace curvella::ui::test
