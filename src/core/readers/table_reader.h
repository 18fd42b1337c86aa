// Tables: delimited text with many columns, from which chosen (X column, Y column)
// pairs each become a graph. Configure asks the program which pairs (the open-table
// window, or curvella-cli's arguments); the read is one pass over the input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/readers/column_expression.h"
#include "core/readers/csv_reader.h"
#include "core/readers/point_store.h"
#include "core/readers/table_settings.h"

namespace curvella {

// One requested graph of a table.
struct TTableGraph {
  TTableGraph() = default;
  TTableGraph(std::uint8_t xColumn, std::uint8_t yColumn, std::string title)
      : XColumn(xColumn), YColumn(yColumn), Title(std::move(title)) {}

  std::uint8_t XColumn = 0;  // 1-based; 0: X is generated
  std::uint8_t YColumn = 1;  // 1-based; 0 never exists, so it takes no points
  std::string Title;
  // Set, X or Y is computed from the line's columns instead of read from one.
  std::shared_ptr<TColumnExpression> XExpression, YExpression;
  double NextX = 0;  // the generated X of the next point
  // Collects the points while reading; the arrays get them, cut to size, at the end.
  TPointStore Points;
  TValueArray ValuesX;
  TValueArray ValuesY;

  size_t Count() const { return Points.Count() + ValuesX.size(); }
};
using TTableGraphs = std::vector<TTableGraph>;

// The window's title for a pair: "data [1;3]" for data.txt with X 1 and Y 3,
// "data [3]" with generated X.
std::string TableGraphTitle(const std::string& fileName, int xColumn, int yColumn);
// With the header's column names where it has them: "nile [year;flow]".
std::string TableGraphTitle(const std::string& fileName, int xColumn, int yColumn,
                            const std::vector<std::string>& names);
// The 1-based column a name or number stands for (names as the header gives
// them, then without regard to case, then as a number 0 to 255); -1 when none.
int TableColumnOf(const std::string& nameOrNumber, const std::vector<std::string>& names);

// What the open-table window shows: the lines after the skipped ones, raw and
// split into cells as the read splits them (runs of blanks count once; with a
// separator such as ',' an empty field is an empty cell and quotes come off).
struct TTablePreviewLine {
  size_t Number = 0;  // 1-based physical line
  std::string Text;
  std::vector<std::string> Cells;
};
struct TTablePreview {
  std::vector<TTablePreviewLine> Lines;
  size_t ColumnCount = 0;  // cells of the widest line
};

class TTableDataReader : public TCSVDataReader {
public:
  static constexpr const char* kClassName = "TTableDataReader";
  static constexpr bool kMultiGraph = true;
  explicit TTableDataReader(TGraphAppendParams& params, const TReaderSettings* settings = nullptr);

  // Asks Settings().ConfigureTable for the graphs; without it, false.
  bool Configure() override;
  // Reads the table, then adds one graph per pair to the diagram, each on its
  // own (a pair with too few points is reported and the next one still added).
  void ReadData() override;
  // The reading alone: afterwards each graph's arrays hold its points.
  void ReadTable();

  TTableGraphs& Graphs() { return m_graphs; }
  const TTableOptions& Options() const { return m_options; }
  void SetOptions(const TTableOptions& options) { m_options = options; }

  // The window's preview from the start of the input: options.SkipFirstLines
  // physical lines skipped (empty ones count here), then up to
  // PreviewLineCountTable lines. Binary input raises Err_IllegalChar. Reports
  // no progress, so it never raises ECancelled.
  TTablePreview Preview(const TTableOptions& options);

protected:
  void InitValueSeparators() override;
  void InitFormatSettings() override;
  bool HandlesLines() const override { return true; }
  void LineStart() override;
  bool LineValue(size_t index, std::string_view value) override;
  void LineEnd() override;

private:
  TTableGraphs m_graphs;
  TTableOptions m_options;

  // Per read: which value indexes some graph needs, and the converted values
  // of the current line (valid where the stamp equals the line's index).
  size_t m_columns = 0;
  std::vector<std::uint8_t> m_wanted;
  std::vector<double> m_values;
  std::vector<size_t> m_valueLine;
  // Columns that held time stamps, and the last date read (a time of day in
  // the next column completes it: "2024-03-01 12:00:00" split at its blank).
  std::vector<std::uint8_t> m_timeColumn;
  size_t m_dateColumn = SIZE_MAX;
  std::string m_dateText;
  size_t m_skip = 0;
  double m_inc = 1;
  bool m_lineUsed = false;
};

class TTableFileReader : public TTableDataReader {
public:
  static constexpr const char* kClassName = "TTableFileReader";
  explicit TTableFileReader(TGraphAppendParams& params, const TReaderSettings* settings = nullptr);
};

// Reads the request's Text (the clipboard's text, which the caller passes).
class TClipbrdTableReader : public TTableDataReader {
public:
  static constexpr const char* kClassName = "TClipbrdTableReader";
  explicit TClipbrdTableReader(TGraphAppendParams& params, const TReaderSettings* settings = nullptr);
};

}  // namespace curvella
