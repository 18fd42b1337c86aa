/*
 * Tests the project commands by driving them with scripted dialogs instead of a user. Each test
 * fills queues of file choices and yes/no/cancel answers, calls Save, SaveAs, SaveRequest or Open,
 * and then checks four things: the project's IsNew, Compressed, FileName and Modified flags, the
 * remembered preferences, the questions asked, and the bytes on disk. TScriptedDialogs hands out
 * one queued entry per dialog call and records every question and what the save dialog was
 * offered. TWorld gives each test its own temporary folder, model, preferences and dialogs, wired
 * into one TProjectCommands.
 */
#include "core/model/project_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>

#include "core/model/project_file.h"
#include "core/settings/preferences.h"
#include "model_world.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {
// Answers dialogs from queues filled by the test, so a test sets up exactly as many entries as the
// dialogs it expects the command to open.
struct TScriptedDialogs : IProjectDialogs {
  // A std::nullopt entry plays a cancelled file dialog, as in the first test, where it makes
  // SaveRequest fail.
  std::deque<std::optional<TFileChoice>> files;
  std::deque<TAnswer> answers;
  // Every question text in asking order, so tests can check both how many were asked and their
  // exact wording.
  std::vector<std::string> questions;
  std::string lastInitialName, lastFolder;
  std::optional<TFileChoice> AskOpenProject(const std::string&, int) override { return Next(); }
  // Keeps the folder and suggested name so tests can check where the dialog opens and what name it
  // offers.
  std::optional<TFileChoice> AskSaveProject(const std::string& folder, int, const std::string& initial) override {
    lastInitialName = initial;
    lastFolder = folder;
    return Next();
  }
  TAnswer AskYesNoCancel(const std::string& text) override {
    questions.push_back(text);
    TAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  // The open and save dialogs share this one queue.
  std::optional<TFileChoice> Next() {
    auto f = files.front();
    files.pop_front();
    return f;
  }
};

struct TWorld {
  TTempDir dir;
  TModelWorld model;
  TPreferences prefs{"/"};
  TScriptedDialogs dialogs;
  // Declared last so that the plots, preferences and dialogs it is handed are already constructed.
  TProjectCommands commands{model.plots, prefs, dialogs};
  // Builds a path inside this test's own temporary folder.
  std::string File(const char* name) { return (dir.Path() / name).string(); }
};
}  // namespace

// A new project has no file, so answering Yes leads to the save dialog; cancelling it cancels the
// request and leaves the project modified.
TEST(ProjectCommands, SaveRequestOnANewProjectCancelledSaveDialogCancels) {
  TWorld w;
  w.model.AddValues("g", {1, 2}, {3, 4});
  w.dialogs.answers = {TAnswer::Yes};
  w.dialogs.files = {std::nullopt};
  EXPECT_FALSE(w.commands.SaveRequest());
  EXPECT_EQ(w.dialogs.questions.back(), "Project has not been saved yet.\r\n\r\nSave project?");
  EXPECT_TRUE(w.model.plots.Modified);

  // The file queue is now empty, so No must succeed without opening a save dialog, while Cancel
  // stops the caller.
  w.dialogs.answers = {TAnswer::No};
  EXPECT_TRUE(w.commands.SaveRequest());
  w.dialogs.answers = {TAnswer::Cancel};
  EXPECT_FALSE(w.commands.SaveRequest());
}

// Save on a new project goes through the save dialog; the filter and folder chosen there are
// remembered in the preferences.
TEST(ProjectCommands, SaveAsThenSaveAndOpen) {
  TWorld w;
  w.model.AddValues("g", {1, 2}, {3, 4});
  const std::string file = w.File("proj.cprjz");
  w.dialogs.files = {TFileChoice{file, 2}};
  EXPECT_TRUE(w.commands.Save());
  EXPECT_FALSE(w.model.plots.IsNew);
  EXPECT_TRUE(w.model.plots.Compressed);
  EXPECT_EQ(w.model.plots.FileName, file);
  EXPECT_FALSE(w.model.plots.Modified);
  EXPECT_EQ(w.prefs.ProjectOpenFilter, 2);
  EXPECT_EQ(w.prefs.ProjectOpenCurDir, w.dir.Path().string());

  w.model.Plot().SetTitle("changed");
  w.dialogs.answers = {TAnswer::Yes};
  // The file queue is empty here, so this passes only if the known file name is reused without a
  // dialog.
  EXPECT_TRUE(w.commands.SaveRequest()) << "saved to the known file, no dialog";
  EXPECT_EQ(w.dialogs.questions.back(), "Project \"" + file + "\" has been changed.\r\n\r\nSave changes?");

  // A second world opens the file with filter 1, yet reads it as compressed because the name ends
  // in .cprjz.
  TWorld other;
  other.dialogs.files = {TFileChoice{file, 1}};
  EXPECT_TRUE(other.commands.Open());
  EXPECT_TRUE(other.model.plots.Compressed) << "the name decides the form";
  EXPECT_EQ(other.model.plots.Items(0)->Title(), "changed");
}

// Saving one diagram writes only the new file: the project keeps its name and plain form and stays
// modified.
TEST(ProjectCommands, SavingOneDiagramLeavesTheProjectsFileAlone) {
  TWorld w;
  w.model.AddValues("g", {1, 2}, {3, 4});
  const std::string whole = w.File("whole.cprj");
  w.dialogs.files = {TFileChoice{whole, 1}};
  ASSERT_TRUE(w.commands.SaveAs());
  w.model.Plot().SetTitle("edited");
  const std::string part = w.File("part.cprjz");
  w.dialogs.files = {TFileChoice{part, 2}};
  EXPECT_TRUE(w.commands.SaveAs(&w.model.Plot()));
  EXPECT_EQ(w.dialogs.lastInitialName, "whole");
  EXPECT_EQ(w.model.plots.FileName, whole);
  EXPECT_FALSE(w.model.plots.Compressed);
  EXPECT_TRUE(w.model.plots.Modified);
  TModelWorld check;
  LoadProject(check.plots, part, true);
  EXPECT_EQ(check.plots.Items(0)->Title(), "edited");
}

// Saving one diagram over the open project's own file would silently drop
// the other diagrams from it: that is asked about in its own words, and the
// project stays unsaved so that Exit asks again.
TEST(ProjectCommands, ADiagramSavedOverTheProjectsOwnFileIsAskedAboutAndLeavesTheProjectModified) {
  TWorld w;
  w.model.AddValues("g", {1, 2}, {3, 4});
  w.model.plots.AddPlot("second");
  const std::string whole = w.File("whole.cprj");
  w.dialogs.files = {TFileChoice{whole, 1}};
  ASSERT_TRUE(w.commands.SaveAs());
  // The remembered folder is moved away so the check below shows the dialog follows the project's
  // folder instead.
  w.prefs.ProjectOpenCurDir = "/somewhere/else";

  w.dialogs.files = {TFileChoice{whole, 1}};
  // No refuses the overwrite: SaveAs returns false and the project, unchanged since its save,
  // stays unmodified.
  w.dialogs.answers = {TAnswer::No};
  EXPECT_FALSE(w.commands.SaveAs(w.model.plots.Items(0)));
  EXPECT_EQ(w.dialogs.lastFolder, w.dir.Path().string()) << "the dialog opens beside the project";
  ASSERT_EQ(w.dialogs.questions.size(), 1u);
  EXPECT_NE(w.dialogs.questions[0].find("is the file of the open project"), std::string::npos);
  TModelWorld check;
  LoadProject(check.plots, whole, false);
  EXPECT_EQ(check.plots.Count(), 2u) << "refused: the file is untouched";
  EXPECT_FALSE(w.model.plots.Modified);

  w.dialogs.files = {TFileChoice{whole, 1}};
  w.dialogs.answers = {TAnswer::Yes};
  EXPECT_TRUE(w.commands.SaveAs(w.model.plots.Items(0)));
  EXPECT_TRUE(w.model.plots.Modified) << "the file lacks a diagram the program still has";
  w.dialogs.answers = {TAnswer::Yes};
  // Yes at the request saves the whole project to its known name, restoring the second diagram in
  // the file.
  EXPECT_TRUE(w.commands.SaveRequest());
  TModelWorld again;
  LoadProject(again.plots, whole, false);
  EXPECT_EQ(again.plots.Count(), 2u) << "saving at Exit puts the whole project back";
}

// The extension that ends up on the file decides the form, so that opening
// reads what saving wrote; a name that got its extension after the dialog is
// asked about again when such a file exists.
TEST(ProjectCommands, SaveAsNameAndFormFollowTheFinalExtension) {
  // The name as typed, the dialog's filter, and the expected final name and form.
  struct TCase {
    const char* typed;
    int filter;
    const char* saved;
    bool compressed;
  };
  // The filter adds its extension only when the name lacks a project extension, compared without
  // case: "run.2" gets .cprjz, while "a.cprj" keeps its name and plain form under filter 2.
  const TCase cases[] = {
      {"a", 1, "a.cprj", false},
      {"a", 2, "a.cprjz", true},
      {"a.cprjz", 1, "a.cprjz", true},
      {"a.CPRJZ", 1, "a.CPRJZ", true},
      {"a.cprj", 2, "a.cprj", false},
      {"run.2", 2, "run.2.cprjz", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " filter " + std::to_string(c.filter));
    EXPECT_EQ(ProjectSaveName(c.typed, c.filter).FileName, c.saved);
    EXPECT_EQ(ProjectSaveName(c.typed, c.filter).Compressed, c.compressed);

    TWorld w;
    w.model.AddValues("g", {1, 2}, {3, 4});
    w.dialogs.files = {TFileChoice{w.File(c.typed), c.filter}};
    ASSERT_TRUE(w.commands.SaveAs());
    EXPECT_EQ(w.model.plots.FileName, w.File(c.saved));
    EXPECT_EQ(w.model.plots.Compressed, c.compressed);
    // A fresh temporary folder holds no file under the final name, so nothing is asked.
    EXPECT_TRUE(w.dialogs.questions.empty());
    TModelWorld reopened;
    // Reopening in the form the name implies must not throw, proving the written form matches the
    // name.
    EXPECT_NO_THROW(LoadProject(reopened.plots, w.File(c.saved), IsCompressedName(w.File(c.saved))));
  }
}

TEST(ProjectCommands, AnExistingFileUnderTheFinalNameIsAskedAboutAgain) {
  TWorld w;
  w.model.AddValues("g", {1, 2}, {3, 4});
  const std::string existing = w.File("name.cprjz");
  // Writes the whole project straight to the file so that it exists before the dialog returns
  // "name".
  WriteProjectFile(w.model.plots, nullptr, existing, true);
  const std::string before = ReadAll(existing);
  w.model.Plot().SetTitle("new");

  // "name" with filter 2 becomes name.cprjz, which exists, so the overwrite question comes after
  // the dialog.
  w.dialogs.files = {TFileChoice{w.File("name"), 2}};
  w.dialogs.answers = {TAnswer::No};
  EXPECT_FALSE(w.commands.SaveAs());
  ASSERT_EQ(w.dialogs.questions.size(), 1u);
  EXPECT_EQ(w.dialogs.questions[0], "File \"" + existing + "\" already exists.\r\n\r\nReplace it?");
  EXPECT_EQ(ReadAll(existing), before);
  // The refusal leaves the project new, with no file name taken over.
  EXPECT_TRUE(w.model.plots.IsNew);

  w.dialogs.files = {TFileChoice{w.File("name"), 2}};
  w.dialogs.answers = {TAnswer::Yes};
  EXPECT_TRUE(w.commands.SaveAs());
  EXPECT_EQ(w.model.plots.FileName, existing);
  TModelWorld check;
  LoadProject(check.plots, existing, true);
  EXPECT_EQ(check.plots.Items(0)->Title(), "new");

  // The dialog asked about this very name already.
  w.dialogs.files = {TFileChoice{existing, 2}};
  // No answer is queued and the count stays at 2, so a name already carrying its extension is not
  // asked about.
  EXPECT_TRUE(w.commands.SaveAs());
  EXPECT_EQ(w.dialogs.questions.size(), 2u);
}

// A read-only project file is replaced only after its own question, which
// stands for the plain "already exists" one; it stays read-only.
TEST(ProjectCommands, AReadOnlyFileIsReplacedOnlyWhenTheUserAgrees) {
  TWorld w;
  w.model.AddValues("g", {1, 2}, {3, 4});
  const std::string file = w.File("locked.cprj");
  w.dialogs.files = {TFileChoice{file, 1}};
  ASSERT_TRUE(w.commands.SaveAs());
  ::chmod(file.c_str(), 0444);
  const std::string before = ReadAll(file);
  w.model.Plot().SetTitle("new");
  // The read-only question, expected in place of the "already exists" one.
  const std::string question = "File \"" + file + "\" is read-only.\r\n\r\nReplace it anyway?";

  w.dialogs.answers = {TAnswer::No};
  // Save on a known file still asks before replacing a read-only file; No leaves its bytes
  // untouched.
  EXPECT_FALSE(w.commands.Save());
  EXPECT_EQ(w.dialogs.questions, std::vector<std::string>{question});
  EXPECT_EQ(ReadAll(file), before);

  w.dialogs.files = {TFileChoice{file, 1}};
  w.dialogs.answers = {TAnswer::No};
  // SaveAs onto the same file adds just one question, the read-only one, not "already exists" as
  // well.
  EXPECT_FALSE(w.commands.SaveAs());
  EXPECT_EQ(w.dialogs.questions.size(), 2u);
  EXPECT_EQ(w.dialogs.questions.back(), question);
  EXPECT_EQ(ReadAll(file), before);

  w.dialogs.answers = {TAnswer::Yes};
  // Yes replaces the contents; the checks below show the file keeps mode 0444 and the project
  // counts as saved.
  EXPECT_TRUE(w.commands.Save());
  EXPECT_NE(ReadAll(file), before);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_FALSE(w.model.plots.Modified);
}
