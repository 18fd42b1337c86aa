// The shortcut table: section SHORTCUTS, ".cfg" files, the default set, the
// reserved keys and lookups; also the title presets kept beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/settings/prop_saver.h"
#include "core/settings/shortcut_table.h"
#include "support/temp_dir.h"

using namespace curvella;

namespace {

// Accepts every command name, so no entry is dropped as unknown.
bool AnyName(const std::string&) { return true; }

TEST(ShortCutTable, ReadingKeepsKnownCommandsInOrderAndReadsBadCodesAsZero) {
  TPropSaver saver;
  // Both actnEditCut lines are kept in order and the predicate filters out actnGone. The line with
  // no name is dropped, while "abc" becomes code 0 and its entry stays.
  saver.LoadFromText("[SHORTCUTS]\nactnEditCut=16472\nactnGone=65\nactnEditCut=8238\nactnAdd=abc\n=45\n", true);
  const auto table = LoadShortCuts(saver, "SHORTCUTS", [](const std::string& n) { return n != "actnGone"; });
  EXPECT_EQ(table, (TKeyboardShortCutArray{{"actnEditCut", 16472}, {"actnEditCut", 8238}, {"actnAdd", 0}}));
}

TEST(ShortCutTable, AssigningMovesEveryHolderOrAppends) {
  TKeyboardShortCutArray table{{"actnProjectNew", 16462}, {"", 16462}, {"actnDiagNew", 45}, {"actnProjectNew", 16462}};
  // Assigning 16462 to actnDiagNew renames every named holder of 16462, which here is both
  // actnProjectNew entries. The deleted entry with an empty name keeps the code, and actnDiagNew
  // also keeps its own 45.
  AssignShortCut(table, "actnDiagNew", 16462);
  EXPECT_EQ(table, (TKeyboardShortCutArray{
                       {"actnDiagNew", 16462}, {"", 16462}, {"actnDiagNew", 45}, {"actnDiagNew", 16462}}));
  AssignShortCut(table, "actnAdd", 113);
  // Code 0 and an empty command change nothing and append nothing, so the last entry is still
  // actnAdd with 113.
  AssignShortCut(table, "actnAdd", 0);
  AssignShortCut(table, "", 114);
  EXPECT_EQ(table.back(), (TKeyboardShortCut{"actnAdd", 113}));
  // Five entries minus the one with an empty name leaves four.
  EXPECT_EQ(WithoutDeleted(table).size(), 4u);
}

TEST(ShortCutTable, AFileForTheSetupWindowThatIsNoConfigurationRaises) {
  curvella::test::TTempDir dir;
  const auto file = [&](const std::string& name, const std::string& text) { return dir.Write(name, text); };
  EXPECT_EQ(ReadShortCutsFile(file("a.cfg", "[SHORTCUTS]\r\nactnAdd=45\r\n"), AnyName),
            (TKeyboardShortCutArray{{"actnAdd", 45}}));
  // Each of these files raises: a missing file, one with no SHORTCUTS section, one with a trailing
  // NUL byte (the explicit length 26 keeps it in the string), and one whose key code is not a
  // number. Reading a section instead turns a bad code into 0, as the first test shows.
  const std::string bad[] = {(dir.Path() / "missing.cfg").string(), file("b.cfg", "[OTHER]\r\nx=1\r\n"),
                             file("c.cfg", std::string("[SHORTCUTS]\r\nactnAdd=45\r\n\0", 26)),
                             file("d.cfg", "[SHORTCUTS]\r\nactnAdd=x\r\n")};
  for (const std::string& f : bad) EXPECT_THROW(ReadShortCutsFile(f, AnyName), ECurvellaError) << f;
}

TEST(ShortCutTable, WritingLeavesOutDeletedAndEmptyEntriesAndReplacesTheSection) {
  TPropSaver saver;
  saver.LoadFromText("[SHORTCUTS]\nold=1\n[OTHER]\nk=v\n", true);
  // The empty-named entry and the code-0 entry are not written, the old line old=1 is gone, and
  // the OTHER section is untouched.
  SaveShortCuts(saver, "SHORTCUTS", {{"actnEditCut", 16472}, {"", 46}, {"actnAdd", 0}, {"actnEditCut", 8238}});
  EXPECT_EQ(saver.SectionLines("SHORTCUTS"), (std::vector<std::string>{"actnEditCut=16472", "actnEditCut=8238"}));
  EXPECT_EQ(saver.ReadString("OTHER", "k", ""), "v");
}

TEST(ShortCutTable, ConfigurationFilesRoundTripAndDropUnknownCommands) {
  curvella::test::TTempDir dir;
  const std::string file = (dir.Path() / "keys.cfg").string();
  SaveShortCutsFile(file, {{"actnProjectNew", 16462}, {"actnOnlyElsewhere", 84}});
  const auto known = [](const std::string& n) { return n == "actnProjectNew"; };
  EXPECT_EQ(LoadShortCutsFile(file, known), (TKeyboardShortCutArray{{"actnProjectNew", 16462}}));
  // Unlike ReadShortCutsFile, a missing file loads here as an empty table instead of raising.
  EXPECT_TRUE(LoadShortCutsFile((dir.Path() / "missing.cfg").string(), known).empty());
}

TEST(ShortCutTable, TheDefaultSetKeepsItsOrderAndSurvivesSectionsAndFiles) {
  const auto table = LoadDefaultShortCuts(AnyName);
  // The exact count and the two end entries pin the order of the default text. Saving it to a
  // section or to a file must give it back unchanged.
  ASSERT_EQ(table.size(), 50u);
  EXPECT_EQ(table.front(), (TKeyboardShortCut{"actnProjectNew", 16462}));
  EXPECT_EQ(table.back(), (TKeyboardShortCut{"actnPlotFit", 24646}));
  EXPECT_TRUE(std::none_of(table.begin(), table.end(), [](const auto& e) { return e.ShortCut == 0; }));
  // A command may own several keys; the first one in the text is its menu key.
  EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const auto& e) { return e.Action == "actnEditCut"; }), 2);
  EXPECT_EQ(FirstShortCut(table, "actnEditCut"), 16472);

  TPropSaver saver;
  SaveShortCuts(saver, kSectionShortcuts, table);
  EXPECT_EQ(LoadShortCuts(saver, kSectionShortcuts, AnyName), table);
  curvella::test::TTempDir dir;
  const std::string file = (dir.Path() / "defaults.cfg").string();
  SaveShortCutsFile(file, table);
  EXPECT_EQ(LoadShortCutsFile(file, AnyName), table);

  const auto withoutCut = LoadDefaultShortCuts([](const std::string& n) { return n != "actnEditCut"; });
  // Filtering out actnEditCut removes both of its keys (50 − 2 = 48), and FirstShortCut then
  // reports 0.
  EXPECT_EQ(withoutCut.size(), 48u);
  EXPECT_EQ(FirstShortCut(withoutCut, "actnEditCut"), 0);
}

TEST(ShortCutTable, LookupsSkipDeletedEntriesAndEntriesWithoutAKey) {
  const TKeyboardShortCutArray table = {
      {"actnEditCut", 0}, {"", 46}, {"actnEditCut", 8238}, {"actnEditDelete", 46}, {"actnEditCut", 16472}};
  struct TFirstCase {
    const char* action;
    TShortCut code;
  };
  // For actnEditCut the entry with code 0 is skipped and 8238 is returned, the first real key in
  // table order; a command that is absent yields 0.
  for (const TFirstCase& c : {TFirstCase{"actnEditCut", 8238}, {"actnEditDelete", 46}, {"actnAdd", 0}})
    EXPECT_EQ(FirstShortCut(table, c.action), c.code) << c.action;
  struct TFindCase {
    TShortCut code;
    const TKeyboardShortCut* entry;
  };
  // FindShortCut returns a pointer into the table itself. For 46 it skips the deleted entry and
  // finds actnEditDelete at index 3, while code 0 finds nothing even though index 0 holds 0.
  for (const TFindCase& c : {TFindCase{46, &table[3]}, {8238, &table[2]}, {16472, &table[4]}, {0, nullptr}, {65, nullptr}})
    EXPECT_EQ(FindShortCut(table, c.code), c.entry) << c.code;
}

TEST(ShortCutTable, TheReservedKeysAreCtrlTabBothWaysAndNoDefaultTakesThem) {
  constexpr TShortCut kTab = 0x09;
  const auto reserved = ReservedShortCuts();
  EXPECT_EQ(reserved, (TKeyboardShortCutArray{{"actnResSelectNextPlot", kScCtrl | kTab},
                                              {"actnResSelectPrevPlot", kScCtrl | kScShift | kTab}}));
  const auto defaults = LoadDefaultShortCuts(AnyName);
  // No default entry may take a reserved key, so Ctrl+Tab in both directions stays free for
  // switching plots.
  for (const auto& r : reserved) EXPECT_EQ(FindShortCut(defaults, r.ShortCut), nullptr) << r.Action;
}

TEST(TitlePresets, AddingJoinsLinesTrimsAndKeepsOneCopy) {
  std::vector<std::string> presets;
  // Each of \r and \n becomes a space and the ends are trimmed, giving "Power  spectrum" with two
  // spaces. An equal text then returns false, text made only of whitespace adds nothing, and the
  // comparison is case-sensitive.
  EXPECT_TRUE(AddTitlePreset(presets, "  Power\r\nspectrum "));
  EXPECT_FALSE(AddTitlePreset(presets, "Power  spectrum"));
  EXPECT_FALSE(AddTitlePreset(presets, " \r\n "));
  EXPECT_TRUE(AddTitlePreset(presets, "power  spectrum"));  // case matters
  EXPECT_EQ(presets, (std::vector<std::string>{"Power  spectrum", "power  spectrum"}));
}

}  // namespace
