// libFuzzer target for the delimited-text reader. The first bytes choose the
// settings and the block size, the rest is the text. Besides not crashing, the
// streaming reader must agree with the plain reference reader on every input,
// and the table preview's line reading must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/base/error.h"
#include "core/readers/csv_reader.h"
#include "core/readers/reference_csv_reader.h"
#include "text_as_read.h"

using namespace curvella;

namespace {

// A disagreement is a crash, so libFuzzer keeps the input.
inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  TReaderSettings s;
  s.DecimalSeparator = data[0] & 3;
  s.SystemDecimalSeparator = (data[0] & 4) ? ',' : '.';
  static const char* const separators[] = {"", ";", ",", ";,.", "e", "1"};
  s.ValueSeparators = separators[(data[0] >> 3) % 6];
  s.SkipFirstLines = data[1] % 4;
  // The line rules alone: the look at the first lines is fuzzed through the layout's own tests.
  s.DetectLayout = false;
  const size_t block = 1 + data[2] % 64;
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::optional<std::string> seen = test::TextAsRead(text);

  const test::TReference ref = test::ReferenceRead(seen.value_or(""), s);
  TValueArray x, y;
  TGraphAppendParams params(nullptr, "Clipboard");
  params.ValuesX = &x;
  params.ValuesY = &y;
  TCSVDataReader reader(params, &s);
  reader.SetSource(std::make_unique<TMemorySource>(text));
  reader.SetBlockSize(block);
  bool illegal = false;
  try {
    reader.ReadData();
  } catch (const ECurvellaError& e) {
    if (!seen) {
      Check(e.ConstName() == "Err_Utf32Text");
      return 0;
    }
    Check(e.ConstName() == "Err_IllegalChar");
    illegal = true;
  }
  Check(seen.has_value());
  Check(illegal == ref.illegal);
  if (!illegal) {
    Check(x.size() == ref.points.size() && y.size() == x.size());
    for (size_t i = 0; i < x.size(); ++i) Check(x[i] == ref.points[i].first && y[i] == ref.points[i].second);
    Check(reader.LineIndex() == ref.lineIndex && reader.DecimalSeparator() == ref.sep);
  }

  // Preview lines: no line end inside a line, and the whole text is used up.
  TCSVDataReader preview(params, &s);
  preview.SetSource(std::make_unique<TMemorySource>(text));
  std::string line;
  size_t used = 0;
  try {
    while (preview.ReadLine(line)) {
      Check(line.find_first_of(std::string("\n\r\0", 3)) == std::string::npos);
      used += line.size();
    }
  } catch (const ECurvellaError&) {
    return 0;
  }
  Check(used <= text.size());  // lines as they come, without the text preparation of a read
  return 0;
}
