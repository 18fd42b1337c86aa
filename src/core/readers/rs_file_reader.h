// Traces of Rohde & Schwarz FSE spectrum analysers: 500 single-precision levels
// in a binary trace file, the frequency span in a binary settings file (".set")
// beside it. Two file layouts exist, told apart by a version text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/readers/data_reader.h"

namespace curvella {

class TRSFileReader : public TDataReader {
public:
  static constexpr const char* kClassName = "TRSFileReader";
  // Fails with Err_NoRSSetFile when the settings file is missing.
  explicit TRSFileReader(TGraphAppendParams& params, const TReaderSettings* settings = nullptr);

  void ReadData() override;

  static void GetFileFilters(std::vector<std::string>& lines);
  static void GetFileExts(std::vector<std::string>& exts);

  // The trace's name with its extension replaced by ".set".
  static std::string SettingsFileName(const std::string& traceName);
  // The settings file beside the trace whatever the letter case of its
  // extension (instruments write "TRACE.SET"); empty when there is none.
  static std::string FindSettingsFile(const std::string& traceName);

  static constexpr int kPoints = 500;
  static constexpr int kVersionOffset = 41;
  struct TLayout {
    int DataOffset;
    int StartOffset;  // in the settings file
    int StopOffset;
  };
  static constexpr TLayout kLayouts[2] = {{951, 8667, 8675}, {2119, 7783, 7864}};

private:
  // Layout 1 or 2 from the settings or from the version text; 0 when unknown.
  int Layout();
  std::unique_ptr<TByteSource> m_settingsSource;
};

}  // namespace curvella
