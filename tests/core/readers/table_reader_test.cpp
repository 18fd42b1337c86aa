/*
 * Tests a reader that splits delimited text into fields and builds one graph for each chosen (X,
 * Y) column pair. ReadPairs drives a TClipbrdTableReader directly: it sets options and block size,
 * lists the pairs in Graphs(), calls ReadTable and copies each pair's arrays out. TTableWorld
 * instead answers the settings' ConfigureTable callback with fixed options and pairs, and counts
 * the calls. Pasting text or opening a file through it runs the whole configure, read and add
 * path, and reports land in prompts. Later tests cover the preview, the PARAMS_OPENTABLE settings
 * and time columns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/base/number_text.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/model/model_world.h"
#include "core/readers/table_reader.h"
#include "core/time/time_test_zone.h"
#include "core/readers/table_settings.h"
#include "core/settings/prop_saver.h"
#include "core/settings/save_states.h"
#include "reader_test_util.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {

using TPoints = std::vector<std::pair<double, double>>;

// Pairs values by index only up to the shorter array, so arrays of different lengths lose their
// tail and nothing is read past either end.
TPoints PointsOf(const TValueArray& x, const TValueArray& y) {
  TPoints p;
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) p.emplace_back(x[i], y[i]);
  return p;
}
TPoints PointsOf(const TGraph& g) { return PointsOf(g.ValuesX(), g.ValuesY()); }

// Reads a table text with the given pairs and returns each pair's points.
std::vector<TPoints> ReadPairs(const std::string& text, const std::vector<TTableColumns>& pairs,
                               const TTableOptions& options = {}, const TReaderSettings& settings = {},
                               size_t blockSize = TCSVDataReader::kDefaultBlockSize) {
  TGraphAppendParams params(nullptr, "Clipboard");
  params.Text = text;
  TClipbrdTableReader reader(params, &settings);
  reader.SetOptions(options);
  // Smaller blocks let a test cut lines and numbers at buffer edges; the other tests keep the
  // default size.
  reader.SetBlockSize(blockSize);
  // Graphs must list the pairs before ReadTable, because the read fills ValuesX and ValuesY of
  // each listed graph. Titles stay empty because only points are compared here.
  for (const TTableColumns& c : pairs) reader.Graphs().emplace_back(c.X, c.Y, "");
  reader.ReadTable();
  std::vector<TPoints> result;
  for (const TTableGraph& g : reader.Graphs()) result.push_back(PointsOf(g.ValuesX, g.ValuesY));
  return result;
}

// A world whose table readers are answered with ready pairs and options.
struct TTableWorld : TModelWorld {
  // Given to the readers by pointer in the constructor, so any change made later in a test, such
  // as clearing ConfigureTable, reaches the next paste.
  TReaderSettings settings;
  std::vector<TTableColumns> pairs;
  TTableOptions options;
  // The callback's return value; false stands for a cancelled window.
  bool confirm = true;
  // Counts callback calls, which shows whether a window would have opened.
  int asked = 0;

  TTableWorld() {
    readers.SetSettings(&settings);
    // Stands in for the window. It applies options to the reader and appends one graph per pair,
    // titled from the reader's file name, for example "Clipboard [1;2]".
    settings.ConfigureTable = [this](TTableDataReader& reader, TTableGraphs& graphs) {
      ++asked;
      reader.SetOptions(options);
      for (const TTableColumns& c : pairs)
        graphs.emplace_back(c.X, c.Y, TableGraphTitle(reader.FileName(), c.X, c.Y));
      return confirm;
    };
  }
  void PasteTable(const std::string& text) {
    // The clipboard table reader class is chosen here, and the text travels inside the params.
    auto params = std::make_unique<TGraphAppendParams>(ReaderClassOf<TClipbrdTableReader>(), "Clipboard");
    params->Text = text;
    Plot().AddGraph(std::move(params), nullptr);
  }
};

}  // namespace

// ---- columns -------------------------------------------------------------------

TEST(TableReader, EachPairTakesItsColumnsFromTheSameLines) {
  const std::string table = "0 1 2\n1 3 4\n";
  // Columns count from 1, and X 0 asks for a generated X. Pair {3,1} swaps the roles, so line "0 1
  // 2" gives the point (2, 0).
  const auto r = ReadPairs(table, {{1, 2}, {1, 3}, {0, 2}, {3, 1}});
  EXPECT_EQ(r[0], (TPoints{{0, 1}, {1, 3}}));
  EXPECT_EQ(r[1], (TPoints{{0, 2}, {1, 4}}));
  EXPECT_EQ(r[2], (TPoints{{1, 1}, {2, 3}})) << "X generated from OneColumnFirst and OneColumnInc";
  EXPECT_EQ(r[3], (TPoints{{2, 0}, {4, 1}}));
}

TEST(TableReader, MissingOrUnusableValuesLeaveOutOnlyTheirPairsPoint) {
  // Line 2 has no third column, line 3 has a word in column 2, line 4 a word in column 1.
  const std::string table = "1 10 100\n2 20\n3 x 300\nz 40 400\n5 50 500\n";
  const auto r = ReadPairs(table, {{1, 2}, {1, 3}, {0, 2}, {0, 3}});
  EXPECT_EQ(r[0], (TPoints{{1, 10}, {2, 20}, {5, 50}}));
  EXPECT_EQ(r[1], (TPoints{{1, 100}, {3, 300}, {5, 500}}));
  // Generated X moves on for every line read, whether or not its Y is usable.
  EXPECT_EQ(r[2], (TPoints{{1, 10}, {2, 20}, {4, 40}, {5, 50}}));
  EXPECT_EQ(r[3], (TPoints{{1, 100}, {3, 300}, {4, 400}, {5, 500}}));
}

TEST(TableReader, GeneratedXFollowsTheOneColumnSettings) {
  TReaderSettings s;
  s.OneColumnFirst = 10;
  s.OneColumnInc = -0.5;
  // X starts at 10 and drops by 0.5 on each line: 10, 9.5, 9.
  EXPECT_EQ(ReadPairs("7\n8\n9\n", {{0, 1}}, {}, s)[0], (TPoints{{10, 7}, {9.5, 8}, {9, 9}}));
}

TEST(TableReader, DecimalSeparatorIsTheWindowsChoiceWithoutSwitching) {
  const std::string table = "1,5 2,5\n1.5 3\n3 4,25\n";
  TTableOptions comma;
  comma.DecimalSeparator = TTableOptions::kDecComma;
  EXPECT_EQ(ReadPairs(table, {{1, 2}}, comma)[0], (TPoints{{1.5, 2.5}, {3, 4.25}}));
  EXPECT_EQ(ReadPairs(table, {{1, 2}}, {})[0], (TPoints{{1.5, 3}}));

  // Extra separators join tab and space. Runs of blanks count once, but each
  // ";" ends a field, so two in a row leave an empty one: a missing value.
  TTableOptions semicolon = comma;
  semicolon.ValueSeparators = ";";
  // The leading ";" leaves an empty column 1, so pair {2,3} reads "1,5" and "2".
  EXPECT_EQ(ReadPairs(";1,5; 2\t;3\n", {{2, 3}}, semicolon)[0], (TPoints{{1.5, 2}}));
  // In "1;;2", column 2 is empty, so every pair that uses column 2 skips that line, while {1,3}
  // still gives (1, 2).
  EXPECT_EQ(ReadPairs("1;;2\n1;3;4\n", {{1, 2}, {1, 3}, {2, 3}}, semicolon),
            (std::vector<TPoints>{{{1, 3}}, {{1, 2}, {1, 4}}, {{3, 4}}}));
}

TEST(TableReader, SkipCountsNonEmptyLinesAndGeneratedXStartsAfterThem) {
  TTableOptions skip3;
  skip3.SkipFirstLines = 3;
  // Only non-empty lines count toward the skip: "title", "units" and "1 2" go, and the blank and
  // "\r\n" lines do not count. Generated X then starts at 1 on "3 4".
  const std::string table = "\n\ntitle\r\n\r\nunits\n\n1 2\n3 4\n5 6\n";
  const auto r = ReadPairs(table, {{1, 2}, {0, 1}}, skip3);
  EXPECT_EQ(r[0], (TPoints{{3, 4}, {5, 6}}));
  EXPECT_EQ(r[1], (TPoints{{1, 3}, {2, 5}}));
}

TEST(TableReader, ColumnsUpTo255AndValuesBeyondIgnored) {
  std::string line;
  // Each value equals its column number, so a point shows which columns were read; column 255 is
  // still read.
  for (int c = 1; c <= 300; ++c) line += std::to_string(c) + " ";
  const std::string table = line + "\n" + line + "\n";
  const auto r = ReadPairs(table, {{255, 254}, {1, 255}});
  EXPECT_EQ(r[0], (TPoints{{255, 254}, {255, 254}}));
  EXPECT_EQ(r[1], (TPoints{{1, 255}, {1, 255}}));
}

TEST(TableReader, LinesLongerThanABlockReadAsWithLargeBlocks) {
  std::string table;
  for (int l = 0; l < 20; ++l) {
    for (int c = 1; c <= 120; ++c) table += std::to_string(l * 1000 + c) + ".0625\t";
    table += l % 3 ? "\r\n" : "\n";
  }
  const std::vector<TTableColumns> pairs = {{1, 120}, {0, 64}, {119, 2}};
  const auto big = ReadPairs(table, pairs);
  ASSERT_EQ(big[0].size(), 20u);
  EXPECT_EQ(big[0][19], std::make_pair(19001.0625, 19120.0625));
  // Every block size, down to one byte per block, must give exactly the default-size result.
  for (size_t block : {1, 7, 64, 1000}) EXPECT_EQ(ReadPairs(table, pairs, {}, {}, block), big) << block;
}

TEST(TableReader, ValuesConvertExactlyAsTheNumberSyntaxSays) {
  // Around the one-pass conversion's limits (19 digits, 2^53, 1e22, exponent
  // digits) and near misses; each must give what ParseNumber gives, to the bit.
  const std::vector<std::string> tokens = {
      "0", "-0", "+7", "0.1", "5.", ".5", "+.5", ".", "-", "1e", "1e+", "e5", "1.2.3", "1,5", "-,5", "2,5e1",
      "9007199254740992", "9007199254740993", "1e22", "1e23", "1.5e-22", "3e-23", "1e-0022", "1e00001",
      "1234567890123456789", "12345678901234567890", "00000000000000000001", "0.0000000000000000000001",
      "1.7976931348623157e308", "1e400", "4.9e-324", "123456.789e-3", "1E+3", "1e-3x", "0x10", "inf"};
  // For each decimal mode, the expected points come from ParseNumber with the same separator. A
  // refused token gives no point, and the generated X, which is the line number, shows which
  // tokens were kept.
  for (const int dec : {TTableOptions::kDecPoint, TTableOptions::kDecComma}) {
    TTableOptions o;
    o.DecimalSeparator = dec;
    std::string table;
    TPoints expected;
    double line = 1;
    for (const std::string& t : tokens) {
      table += t + "\n";
      double v;
      if (ParseNumber(t, o.DecimalChar(), v)) expected.emplace_back(line, v);
      ++line;
    }
    const TPoints got = ReadPairs(table, {{0, 1}}, o)[0];
    ASSERT_EQ(got.size(), expected.size()) << dec;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, expected[i].first) << dec;
      // signbit is checked separately because -0 == 0 holds, so == alone cannot show that "-0"
      // kept its sign.
      EXPECT_EQ(std::signbit(got[i].second), std::signbit(expected[i].second)) << tokens[size_t(got[i].first) - 1];
      EXPECT_EQ(got[i].second, expected[i].second) << tokens[size_t(got[i].first) - 1];
    }
  }
}

TEST(TableReader, BinaryInputStopsTheReadWithIllegalChar) {
  for (char bad = 1; bad <= 8; ++bad) {
    // One byte from 1 to 8 anywhere fails the whole read with Err_IllegalChar instead of skipping
    // its line.
    const std::string text = std::string("1 2\n3 4\n5 ") + bad + " 6\n7 8\n";
    EXPECT_EQ(ErrorConst([&] { ReadPairs(text, {{1, 2}}); }), "Err_IllegalChar") << int(bad);
  }
  // Byte 0 ends a line, 9 and above are text.
  EXPECT_EQ(ReadPairs(std::string("1 2\0" "3 4\n5\x7f 6\n\xff 1\n", 17), {{1, 2}})[0], (TPoints{{1, 2}, {3, 4}}));
}

TEST(TableGraphTitle, NameWithoutFolderAndExtensionThenTheColumns) {
  // The folder and the last extension are dropped and "[X;Y]" is appended. When X is 0, only Y is
  // shown, as in "b.2 [4]".
  EXPECT_EQ(TableGraphTitle("/home/u/data.txt", 1, 3), "data [1;3]");
  EXPECT_EQ(TableGraphTitle("C:\\runs\\b.2.csv", 0, 4), "b.2 [4]");
  EXPECT_EQ(TableGraphTitle("Clipboard", 2, 1), "Clipboard [2;1]");
}

// ---- through the diagram -------------------------------------------------------

TEST(TableReader, AddGraphAddsOneGraphPerPairWithItsTitle) {
  TTableWorld w;
  w.pairs = {{1, 2}, {1, 3}};
  w.PasteTable("0 1 2\n1 3 4\n");
  // One paste makes one ConfigureTable call, which serves both pairs.
  EXPECT_EQ(w.asked, 1);
  ASSERT_EQ(w.Plot().GraphCount(), 2u);
  EXPECT_EQ(w.Plot().GraphAt(0)->Title(), "Clipboard [1;2]");
  EXPECT_EQ(w.Plot().GraphAt(0)->Source, "Clipboard");
  EXPECT_EQ(PointsOf(*w.Plot().GraphAt(1)), (TPoints{{0, 2}, {1, 4}}));
  EXPECT_EQ(w.history.Count(), 2u) << "each graph its own append step";
  EXPECT_TRUE(w.prompts.errors.empty());
}

TEST(TableReader, APairWithTooFewPointsIsReportedAndTheOthersStillAdded) {
  TTableWorld w;
  w.pairs = {{1, 3}, {1, 2}};
  w.PasteTable("1 10 100\n2 20\n3 30\n");
  ASSERT_EQ(w.Plot().GraphCount(), 1u);
  EXPECT_EQ(w.Plot().GraphAt(0)->Title(), "Clipboard [1;2]");
  ASSERT_EQ(w.prompts.errors.size(), 1u);
  EXPECT_NE(w.prompts.errors[0].find("Too few points"), std::string::npos) << w.prompts.errors[0];
  EXPECT_NE(w.prompts.errors[0].find("Clipboard [1;3]"), std::string::npos) << w.prompts.errors[0];
}

TEST(TableReader, CancelledOrUnansweredConfigureAddsNothing) {
  TTableWorld w;
  w.pairs = {{1, 2}};
  w.confirm = false;
  // A false answer adds no graph and records no history step.
  w.PasteTable("1 2\n3 4\n");
  EXPECT_EQ(w.asked, 1);
  EXPECT_EQ(w.Plot().GraphCount(), 0u);
  EXPECT_EQ(w.history.Count(), 0u);

  // With no callback at all, nothing is added and no error is shown.
  w.settings.ConfigureTable = nullptr;
  w.PasteTable("1 2\n3 4\n");
  EXPECT_EQ(w.Plot().GraphCount(), 0u);
  EXPECT_TRUE(w.prompts.errors.empty());
}

TEST(TableReader, ConfiguredOptionsApplyToTheRead) {
  TTableWorld w;
  w.pairs = {{1, 2}};
  w.options.DecimalSeparator = TTableOptions::kDecComma;
  w.options.ValueSeparators = ";";
  w.options.SkipFirstLines = 1;
  // SkipFirstLines 1 drops the "a;b" header; commas are decimals and ";" separates fields.
  w.PasteTable("a;b\n0,5;1\n1,5;2\n");
  ASSERT_EQ(w.Plot().GraphCount(), 1u);
  EXPECT_EQ(PointsOf(*w.Plot().GraphAt(0)), (TPoints{{0.5, 1}, {1.5, 2}}));
}

TEST(TableReader, BinaryInputIsReportedAndAddsNoGraph) {
  TTableWorld w;
  w.pairs = {{1, 2}};
  // A single byte 5 after valid lines still fails the whole read: no graph, and one "Illegal
  // symbol" error.
  w.PasteTable("1 2\n3 4\n\x05");
  EXPECT_EQ(w.Plot().GraphCount(), 0u);
  ASSERT_EQ(w.prompts.errors.size(), 1u);
  EXPECT_NE(w.prompts.errors[0].find("Illegal symbol"), std::string::npos);
}

TEST(TableFileReader, ReadsTheFileAndNamesAMissingOne) {
  TTableWorld w;
  TTempDir dir;
  const std::string file = dir.Write("run.dat", "t u v\n0 1 2\n1 3 4\n2 5 6\n");
  w.pairs = {{1, 3}};
  w.options.SkipFirstLines = 1;
  // The header "t u v" is skipped. The title comes from the file name without ".dat", and Source
  // holds the full path.
  w.Plot().AddGraphFromFile(std::make_unique<TGraphAppendParams>(ReaderClassOf<TTableFileReader>(), ""), file);
  ASSERT_EQ(w.Plot().GraphCount(), 1u);
  EXPECT_EQ(w.Plot().GraphAt(0)->Title(), "run [1;3]");
  EXPECT_EQ(w.Plot().GraphAt(0)->Source, file);
  EXPECT_EQ(PointsOf(*w.Plot().GraphAt(0)), (TPoints{{0, 2}, {1, 4}, {2, 6}}));

  const std::string missing = (dir.Path() / "none.txt").string();
  w.Plot().AddGraphFromFile(std::make_unique<TGraphAppendParams>(ReaderClassOf<TTableFileReader>(), ""), missing);
  ASSERT_EQ(w.prompts.errors.size(), 1u);
  EXPECT_NE(w.prompts.errors[0].find(missing), std::string::npos);
  // The error names the missing path, and ConfigureTable is not called for it.
  EXPECT_EQ(w.asked, 1) << "no window for a file that cannot be opened";
}

// ---- preview -------------------------------------------------------------------

TEST(TablePreview, SkipsPhysicalLinesAndSplitsTheRest) {
  TReaderSettings s;
  s.PreviewLineCountTable = 3;
  TGraphAppendParams params(nullptr, "Clipboard");
  params.Text = "\nhead\n\n1;;2  3\r\n4\n5 6\n7\n";
  TClipbrdTableReader reader(params, &s);
  TTableOptions o;
  o.SkipFirstLines = 3;
  o.ValueSeparators = ";";
  const TTablePreview p = reader.Preview(o);
  ASSERT_EQ(p.Lines.size(), 3u);
  EXPECT_EQ(p.Lines[0].Number, 4u);
  EXPECT_EQ(p.Lines[0].Text, "1;;2  3");
  // The cells are the read's fields: ";;" leaves an empty one, blanks separate once.
  EXPECT_EQ(p.Lines[0].Cells, (std::vector<std::string>{"1", "", "2", "3"}));
  EXPECT_EQ(p.Lines[2].Cells, (std::vector<std::string>{"5", "6"}));
  EXPECT_EQ(p.ColumnCount, 4u);

  // Fewer lines than asked; the preview leaves the reader able to read the table.
  o.SkipFirstLines = 6;
  // A skip of 6 leaves only "7", although three lines are allowed.
  const TTablePreview tail = reader.Preview(o);
  ASSERT_EQ(tail.Lines.size(), 1u);
  EXPECT_EQ(tail.Lines[0].Text, "7");
  // With default options ";" is no separator, so "1;;2" is one unusable field, "4" has no column
  // 2, and only "5 6" gives a point.
  reader.SetOptions({});
  reader.Graphs().emplace_back(1, 2, "");
  reader.ReadTable();
  EXPECT_EQ(PointsOf(reader.Graphs()[0].ValuesX, reader.Graphs()[0].ValuesY), (TPoints{{5, 6}}));

  params.Text = "1 2\n\x03\n";
  TClipbrdTableReader binary(params, &s);
  // Byte 3 makes Preview throw Err_IllegalChar as well.
  EXPECT_EQ(ErrorConst([&] { binary.Preview({}); }), "Err_IllegalChar");
}

// ---- window settings -----------------------------------------------------------

TEST(OpenTableSettings, LoadSaveRoundTripAndRefusedPairs) {
  TPropSaver ini;
  ini.LoadFromText("[PARAMS_OPENTABLE]\r\nSkipFirstLines=2\r\nDecimalSeparator=1\r\nValueSeparators=;,\r\n"
                   "Columns=1;2;0;3;1;256;0;0;7;\r\n",
                   true);
  TOpenTableSettings s;
  s.Load(ini);
  // The brace list is SkipFirstLines 2, DecimalSeparator 1 and ValueSeparators ";,".
  EXPECT_EQ(s.Options, (TTableOptions{2, 1, ";,"}));
  EXPECT_EQ(s.Columns, (std::vector<TTableColumns>{{1, 2}, {0, 3}})) << "Y 256, Y 0 and the odd 7 are dropped";

  TPropSaver out;
  s.Save(out);
  // Only the kept pairs are saved, each written as "X;Y;".
  EXPECT_EQ(out.ReadString("PARAMS_OPENTABLE", "Columns", ""), "1;2;0;3;");
  TOpenTableSettings back;
  back.Load(out);
  EXPECT_EQ(back.Options, s.Options);
  EXPECT_EQ(back.Columns, s.Columns);

  TOpenTableSettings defaults;
  // An empty saver leaves every default.
  defaults.Load(TPropSaver());
  EXPECT_EQ(defaults.Options, TTableOptions{});
  EXPECT_TRUE(defaults.Columns.empty());
}

TEST(OpenTableSettings, ReadOnceAndWrittenAtExitOnlyAfterAConfirmation) {
  TPropSaver file;
  file.LoadFromText("[PARAMS_OPENTABLE]\r\nSkipFirstLines=4\r\n", true);
  TSaveStateProcedures registry;
  TOpenTableSettings s;
  // Open reads the saver only on its first call; later calls return the values already held, even
  // after the file changes.
  EXPECT_EQ(s.Open(file).Options.SkipFirstLines, 4);
  file.WriteInteger("PARAMS_OPENTABLE", "SkipFirstLines", 9);
  EXPECT_EQ(s.Open(file).Options.SkipFirstLines, 4) << "read the first time only";

  TPropSaver atExit;
  registry.RunAll(atExit);
  // RunAll writes nothing while no Confirm has happened.
  EXPECT_FALSE(atExit.SectionExists("PARAMS_OPENTABLE")) << "opened but never confirmed";

  s.Confirm({1, 0, ";"}, {{0, 2}}, registry);
  s.Confirm({5, 1, ""}, {{1, 2}, {1, 3}}, registry);
  // Two confirmations register a single save procedure, and it writes the last confirmed values.
  EXPECT_EQ(registry.Count(), 1u);
  registry.RunAll(atExit);
  EXPECT_EQ(atExit.ReadInteger("PARAMS_OPENTABLE", "SkipFirstLines", -1), 5);
  EXPECT_EQ(atExit.ReadInteger("PARAMS_OPENTABLE", "DecimalSeparator", -1), 1);
  EXPECT_EQ(atExit.ReadString("PARAMS_OPENTABLE", "Columns", ""), "1;2;1;3;");
}

TEST(TableReader, AWordBiggerThanTheBufferIsPassedOverAndColumnsStayInPlace) {
  // The word is dropped as the buffer fills (memory stays bounded) and still
  // counts as a column, so column 3 of that line is the 200.
  const std::string text = "1 10 100\n2 " + std::string(5000, 'x') + " 200\n3 30 300\n";
  const auto r = ReadPairs(text, {{1, 3}, {1, 2}}, {}, {}, 64);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0], (TPoints{{1, 100}, {2, 200}, {3, 300}}));
  EXPECT_EQ(r[1], (TPoints{{1, 10}, {3, 30}}));
}

TEST(TableReader, TimeColumnsGiveTimeGraphsAndADateTakesTheTimeBesideIt) {
  TZoneScope zone("UTC0", true);
  TTableWorld w;
  // Columns: 1 date, 2 time of day (the stamp split at its blank), 3 ISO stamp, 4 value.
  w.pairs = {{1, 4}, {3, 4}, {2, 4}, {4, 3}};
  w.PasteTable("2024-03-01 12:00:00 2024-03-01T00:00:00Z 5\n2024-03-01 12:00:01 2024-03-02T00:00:00Z 6\n"
               "broken 12:00:02 x 7\n");
  ASSERT_EQ(w.Plot().GraphCount(), 4u);
  const TGraph& dateTime = *w.Plot().GraphAt(0);
  EXPECT_TRUE(dateTime.XIsTime);
  EXPECT_EQ(PointsOf(dateTime), (TPoints{{1709294400, 5}, {1709294401, 6}}));
  EXPECT_TRUE(w.Plot().GraphAt(1)->XIsTime);
  EXPECT_EQ(w.Plot().GraphAt(1)->ValueX(1), 1709337600);
  EXPECT_EQ(w.Plot().GraphAt(2)->ValueX(2), 43202) << "a time of day alone";
  EXPECT_FALSE(w.Plot().GraphAt(3)->XIsTime);
  // Pair {4,3} puts the time column on Y, so the Y axis is marked as time instead of X.
  EXPECT_TRUE(w.Plot().GraphAt(3)->YIsTime);

  // A time of day in a first column nobody asked for has no date before it
  // (this once read and wrote the column before the first: found by fuzzing).
  TTableWorld first;
  // Column 1 holds times nobody asked for, so pair {2,3} reads plain numbers only.
  first.pairs = {{2, 3}};
  first.PasteTable("12:00:05 1 10\n12:00:06 2 20\n");
  ASSERT_EQ(first.Plot().GraphCount(), 1u);
  EXPECT_EQ(PointsOf(*first.Plot().GraphAt(0)), (TPoints{{1, 10}, {2, 20}}));
}
