// The grid a search window shows: results as text, laid out with graphs in
// rows and result names in columns, or the other way round. Rows and columns
// count data cells only; the headings are asked for separately.
#pragma once

#include <cstddef>
#include <string>

#include "core/analysis/search_results.h"

namespace curvella {

class TSearchTable {
public:
  // The initial layout is the search's ResultsInRows.
  explicit TSearchTable(const TSearchResults& results);

  bool ResultsInRows() const { return m_resultsInRows; }
  void SetResultsInRows(bool value) { m_resultsInRows = value; }
  void ToggleLayout() { m_resultsInRows = !m_resultsInRows; }

  size_t RowCount() const;
  size_t ColumnCount() const;
  // Graph titles or result names (in the active language), by layout.
  std::string RowHeading(size_t row) const;
  std::string ColumnHeading(size_t column) const;

  // Shortest general form with up to 15 significant digits, "NAN" for
  // not-a-number, empty when the graph has no values yet.
  std::string CellText(size_t row, size_t column, char decimalSeparator = '.') const;

  // The graph line of a cell: its row when graphs are rows, else its column.
  size_t LineAt(size_t row, size_t column) const { return m_resultsInRows ? column : row; }
  size_t ResultAt(size_t row, size_t column) const { return m_resultsInRows ? row : column; }

  // The cells of the inclusive block, tab between cells, every row (the last
  // too) ended by "\r\n". Bounds beyond the grid are cut to it.
  std::string CopyText(size_t top, size_t left, size_t bottom, size_t right, char decimalSeparator = '.') const;

  // The whole table for a spreadsheet, whatever the layout: a header row
  // (an empty corner, then the result names as shown), then one row per graph (its
  // title, then its values); tab-separated, every row ended by "\r\n". Tabs
  // and line breaks inside names become blanks.
  std::string ResultsText(char decimalSeparator = '.') const;

private:
  // A number, or a date and time for an X result of a graph with time X.
  std::string ValueText(size_t line, size_t result, double v, char decimalSeparator) const;

  std::string LineHeading(size_t line) const;
  std::string ResultHeading(size_t result) const;

  const TSearchResults& m_results;
  bool m_resultsInRows;
};

}  // namespace curvella
