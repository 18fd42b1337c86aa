// Index:
//   titles              the window's graph titles
//   configure and read  Configure, ReadTable, ReadData, the line rules
//   preview             the window's preview lines
//   file and clipboard  the two input variants
#include "core/readers/table_reader.h"

#include <algorithm>
#include <memory>

#include "core/base/number_text.h"
#include "core/model/plot.h"

namespace curvella {

// ---- titles ------------------------------------------------------------------

std::string TableGraphTitle(const std::string& fileName, int xColumn, int yColumn) {
  const size_t slash = fileName.find_last_of("/\\");
  std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  const std::string x = xColumn == 0 ? std::string() : std::to_string(xColumn) + ";";
  return name + " [" + x + std::to_string(yColumn) + "]";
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
  }
  if (m_columns == 0) return;  // no graph wants anything

  // Only the values some graph uses are converted; the line's values after the
  // widest used column are not looked at.
  m_wanted.assign(m_columns, 0);
  for (const TTableGraph& g : m_graphs) {
    if (g.XColumn) m_wanted[g.XColumn - 1] = 1;
    if (g.YColumn) m_wanted[g.YColumn - 1] = 1;
  }
  m_values.assign(m_columns, 0.0);
  m_valueLine.assign(m_columns, 0);  // line indexes start at 1
  m_skip = m_options.SkipFirstLines > 0 ? static_cast<size_t>(m_options.SkipFirstLines) : 0;
  m_inc = Settings().OneColumnInc;

  InitFormatSettings();
  InitValueSeparators();
  ScanInput();
  for (TTableGraph& g : m_graphs) g.Points.MoveTo(g.ValuesX, g.ValuesY);
}

void TTableDataReader::ReadData() {
  ReadTable();
  if (!m_plot) return;
  for (TTableGraph& g : m_graphs)
    m_plot->AddGraph(std::make_unique<TGraphAppendParams>(&g.ValuesX, &g.ValuesY, m_fileName, g.Title), nullptr);
}

bool TTableDataReader::LineValue(size_t index, std::string_view value) {
  if (index == 0) {
    m_lineUsed = m_lineIndex > m_skip;
    if (!m_lineUsed) return false;
  }
  if (m_wanted[index]) {
    double v;
    if (ParseNumber(value, m_decimalSeparator, v)) {
      m_values[index] = v;
      m_valueLine[index] = m_lineIndex;
    }
  }
  return index + 1 < m_columns;
}

void TTableDataReader::LineEnd() {
  if (!m_lineUsed) return;
  const size_t line = m_lineIndex;
  for (TTableGraph& g : m_graphs) {
    double x;
    if (g.XColumn == 0) {
      // Every line read moves generated X on, whether or not its Y is usable.
      x = g.NextX;
      g.NextX += m_inc;
    } else if (m_valueLine[g.XColumn - 1] == line) {
      x = m_values[g.XColumn - 1];
    } else {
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

  TTablePreview preview;
  Rewind();
  const size_t skipped = SkipLines(options.SkipFirstLines > 0 ? static_cast<size_t>(options.SkipFirstLines) : 0);
  const int wanted = Settings().PreviewLineCountTable;
  std::string text;
  for (int i = 0; i < wanted && ReadLine(text); ++i) {
    TTablePreviewLine line;
    line.Number = skipped + static_cast<size_t>(i) + 1;
    size_t start = 0;
    for (size_t k = 0; k <= text.size(); ++k) {
      if (k < text.size() && !separators[static_cast<unsigned char>(text[k])]) continue;
      if (k > start) line.Cells.emplace_back(text, start, k - start);
      start = k + 1;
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
