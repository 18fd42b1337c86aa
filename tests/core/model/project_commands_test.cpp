#include "core/model/project_commands.h"

#include <gtest/gtest.h>

#include <deque>

#include "core/model/project_file.h"
#include "core/settings/preferences.h"
#include "model_world.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {
struct TScriptedDialogs : IProjectDialogs {
  std::deque<std::optional<TFileChoice>> files;
  std::deque<TAnswer> answers;
  std::vector<std::string> questions;
  std::string lastInitialName;
  std::optional<TFileChoice> AskOpenProject(const std::string&, int) override { return Next(); }
  std::optional<TFileChoice> AskSaveProject(const std::string&, int, const std::string& initial) override {
    lastInitialName = initial;
    return Next();
  }
  TAnswer AskYesNoCancel(const std::string& text) override {
    questions.push_back(text);
    TAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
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
  TProjectCommands commands{model.plots, prefs, dialogs};
  std::string File(const char* name) { return (dir.Path() / name).string(); }
};
}  // namespace

TEST(ProjectCommands, SaveRequestOnANewProjectCancelledSaveDialogCancels) {
  TWorld w;
  w.model.AddValues("g", {1, 2}, {3, 4});
  w.dialogs.answers = {TAnswer::Yes};
  w.dialogs.files = {std::nullopt};
  EXPECT_FALSE(w.commands.SaveRequest());
  EXPECT_EQ(w.dialogs.questions.back(), "Project has not been saved yet.\r\n\r\nSave project?");
  EXPECT_TRUE(w.model.plots.Modified);

  w.dialogs.answers = {TAnswer::No};
  EXPECT_TRUE(w.commands.SaveRequest());
  w.dialogs.answers = {TAnswer::Cancel};
  EXPECT_FALSE(w.commands.SaveRequest());
}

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
  EXPECT_TRUE(w.commands.SaveRequest()) << "saved to the known file, no dialog";
  EXPECT_EQ(w.dialogs.questions.back(), "Project \"" + file + "\" has been changed.\r\n\r\nSave changes?");

  TWorld other;
  other.dialogs.files = {TFileChoice{file, 1}};
  EXPECT_TRUE(other.commands.Open());
  EXPECT_TRUE(other.model.plots.Compressed) << "the name decides the form";
  EXPECT_EQ(other.model.plots.Items(0)->Title(), "changed");
}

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
