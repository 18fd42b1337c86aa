// The computation commands of the main window through their windows: every
// Modify dialog applies its operation with one undo step, the formula window
// adds and edits formula graphs, the random sample dialog adds "Sample", and
// the values of each window come back after a restart.
#include <functional>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "core/base/texts.h"
#include "core/chart/chart.h"
#include "core/undo/history.h"
#include "ui/controls/float_edit.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/range_frame.h"
#include "ui/dialogs/formula_window.h"
#include "ui/dialogs/params_despike.h"
#include "ui/dialogs/params_misc.h"
#include "ui/dialogs/params_norm.h"
#include "ui/dialogs/params_offset.h"
#include "ui/dialogs/params_random_sample.h"
#include "ui/dialogs/params_scale.h"
#include "ui/dialogs/params_trim.h"
#include "window_world.h"

namespace curvella::ui::test {
namespace {

// Returns the dialog as T. If another class came up, it records a failure naming that class and
// returns null.
template <class T>
T* As(QDialog* dlg) {
  auto* d = qobject_cast<T*>(dlg);
  EXPECT_NE(d, nullptr) << "another window came up: " << dlg->metaObject()->className();
  return d;
}

// Keys to the focused field of the dialog.
void Key(QDialog* dlg, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // The dialog's keys work once it is the active window, as for a user.
  for (int i = 0; i < 100 && QApplication::activeWindow() != dlg; ++i) {
    // Tries up to 100 times, 10 ms apart, before giving up on activating the dialog.
    dlg->activateWindow();
    QTest::qWait(10);
  }
  EXPECT_EQ(QApplication::activeWindow(), dlg);
  QWidget* w = QApplication::focusWidget();
  // The key goes to the focused widget only when it lies inside the dialog; otherwise it goes to
  // the dialog itself.
  QTest::keyClick(w && dlg->isAncestorOf(w) ? w : dlg, key, mods);
}

// Selecting everything first makes the typed text replace the value rather than add to it.
void Retype(TKavFloatEdit* edit, const char* text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromLatin1(text));
}

// Each case drives one Modify dialog on a graph of 5 points with y = 2x and checks the arrays
// after OK. A single undo must then restore both arrays, which shows the operation was one undo
// step.
TEST(CalcCommands, EveryModifyDialogAppliesItsOperationAndOneUndoRestores) {
  struct Case {
    const char* action;
    std::function<void(QDialog*)> drive;  // ends with OK
    TValueArray x, y;                     // of a graph x = 0..4, y = 2x
  };
  const Case cases[] = {
      {"actnModOffset",
       [](QDialog* d) {
         Key(d, Qt::Key_F9);  // along Y
         // Adding 10 to every Y turns 0, 2, 4, 6, 8 into 10, 12, 14, 16, 18.
         Retype(As<TwndParamsOffset>(d)->ValueEdit(), "10");
         Key(d, Qt::Key_Return);
       },
       {0, 1, 2, 3, 4}, {10, 12, 14, 16, 18}},
      {"actnModScale",
       [](QDialog* d) {
         Key(d, Qt::Key_F9);
         // Multiplying Y by 3 gives 0, 6, 12, 18, 24.
         Retype(As<TwndParamsScale>(d)->FactorEdit(), "3");
         Key(d, Qt::Key_Return);
       },
       {0, 1, 2, 3, 4}, {0, 6, 12, 18, 24}},
      {"actnModNormalize",
       [](QDialog* d) {
         // Dividing by the largest Y, 8, gives 0, 0.25, 0.5, 0.75, 1.
         Key(d, Qt::Key_F9);
         Key(d, Qt::Key_Return);  // by the maximum
       },
       {0, 1, 2, 3, 4}, {0, 0.25, 0.5, 0.75, 1}},
      {"actnModFlip",
       [](QDialog* d) {
         // The expected arrays are x' = 10 − x in ascending order: x = 4 with y = 8 becomes 6, and
         // x = 0 with y = 0 becomes 10.
         Retype(As<TwndParamsMisc>(d)->ValueEdit(), "10");
         Key(d, Qt::Key_Return);  // along X
       },
       {6, 7, 8, 9, 10}, {8, 6, 4, 2, 0}},
      {"actnModInverse",
       [](QDialog* d) {
         Key(d, Qt::Key_F9);
         // The expected Y is 8 / y: 2, 4, 6, 8 give 4, 2, 8/6, 1. The point with y = 0 is gone, so
         // x starts at 1.
         Retype(As<TwndParamsMisc>(d)->ValueEdit(), "8");
         Key(d, Qt::Key_Return);
       },
       {1, 2, 3, 4}, {4, 2, 8.0 / 6, 1}},
      {"actnModDespike",
       [](QDialog* d) {
         // Selects the second kind. Limits of −100 and 100 enclose every Y, so nothing changes.
         As<TwndParamsDespike>(d)->KindGroup()->Item(1)->click();
         Retype(As<TwndParamsDespike>(d)->MaxEdit(), "100");
         Retype(As<TwndParamsDespike>(d)->MinEdit(), "-100");
         Key(d, Qt::Key_Return);  // everything inside: nothing changes
       },
       {0, 1, 2, 3, 4}, {0, 2, 4, 6, 8}},
      {"actnModTrim",
       [](QDialog* d) {
         // The expected result drops only the point at x = 0, leaving x = 1 to 4.
         Retype(As<TwndParamsTrim>(d)->Side(0).Value, "0.9");
         Key(d, Qt::Key_Return);
       },
       {1, 2, 3, 4}, {2, 4, 6, 8}},
  };
  // A fresh world for each case, so each undo history starts without the previous case's steps.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    TWindowWorld world;
    world.Start();
    TGraph* g = world.AddGraph("g", 5, 2);
    const TValueArray x0 = g->ValuesX(), y0 = g->ValuesY();
    OnNextDialog(c.drive);
    ASSERT_TRUE(world.W().ExecuteAction(c.action));
    EXPECT_TRUE(world.Prompts.Errors.empty()) << world.Prompts.Errors.front();
    EXPECT_EQ(g->ValuesX(), c.x);
    ASSERT_EQ(g->ValuesY().size(), c.y.size());
    // Compared within rounding, since values such as 8.0 / 6 are not exact.
    for (size_t i = 0; i < c.y.size(); ++i) EXPECT_DOUBLE_EQ(g->ValuesY()[i], c.y[i]) << i;
    ASSERT_TRUE(world.W().ExecuteAction("actnEditUndo"));
    EXPECT_EQ(g->ValuesX(), x0);
    EXPECT_EQ(g->ValuesY(), y0);
  }
}

// Each key is sent to the focused widget after the chart page takes focus, falling back to the
// main window. The handler records the class that opened and rejects it.
TEST(CalcCommands, DefaultKeysOpenTheirWindows) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    const char* window;
  };
  const Case cases[] = {
      {Qt::Key_T, Qt::NoModifier, "curvella::ui::TwndParamsTrim"},
      {Qt::Key_Plus, Qt::KeypadModifier, "curvella::ui::TwndParamsOffset"},
      {Qt::Key_Asterisk, Qt::KeypadModifier, "curvella::ui::TwndParamsScale"},
      {Qt::Key_Slash, Qt::KeypadModifier, "curvella::ui::TwndParamsNorm"},
      {Qt::Key_E, Qt::ControlModifier, "curvella::ui::TwndFormula"},
  };
  TWindowWorld world;
  world.Start();
  world.AddGraph("g");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    QString opened;
    OnNextDialog([&](QDialog* d) {
      opened = QString::fromLatin1(d->metaObject()->className());
      d->reject();
    });
    world.Page().Widget()->setFocus();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &world.W();
    QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
    QApplication::sendEvent(target, &press);
    // Waits up to 100 pumps of 10 ms for the dialog.
    for (int i = 0; i < 100 && opened.isEmpty(); ++i) Pump(10);
    EXPECT_EQ(opened, QString::fromLatin1(c.window));
  }
}

// With no graph, the Scale command opens no dialog. With a graph, Cancel leaves Y unchanged and
// adds no Scale undo step.
TEST(CalcCommands, CancelChangesNothingAndAnEmptyDiagramOpensNoDialog) {
  TWindowWorld world;
  world.Start();
  bool opened = false;
  OnNextDialog([&](QDialog* d) {
    opened = true;
    d->reject();
  });
  world.W().ExecuteAction("actnModScale");
  Pump(50);
  EXPECT_FALSE(opened) << "no graphs: nothing happens";
  TGraph* g = world.AddGraph("g", 5, 2);
  const TValueArray y0 = g->ValuesY();
  ASSERT_TRUE(world.W().ExecuteAction("actnModScale"));
  EXPECT_TRUE(opened);
  EXPECT_EQ(g->ValuesY(), y0);
  const TKavUndoCommand* last = world.App->History.UndoCommand();
  // An empty history also passes.
  EXPECT_TRUE(!last || last->Title() != Txt("Undo_Scale")) << "no undo step for a cancelled operation";
}

// The bottom axis is set to 2.2 to 6.8, and the page must report that range after a repaint.
// Trimming both sides to the visible range keeps x = 2 to 7.
TEST(CalcCommands, TrimToTheVisibleXOfTheChart) {
  TWindowWorld world;
  world.Start();
  TGraph* g = world.AddGraph("g", 10);  // x = 0..9
  world.Plot().Chart().BottomAxis.SetMinMax(2.2, 6.8);
  world.Plot().Chart().Changed();
  world.Page().Repaint();
  Pump(50);
  const TVisibleRange visible = world.Page().VisibleRangeX();
  ASSERT_DOUBLE_EQ(visible.Min, 2.2);
  ASSERT_DOUBLE_EQ(visible.Max, 6.8);
  OnNextDialog([](QDialog* d) {
    auto* trim = As<TwndParamsTrim>(d);
    Key(d, Qt::Key_F9);  // the right side too
    trim->Side(0).Visible->setChecked(true);
    trim->Side(1).Visible->setChecked(true);
    Key(d, Qt::Key_Return);
  });
  ASSERT_TRUE(world.W().ExecuteAction("actnModTrim"));
  // Beyond each edge the nearest point stays; a tie keeps the one to the right.
  EXPECT_EQ(g->ValuesX(), (TValueArray{2, 3, 4, 5, 6, 7}));
  // Panel 2 of the status bar shows the new point count, 6.
  EXPECT_EQ(world.W().PanelText(2), QStringLiteral(" Points: 6"));
}

// Return adds a line in the code editor and Ctrl+Return confirms. Step 25 gives X = 0, 25, 50, 75,
// 100, and a = 2 gives Y = 2X. The expected title is the expression of the Y line.
TEST(CalcCommands, FormulaAddWithCtrlEnterAndEditWithUndo) {
  TWindowWorld world;
  world.Start();
  OnNextDialog([](QDialog* d) {
    auto* f = As<TwndFormula>(d);
    EXPECT_EQ(d->windowTitle().toStdString(), Txt("FormulaEditor_Add"));
    EXPECT_EQ(f->CodeEdit()->toPlainText(), QStringLiteral("Y_max = 100;\nY = sin(X/50 * pi) * rnd(Y_max)"));
    f->CodeEdit()->setFocus();
    f->CodeEdit()->selectAll();
    QTest::keyClicks(f->CodeEdit(), QStringLiteral("a = 2;"));
    Key(d, Qt::Key_Return);  // a new line, not OK
    QTest::keyClicks(f->CodeEdit(), QStringLiteral("Y = a*X"));
    Retype(f->RangeFrame()->StepEdit(), "25");
    Key(d, Qt::Key_Return, Qt::ControlModifier);
  });
  ASSERT_TRUE(world.W().ExecuteAction("actnAddFormula"));
  ASSERT_EQ(world.Plot().GraphCount(), 1u);
  TGraph* g = world.Plot().GraphAt(0);
  EXPECT_EQ(g->Kind, TGraphKind::Formula);
  EXPECT_EQ(g->Title(), "a*X");
  EXPECT_EQ(g->ValuesX(), (TValueArray{0, 25, 50, 75, 100}));
  EXPECT_EQ(g->ValuesY(), (TValueArray{0, 50, 100, 150, 200}));

  OnNextDialog([](QDialog* d) {
    auto* f = As<TwndFormula>(d);
    EXPECT_EQ(d->windowTitle().toStdString(), Txt("FormulaEditor_Edit"));
    EXPECT_EQ(f->CodeEdit()->toPlainText(), QStringLiteral("a = 2;\nY = a*X"));
    f->CodeEdit()->setPlainText(QStringLiteral("Y = -X"));
    // Three points over the same range give X = 0, 50, 100. Ctrl with the keypad Enter also
    // confirms.
    f->RangeFrame()->PointsEdit()->setValue(3);
    Key(d, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
  });
  ASSERT_TRUE(world.W().ExecuteAction("actnGrFormula"));
  EXPECT_EQ(g->Title(), "-X");
  EXPECT_EQ(g->ValuesX(), (TValueArray{0, 50, 100}));
  EXPECT_EQ(g->ValuesY(), (TValueArray{0, -50, -100}));
  // One undo restores the earlier formula's title and its five points.
  ASSERT_TRUE(world.W().ExecuteAction("actnEditUndo"));
  EXPECT_EQ(g->Title(), "a*X");
  EXPECT_EQ(g->ValuesY().size(), 5u);
}

// A formula that cannot be computed over its range keeps the window open with
// the message naming the X, for a fix; an edit that fails keeps the old formula.
TEST(CalcCommands, AFormulaThatFailsKeepsItsWindowOpen) {
  // From −5 to 5 in steps of 1, ln(X) fails at the first X, −5. The window stays open and no graph
  // is added. ln(X + 6) then gives 11 points, −5 to 5 inclusive.
  TWindowWorld world;
  world.Start();
  OnNextDialog([&](QDialog* d) {
    auto* f = As<TwndFormula>(d);
    f->CodeEdit()->setPlainText(QStringLiteral("Y = ln(X)"));
    Retype(f->RangeFrame()->MinEdit(), "-5");
    Retype(f->RangeFrame()->MaxEdit(), "5");
    Retype(f->RangeFrame()->StepEdit(), "1");
    Key(d, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(world.Prompts.Errors,
              (std::vector<std::string>{"The formula cannot be computed at X = -5: Invalid floating point operation"}));
    EXPECT_EQ(world.Plot().GraphCount(), 0u);
    f->CodeEdit()->setPlainText(QStringLiteral("Y = ln(X + 6)"));
    Key(d, Qt::Key_Return, Qt::ControlModifier);
  });
  ASSERT_TRUE(world.W().ExecuteAction("actnAddFormula"));
  ASSERT_EQ(world.Plot().GraphCount(), 1u);
  TGraph* g = world.Plot().GraphAt(0);
  EXPECT_EQ(g->Title(), "ln(X + 6)");
  EXPECT_EQ(g->ValuesY().size(), 11u);

  world.Prompts.Errors.clear();
  // 1/X fails at X = 0. Rejecting afterwards leaves the earlier title, points and code unchanged.
  OnNextDialog([&](QDialog* d) {
    auto* f = As<TwndFormula>(d);
    f->CodeEdit()->setPlainText(QStringLiteral("Y = 1/X"));
    Key(d, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(world.Prompts.Errors,
              (std::vector<std::string>{"The formula cannot be computed at X = 0: Floating point division by zero"}));
    d->reject();
  });
  ASSERT_TRUE(world.W().ExecuteAction("actnGrFormula"));
  EXPECT_EQ(g->Title(), "ln(X + 6)");
  EXPECT_EQ(g->ValuesY().size(), 11u);
  EXPECT_EQ(g->FormulaParams->Code, "Y = ln(X + 6)");
}

// Preview counts what OK then does; a changed value takes the old count away.
TEST(CalcCommands, RemoveSpikesPreviewCountsWhatOkReplaces) {
  // The label that Preview fills must name the number of points the later OK changes, out of 40.
  TWindowWorld world;
  world.Start();
  TGraph* g = world.AddGraph("g", 40, 2);
  const TValueArray before = g->ValuesY();
  world.Prompts.YesNo = true;
  std::string shown;
  OnNextDialog([&](QDialog* d) {
    auto* w = As<TwndParamsDespike>(d);
    ASSERT_TRUE(w->PreviewButton()->isVisible());
    w->PreviewButton()->click();
    EXPECT_TRUE(g->ValuesY() == before) << "a preview changes nothing";
    shown = w->PreviewLabel()->text().toStdString();
    // Typing without selecting appends to the text. The value changes, which must empty the
    // preview label.
    QTest::keyClicks(w->MaxEdit(), QStringLiteral("1"));
    EXPECT_TRUE(w->PreviewLabel()->text().isEmpty());
    Retype(w->MaxEdit(), "0.5");
    Key(d, Qt::Key_Return);
  });
  ASSERT_TRUE(world.W().ExecuteAction("actnModDespike"));
  size_t changed = 0;
  for (size_t i = 0; i < before.size(); ++i) changed += g->ValuesY()[i] != before[i];
  EXPECT_GT(changed, 0u);
  EXPECT_EQ(shown, "Remove Spikes would replace " + std::to_string(changed) + " of 40 points.");
}

// Fifty points with X running from 0 to 100 and every Y within 0 to 100.
TEST(CalcCommands, RandomSampleIsAddedAsSample) {
  TWindowWorld world;
  world.Start();
  OnNextDialog([](QDialog* d) {
    auto* r = As<TwndParamsRandomSample>(d);
    r->RangeFrame()->PointsEdit()->setValue(50);
    Key(d, Qt::Key_Return);
  });
  ASSERT_TRUE(world.W().ExecuteAction("actnAddRandom"));
  ASSERT_EQ(world.Plot().GraphCount(), 1u);
  const TGraph* g = world.Plot().GraphAt(0);
  EXPECT_EQ(g->Title(), "Sample");
  ASSERT_EQ(g->ValuesX().size(), 50u);
  EXPECT_EQ(g->ValuesX().front(), 0);
  // Compared within rounding, since the last X is derived from the range and the point count.
  EXPECT_DOUBLE_EQ(g->ValuesX().back(), 100);
  for (double y : g->ValuesY()) {
    EXPECT_GE(y, 0);
    EXPECT_LE(y, 100);
  }
}

// What each window shows after the program was closed and started again.
TEST(CalcCommands, ConfirmedValuesComeBackAfterARestart) {
  // Each case changes a window and accepts it. The world is then stopped and started again, and
  // the reopened window must show the confirmed value.
  struct Case {
    const char* action;
    std::function<void(QDialog*)> change;  // then OK
    std::function<void(QDialog*)> check;   // on the window of the next run
  };
  const Case cases[] = {
      {"actnModOffset", [](QDialog* d) { Key(d, Qt::Key_F8); Key(d, Qt::Key_F8); },  // average -> Y max
       [](QDialog* d) { EXPECT_EQ(As<TwndParamsOffset>(d)->QuantityGroup()->Index(), 0); }},
      {"actnModScale", [](QDialog* d) { Retype(As<TwndParamsScale>(d)->FactorEdit(), "2.5"); },
       [](QDialog* d) { EXPECT_EQ(As<TwndParamsScale>(d)->FactorEdit()->Value(), 2.5); }},
      {"actnModNormalize", [](QDialog* d) { Retype(As<TwndParamsNorm>(d)->ValueEdit(), "4"); },
       [](QDialog* d) { EXPECT_EQ(As<TwndParamsNorm>(d)->Params().Value, 4); EXPECT_FALSE(As<TwndParamsNorm>(d)->Params().PerMaximum); }},
      {"actnModFlip", [](QDialog* d) { Key(d, Qt::Key_F9); },
       [](QDialog* d) { EXPECT_EQ(As<TwndParamsMisc>(d)->Params().Direction, TDirection::AlongY); }},
      {"actnModInverse", [](QDialog* d) { Retype(As<TwndParamsMisc>(d)->ValueEdit(), "3"); },
       [](QDialog* d) { EXPECT_EQ(As<TwndParamsMisc>(d)->Params().Value, 3); EXPECT_EQ(As<TwndParamsMisc>(d)->Params().Direction, TDirection::AlongX); }},
      {"actnModDespike", [](QDialog* d) { As<TwndParamsDespike>(d)->KindGroup()->Item(1)->click(); },
       [](QDialog* d) { EXPECT_EQ(As<TwndParamsDespike>(d)->Params().Kind, 1); }},
      {"actnModTrim", [](QDialog* d) { Key(d, Qt::Key_F9); Retype(As<TwndParamsTrim>(d)->Side(1).Value, "3.5"); },
       [](QDialog* d) { EXPECT_TRUE(As<TwndParamsTrim>(d)->Params().TrimRight); EXPECT_EQ(As<TwndParamsTrim>(d)->Params().ValueRight, 3.5); }},
      {"actnAddRandom", [](QDialog* d) { Retype(As<TwndParamsRandomSample>(d)->MaxYEdit(), "7"); },
       [](QDialog* d) { EXPECT_EQ(As<TwndParamsRandomSample>(d)->Params().YMax, 7); }},
      {"actnAddFormula",
       [](QDialog* d) {
         // Only the point count is set, so after the restart the range must come back counting
         // points, not using a step.
         As<TwndFormula>(d)->CodeEdit()->setPlainText(QStringLiteral("k = 3;\nY = k*X"));
         As<TwndFormula>(d)->RangeFrame()->PointsEdit()->setValue(11);
       },
       [](QDialog* d) {
         auto* f = As<TwndFormula>(d);
         EXPECT_EQ(f->CodeEdit()->toPlainText(), QStringLiteral("k = 3;\nY = k*X"));
         EXPECT_EQ(f->RangeFrame()->GetRange().Points, 11);
         EXPECT_FALSE(f->RangeFrame()->GetRange().UseStep);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    TWindowWorld world;
    world.Start();
    world.AddGraph("g", 5, 2);
    OnNextDialog([&](QDialog* d) {
      c.change(d);
      // Accepted directly, so the case's change alone decides what is confirmed.
      d->accept();
    });
    ASSERT_TRUE(world.W().ExecuteAction(c.action));
    // Stop and Start are the restart. A graph is added again because the windows open only when a
    // graph exists.
    world.Stop();
    world.Start();
    world.AddGraph("g", 5, 2);
    OnNextDialog([&](QDialog* d) {
      c.check(d);
      d->reject();
    });
    ASSERT_TRUE(world.W().ExecuteAction(c.action));
  }
}

// Factor 9 is typed and then cancelled. After Stop, PARAMS_SCALE in the settings file must have no
// Value, so the read falls back to "none".
TEST(CalcCommands, ValuesShownAtCancelAreNotWrittenUntilAnOK) {
  TWindowWorld world;
  world.Start();
  world.AddGraph("g");
  OnNextDialog([](QDialog* d) {
    Retype(As<TwndParamsScale>(d)->FactorEdit(), "9");
    d->reject();
  });
  world.W().ExecuteAction("actnModScale");
  world.Stop();
  const TPropSaver settings(world.SettingsFile(), true);
  EXPECT_EQ(settings.ReadString("PARAMS_SCALE", "Value", "none"), "none");
}

}  // namespace
}  // namespace curvella::ui::test
