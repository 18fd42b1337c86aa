// The preferences window, the keyboard shortcuts setup, the advice on delimited
// files that read badly, and keys typed into text fields of the main window.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "core/settings/prop_saver.h"
#include "core/settings/settings_sections.h"
#include "ui/app/action_table.h"
#include "ui/app/key_codes.h"
#include "ui/app/recent_list.h"
#include "ui/chart/chart_tools.h"
#include "ui/chart/chart_view.h"
#include "ui/controls/executable_filter.h"
#include "ui/controls/shortcut_edit.h"
#include "ui/dialogs/keyboard_setup.h"
#include "ui/dialogs/preferences.h"
#include "window_world.h"

namespace curvella::ui::test {
namespace {

// Reads the whole file in binary mode, so line endings such as CR LF stay as they are and two
// reads can be compared byte for byte.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sends the press and the release straight to the target with sendEvent, which is synchronous, so
// the key reaches this widget whatever the application's focus is. Pump() then runs, as after
// other actions in these tests.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(target, &release);
  Pump();
}

// ---- keys in text fields -------------------------------------------------------

TEST(MainWindowTextFields, PrintableKeysGoToTheFieldAndCommandKeysStill) {
  // The world is started and its main window made active, because Qt only fires window-wide
  // shortcuts for keys sent to the active window.
  TWindowWorld world;
  world.Start();
  QApplication::setActiveWindow(&world.W());
  world.AddGraph("alpha");
  // Found by object name, so renaming the line-width spin box breaks this lookup rather than the
  // behaviour under check.
  auto* spin = world.W().findChild<QSpinBox*>(QStringLiteral("seLineWidth"));
  ASSERT_NE(spin, nullptr);

  // On the chart "T" is Trim: its window opens.
  int dialogs = 0;
  // Counts each dialog and rejects it, so the modal loop returns and the test can go on.
  OnNextDialog([&](QDialog* d) {
    ++dialogs;
    d->reject();
  });
  world.Page().Widget()->setFocus();
  SendKey(QApplication::focusWidget(), Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
  // Trim's window may open after the key event has returned, so this waits up to 100 rounds of
  // Pump(10) and stops as soon as one dialog has appeared.
  for (int i = 0; i < 100 && dialogs == 0; ++i) Pump(10);
  EXPECT_EQ(dialogs, 1);

  // The dialog took the active window. Without this, the keys below would not reach the main
  // window's shortcuts at all, and the check would pass for the wrong reason.
  QApplication::setActiveWindow(&world.W());  // back from the dialog
  spin->setFocus();
  // If focus were elsewhere, the keys below could miss the field and the count would say nothing
  // about text fields.
  ASSERT_EQ(QApplication::focusWidget(), spin);
  // The hook's timer is held in a QPointer so it can be deleted once the keys are sent. An armed
  // hook would otherwise catch a dialog from a later step. If the timer is already gone, the
  // pointer is null and the delete does nothing.
  QPointer<QTimer> watch = OnNextDialog([&](QDialog* d) {
    ++dialogs;
    d->reject();
  });
  // Each key is a command elsewhere and also printable text: T, keypad plus and Shift+A. Inside
  // the field, each one must be taken as typing.
  SendKey(spin, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
  SendKey(spin, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));  // Offset elsewhere
  SendKey(spin, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));      // Select None elsewhere
  Pump(100);
  // Still 1 from the Trim window opened on the chart, so none of the three keys opened anything.
  EXPECT_EQ(dialogs, 1) << "a key typed into the field opened a window";
  delete watch;
  // No info box appeared either, so none of the keys reached a command through some other path.
  EXPECT_TRUE(world.Prompts.Infos.empty());

  // The selection is cleared first, so one selected series afterwards can only come from Ctrl+A.
  // The world holds the single graph "alpha", which gives a size of 1.
  world.Page().ClearSelection();
  // "\x01" is the text a terminal-style Ctrl+A produces, so the event looks like a real key press.
  SendKey(spin, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));  // Select All still runs
  EXPECT_EQ(world.Plot().Chart().SelectedSeries().size(), 1u);
}

// ---- keyboard setup window --------------------------------------------------------

std::vector<TSetupCommand> CommandsOf(const TwndCurvellaMain& w, const std::vector<std::string>& leaveOut = {}) {
  // Builds the window's command list from the action table, in table order, leaving out any name
  // in leaveOut. This stands in for a program that lacks those commands.
  std::vector<TSetupCommand> out;
  for (const auto& def : ActionTable()) {
    if (std::find(leaveOut.begin(), leaveOut.end(), def.Name) != leaveOut.end()) continue;
    QAction* a = w.Action(def.Name);
    // Caption, hint and icon come from the live QAction, so the setup window shows what the menus
    // show.
    out.push_back({def.Name, def.Category, a->property("caption").toString(), a->property("hint").toString(),
                   a->icon(), def.Tag});
  }
  return out;
}

// Each test gets a new world, started, with its main window active.
class KeyboardSetup : public ::testing::Test {
protected:
  void SetUp() override {
    world.Start();
    QApplication::setActiveWindow(&world.W());
  }
  // Opens a setup window over a copy of the current table and the reserved shortcuts. Errors are
  // collected into errors, and every yes/no question is answered yes, so no message box blocks the
  // test.
  std::unique_ptr<TwndKeyboardSetup> Window(const std::vector<std::string>& leaveOut = {}) {
    auto wnd = std::make_unique<TwndKeyboardSetup>(CommandsOf(world.W(), leaveOut), world.W().ShortCuts(),
                                                   ReservedShortCuts(), &world.W());
    wnd->ShowError = [this](const QString& m) { errors.push_back(m.toStdString()); };
    wnd->AskYesNo = [](const QString&) { return true; };
    return wnd;
  }
  TWindowWorld world;
  std::vector<std::string> errors;
};

// No shortcuts section has been written yet, so the built-in table is used. Two codes both name
// actnEditCopy, so one command can hold several keys.
TEST_F(KeyboardSetup, WithoutAShortcutsSectionTheDefaultSetRuns) {
  const auto& table = world.W().ShortCuts();
  EXPECT_EQ(table.size(), 50u);
  EXPECT_EQ(FindShortCut(table, 16462)->Action, "actnProjectNew");
  EXPECT_EQ(FindShortCut(table, 8238)->Action, "actnEditCut");
  EXPECT_EQ(FindShortCut(table, 16451)->Action, "actnEditCopy");
  EXPECT_EQ(FindShortCut(table, 16429)->Action, "actnEditCopy");
  // The menu text is derived from the same table: 16462 shows as "Ctrl+N".
  EXPECT_EQ(world.W().Action("actnProjectNew")->property("shortcutText").toString(), QStringLiteral("Ctrl+N"));
}

TEST_F(KeyboardSetup, CategoriesFindAndDescription) {
  auto wnd = Window();
  QComboBox* categories = wnd->Categories();
  // Row 0 is always "(All)". The other categories must already be sorted, and "Reserved" must
  // never be offered.
  EXPECT_EQ(categories->itemText(0), QStringLiteral("(All)"));
  QStringList shown;
  for (int i = 1; i < categories->count(); ++i) shown << categories->itemText(i);
  EXPECT_FALSE(shown.contains(QStringLiteral("Reserved")));
  QStringList sorted = shown;
  sorted.sort();
  EXPECT_EQ(shown, sorted);

  // "(All)": headings with their commands; a heading is never the selection.
  QListWidget* list = wnd->CommandList();
  ASSERT_GT(list->count(), 10);
  // With "(All)", row 0 is a heading: it carries no command name in UserRole, and the initial
  // selection skips it.
  EXPECT_TRUE(list->item(0)->data(Qt::UserRole).toString().isEmpty());
  EXPECT_FALSE(wnd->SelectedCommand().empty());
  EXPECT_NE(list->currentRow(), 0);
  // Reserved commands hold keys but are never listed for editing.
  for (int r = 0; r < list->count(); ++r) EXPECT_NE(list->item(r)->data(Qt::UserRole), QStringLiteral("actnResSelectNextPlot"));

  // The find text is trimmed and matched without regard to case. Every remaining row must contain
  // "project", and the first one becomes current.
  wnd->FindEdit()->setText(QStringLiteral("  PROJECT "));
  ASSERT_GT(list->count(), 0);
  for (int r = 0; r < list->count(); ++r) EXPECT_TRUE(list->item(r)->text().toLower().contains(QStringLiteral("project")));
  EXPECT_EQ(list->currentRow(), 0);

  wnd->FindEdit()->clear();
  // Returns true only when the command is in the list, which holds again once the filter is
  // cleared.
  ASSERT_TRUE(wnd->SelectCommand("actnProjectNew"));
  EXPECT_TRUE(wnd->DescriptionText()->text().contains(QStringLiteral("New Project")));
  // The description spans more than one line and names the caption. Its picture comes from the
  // action's icon.
  EXPECT_TRUE(wnd->DescriptionText()->text().contains(QChar('\n')));
  EXPECT_FALSE(wnd->DescriptionImage()->pixmap().isNull());
  ASSERT_EQ(wnd->AssignedList()->count(), 1);
  EXPECT_EQ(wnd->AssignedList()->item(0)->text(), QStringLiteral("Ctrl+N"));

  // With internal names on, the current row shows the name without its "actn" prefix.
  wnd->InternalNames()->setChecked(true);
  EXPECT_EQ(list->currentItem()->text(), QStringLiteral("ProjectNew"));
}

TEST_F(KeyboardSetup, CtrlTabInTheRecorderIsReservedAndCannotBeAssigned) {
  auto wnd = Window();
  wnd->show();
  ASSERT_TRUE(wnd->SelectCommand("actnDiagNew"));
  wnd->Recorder()->setFocus();
  // 16393 is the code the recorder reports for Ctrl+Tab. A reserved holder is shown in red
  // (#d00000), and Assign stays disabled.
  SendKey(wnd->Recorder(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(wnd->Recorder()->ShortCut(), 16393);
  EXPECT_EQ(wnd->Recorder()->text(), QStringLiteral("Ctrl+Tab"));
  EXPECT_TRUE(wnd->HolderCommand()->isVisible());
  EXPECT_EQ(wnd->HolderCommand()->text(), QStringLiteral("Select Next Plot"));
  EXPECT_TRUE(wnd->HolderCommand()->styleSheet().contains(QStringLiteral("#d00000")));
  EXPECT_FALSE(wnd->AssignButton()->isEnabled());
  // The recorder must take Ctrl+Tab as a key to record. If Qt used it to move focus, the key could
  // never be recorded.
  EXPECT_EQ(QApplication::focusWidget(), wnd->Recorder()) << "Ctrl+Tab is recorded, not a focus move";

  // Escape clears the recorded key rather than closing the window. The holder label and Assign go
  // back to their empty state.
  SendKey(wnd->Recorder(), Qt::Key_Escape, Qt::NoModifier);
  EXPECT_EQ(wnd->Recorder()->ShortCut(), 0);
  EXPECT_FALSE(wnd->HolderCommand()->isVisible());
  EXPECT_FALSE(wnd->AssignButton()->isEnabled());
}

TEST_F(KeyboardSetup, AssigningCtrlNMovesItAndOkRewritesTheSectionAndMenus) {
  // Registered before the action runs, because the setup window is modal and runs inside
  // ExecuteAction.
  OnNextDialog([](QDialog* dlg) {
    auto* wnd = qobject_cast<TwndKeyboardSetup*>(dlg);
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(wnd->SelectCommand("actnDiagNew"));
    wnd->Recorder()->SetShortCut(16462);
    // Held by another command: shown in blue, and it may be taken.
    EXPECT_TRUE(wnd->HolderCommand()->isVisibleTo(wnd));
    EXPECT_EQ(wnd->HolderCommand()->text(), QStringLiteral("New Project"));
    EXPECT_TRUE(wnd->HolderCommand()->styleSheet().contains(QStringLiteral("#0000c0")));
    EXPECT_TRUE(wnd->AssignButton()->isEnabled());
    wnd->AssignButton()->click();
    // After Assign, the recorder is cleared, ready for the next key.
    EXPECT_EQ(wnd->Recorder()->ShortCut(), 0);
    ASSERT_EQ(wnd->AssignedList()->count(), 1);
    EXPECT_EQ(wnd->AssignedList()->item(0)->text(), QStringLiteral("Ctrl+N"));
    // Del of Delete goes too.
    ASSERT_TRUE(wnd->SelectCommand("actnEditDelete"));
    wnd->AssignedList()->setCurrentRow(0);
    // Removes Del (code 46), the only key left on Delete, so the assigned list ends empty.
    wnd->DeleteShortCut();
    EXPECT_EQ(wnd->AssignedList()->count(), 0);
    dlg->accept();
  });
  // Returns after the modal window above has been accepted.
  ASSERT_TRUE(world.W().ExecuteAction("actnToolKeyboardShortcuts"));
  Pump();
  const auto& table = world.W().ShortCuts();
  EXPECT_EQ(FindShortCut(table, 16462)->Action, "actnDiagNew");
  EXPECT_EQ(FirstShortCut(table, "actnProjectNew"), 0);
  EXPECT_EQ(FindShortCut(table, 46), nullptr);
  // Worked count: 50 defaults. Moving Ctrl+N keeps the count at 50, and removing Del takes it to
  // 49.
  EXPECT_EQ(table.size(), 49u);
  EXPECT_EQ(world.W().Action("actnDiagNew")->property("shortcutText").toString(), QStringLiteral("Ctrl+N"));
  EXPECT_TRUE(world.W().Action("actnProjectNew")->property("shortcutText").toString().isEmpty());

  TPropSaver saver(world.SettingsFile(), true);
  const auto lines = saver.SectionLines(kSectionShortcuts);
  // One line per table entry, 49 in all. Ctrl+N is saved only under its new command.
  EXPECT_EQ(lines.size(), 49u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "actnDiagNew=16462"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "actnProjectNew=16462"), lines.end());

  // Ctrl+N now makes a diagram, and the next start reads the same table.
  QApplication::setActiveWindow(&world.W());
  world.Page().Widget()->setFocus();
  // Falls back to the main window if nothing has focus. The second tab is the diagram Ctrl+N made.
  SendKey(QApplication::focusWidget() ? QApplication::focusWidget() : &world.W(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(world.W().Tabs()->count(), 2);
  // Copied, since table refers into the running window and the restart is compared with these
  // values.
  const TKeyboardShortCutArray before = table;
  world.Stop();
  world.Start();
  EXPECT_EQ(world.W().ShortCuts(), before);
}

TEST_F(KeyboardSetup, CancelDropsEveryChange) {
  const std::string settingsBefore = FileText(world.SettingsFile());
  OnNextDialog([](QDialog* dlg) {
    auto* wnd = qobject_cast<TwndKeyboardSetup*>(dlg);
    // Set here because this window is made by the program, not by Window(), and ResetToDefault is
    // called next.
    wnd->AskYesNo = [](const QString&) { return true; };
    wnd->ResetToDefault();
    wnd->SelectCommand("actnDiagNew");
    wnd->Recorder()->SetShortCut(16462);
    wnd->AssignShortCut();
    dlg->reject();
  });
  const TKeyboardShortCutArray before = world.W().ShortCuts();
  world.W().ExecuteAction("actnToolKeyboardShortcuts");
  Pump();
  EXPECT_EQ(world.W().ShortCuts(), before);
  // Reset and assignment were both made and then rejected, so the table and the settings file must
  // match their state before, byte for byte.
  EXPECT_EQ(FileText(world.SettingsFile()), settingsBefore);
}

TEST_F(KeyboardSetup, ASavedConfigurationLoadsElsewhereWithoutUnknownCommands) {
  const std::string cfg = (world.Dir.Path() / "mine.cfg").string();
  TKeyboardShortCutArray saved;
  {
    // Scoped so this window is destroyed before the second one opens, leaving only the saved file
    // and the copied table.
    auto wnd = Window();
    wnd->SelectCommand("actnDiagNew");
    wnd->Recorder()->SetShortCut(16462);
    wnd->AssignShortCut();
    ASSERT_TRUE(wnd->SelectCommand("actnHelpAbout"));
    // F12 on About gives the saved file exactly one entry for a command the second window lacks.
    wnd->Recorder()->SetShortCut(ShortCutFromKey(Qt::Key_F12, Qt::NoModifier));
    wnd->AssignShortCut();
    // Returns the path directly instead of showing a file dialog.
    wnd->AskSaveFile = [&] { return QString::fromStdString(cfg); };
    wnd->SaveConfiguration();
    saved = wnd->Table();
  }
  ASSERT_TRUE(errors.empty());
  EXPECT_NE(FileText(cfg).find("[SHORTCUTS]"), std::string::npos);

  // Another installation whose program has no About command.
  auto other = Window({"actnHelpAbout"});
  other->AskLoadFile = [&] { return QString::fromStdString(cfg); };
  other->ResetToDefault();
  other->LoadConfiguration();
  // The entry for the unknown command is dropped without an error, and everything else loads.
  EXPECT_TRUE(errors.empty());
  TKeyboardShortCutArray expected;
  for (const auto& e : saved)
    if (e.Action != "actnHelpAbout") expected.push_back(e);
  EXPECT_EQ(other->Table(), expected);
  // The +1 proves that exactly one saved entry, F12 on About, was dropped.
  EXPECT_EQ(expected.size() + 1, saved.size());
}

TEST_F(KeyboardSetup, AConfigurationThatDoesNotReadKeepsTheTable) {
  // The first line of nul.cfg reads, but NUL and control bytes follow. foreign.cfg pairs an
  // unknown command with a value that is not a number.
  world.Dir.Write("nul.cfg", std::string("[SHORTCUTS]\r\nactnDiagNew=112\r\n") + std::string("\0\x01\x02", 3));
  world.Dir.Write("other.cfg", "[SOMETHING]\r\nx=1\r\n");
  world.Dir.Write("foreign.cfg", "[SHORTCUTS]\r\nactnTheirOwn=16462\r\nactnDiagNew=zero\r\n");
  const std::string files[] = {(world.Dir.Path() / "missing.cfg").string(), (world.Dir.Path() / "nul.cfg").string(),
                               (world.Dir.Path() / "other.cfg").string(), (world.Dir.Path() / "foreign.cfg").string()};
  auto wnd = Window();
  wnd->SelectCommand("actnDiagNew");
  // F9 is assigned first, so the table differs from the defaults and any partial load or reset
  // would show in the comparison.
  wnd->Recorder()->SetShortCut(ShortCutFromKey(Qt::Key_F9, Qt::NoModifier));
  wnd->AssignShortCut();
  const TKeyboardShortCutArray before = wnd->Table();
  for (const std::string& file : files) {
    errors.clear();
    // Captures the loop variable by reference, which is still valid during the call below.
    wnd->AskLoadFile = [&] { return QString::fromStdString(file); };
    wnd->LoadConfiguration();
    // Each bad file, missing ones included, gives exactly one error naming the file and leaves the
    // table as it was, so a load is all or nothing.
    ASSERT_EQ(errors.size(), 1u) << file << " " << wnd->Table().size();
    EXPECT_NE(errors[0].find(std::filesystem::path(file).filename().string()), std::string::npos) << errors[0];
    EXPECT_EQ(wnd->Table(), before) << file;
  }
}

// ---- preferences window ---------------------------------------------------------

TEST(PreferencesWindow, OkWritesTheSettingsFileAndTheNextStartShowsThem) {
  TWindowWorld world;
  world.Start();
  OnNextDialog([](QDialog* dlg) {
    auto* wnd = qobject_cast<TwndPreferences*>(dlg);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->windowTitle(), QStringLiteral("Program Settings"));
    EXPECT_EQ(wnd->Page(), TwndPreferences::kPageOptions);
    // Toggles each of the six options. The checks below show the effect on the stored preferences.
    for (int i = 0; i < 6; ++i) wnd->Option(i)->toggle();
    // The three recent-list lengths are stored as MRUProjectsLen, MRUGraphsLen and
    // MRUWorspacesLen, in that order. A length of 0 is allowed.
    wnd->RecentLength(0)->setValue(3);
    wnd->RecentLength(1)->setValue(0);
    wnd->RecentLength(2)->setValue(24);
    // The leading and trailing spaces in these fields must be trimmed before saving.
    wnd->ViewerEdit()->setText(QStringLiteral("  /usr/bin/gedit "));
    wnd->FolderMaskEdit()->setText(QStringLiteral(" *.csv "));
    wnd->SeparatorsEdit()->setText(QStringLiteral(";,"));
    wnd->DecimalGroup()->button(2)->setChecked(true);
    wnd->SkipLines()->setValue(2);
    // 9999999 must fit the spin box's range, since it is read back unchanged.
    wnd->PreviewLines()->setValue(9999999);
    wnd->FirstValueEdit()->setText(QStringLiteral("0.5"));
    // Written in E notation but saved as "-0.0025". The value read back must be exactly -2.5e-3.
    wnd->IncrementEdit()->setText(QStringLiteral("-2.5E-3"));
    wnd->CopyFormatGroup()->button(2)->setChecked(true);
    // The page shown at OK is remembered for the rest of the run only.
    wnd->SetPage(TwndPreferences::kPageFiles);
    dlg->accept();
  });
  world.W().ExecuteAction("actnToolPreferences");
  Pump();

  const TPreferences& p = world.App->Preferences;
  const TReaderSettings& r = world.App->ReaderSettings;
  EXPECT_TRUE(p.LoadDefChartSetting);
  EXPECT_FALSE(p.AnimatedChartZoom);
  EXPECT_TRUE(p.AxisDblClickShowLimits);
  EXPECT_TRUE(p.ScrollAxesByMouse);
  // The open chart follows at once: no zoom animation, the axes scroll by mouse.
  auto* view = world.Page().Widget()->findChild<TChartView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->AnimatedZoom());
  // The scroll tool is put on the bottom axis of the open chart at once, without reopening it.
  EXPECT_NE(FindAxisScrollTool(world.Plot().Chart(), &world.Plot().Chart().BottomAxis), nullptr);
  EXPECT_TRUE(p.NoConfirmDelete);
  EXPECT_FALSE(p.SelectJustAdded);
  EXPECT_EQ(p.ChartCopyFormat, 2);
  EXPECT_EQ(p.ExternalEditor, "/usr/bin/gedit");
  EXPECT_EQ(p.FolderMask, "*.csv");
  EXPECT_EQ(r.ValueSeparators, ";,");
  EXPECT_EQ(r.DecimalSeparator, 2);
  EXPECT_EQ(r.SkipFirstLines, 2);
  EXPECT_EQ(r.PreviewLineCountTable, 9999999);
  EXPECT_EQ(r.OneColumnFirst, 0.5);
  EXPECT_EQ(r.OneColumnInc, -2.5e-3);

  // Written at once, before the program ends.
  TPropSaver saver(world.SettingsFile(), true);
  EXPECT_EQ(saver.ReadString(kSectionPreferences, "ExternalEditor", ""), "/usr/bin/gedit");
  EXPECT_EQ(saver.ReadInteger(kSectionPreferences, "MRUProjectsLen", -1), 3);
  EXPECT_EQ(saver.ReadInteger(kSectionPreferences, "MRUGraphsLen", -1), 0);
  EXPECT_EQ(saver.ReadInteger(kSectionPreferences, "MRUWorspacesLen", -1), 24);
  EXPECT_EQ(saver.ReadString(kSectionPreferences, "ValueSeparators", ""), ";,");
  EXPECT_EQ(saver.ReadString(kSectionPreferences, "OneColumnInc", ""), "-0.0025");
  // The copy format goes to the export section, not to the preferences section.
  EXPECT_EQ(saver.ReadInteger(kSectionExportParams, "ChartCopyFormat", -1), 2);

  // The page is remembered for the run: the next opening shows "Files".
  int page = -1;
  OnNextDialog([&](QDialog* dlg) {
    page = qobject_cast<TwndPreferences*>(dlg)->Page();
    dlg->reject();
  });
  world.W().ExecuteAction("actnToolPreferences");
  Pump();
  EXPECT_EQ(page, TwndPreferences::kPageFiles);

  // A new run starts on the first page and shows the stored values.
  world.Stop();
  world.Start();
  OnNextDialog([&](QDialog* dlg) {
    auto* wnd = qobject_cast<TwndPreferences*>(dlg);
    EXPECT_EQ(wnd->Page(), TwndPreferences::kPageOptions);
    EXPECT_TRUE(wnd->Option(0)->isChecked());
    EXPECT_FALSE(wnd->Option(1)->isChecked());
    EXPECT_EQ(wnd->RecentLength(2)->value(), 24);
    EXPECT_EQ(wnd->ViewerEdit()->text(), QStringLiteral("/usr/bin/gedit"));
    EXPECT_EQ(wnd->FolderMaskEdit()->text(), QStringLiteral("*.csv"));
    EXPECT_EQ(wnd->DecimalGroup()->checkedId(), 2);
    EXPECT_EQ(wnd->PreviewLines()->value(), 9999999);
    EXPECT_EQ(wnd->CopyFormatGroup()->checkedId(), 2);
    dlg->reject();
  });
  world.W().ExecuteAction("actnToolPreferences");
  Pump();
  EXPECT_EQ(world.App->ReaderSettings.OneColumnInc, -2.5e-3);
  // The stored MRUGraphsLen of 0 is applied to the recent-graphs list at start.
  EXPECT_EQ(world.W().RecentGraphs().MaxLength(), 0);
}

TEST(PreferencesWindow, CancelChangesNothing) {
  // The settings start with a separator of ";", so a rejected "," would show.
  TWindowWorld world("[PREFERENCES]\r\nValueSeparators=;\r\nRSFileVersion=3\r\n");
  world.Start();
  const std::string before = FileText(world.SettingsFile());
  OnNextDialog([](QDialog* dlg) {
    auto* wnd = qobject_cast<TwndPreferences*>(dlg);
    for (int i = 0; i < 6; ++i) wnd->Option(i)->toggle();
    wnd->SeparatorsEdit()->setText(QStringLiteral(","));
    wnd->DecimalGroup()->button(3)->setChecked(true);
    dlg->reject();
  });
  world.W().ExecuteAction("actnToolPreferences");
  Pump();
  EXPECT_EQ(world.App->ReaderSettings.ValueSeparators, ";");
  EXPECT_EQ(world.App->ReaderSettings.DecimalSeparator, 0);
  EXPECT_TRUE(world.App->Preferences.SelectJustAdded);
  // After Cancel, the settings and the file must be unchanged even though every control was
  // altered.
  EXPECT_EQ(FileText(world.SettingsFile()), before);
}

TEST(PreferencesWindow, ANumberThatDoesNotReadKeepsTheWindowOpen) {
  TPreferences prefs("/tmp");
  TReaderSettings readers;
  TFakePrompts prompts;
  // Made directly, with no parent, and fake prompts collecting the error text.
  TwndPreferences wnd(prefs, readers, TwndPreferences::kPageOptions, nullptr, &prompts);
  wnd.FirstValueEdit()->setText(QStringLiteral("abc"));
  wnd.accept();
  // The result stays at QDialog's initial Rejected, so the window has not closed. It switches to
  // the Files page, where the bad field is.
  EXPECT_EQ(wnd.result(), QDialog::Rejected);
  EXPECT_EQ(wnd.Page(), TwndPreferences::kPageFiles);
  EXPECT_EQ(prompts.Errors, (std::vector<std::string>{"\"abc\" is not a valid number."}));
  wnd.FirstValueEdit()->setText(QStringLiteral("2"));
  wnd.accept();
  // Once the number reads, the same accept closes the window.
  EXPECT_EQ(wnd.result(), QDialog::Accepted);
}

TEST(PreferencesWindow, TheViewerBrowseOffersFoldersAndPrograms) {
  curvella::test::TTempDir dir;
  const std::string program = dir.Write("viewer", "#!/bin/sh\n");
  const std::string text = dir.Write("notes.txt", "x");
  // The owner-execute bit makes the script count as a program. The plain text file, lacking it,
  // does not.
  std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  EXPECT_TRUE(IsProgramChoice(QFileInfo(QString::fromStdString(program))));
  EXPECT_FALSE(IsProgramChoice(QFileInfo(QString::fromStdString(text))));
  // A folder is a valid choice. A missing file is not, whatever its extension.
  EXPECT_TRUE(IsProgramChoice(QFileInfo(QString::fromStdString(dir.Path().string()))));
  EXPECT_FALSE(IsProgramChoice(QFileInfo(QString::fromStdString((dir.Path() / "gone.exe").string()))));

  TPreferences prefs("/tmp");
  TReaderSettings readers;
  TwndPreferences wnd(prefs, readers, TwndPreferences::kPageGeneral, nullptr);
  QString asked;
  // Replaces the file dialog. It receives the field's text already trimmed, and whatever it
  // returns goes into the field.
  wnd.BrowseViewer = [&](const QString& current) {
    asked = current;
    return QString::fromStdString(program);
  };
  wnd.ViewerEdit()->setText(QStringLiteral(" old "));
  wnd.findChild<QPushButton*>(QStringLiteral("butBrowseViewer"))->click();
  EXPECT_EQ(asked, QStringLiteral("old"));
  EXPECT_EQ(wnd.ViewerEdit()->text(), QString::fromStdString(program));
}

// ---- advice on delimited files ------------------------------------------------------

TEST(DelimitedFileAdvice, TooFewPointsSaysWhichSeparatorReadsAndOffersTheFilesPage) {
  TWindowWorld world;
  world.Start();
  const std::string file = world.Dir.Write("xy.csv", "x,y\r\n0.5,1.5\r\n1.5,2.5\r\n2.5,3.5\r\n");
  int page = -1;
  world.Prompts.YesNo = true;
  // Runs when the question box is shown, arming the dialog hook so that the settings window opened
  // by the Yes answer is caught and rejected.
  world.Prompts.OnBox = [&] {
    OnNextDialog([&](QDialog* dlg) {
      if (auto* wnd = qobject_cast<TwndPreferences*>(dlg)) page = wnd->Page();
      dlg->reject();
    });
  };
  // Decimal commas set by the user keep commas from being taken for separators.
  world.App->ReaderSettings.DecimalSeparator = TReaderSettings::kDecComma;
  world.W().AddGraphFiles({file}, nullptr);
  Pump(100);
  ASSERT_EQ(world.Prompts.Questions.size(), 1u);
  const std::string& q = world.Prompts.Questions[0];
  EXPECT_NE(q.find("Too few points"), std::string::npos) << q;
  // Worked count: the header line does not read, and the three data lines give the "3 points" that
  // a decimal point would yield.
  EXPECT_NE(q.find("the point (.) as decimal separator (3 points)"), std::string::npos) << q;
  EXPECT_NE(q.find("Open the program settings now?"), std::string::npos) << q;
  EXPECT_TRUE(world.Prompts.Errors.empty());
  // After Yes, the settings open on the Files page, where the separators are.
  EXPECT_EQ(page, TwndPreferences::kPageFiles);

  // Declined: nothing opens. A file no setting reads gets the plain error box.
  world.Prompts.OnBox = nullptr;
  world.Prompts.YesNo = false;
  world.W().AddGraphFiles({world.Dir.Write("semi.txt", "1.5;2\n3.5;4\n")}, nullptr);
  Pump(50);
  ASSERT_EQ(world.Prompts.Questions.size(), 2u);
  // Two data lines give "2 points". After No, no modal window is left open.
  EXPECT_NE(world.Prompts.Questions[1].find("decimal separator (2 points)"), std::string::npos);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  world.W().AddGraphFiles({world.Dir.Write("words.txt", "alpha\nbeta\n")}, nullptr);
  // No separator reads "alpha" or "beta", so there is no question, only a single error box.
  EXPECT_EQ(world.Prompts.Questions.size(), 2u);
  EXPECT_EQ(world.Prompts.Errors.size(), 1u);
  // None of the three files added a graph.
  EXPECT_TRUE(world.Plot().IsEmpty());
}

TEST(DelimitedFileAdvice, OneCommaPerLineShowsTheValuesRead) {
  TWindowWorld world;
  world.Start();
  // Without "," among the separators, each line reads as one number with a decimal comma, and the
  // graph is still added.
  world.W().AddGraphFiles({world.Dir.Write("pairs.txt", "1,2\r\n3,4\r\n5,6\r\n7,8\r\n")}, nullptr);
  ASSERT_EQ(world.Plot().GraphCount(), 1u);
  EXPECT_TRUE(world.Prompts.Errors.empty());
  const QString status = world.W().StatusInfoText();
  EXPECT_TRUE(status.contains(QStringLiteral("pairs: every line holds one comma"))) << status.toStdString();
  // The first three values are shown, then "...". "pairs" is the file name without its extension.
  EXPECT_TRUE(status.contains(QStringLiteral("1.2; 3.4; 5.6 ..."))) << status.toStdString();

  // With "," among the separators the same file is X,Y pairs and nothing is said.
  world.App->ReaderSettings.ValueSeparators = ",";
  // The status is cleared first, so old text cannot satisfy the check below.
  world.W().ShowStatusInfo(QString());
  world.W().AddGraphFiles({world.Dir.Write("pairs2.csv", "1,2\r\n3,4\r\n")}, nullptr);
  EXPECT_FALSE(world.W().StatusInfoText().contains(QStringLiteral("comma")));

  // Rows that gave no point are counted in the status bar.
  world.App->ReaderSettings.ValueSeparators.clear();
  world.W().AddGraphFiles({world.Dir.Write("gaps.csv", "x,y\n1,2\n,3\n4,5\n6,NA\n")}, nullptr);
  EXPECT_TRUE(world.W().StatusInfoText().contains(QStringLiteral("2 rows without a number skipped (first: line 3)")))
      << world.W().StatusInfoText().toStdString();
}

// For a look by eye: both windows, into the folder of the documentation pictures.
TEST(SettingsWindows, PicturesForTheEye) {
  const QString folder = qEnvironmentVariable("CURVELLA_DOC_IMAGES");
  // The test only runs when a folder for the pictures is named in the environment.
  if (folder.isEmpty()) GTEST_SKIP() << "CURVELLA_DOC_IMAGES not set";
  TWindowWorld world;
  world.Start();
  {
    // Scoped so the preferences window closes before the keyboard window is captured.
    TwndPreferences wnd(world.App->Preferences, world.App->ReaderSettings, TwndPreferences::kPageFiles, &world.W());
    wnd.show();
    Pump(50);
    // save() returns false if the file cannot be written, which fails the check.
    EXPECT_TRUE(wnd.grab().save(folder + "/preferences.png"));
  }
  auto wnd = std::make_unique<TwndKeyboardSetup>(CommandsOf(world.W()), world.W().ShortCuts(), ReservedShortCuts(),
                                                 &world.W());
  wnd->show();
  // A command is selected so the recorder and holder fields show content in the picture.
  wnd->SelectCommand("actnModTrim");
  wnd->Recorder()->SetShortCut(16393);  // Ctrl+Tab: reserved, in red
  Pump(50);
  EXPECT_TRUE(wnd->grab().save(folder + "/keyboard_setup.png"));
}

}  // namespace
}  // namespace curvella::ui::test
