/*
 * Tests the reader's line-level API, the point store and the reader settings. ReadLine and
 * SkipLines give a raw-line preview of a source, and ReadData must afterwards still start from the
 * source's beginning. TPointStore collects points in growing chunks and moves them out into value
 * arrays. TReaderSettings loads and saves preference keys, and reader classes create readers with
 * given settings, the registry's settings or defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/readers/csv_reader.h"
#include "core/readers/file_readers.h"
#include "core/readers/point_store.h"
#include "core/settings/prop_saver.h"
#include "reader_test_util.h"

using namespace curvella;
using namespace curvella::test;

namespace {

// Collects lines until ReadLine returns false; the params need no value arrays because no values
// are read.
std::vector<std::string> AllLines(const std::string& text) {
  TGraphAppendParams params(nullptr, "Clipboard");
  TCSVDataReader reader(params);
  reader.SetSource(std::make_unique<TMemorySource>(text));
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(DataReader, ReadLineEndsAtNulOrLfAndDropsCr) {
  using L = std::vector<std::string>;
  EXPECT_EQ(AllLines("a\r\nb"), (L{"a", "b"}));
  EXPECT_EQ(AllLines("a\n\nb\n"), (L{"a", "", "b"}));
  // CR alone is not a line end here, unlike in the value reading.
  EXPECT_EQ(AllLines("a\rb\rc"), (L{"abc"}));
  EXPECT_EQ(AllLines(std::string("x\0y", 3)), (L{"x", "y"}));
  EXPECT_EQ(AllLines(""), L{});
  // A lone LF gives one empty line, while empty input gives no line at all.
  EXPECT_EQ(AllLines("\n"), (L{""}));
  const std::string longLine(200000, 'z');
  EXPECT_EQ(AllLines(longLine + "\nq"), (L{longLine, "q"}));
  // The backspace byte must stop line reading with the same error as value reading.
  EXPECT_EQ(ErrorConst([] { AllLines("ok\nbad\x08line\n"); }), "Err_IllegalChar");
}

TEST(DataReader, SkipLinesCountsEmptyLinesAndStopsAtEnd) {
  TGraphAppendParams params(nullptr, "Clipboard");
  TCSVDataReader reader(params);
  reader.SetSource(std::make_unique<TMemorySource>("h1\n\nh3\nd1\nd2"));
  // The empty line counts as a line here, so three skips end after "h3".
  EXPECT_EQ(reader.SkipLines(3), 3u);
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "d1");
  // Only "d2" is left, so one line is skipped and the next ReadLine finds the end.
  EXPECT_EQ(reader.SkipLines(5), 1u);
  EXPECT_FALSE(reader.ReadLine(line));
}

TEST(DataReader, ValueReadingStartsAtTheBeginningAfterPreview) {
  TValueArray x, y;
  TGraphAppendParams params(nullptr, "Clipboard");
  params.ValuesX = &x;
  params.ValuesY = &y;
  TCSVDataReader reader(params);
  reader.SetSource(std::make_unique<TMemorySource>("1 2\n3 4\n"));
  reader.SkipLines(1);
  // Values are read from the start though one line was skipped before, giving X 1 and 3 and two
  // points.
  reader.ReadData();
  EXPECT_EQ(x, (TValueArray{1, 3}));
  EXPECT_EQ(reader.Count(), 2u);
}

TEST(PointStore, MovesExactlyWhatWasAddedAndEmptiesItself) {
  // Sizes cover empty, a single point, exactly one first chunk, one past it, and many chunks.
  for (size_t n : {size_t(0), size_t(1), TPointStore::kFirstChunk, TPointStore::kFirstChunk + 1, size_t(500000)}) {
    TPointStore store;
    for (size_t i = 0; i < n; ++i) {
      store.Add(static_cast<double>(i), -static_cast<double>(i));
      ASSERT_GE(store.Capacity(), store.Count());
    }
    if (n) {
      EXPECT_EQ(store.LastY(), -static_cast<double>(n - 1));
    }
    // x starts with three values to show MoveTo replaces the contents instead of appending.
    TValueArray x{9, 9, 9}, y;
    store.MoveTo(x, y);
    EXPECT_EQ(store.Count(), 0u);
    ASSERT_EQ(x.size(), n);
    ASSERT_EQ(y.size(), n);
    bool same = true;
    // Folds all checks into one flag, so a mismatch gives one failure and not thousands.
    for (size_t i = 0; i < n; ++i) same = same && x[i] == static_cast<double>(i) && y[i] == -static_cast<double>(i);
    EXPECT_TRUE(same) << n;
  }
}

TEST(ReaderSettings, LoadsAndSavesPreferencesButNeverWritesAnalyserKeys) {
  TPropSaver saver;
  saver.LoadFromText(
      "[PREFERENCES]\r\nValueSeparators=;,\r\nDecimalSeparator=3\r\nSkipFirstLines=2\r\n"
      "OneColumnFirst=0.5\r\nOneColumnInc=-2\r\nPreviewLineCountTable=40\r\nRSReadLowValues=1\r\nRSFileVersion=2\r\n",
      true);
  TReaderSettings s;
  s.Load(saver);
  EXPECT_EQ(s.ValueSeparators, ";,");
  EXPECT_EQ(s.DecimalSeparator, 3);
  EXPECT_EQ(s.SkipFirstLines, 2);
  EXPECT_EQ(s.OneColumnFirst, 0.5);
  EXPECT_EQ(s.OneColumnInc, -2);
  EXPECT_EQ(s.PreviewLineCountTable, 40);
  EXPECT_TRUE(s.RSReadLowValues);
  EXPECT_EQ(s.RSFileVersion, 2);

  TPropSaver out;
  s.Save(out);
  TReaderSettings back;
  back.Load(out);
  EXPECT_EQ(back.ValueSeparators, ";,");
  EXPECT_EQ(back.DecimalSeparator, 3);
  EXPECT_EQ(back.SkipFirstLines, 2);
  EXPECT_EQ(back.OneColumnFirst, 0.5);
  EXPECT_EQ(back.OneColumnInc, -2);
  EXPECT_EQ(back.PreviewLineCountTable, 40);
  // The two RS keys were loaded, but Save must not write them.
  EXPECT_FALSE(out.KeyExists("PREFERENCES", "RSReadLowValues"));
  EXPECT_FALSE(out.KeyExists("PREFERENCES", "RSFileVersion"));

  TPropSaver empty;
  TReaderSettings defaults;
  // An empty saver leaves the defaults: DecimalSeparator 0, OneColumnFirst 1 and 25 preview lines.
  defaults.Load(empty);
  EXPECT_EQ(defaults.DecimalSeparator, 0);
  EXPECT_EQ(defaults.OneColumnFirst, 1.0);
  EXPECT_EQ(defaults.PreviewLineCountTable, 25);
}

namespace {
// Reads "5" through a reader created by its class descriptor.
double FirstX(const TReaderClass* cls, const TReaderSettings* settings, const TFileReaders* registry) {
  TValueArray x, y;
  TGraphAppendParams params(cls, "Clipboard");
  params.ValuesX = &x;
  params.ValuesY = &y;
  // With a registry, the registry creates the reader and supplies its own settings; otherwise the
  // class creates it with the settings given, and nullptr there means defaults.
  auto reader = registry ? registry->CreateReader(cls, params) : cls->Create(params, settings);
  reader->SetSource(std::make_unique<TMemorySource>("5\n"));
  reader->ReadData();
  return x.at(0);
}
}  // namespace

TEST(ReaderClass, CreatedReadersGetTheRegistrySettingsOrTheDefaults) {
  const TReaderClass* cls = ReaderClassOf<TCSVDataReader>();
  TReaderSettings s;
  s.OneColumnFirst = 100;
  // The line "5" has one value, so its X is OneColumnFirst and shows which settings reached the
  // reader: 1 by default, 100 from s.
  EXPECT_EQ(FirstX(cls, nullptr, nullptr), 1.0);
  EXPECT_EQ(FirstX(cls, &s, nullptr), 100.0);
  TFileReaders registry;
  registry.SetSettings(&s);
  EXPECT_EQ(FirstX(cls, nullptr, &registry), 100.0);
  EXPECT_STREQ(cls->Name, "TCSVDataReader");
  EXPECT_FALSE(cls->IsMultiGraph());
}
