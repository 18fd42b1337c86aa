/*
 * Keeps the registered reader classes in order and picks one either by file name or by an index
 * into the filter list. Registration order decides which class wins a shared extension and the
 * order of the filter lines. FilterLines is rebuilt on each call, so FileFilter and
 * ReaderForFilter agree as long as no class is registered between the two calls.
 */
#include "core/readers/file_readers.h"

#include <algorithm>
#include <cctype>

#include "core/base/texts.h"
#include "core/readers/csv_reader.h"
#include "core/readers/instrument_readers.h"
#include "core/readers/rs_file_reader.h"

namespace curvella {

namespace {
// Lengths must match, and each byte is compared through tolower, so "CSV" equals "csv".
bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}
}  // namespace

void TFileReaders::Register(const TReaderClass* cls) { m_classes.push_back(cls); }

// Returns the explicit fallback if one is set, otherwise the first registered class, otherwise
// null.
const TReaderClass* TFileReaders::Fallback() const {
  if (m_fallback) return m_fallback;
  return m_classes.empty() ? nullptr : m_classes.front();
}

const TReaderClass* TFileReaders::ReaderForFile(const std::string& fileName) const {
  // An extension counts only when the last dot comes after the last slash or backslash. "a.b.csv"
  // gives "csv", while "dir.v2/data" has no extension and gets the fallback.
  const auto slash = fileName.find_last_of("/\\");
  const auto dot = fileName.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    const std::string ext = fileName.substr(dot + 1);
    std::vector<std::string> exts;
    for (const TReaderClass* cls : m_classes) {
      exts.clear();
      cls->GetFileExts(exts);
      for (const auto& e : exts)
        if (EqualNoCase(e, ext)) return cls;
    }
  }
  return Fallback();
}

std::vector<TFileReaders::TFilterLine> TFileReaders::FilterLines() const {
  std::vector<TFilterLine> result;
  std::vector<std::string> lines;
  for (const TReaderClass* cls : m_classes) {
    lines.clear();
    cls->GetFileFilters(lines);
    for (auto& l : lines) result.push_back({std::move(l), cls});
  }
  // The closing all-files line carries no class, so choosing it gives a null class.
  result.push_back({Txt("Filter_All") + "|*.*", nullptr});
  return result;
}

std::string TFileReaders::FileFilter() const {
  std::string text;
  for (const auto& line : FilterLines()) text += line.Text;
  return text;
}

const TReaderClass* TFileReaders::ReaderForFilter(size_t filterIndex) const {
  const auto lines = FilterLines();
  // The index is 1-based, and 0 or an index past the end gives null.
  return filterIndex >= 1 && filterIndex <= lines.size() ? lines[filterIndex - 1].Class : nullptr;
}

void RegisterStandardReaders(TFileReaders& readers) {
  readers.Register(ReaderClassOf<TCSVFileReader>());
  readers.Register(ReaderClassOf<TRSFileReader>());
  readers.Register(ReaderClassOf<TOOFileReader>());
  readers.Register(ReaderClassOf<TDagatronFileReaders>());
  // The CSV class is both registered first and named as fallback, so unknown extensions go to it.
  readers.SetFallback(ReaderClassOf<TCSVFileReader>());
}

}  // namespace curvella
