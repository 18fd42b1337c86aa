/*
 * Checks which reader the program picks for a file and how folders are listed. Standard fills a
 * TFileReaders registry with RegisterStandardReaders. One test compares the dialog filter string
 * and the reader class behind each filter index; another checks the reader chosen for a file name.
 * MatchesMask and ListFolderFiles are tested with masks and with files created in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/readers/csv_reader.h"
#include "core/readers/file_readers.h"
#include "core/readers/folder_listing.h"
#include "core/readers/instrument_readers.h"
#include "core/readers/rs_file_reader.h"
#include "support/temp_dir.h"

using namespace curvella;
using namespace curvella::test;

namespace {
// Builds a fresh registry each time, so no test depends on another.
TFileReaders Standard() {
  TFileReaders r;
  RegisterStandardReaders(r);
  return r;
}
}  // namespace

TEST(FileReaders, FilterListsEveryReaderInOrderThenAllFiles) {
  const TFileReaders readers = Standard();
  EXPECT_EQ(readers.FileFilter(),
            "Text files (*.TXT)|*.TXT|"
            "Data files with separators (*.CSV)|*.CSV|"
            "Data files (*.DAT)|*.DAT|"
            "All text data files (*.TXT;*.CSV;*.DAT)|*.TXT;*.CSV;*.DAT|"
            "Analyzer Rohde&Schwarz files (*.TR1,2,3,4)|*.tr1;*.tr2;*.tr3;*.tr4|"
            "Analyzer Ocean Optics HR2000 files (*.Scope)|*.scope|"
            "Dagatron counter files (*.*)|*.*|"
            "All files|*.*");

  const TReaderClass* csv = ReaderClassOf<TCSVFileReader>();
  // Filter indices start at 1: entries 1 to 4 (TXT, CSV, DAT and the combined text entry) all map
  // to the CSV reader. The "All files" entry at 8 and the index 9 past the end map to nothing, and
  // so does 0.
  const TReaderClass* expected[] = {nullptr,
                                    csv,
                                    csv,
                                    csv,
                                    csv,
                                    ReaderClassOf<TRSFileReader>(),
                                    ReaderClassOf<TOOFileReader>(),
                                    ReaderClassOf<TDagatronFileReaders>(),
                                    nullptr,
                                    nullptr};
  // Walks indices 0 through 9: the eight filter entries plus one index on each side of them.
  for (size_t k = 0; k < std::size(expected); ++k) EXPECT_EQ(readers.ReaderForFilter(k), expected[k]) << k;
}

TEST(FileReaders, ReaderForFileGoesByExtensionWithDelimitedTextAsFallback) {
  const TFileReaders readers = Standard();
  const TReaderClass* csv = ReaderClassOf<TCSVFileReader>();
  struct Case {
    const char* name;
    const TReaderClass* cls;
  };
  // Extensions match whatever their case. A name without a known extension falls back to the CSV
  // reader, and a dot in a folder name such as "dir.tr1" does not count as an extension.
  const Case cases[] = {
      {"/d/run.TXT", csv},
      {"run.csv", csv},
      {"/d/a.tr1", ReaderClassOf<TRSFileReader>()},
      {"A.TR4", ReaderClassOf<TRSFileReader>()},
      {"s.Scope", ReaderClassOf<TOOFileReader>()},
      {"log.dat", csv},  // Dagatron claims these too but comes later
      {"noext", csv},
      {"/dir.tr1/noext", csv},
      {"x.unknown", csv},
  };
  for (const auto& c : cases) EXPECT_EQ(readers.ReaderForFile(c.name), c.cls) << c.name;
  // Four reader classes are registered, with the CSV reader first. The filter above lists it under
  // four entries.
  EXPECT_EQ(readers.Count(), 4u);
  EXPECT_EQ(readers.Readers(0), csv);
}

TEST(FolderListing, MasksMatchLikeFileDialogs) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  // Masks ignore case. '?' takes exactly one character and '*' any run, including none. "*.*"
  // still matches a name without a dot, "*" matches the empty name, and a '*' inside a name is
  // matched by the mask's '*'.
  const Case cases[] = {
      {"a.txt", "*.txt", true},    {"A.TXT", "*.txt", true},   {"a.txt.bak", "*.txt", false},
      {"a.dat", "*.txt", false},   {"run12.txt", "run??.txt", true}, {"run1.txt", "run??.txt", false},
      {"noext", "*.*", true},      {"x.y", "*", true},         {"abcabd", "*abd", true},
      {"a*b", "a*b", true},        {"", "*", true},            {"ab", "a*c", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(FolderListing, ListsPlainVisibleFilesPerMaskSortedIgnoringCase) {
  TTempDir dir;
  // The hidden file and the sub.txt folder are near misses that the listings below must leave out.
  for (const char* n : {"b.txt", "A.TXT", "c.dat", "d.csv", ".hidden.txt"}) dir.Write(n, "1 2\n");
  std::filesystem::create_directory(dir.Path() / "sub.txt");
  dir.Write("sub.txt/inner.txt", "1 2\n");
  const std::string d = dir.Path().string();
  auto full = [&](const char* n) { return (dir.Path() / n).string(); };

  // With an empty mask, the list holds the .txt and .dat files sorted without regard to case, so
  // "A.TXT" comes before "b.txt". The .csv file, the hidden file and the folder named sub.txt are
  // left out.
  EXPECT_EQ(ListFolderFiles(d, ""), (std::vector<std::string>{full("A.TXT"), full("b.txt"), full("c.dat")}));
  // Masks are split at ';', with blanks trimmed and empty entries skipped. Each mask is listed on
  // its own, so d.csv matches both masks and appears twice.
  EXPECT_EQ(ListFolderFiles(d, " *.csv ; *.CSV;"), (std::vector<std::string>{full("d.csv"), full("d.csv")}));
  EXPECT_EQ(ListFolderFiles(d, "*.zip"), std::vector<std::string>{});
  // A folder that does not exist gives an empty list rather than an error.
  EXPECT_EQ(ListFolderFiles((dir.Path() / "missing").string(), "*"), std::vector<std::string>{});
}
