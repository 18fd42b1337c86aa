// Index:
//   titles              the window's graph titles
//   configure and read  Configure, ReadTable, ReadData, the line rules
//   preview             the window's preview lines
//   file and clipboard  the two input variants
#include "core/readers/table_reader.h"

#include <algorithm>
#include <cfenv>
#include <cstdint>
#include <memory>

#include "core/base/number_text.h"
#include "core/model/plot.h"
#include "core/readers/byte_source.h"
#include "core/time/time_stamp.h"

namespace curvella {

namespace {

// Most values are short decimals: one pass checks and accumulates them, and
// when mantissa and power of ten are both exact doubles a single IEEE operation
// rounds correctly, giving what from_chars gives. Anything else, and every
// failure, is left to ParseNumber, which has the last word.
bool ConvertValue(std::string_view text, char sep, double& out) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = text.data();
  const char* const end = p + text.size();
  bool neg = false;
  if (p != end && (*p == '-' || *p == '+')) neg = *p++ == '-';
  std::uint64_t mant = 0;
  int digits = 0, frac = 0;
  bool seenSep = false;
  for (; p != end; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      mant = mant * 10 + static_cast<unsigned>(c - '0');
      ++digits;
      frac += seenSep;
    } else if (c == sep && !seenSep) {
      seenSep = true;
    } else {
      break;
    }
  }
  int exp10 = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool expNeg = false;
    if (p != end && (*p == '-' || *p == '+')) expNeg = *p++ == '-';
    const char* expStart = p;
    while (p != end && *p >= '0' && *p <= '9' && p - expStart < 4) exp10 = exp10 * 10 + (*p++ - '0');
    if (p == expStart) return ParseNumber(text, sep, out);
    if (expNeg) exp10 = -exp10;
  }
  exp10 -= frac;
  if (p != end || digits == 0 || digits > 19 || mant > (std::uint64_t(1) << 53) || exp10 < -22 || exp10 > 22)
    return ParseNumber(text, sep, out);
  const double m = static_cast<double>(mant);
  const double v = exp10 < 0 ? m / kPow10[-exp10] : m * kPow10[exp10];
  out = neg ? -v : v;
  return true;
}

}  // namespace

// ---- titles ------------------------------------------------------------------

std::string TableGraphTitle(const std::string& fileName, int xColumn, int yColumn) {
  const size_t slash = fileName.find_last_of("/\\");
  std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  const std::string x = xColumn == 0 ? std::string() : std::to_string(xColumn) + ";";
  return name + " [" + x + std::to_string(yColumn) + "]";
}

std::string TableGraphTitle(const std::string& fileName, int xColumn, int yColumn,
                            const std::vector<std::string>& names) {
  auto name = [&](int c) { return c >= 1 && static_cast<size_t>(c) <= names.size() ? names[c - 1] : std::string(); };
  if (name(yColumn).empty() || (xColumn != 0 && name(xColumn).empty()))
    return TableGraphTitle(fileName, xColumn, yColumn);
  const std::string numbered = TableGraphTitle(fileName, 0, 0);
  const std::string stem = numbered.substr(0, numbered.size() - 4);  // without " [0]"
  return stem + " [" + (xColumn == 0 ? std::string() : name(xColumn) + ";") + name(yColumn) + "]";
}

int TableColumnOf(const std::string& text, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == text) return static_cast<int>(i + 1);
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (size_t i = 0; i < names.size(); ++i)
    if (lower(names[i]) == lower(text)) return static_cast<int>(i + 1);
  long long n = 0;
  if (ParseInt64(text, n) && n >= 0 && n <= kMaxTableColumn) return static_cast<int>(n);
  return -1;
}

// ---- configure and read ------------------------------------------------------

TTableDataReader::TTableDataReader(TGraphAppendParams& params, const TReaderSettings* settings)
    : TCSVDataReader(params, settings) {}

bool TTableDataReader::Configure() {
  const auto& ask = Settings().ConfigureTable;
  if (!ask) return false;
  TTableGraphs graphs;
  if (!ask(*this, graphs)) return false;
  m_graphs = std::move(graphs);
  return true;
}

void TTableDataReader::InitValueSeparators() {
  m_valueSeparators.reset();
  for (char c : m_options.ValueSeparators) m_valueSeparators.set(static_cast<unsigned char>(c));
  m_valueSeparators.set('\t');
  m_valueSeparators.set(' ');
}

void TTableDataReader::InitFormatSettings() {
  // The window's choice only: tables never switch separators on their own.
  m_decimalSeparator = m_options.DecimalChar();
  m_autodetect = false;
}

void TTableDataReader::ReadTable() {
  m_columns = 0;
  for (TTableGraph& g : m_graphs) {
    g.NextX = Settings().OneColumnFirst;
    g.Points.Clear();
    g.ValuesX.clear();
    g.ValuesY.clear();
    m_columns = std::max<size_t>(m_columns, std::max(g.XColumn, g.YColumn));
    for (const auto* e : {g.XExpression.get(), g.YExpression.get()})
      if (e)
        for (std::uint8_t c : e->Columns()) m_columns = std::max<size_t>(m_columns, c);
  }
  if (m_columns == 0) return;  // no graph wants anything

  // Only the values some graph uses are converted; the line's values after the
  // widest used column are not looked at.
  m_wanted.assign(m_columns, 0);
  for (const TTableGraph& g : m_graphs) {
    if (g.XColumn) m_wanted[g.XColumn - 1] = 1;
    if (g.YColumn) m_wanted[g.YColumn - 1] = 1;
    for (const auto* e : {g.XExpression.get(), g.YExpression.get()})
      if (e)
        for (std::uint8_t c : e->Columns()) m_wanted[c - 1] = 1;
  }
  m_values.assign(m_columns, 0.0);
  m_valueLine.assign(m_columns, 0);  // line indexes start at 1
  m_timeColumn.assign(m_columns, 0);
  m_skip = m_options.SkipFirstLines > 0 ? static_cast<size_t>(m_options.SkipFirstLines) : 0;
  m_inc = Settings().OneColumnInc;

  InitFormatSettings();
  InitValueSeparators();
  // A comma or semicolon table: an empty field is a missing value, not a gap.
  m_fieldMode = !HardSeparators(m_options.ValueSeparators).empty();
  {
    // A computed column that divides by zero leaves its point out; its
    // flags must not reach a later fault check.
    std::fenv_t env;
    std::feholdexcept(&env);
    struct TRestore {
      std::fenv_t& Env;
      ~TRestore() { std::fesetenv(&Env); }
    } restore{env};
    ScanInput();
  }
  for (TTableGraph& g : m_graphs) g.Points.MoveTo(g.ValuesX, g.ValuesY);
}

void TTableDataReader::ReadData() {
  ReadTable();
  if (!m_plot) return;
  auto isTime = [&](std::uint8_t column) { return column > 0 && column <= m_columns && m_timeColumn[column - 1]; };
  for (TTableGraph& g : m_graphs) {
    auto params = std::make_unique<TGraphAppendParams>(&g.ValuesX, &g.ValuesY, m_fileName, g.Title);
    params->XIsTime = !g.XExpression && isTime(g.XColumn);
    params->YIsTime = !g.YExpression && isTime(g.YColumn);
    m_plot->AddGraph(std::move(params), nullptr);
  }
}

void TTableDataReader::LineStart() {
  m_lineUsed = m_lineIndex > m_skip;
  m_dateColumn = SIZE_MAX;
}

bool TTableDataReader::LineValue(size_t index, std::string_view value) {
  if (!m_lineUsed || index >= m_columns) return false;
  const bool dateBefore = m_dateColumn != SIZE_MAX && m_dateColumn + 1 == index;
  m_dateColumn = SIZE_MAX;
  double v;
  if (m_wanted[index] && ConvertValue(value, m_decimalSeparator, v)) {
    m_values[index] = v;
    m_valueLine[index] = m_lineIndex;
  } else if (m_wanted[index] || dateBefore) {
    // Not a number: a time stamp, or the time of day that completes the date before it.
    const TTimeColumn time(Settings().MonthFirst());
    TStampFields f;
    const std::string_view t = value;
    const char* end = t.data() + t.size();
    if (ScanTimeStamp(t.data(), end, Settings().MonthFirst(), f, m_decimalSeparator != ',') == end) {
      if (dateBefore && !f.HasDate && m_wanted[index - 1] &&
          time.Read(m_dateText + " " + std::string(value), v)) {
        m_values[index - 1] = v;
      }
      if (m_wanted[index]) {
        m_values[index] = StampSeconds(f);
        m_valueLine[index] = m_lineIndex;
        m_timeColumn[index] = 1;
      }
      if (f.HasDate && f.Hour == 0 && f.Minute == 0 && f.Second == 0 && f.FractionDigits == 0) {
        m_dateColumn = index;
        m_dateText = value;
      }
    }
  }
  return index + 1 < m_columns;
}

void TTableDataReader::LineEnd() {
  if (!m_lineUsed) return;
  const size_t line = m_lineIndex;
  for (TTableGraph& g : m_graphs) {
    double x;
    if (g.XExpression) {
      if (!g.XExpression->Evaluate(m_values.data(), m_valueLine.data(), line, x)) continue;
    } else if (g.XColumn == 0) {
      // Every line read moves generated X on, whether or not its Y is usable.
      x = g.NextX;
      g.NextX += m_inc;
    } else if (m_valueLine[g.XColumn - 1] == line) {
      x = m_values[g.XColumn - 1];
    } else {
      continue;
    }
    if (g.YExpression) {
      double y;
      if (g.YExpression->Evaluate(m_values.data(), m_valueLine.data(), line, y)) g.Points.Add(x, y);
      continue;
    }
    if (g.YColumn == 0 || m_valueLine[g.YColumn - 1] != line) continue;
    g.Points.Add(x, m_values[g.YColumn - 1]);
  }
}

// ---- preview -----------------------------------------------------------------

TTablePreview TTableDataReader::Preview(const TTableOptions& options) {
  std::bitset<256> separators;
  for (char c : options.ValueSeparators) separators.set(static_cast<unsigned char>(c));
  separators.set('\t');
  separators.set(' ');
  const std::string hard = HardSeparators(options.ValueSeparators);

  // The preview reads only the first lines, from inside the window: no
  // progress, and so no cancel thrown through the window's event handlers.
  // (A UTF-16 text replaces the source with its decoded copy while rewinding.)
  struct TQuiet {
    std::unique_ptr<TByteSource>& Owner;
    TProgressSource* Source;
    ~TQuiet() {
      if (Source && Owner.get() == Source) Source->Reporting = true;
    }
  } quiet{m_source, dynamic_cast<TProgressSource*>(m_source.get())};
  if (quiet.Source) quiet.Source->Reporting = false;

  TTablePreview preview;
  Rewind();
  const size_t skipped = SkipLines(options.SkipFirstLines > 0 ? static_cast<size_t>(options.SkipFirstLines) : 0);
  const int wanted = Settings().PreviewLineCountTable;
  std::string text;
  for (int i = 0; i < wanted && ReadLine(text); ++i) {
    TTablePreviewLine line;
    line.Number = skipped + static_cast<size_t>(i) + 1;
    if (!hard.empty()) {
      // Fields keep their places, as the read takes them: an empty one is a gap.
      if (text.find_first_not_of(" \t") != std::string::npos) line.Cells = SplitValues(text, hard);
    } else {
      size_t start = 0;
      for (size_t k = 0; k <= text.size(); ++k) {
        if (k < text.size() && !separators[static_cast<unsigned char>(text[k])]) continue;
        if (k > start) line.Cells.emplace_back(text, start, k - start);
        start = k + 1;
      }
    }
    preview.ColumnCount = std::max(preview.ColumnCount, line.Cells.size());
    line.Text = std::move(text);
    text.clear();
    preview.Lines.push_back(std::move(line));
  }
  Rewind();
  return preview;
}

// ---- file and clipboard ------------------------------------------------------

TTableFileReader::TTableFileReader(TGraphAppendParams& params, const TReaderSettings* settings)
    : TTableDataReader(params, settings) {
  OpenFile();
}

TClipbrdTableReader::TClipbrdTableReader(TGraphAppendParams& params, const TReaderSettings* settings)
    : TTableDataReader(params, settings) {
  SetSource(std::make_unique<TMemorySource>(params.Text, m_fileName));
}

}  // namespace curvella
