// libFuzzer target for the table reader. The first bytes choose the options, the
// block size and up to four column pairs, the rest is the text. Besides not
// crashing, the streaming read must agree with the table rules written down the
// plain way (split lines, split values, look the columns up), and the preview
// must give cells without separators or line ends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/error.h"
#include "core/base/number_text.h"
#include "core/readers/table_reader.h"
#include "core/readers/reference_csv_reader.h"
#include "text_as_read.h"

using namespace curvella;

namespace {

inline void Check(bool ok) {
  if (!ok) __builtin_trap();
}

using TPoints = std::vector<std::pair<double, double>>;

bool IsEol(unsigned char c) { return c == 0 || c == '\n' || c == '\r'; }

std::vector<TPoints> ReferenceTable(const std::string& text, const TTableOptions& o,
                                    const std::vector<TTableColumns>& pairs, const TReaderSettings& s) {
  std::vector<TPoints> out(pairs.size());
  std::vector<double> nextX(pairs.size(), s.OneColumnFirst);
  auto isSep = [&](unsigned char c) {
    return c == '\t' || c == ' ' || o.ValueSeparators.find(static_cast<char>(c)) != std::string::npos;
  };
  std::set<unsigned char> hard;
  for (unsigned char c : o.ValueSeparators)
    if (c != ' ' && c != '\t') hard.insert(c);
  size_t lineIndex = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsEol(static_cast<unsigned char>(text[end]))) ++end;
    std::vector<std::string> values;
    const std::string line = text.substr(start, end - start);
    if (!hard.empty()) {
      // Fields between hard separators keep their places; empty ones give no value.
      if (line.find_first_not_of(" \t") != std::string::npos) values = test::ReferenceFields(line, hard);
    } else {
      for (size_t i = start; i < end;) {
        while (i < end && isSep(static_cast<unsigned char>(text[i]))) ++i;
        const size_t v = i;
        while (i < end && !isSep(static_cast<unsigned char>(text[i]))) ++i;
        if (i > v) values.push_back(test::ReferenceUnquoted(text.substr(v, i - v)));
      }
    }
    start = end + 1;
    if (values.empty()) continue;
    if (++lineIndex <= static_cast<size_t>(o.SkipFirstLines)) continue;
    auto column = [&](int c, double& v) {
      return c >= 1 && static_cast<size_t>(c) <= values.size() &&
             ParseNumber(values[static_cast<size_t>(c) - 1], o.DecimalChar(), v);
    };
    for (size_t g = 0; g < pairs.size(); ++g) {
      double x, y;
      if (pairs[g].X == 0) {
        x = nextX[g];
        nextX[g] += s.OneColumnInc;
      } else if (!column(pairs[g].X, x)) {
        continue;
      }
      if (column(pairs[g].Y, y)) out[g].emplace_back(x, y);
    }
  }
  return out;
}

std::uint8_t Column(std::uint8_t b) { return b < 240 ? b % 6 : b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  TTableOptions options;
  options.SkipFirstLines = data[0] & 3;
  options.DecimalSeparator = (data[0] >> 2) & 1;
  static const char* const separators[] = {"", ";", ",", ";,.", "e", "1"};
  options.ValueSeparators = separators[(data[0] >> 3) % 6];
  const size_t block = 1 + data[1] % 64;
  const size_t pairCount = 1 + data[2] % 4;
  TReaderSettings settings;
  settings.OneColumnFirst = data[3] & 1 ? 0.5 : 1;
  settings.PreviewLineCountTable = data[3] >> 4;
  size_t at = 4;
  std::vector<TTableColumns> pairs;
  for (size_t i = 0; i < pairCount && at + 1 < size; ++i, at += 2) pairs.push_back({Column(data[at]), Column(data[at + 1])});
  std::string text(reinterpret_cast<const char*>(data + at), size - at);
  // Mostly text: random bytes 1 to 8 would end nearly every input at its start.
  if (!(data[3] & 2))
    for (char& c : text)
      if (c >= 1 && c <= 8) c = static_cast<char>('0' + c);

  const std::optional<std::string> seen = test::TextAsRead(text);
  bool binary = false;
  for (unsigned char c : seen.value_or("")) binary = binary || (c >= 1 && c <= 8);

  TGraphAppendParams params(nullptr, "Clipboard");
  params.Text = text;
  TClipbrdTableReader reader(params, &settings);
  reader.SetOptions(options);
  reader.SetBlockSize(block);
  for (const TTableColumns& c : pairs) reader.Graphs().emplace_back(c.X, c.Y, "");
  bool illegal = false;
  try {
    reader.ReadTable();
  } catch (const ECurvellaError& e) {
    if (!seen) {
      Check(e.ConstName() == "Err_Utf32Text");
      return 0;
    }
    Check(e.ConstName() == "Err_IllegalChar");
    illegal = true;
  }
  bool anyColumn = false;
  for (const TTableColumns& c : pairs) anyColumn = anyColumn || c.X || c.Y;
  if (!seen) {
    Check(!anyColumn);  // a table nobody reads from is not looked at
    return 0;
  }
  Check(illegal == (binary && anyColumn));
  if (!illegal) {
    const std::vector<TPoints> expected = ReferenceTable(*seen, options, pairs, settings);
    for (size_t g = 0; g < pairs.size(); ++g) {
      const TTableGraph& graph = reader.Graphs()[g];
      Check(graph.ValuesX.size() == expected[g].size() && graph.ValuesY.size() == expected[g].size());
      for (size_t i = 0; i < expected[g].size(); ++i)
        Check(graph.ValuesX[i] == expected[g][i].first && graph.ValuesY[i] == expected[g][i].second);
    }
  }

  try {
    const TTablePreview preview = reader.Preview(options);
    Check(preview.Lines.size() <= static_cast<size_t>(settings.PreviewLineCountTable));
    size_t last = 0;
    for (const TTablePreviewLine& line : preview.Lines) {
      Check(line.Number > last);
      last = line.Number;
      Check(line.Cells.size() <= preview.ColumnCount);
      // Between blanks cells are never empty; fields may be, and a quoted one may hold separators.
      const bool fields = options.ValueSeparators.find_first_not_of(" \t") != std::string::npos;
      for (const std::string& cell : line.Cells) {
        Check(fields || !cell.empty());
        for (char c : cell) Check(c != '\n' && c != '\r' && c != '\0');
      }
    }
  } catch (const ECurvellaError& e) {
    Check(e.ConstName() == "Err_IllegalChar" && binary);
  }
  return 0;
}
