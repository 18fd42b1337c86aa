// Text files of two instruments, read with the delimited-text scanner: Ocean
// Optics HR2000 spectra (plain delimited text) and Dagatron counter logs (one
// reading per line, time stamps and units around it, repeats stored once).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/readers/csv_reader.h"

namespace curvella {

class TOOFileReader : public TCSVFileReader {
public:
  static constexpr const char* kClassName = "TOOFileReader";
  using TCSVFileReader::TCSVFileReader;
  static void GetFileFilters(std::vector<std::string>& lines);
  static void GetFileExts(std::vector<std::string>& exts);
};

// Chosen only through its dialog filter: its extensions are those of TCSVFileReader.
class TDagatronFileReaders : public TCSVFileReader {
public:
  static constexpr const char* kClassName = "TDagatronFileReaders";
  using TCSVFileReader::TCSVFileReader;
  static void GetFileFilters(std::vector<std::string>& lines);

protected:
  void InitFormatSettings() override;
  bool HandlesLines() const override { return true; }
  bool LineValue(size_t index, std::string_view value) override;
  void LineEnd() override;

private:
  std::string m_reading;  // the line's values without time stamps, joined
};

}  // namespace curvella
