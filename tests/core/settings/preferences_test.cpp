/*
 * Tests how TPreferences moves its options to and from a TPropSaver, an INI-like store of sections
 * and keys. The constructor takes the program folder, which becomes the default for both
 * open-dialog folders. Three loader and saver pairs split the options into groups: Load and Save
 * cover the PREFERENCES and EXPORT_PARAMS keys, LoadStates covers STT_SOMESTATES, and LoadGeneral
 * covers the MRU lengths. Each loader replaces a missing or unusable value with its default, so a
 * load always leaves a defined value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/preferences.h"
#include "core/settings/prop_saver.h"
#include "support/temp_dir.h"

using namespace curvella;
using curvella::test::TTempDir;

// One check lambda serves both the fresh object and the reloaded one, so the constructor defaults
// and the defaults a loader restores cannot drift apart.
TEST(Preferences, DefaultsAndEmptyFileGiveTheSameValues) {
  TTempDir dir;
  const std::string program = dir.Path().string();
  TPreferences p(program);
  auto check = [&](const TPreferences& q) {
    EXPECT_FALSE(q.LoadDefChartSetting);
    EXPECT_TRUE(q.AnimatedChartZoom);
    EXPECT_FALSE(q.AxisDblClickShowLimits);
    EXPECT_FALSE(q.ScrollAxesByMouse);
    EXPECT_FALSE(q.NoConfirmDelete);
    EXPECT_TRUE(q.SelectJustAdded);
    EXPECT_EQ(q.ChartCopyFormat, 0);
    EXPECT_EQ(q.ExportDecimalSeparator, 0);
    EXPECT_EQ(q.LineDelimiter, 0);
    EXPECT_EQ(q.ValueDelimiter, 0);
    EXPECT_EQ(q.LineDelimiterSpec, "");
    EXPECT_EQ(q.ValueDelimiterSpec, "");
    EXPECT_EQ(q.ProjectOpenCurDir, program);
    EXPECT_EQ(q.GraphsOpenCurDir, program);
    EXPECT_EQ(q.ProjectOpenFilter, 1);
    EXPECT_EQ(q.GraphsOpenFilter, 0) << "every readable data file";
    EXPECT_EQ(q.GraphsOpenFilterTable, 1);
    EXPECT_TRUE(q.TitlePresets.empty());
    EXPECT_EQ(q.ExternalEditor, "");
    EXPECT_EQ(q.MRUProjectsLen, 10);
    EXPECT_EQ(q.MRUGraphsLen, 10);
    EXPECT_EQ(q.MRUWorkspacesLen, 10);
    EXPECT_EQ(q.FolderMask, "*.txt;*.dat");
  };
  check(p);

  // Reading a file without the keys overwrites changed values with the defaults.
  p.AnimatedChartZoom = false;
  p.MRUGraphsLen = 3;
  p.GraphsOpenCurDir = "/elsewhere";
  // An empty TPropSaver has no keys at all, and all three loaders are called because each one
  // resets only its own group.
  const TPropSaver empty;
  p.Load(empty);
  p.LoadStates(empty);
  p.LoadGeneral(empty);
  check(p);
}

TEST(Preferences, RoundTripUsesTheDocumentedSectionsAndKeys) {
  TTempDir dir;
  const std::string program = (dir.Path() / "prog").string();
  const std::string projects = (dir.Path() / "projects").string();
  const std::string graphs = (dir.Path() / "graphs").string();
  std::filesystem::create_directories(program);
  std::filesystem::create_directories(projects);
  std::filesystem::create_directories(graphs);

  TPreferences p(program);
  p.LoadDefChartSetting = true;
  p.AnimatedChartZoom = false;
  p.AxisDblClickShowLimits = true;
  p.ScrollAxesByMouse = true;
  p.NoConfirmDelete = true;
  p.SelectJustAdded = false;
  p.ChartCopyFormat = 2;
  p.ExportDecimalSeparator = 1;
  p.LineDelimiter = 3;
  p.ValueDelimiter = 2;
  p.LineDelimiterSpec = "|";
  p.ValueDelimiterSpec = ";";
  p.ProjectOpenCurDir = projects;
  p.ProjectOpenFilter = 2;
  p.GraphsOpenCurDir = graphs;
  p.GraphsOpenFilter = 4;
  p.GraphsOpenFilterTable = 3;
  p.TitlePresets = {"Voltage, V", "Time (s)"};
  // The surrounding spaces here and in FolderMask are trimmed when saved, as the ExternalEditor
  // and FolderMask checks below show.
  p.ExternalEditor = "  /usr/bin/gedit  ";
  p.MRUProjectsLen = 5;
  p.MRUGraphsLen = 0;
  p.MRUWorkspacesLen = 24;
  p.FolderMask = " *.csv ";

  TPropSaver s;
  p.Save(s);
  p.SaveStates(s);
  p.SaveGeneral(s);
  // Values are stored as text, so false appears as "0".
  EXPECT_EQ(s.ReadString("PREFERENCES", "AnimatedChartZoom", ""), "0");
  EXPECT_EQ(s.ReadString("EXPORT_PARAMS", "DecimalSeparator", ""), "1");
  EXPECT_EQ(s.ReadString("EXPORT_PARAMS", "ChartCopyFormat", ""), "2");
  EXPECT_EQ(s.ReadString("STT_SOMESTATES", "GraphsOpenCurDir", ""), graphs);
  // Title presets are stored as a section of numbered ItemN lines, starting at Item1, one line per
  // preset in list order.
  EXPECT_EQ(s.SectionLines("TITLE_PRESETS"), (std::vector<std::string>{"Item1=Voltage, V", "Item2=Time (s)"}));
  EXPECT_EQ(s.ReadString("PREFERENCES", "ExternalEditor", ""), "/usr/bin/gedit");
  // The stored key is spelled MRUWorspacesLen, not like the field, so any lookup must use this
  // spelling.
  EXPECT_EQ(s.ReadString("PREFERENCES", "MRUWorspacesLen", ""), "24");
  EXPECT_EQ(s.ReadString("PREFERENCES", "FolderMask", ""), "*.csv");

  TPropSaver back;
  back.LoadFromText(s.SaveToText(), true);
  TPreferences q(program);
  q.Load(back);
  q.LoadStates(back);
  q.LoadGeneral(back);
  EXPECT_TRUE(q.LoadDefChartSetting);
  EXPECT_FALSE(q.AnimatedChartZoom);
  EXPECT_TRUE(q.AxisDblClickShowLimits);
  EXPECT_TRUE(q.ScrollAxesByMouse);
  EXPECT_TRUE(q.NoConfirmDelete);
  EXPECT_FALSE(q.SelectJustAdded);
  EXPECT_EQ(q.ChartCopyFormat, 2);
  EXPECT_EQ(q.ExportDecimalSeparator, 1);
  EXPECT_EQ(q.LineDelimiter, 3);
  EXPECT_EQ(q.ValueDelimiter, 2);
  EXPECT_EQ(q.LineDelimiterSpec, "|");
  EXPECT_EQ(q.ValueDelimiterSpec, ";");
  EXPECT_EQ(q.ProjectOpenCurDir, projects);
  EXPECT_EQ(q.ProjectOpenFilter, 2);
  EXPECT_EQ(q.GraphsOpenCurDir, graphs);
  EXPECT_EQ(q.GraphsOpenFilter, 4);
  EXPECT_EQ(q.GraphsOpenFilterTable, 3);
  EXPECT_EQ(q.TitlePresets, p.TitlePresets);
  EXPECT_EQ(q.ExternalEditor, "/usr/bin/gedit");
  EXPECT_EQ(q.MRUProjectsLen, 5);
  EXPECT_EQ(q.MRUGraphsLen, 0);
  EXPECT_EQ(q.MRUWorkspacesLen, 24);
  EXPECT_EQ(q.FolderMask, "*.csv");
}

// Each loader is run alone in turn to show it reads only its own group; the other values keep
// their defaults of 1 and 10 until their own loader runs.
TEST(Preferences, GroupsReadOnlyTheirOwnKeys) {
  TPropSaver s;
  s.WriteBool("PREFERENCES", "NoConfirmDelete", true);
  s.WriteInteger("STT_SOMESTATES", "ProjectOpenFilter", 3);
  s.WriteInteger("PREFERENCES", "MRUGraphsLen", 4);
  TPreferences p("/");
  p.Load(s);
  EXPECT_TRUE(p.NoConfirmDelete);
  EXPECT_EQ(p.ProjectOpenFilter, 1);
  EXPECT_EQ(p.MRUGraphsLen, 10);
  p.LoadStates(s);
  EXPECT_EQ(p.ProjectOpenFilter, 3);
  p.LoadGeneral(s);
  EXPECT_EQ(p.MRUGraphsLen, 4);

  TPropSaver out;
  p.Save(out);
  // Save writes just these two sections, in this order; the MRU lengths go only through
  // SaveGeneral.
  EXPECT_EQ(out.SectionNames(), (std::vector<std::string>{"PREFERENCES", "EXPORT_PARAMS"}));
  EXPECT_FALSE(out.KeyExists("PREFERENCES", "MRUGraphsLen"));
}

// The folder is removed after its path is stored, so the stored path no longer exists; an empty
// stored path also falls back to the program folder.
TEST(Preferences, StoredFolderThatNoLongerExistsBecomesTheProgramFolder) {
  TTempDir dir;
  const std::string program = dir.Path().string();
  const auto gone = dir.Path() / "gone";
  std::filesystem::create_directories(gone);
  TPropSaver s;
  s.WriteString("STT_SOMESTATES", "ProjectOpenCurDir", gone.string());
  s.WriteString("STT_SOMESTATES", "GraphsOpenCurDir", "");
  std::filesystem::remove(gone);

  TPreferences p(program);
  p.LoadStates(s);
  EXPECT_EQ(p.ProjectOpenCurDir, program);
  EXPECT_EQ(p.GraphsOpenCurDir, program);
}

TEST(Preferences, OutOfRangeNumbers) {
  TPropSaver s;
  // MRU lengths are kept within 0 to 24, so 99 becomes 24 and -4 becomes 0, and the non-number "x"
  // keeps the default of 10. Choices are checked against their own ranges: LineDelimiter 3 is
  // accepted, while ChartCopyFormat 7 and ValueDelimiter or GraphsOpenFilter -1 become 0.
  s.LoadFromText(
      "[PREFERENCES]\nMRUProjectsLen=99\nMRUGraphsLen=-4\nMRUWorspacesLen=x\n"
      "[EXPORT_PARAMS]\nChartCopyFormat=7\nLineDelimiter=3\nValueDelimiter=-1\n"
      "[STT_SOMESTATES]\nGraphsOpenFilter=-1\n",
      true);
  TPreferences p("/");
  p.Load(s);
  p.LoadStates(s);
  p.LoadGeneral(s);
  EXPECT_EQ(p.MRUProjectsLen, 24);  // lengths are clamped
  EXPECT_EQ(p.MRUGraphsLen, 0);
  EXPECT_EQ(p.MRUWorkspacesLen, 10);
  EXPECT_EQ(p.ChartCopyFormat, 0);  // choices out of range fall back to the default
  EXPECT_EQ(p.LineDelimiter, 3);
  EXPECT_EQ(p.ValueDelimiter, 0);
  EXPECT_EQ(p.GraphsOpenFilter, 0);
}

// A mask of only spaces counts as empty, and EffectiveFolderMask then returns the default mask; a
// non-empty mask is returned unchanged.
TEST(Preferences, EmptyFolderMaskMeansTheDefaultMask) {
  TPreferences p("/");
  p.FolderMask = "  ";
  EXPECT_EQ(p.EffectiveFolderMask(), "*.txt;*.dat");
  p.FolderMask = "*.csv";
  EXPECT_EQ(p.EffectiveFolderMask(), "*.csv");
}
