// Shortcut codes and Qt keys, the command table, and keyboard dispatch in the main window.
#include <QAction>
#include <QApplication>
#include <set>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "core/settings/shortcut_table.h"
#include "ui/app/action_table.h"
#include "ui/app/key_codes.h"
#include "ui/dialogs/graphs_select.h"
#include "ui/tools/graphs_visibility.h"
#include "window_world.h"

namespace curvella::ui::test {
namespace {

// ---- codes ---------------------------------------------------------------------

TEST(ShortCutCodes, QtKeysMapToTheStoredCodes) {
  // Each case pairs a Qt key and its modifiers with the stored code that ShortCutFromKey must
  // return for them.
  struct TCase {
    int key;
    Qt::KeyboardModifiers mods;
    TShortCut code;
  };
  // A default-constructed Qt::KeyboardModifiers is empty, so `none` stands for a key pressed
  // alone.
  const Qt::KeyboardModifiers none, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier,
                                    num = Qt::KeypadModifier;
  // In this table, Shift adds 8192, Ctrl adds 16384 and Alt adds 32768 to the key's own code:
  // Delete is 46 and Shift+Delete 8238, while Ctrl+Insert is 16429, Ctrl+Shift+Insert 24621 and
  // Ctrl+Alt+Insert 49197. Ctrl+Backtab maps to the same code as Ctrl+Shift+Backtab, 24585, which
  // is Ctrl+Tab's 16393 plus 8192. A bare modifier key such as Shift maps to 0.
  const TCase cases[] = {
      {Qt::Key_N, ctrl, 16462},          {Qt::Key_Delete, none, 46},          {Qt::Key_Delete, shift, 8238},
      {Qt::Key_Insert, ctrl, 16429},     {Qt::Key_Insert, ctrl | shift, 24621}, {Qt::Key_Insert, ctrl | alt, 49197},
      {Qt::Key_V, ctrl | alt, 49238},    {Qt::Key_Backspace, alt, 32776},     {Qt::Key_F2, shift, 8305},
      {Qt::Key_F2, none, 113},           {Qt::Key_T, none, 84},               {Qt::Key_Plus, num, 107},
      {Qt::Key_Asterisk, num, 106},      {Qt::Key_Slash, num, 111},           {Qt::Key_Plus, ctrl | num, 16491},
      {Qt::Key_Minus, alt | num, 32877}, {Qt::Key_Slash, ctrl | num, 16495}, {Qt::Key_Equal, ctrl, 16571},
      {Qt::Key_Equal, alt, 32955},       {Qt::Key_Tab, ctrl, 16393},          {Qt::Key_Backtab, ctrl | shift, 24585},
      {Qt::Key_Backtab, ctrl, 24585},    {Qt::Key_A, shift, 8257},            {Qt::Key_5, num, 0x65},
      {Qt::Key_Shift, shift, 0},
  };
  // The key's text goes into a failing case's message, so the failing key can be told apart from
  // the others.
  for (const TCase& c : cases)
    EXPECT_EQ(ShortCutFromKey(c.key, c.mods), c.code) << QKeySequence(c.key).toString().toStdString();
}

// Each default code goes to a Qt key sequence and back, and must come out unchanged.
TEST(ShortCutCodes, EveryDefaultCodeSurvivesTheTripThroughAQtKey) {
  // A predicate that accepts every name keeps the whole default table, so the size check counts
  // all of it.
  const auto table = LoadDefaultShortCuts([](const std::string&) { return true; });
  ASSERT_EQ(table.size(), 50u);
  for (const auto& e : table) {
    const QKeySequence seq = KeySequenceFromShortCut(e.ShortCut);
    // An empty sequence is a code that KeySequenceFromShortCut could not turn into a key, and
    // seq[0] below would then have nothing to read.
    ASSERT_FALSE(seq.isEmpty()) << e.Action;
    const QKeyCombination k = seq[0];
    EXPECT_EQ(ShortCutFromKey(k.key(), k.keyboardModifiers()), e.ShortCut) << e.Action;
  }
  // 16491 is Ctrl (16384) plus the keypad plus key (107 in the table above), so its text names the
  // keypad key.
  EXPECT_EQ(ShortCutText(16491), QStringLiteral("Ctrl+Num +"));
  EXPECT_EQ(ShortCutText(24643), QStringLiteral("Ctrl+Shift+C"));
}

// ---- the command table -------------------------------------------------------------

TEST(ActionTable, NamesAreUniqueAndEveryDefaultShortcutNamesACommand) {
  // insert().second is false for a name seen before, so each duplicate name fails once.
  std::set<std::string> names;
  for (const auto& a : ActionTable()) EXPECT_TRUE(names.insert(a.Name).second) << a.Name;
  // This time the predicate keeps only names that FindActionDef knows. The count of 50 then shows
  // that every default shortcut names an existing command.
  EXPECT_EQ(LoadDefaultShortCuts([](const std::string& n) { return FindActionDef(n) != nullptr; }).size(), 50u);
  // FindActionDef is dereferenced without a null check, so a missing command crashes this test
  // instead of failing it.
  EXPECT_EQ(FindActionDef("actnPlotQuot")->Tag, 3);
  EXPECT_STREQ(FindActionDef("actnResSelectNextPlot")->Category, "Reserved");
}

// ---- dispatch in the window --------------------------------------------------------

class MainWindowKeys : public ::testing::Test {
protected:
  // The window is activated and made the active window before any key is pressed, so window-wide
  // shortcuts take the keys as they would for a user. Graph "alpha" gives Delete and Copy
  // something to act on.
  void SetUp() override {
    world.Start();
    world.W().activateWindow();
    QApplication::setActiveWindow(&world.W());
    graph = world.AddGraph("alpha");
  }
  // Delivers a key press to the widget that has the focus, as the platform would.
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // With no focused widget, the press goes to the main window itself.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &world.W();
    // A press followed by its release mirrors a real keystroke. Pump then runs whatever the press
    // queued.
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &release);
    Pump();
  }
  TWindowWorld world;
  TGraph* graph = nullptr;
};

// The first Ctrl+Tab happens while only one diagram exists, so it has nowhere to go. It must still
// leave the window in a usable state.
TEST_F(MainWindowKeys, DefaultShortcutsRunTheirCommands) {
  world.Page().Widget()->setFocus();
  Press(Qt::Key_Tab, Qt::ControlModifier);  // reserved: next diagram (only one)
  // actnDiagNew makes the new tab current, so the test goes back to tab 0 and gives the chart the
  // focus again before pressing.
  world.W().ExecuteAction("actnDiagNew");
  world.W().Tabs()->setCurrentIndex(0);
  world.Page().Widget()->setFocus();
  Press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(world.W().Tabs()->currentIndex(), 1);
  Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(world.W().Tabs()->currentIndex(), 0);

  world.Page().ClearSelection();
  // Ctrl+Insert is Copy (16429 in the table above). With no line selected, the chart is copied as
  // an image, and both the status text and the clipboard image show it.
  Press(Qt::Key_Insert, Qt::ControlModifier);  // Copy: no line selected, so the chart as an image
  EXPECT_EQ(world.W().StatusInfoText(), QStringLiteral("Image has been copied to the clipboard"));
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());

  // Shift+Delete is bound to Cut, which is disabled. The graph is still there and no question was
  // asked, so the key did not fall through to the Delete entry.
  Press(Qt::Key_Delete, Qt::ShiftModifier);  // Cut: disabled, and Del's entry is not reached
  EXPECT_EQ(world.Plot().GraphCount(), 1u);
  EXPECT_TRUE(world.Prompts.Questions.empty());

  world.Prompts.YesNoCancelAnswer = TAnswer::No;
  // Answering No to the save question discards the modified project. The window is left with one
  // empty diagram.
  Press(Qt::Key_N, Qt::ControlModifier);  // New Project: asks to save the modified one
  EXPECT_EQ(world.Prompts.Questions.size(), 1u);
  EXPECT_EQ(world.W().Tabs()->count(), 1);
  EXPECT_TRUE(world.W().CurrentPlot()->IsEmpty());
}

// The spin box holds the line width, which is 1 here. With its text selected, Ctrl+C must copy
// that text and not the chart.
TEST_F(MainWindowKeys, CopyKeysInATextFieldStayInTheField) {
  auto* spin = world.W().findChild<QSpinBox*>(QStringLiteral("seLineWidth"));
  ASSERT_NE(spin, nullptr);
  QApplication::clipboard()->clear();
  spin->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), spin);
  spin->selectAll();
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1"));
  // An empty status text shows that the window's own Copy command did not run.
  EXPECT_TRUE(world.W().StatusInfoText().isEmpty());
  Press(Qt::Key_Delete);  // left to the field: no question, no deletion
  EXPECT_TRUE(world.Prompts.Questions.empty());
  EXPECT_EQ(world.Plot().GraphCount(), 1u);
  world.Page().ClearSelection();
  // The selection was cleared first, so exactly one selected series proves that the window's
  // Select All handled Ctrl+A.
  Press(Qt::Key_A, Qt::ControlModifier);  // not among the field's keys: Select All runs
  EXPECT_EQ(world.Plot().Chart().SelectedSeries().size(), 1u);
}

TEST_F(MainWindowKeys, DelOnTheChartAsksToDeleteTheCurrentGraph) {
  world.Page().Widget()->setFocus();
  world.Prompts.YesNo = false;
  Press(Qt::Key_Delete);
  EXPECT_EQ(world.Prompts.Questions.size(), 1u);
}

TEST_F(MainWindowKeys, AKeyOfADisabledCommandDoesNotFallThrough) {
  // The fixture's window is destroyed so that only the window built below takes key events.
  world.Window.reset();
  // Both Cut and Delete are bound to code 46, the plain Delete key. Cut is disabled, so this
  // checks that a disabled first match swallows the key.
  TWindowWorld other("[SHORTCUTS]\r\nactnEditCut=46\r\nactnEditDelete=46\r\n");
  other.Start();
  other.AddGraph("x");
  other.W().activateWindow();
  QApplication::setActiveWindow(&other.W());
  other.Page().Widget()->setFocus();
  // The event is sent directly instead of through Press, because Press works on the fixture's
  // world, whose window is gone.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget(), &press);
  Pump();
  EXPECT_TRUE(other.Prompts.Questions.empty());
  EXPECT_EQ(other.Plot().GraphCount(), 1u);
}

// The main window's selection keys, pressed in the visibility window's list,
// act on the list's checks, not on the chart's selection.
TEST_F(MainWindowKeys, SelectionKeysInTheVisibilityListWorkOnItsEntries) {
  // A second graph lets invert, all and none each produce a result that can be told apart.
  TGraph* beta = world.AddGraph("beta");
  world.W().ExecuteAction("actnGrVisibility");
  auto* wnd = world.W().findChild<TwndGraphsVisibility*>();
  ASSERT_NE(wnd, nullptr);
  // The visibility window becomes the active one, so the keys are pressed inside it and not inside
  // the main window.
  QApplication::setActiveWindow(wnd->window());
  wnd->List()->setFocus();
  Pump();
  ASSERT_EQ(QApplication::focusWidget(), wnd->List());
  world.Page().ClearSelection();

  // Both lines start visible, so inverting hides both of them.
  Press(Qt::Key_A, Qt::AltModifier);  // invert: both hidden
  EXPECT_FALSE(graph->Series().Visible);
  EXPECT_FALSE(beta->Series().Visible);
  Press(Qt::Key_A, Qt::ControlModifier);  // all shown
  EXPECT_TRUE(graph->Series().Visible);
  EXPECT_TRUE(beta->Series().Visible);
  // The chart selection was cleared before the presses, so it is still empty here. That shows
  // Ctrl+A stayed with the list.
  EXPECT_TRUE(world.Plot().Chart().SelectedSeries().empty()) << "the chart's Select All did not run";
  Press(Qt::Key_A, Qt::ShiftModifier);  // none
  EXPECT_FALSE(graph->Series().Visible);
  EXPECT_FALSE(beta->Series().Visible);
}

// The keys are sent straight to the dialog's list from inside the OnNextDialog handler, which runs
// while the Select dialog is open.
TEST_F(MainWindowKeys, SelectionKeysWorkInTheGraphSelectionList) {
  world.AddGraph("beta");
  world.AddGraph("gamma");
  world.Page().ClearSelection();
  std::vector<Qt::CheckState> afterAll, afterInvert;
  OnNextDialog([&](QDialog* dlg) {
    QListWidget* list = static_cast<TwndGraphsSelect*>(dlg)->List();
    list->setFocus();
    auto press = [&](Qt::KeyboardModifiers mods) {
      QKeyEvent e(QEvent::KeyPress, Qt::Key_A, mods);
      QApplication::sendEvent(list, &e);
    };
    auto states = [&] {
      std::vector<Qt::CheckState> out;
      for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->checkState());
      return out;
    };
    // Ctrl+A checks all three. After item 1 is unchecked the state is {checked, unchecked,
    // checked}, and Alt+A turns it into {unchecked, checked, unchecked}.
    press(Qt::ControlModifier);
    afterAll = states();
    list->item(1)->setCheckState(Qt::Unchecked);
    press(Qt::AltModifier);
    afterInvert = states();
    press(Qt::ShiftModifier);
    // Gamma is ticked again only when Shift+A really cleared every check. Otherwise the final
    // selection holds something other than gamma alone, and the test fails.
    if (states() == std::vector<Qt::CheckState>(3, Qt::Unchecked)) list->item(2)->setCheckState(Qt::Checked);
    dlg->accept();
  });
  world.W().ExecuteAction("actnEditSelect");
  EXPECT_EQ(afterAll, std::vector<Qt::CheckState>(3, Qt::Checked));
  EXPECT_EQ(afterInvert, (std::vector<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
  // Shift+A cleared every check; only gamma was ticked again.
  ASSERT_EQ(world.Plot().Chart().SelectedSeries().size(), 1u);
  // Graph index 2 is gamma, the third one added.
  EXPECT_EQ(world.Plot().Chart().SelectedSeries()[0], &world.Plot().GraphAt(2)->Series());
}

}  // namespace
}  // namespace curvella::ui::test
