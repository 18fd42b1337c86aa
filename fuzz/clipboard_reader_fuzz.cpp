// libFuzzer target for the sectioned clipboard reader, adding to a diagram as
// Paste does. The first bytes choose the settings and block size, the rest is the text.
// Property sections reach the chart's INI reader with whatever they hold. Every
// graph added has at least two points; a text without section lines must give
// exactly what the plain delimited-text reference gives.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/error.h"
#include "core/model/graph.h"
#include "core/model/plot.h"
#include "core/model/plots.h"
#include "core/model/user_prompts.h"
#include "core/readers/clipboard_reader.h"
#include "core/readers/file_readers.h"
#include "core/readers/reference_csv_reader.h"
#include "text_as_read.h"

using namespace curvella;

namespace {

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

class TCountingPrompts : public IUserPrompts {
public:
  size_t errors = 0;
  bool AskYesNo(const std::string&) override { return false; }
  void ShowError(const std::string&) override { ++errors; }
  std::optional<std::string> InputText(const std::string&, const std::string&) override { return std::nullopt; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  TReaderSettings settings;
  settings.DecimalSeparator = data[0] & 3;
  settings.SystemDecimalSeparator = (data[0] & 4) ? ',' : '.';
  static const char* const separators[] = {"", ";", ",", "=", "e", "]"};
  settings.ValueSeparators = separators[(data[0] >> 3) % 6];
  settings.SkipFirstLines = data[1] % 4;
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  // Mostly text: random bytes 1 to 8 would end nearly every input at its start.
  if (!(data[1] & 4))
    for (char& c : text)
      if (c >= 1 && c <= 8) c = static_cast<char>('0' + c);

  const std::optional<std::string> seen = test::TextAsRead(text);

  // One diagram for the whole run (making a chart per input costs more than the read).
  static TCountingPrompts prompts;
  static TReaderSettings current;
  static TFileReaders readers;
  static TPlots plots(TModelServices{nullptr, &prompts, &readers});
  static TPlot* plot = plots.AddPlot();
  readers.SetSettings(&current);
  current = settings;
  prompts.errors = 0;
  plot->DeleteAllGraphs();
  // The reader is driven as AddGraph drives it, with small blocks so that
  // values and section lines fall across block edges.
  TGraphAppendParams params(ReaderClassOf<TClipbrdDataReader>(), "Clipboard");
  params.Plot = plot;
  params.Text = text;
  TClipbrdDataReader reader(params, &current);
  reader.SetBlockSize(1 + (data[1] >> 3));
  bool illegal = false;
  try {
    if (reader.Configure()) reader.ReadData();
  } catch (const ECurvellaError& e) {
    if (!seen) {
      Check(e.ConstName() == "Err_Utf32Text" && plot->GraphCount() == 0);
      return 0;
    }
    Check(e.ConstName() == "Err_IllegalChar");
    illegal = true;
  }
  Check(seen.has_value());

  size_t sectionLines = 0;
  for (char c : *seen) sectionLines += c == '[';
  Check(plot->GraphCount() <= sectionLines + 1);
  for (size_t i = 0; i < plot->GraphCount(); ++i) {
    const TGraph& g = *plot->GraphAt(i);
    Check(g.ValueCount() >= 2 && g.ValuesY().size() == g.ValueCount());
    Check(g.Source == "Clipboard");
  }

  if (sectionLines == 0) {
    const test::TReference ref = test::ReferenceRead(*seen, settings, 0);
    Check(illegal == ref.illegal);
    if (ref.illegal || ref.points.size() < 2) {
      Check(plot->GraphCount() == 0);
      Check(prompts.errors == (!ref.illegal && ref.points.size() == 1 ? 1u : 0u));
    } else {
      Check(plot->GraphCount() == 1 && prompts.errors == 0);
      const TGraph& g = *plot->GraphAt(0);
      Check(g.ValueCount() == ref.points.size());
      for (size_t i = 0; i < ref.points.size(); ++i)
        Check(g.ValuesX()[i] == ref.points[i].first && g.ValuesY()[i] == ref.points[i].second);
    }
  }
  return 0;
}
