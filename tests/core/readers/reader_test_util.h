// Small helpers of the reader tests: run a reader over a text or a file and
// collect what it stored.
#pragma once

#include <memory>
#include <string>

#include "core/base/error.h"
#include "core/readers/csv_reader.h"

namespace curvella::test {

struct TReadResult {
  TValueArray X, Y;
  size_t LineIndex = 0;
  char DecimalSeparator = 0;
  bool XIsTime = false;
  TGraphAppendParams::TReadReport Report;
};

template <class R = TCSVDataReader>
TReadResult ReadText(const std::string& text, const TReaderSettings& settings = {},
                     size_t blockSize = TCSVDataReader::kDefaultBlockSize) {
  TReadResult r;
  TGraphAppendParams params(nullptr, "Clipboard");
  params.ValuesX = &r.X;
  params.ValuesY = &r.Y;
  R reader(params, &settings);
  reader.SetSource(std::make_unique<TMemorySource>(text));
  reader.SetBlockSize(blockSize);
  reader.ReadData();
  r.LineIndex = reader.LineIndex();
  r.DecimalSeparator = reader.DecimalSeparator();
  r.XIsTime = params.XIsTime;
  r.Report = params.Report;
  return r;
}

template <class R>
TReadResult ReadFile(const std::string& fileName, const TReaderSettings& settings = {}) {
  TReadResult r;
  TGraphAppendParams params(nullptr, fileName);
  params.ValuesX = &r.X;
  params.ValuesY = &r.Y;
  R reader(params, &settings);
  reader.ReadData();
  return r;
}

// The constant name of the error a call raises; "" when it raises a plain
// message, "none" when it raises nothing.
template <class F>
std::string ErrorConst(F&& f, std::string* message = nullptr) {
  try {
    f();
  } catch (const ECurvellaError& e) {
    if (message) *message = e.what();
    return e.ConstName();
  }
  return "none";
}

}  // namespace curvella::test
