/*
 * Turns a TSearchResults into grid text. Each cell is addressed by row and column, mapped through
 * the layout flag to a graph line and a result index, then looked up and formatted. Headings come
 * from graph titles or translated result names. CopyText exports a selected block in the current
 * layout, while ResultsText always puts graphs in rows. The table keeps a reference to the
 * results, so it must not outlive them.
 */
#include "core/analysis/search_table.h"

#include <algorithm>
#include <cmath>

#include "core/base/language.h"
#include "core/base/number_text.h"
#include "core/model/graph.h"
#include "core/time/time_text.h"

namespace curvella {

TSearchTable::TSearchTable(const TSearchResults& results)
    : m_results(results), m_resultsInRows(results.Search().ResultsInRows()) {}

size_t TSearchTable::RowCount() const {
  // With results in rows, 4 result names over 3 graphs give 4 rows and 3 columns; flipping the
  // flag swaps the two counts.
  return m_resultsInRows ? m_results.ResultNames().size() : m_results.GraphCount();
}

size_t TSearchTable::ColumnCount() const {
  return m_resultsInRows ? m_results.GraphCount() : m_results.ResultNames().size();
}

std::string TSearchTable::LineHeading(size_t line) const {
  const TGraph* g = m_results.Graph(line);
  // A line with no graph gives an empty heading.
  return g ? g->Title() : std::string();
}

// Result names are window texts: the active language may name them.
std::string TSearchTable::ResultHeading(size_t result) const {
  return TLanguage::Instance().TranslateForm(m_results.ResultNames().at(result));
}

std::string TSearchTable::RowHeading(size_t row) const {
  return m_resultsInRows ? ResultHeading(row) : LineHeading(row);
}

std::string TSearchTable::ColumnHeading(size_t column) const {
  return m_resultsInRows ? LineHeading(column) : ResultHeading(column);
}

std::string TSearchTable::ValueText(size_t line, size_t result, double v, char decimalSeparator) const {
  const TGraph* g = m_results.Graph(line);
  // The "X @" prefix is tested on the untranslated name, so translation never changes which
  // results show as time; non-finite values always take the number form.
  if (g && g->XIsTime && std::isfinite(v) && m_results.ResultNames().at(result).rfind("X @", 0) == 0)
    return TableTime(v);
  return FormatNumber(v, decimalSeparator);
}

std::string TSearchTable::CellText(size_t row, size_t column, char decimalSeparator) const {
  const size_t line = LineAt(row, column), result = ResultAt(row, column);
  const std::optional<double> v = m_results.Value(line, result);
  // An absent value leaves the cell empty, while a NaN value still goes through formatting.
  return v ? ValueText(line, result, *v, decimalSeparator) : std::string();
}

std::string TSearchTable::CopyText(size_t top, size_t left, size_t bottom, size_t right,
                                   char decimalSeparator) const {
  std::string text;
  const size_t rows = RowCount(), columns = ColumnCount();
  // Checked before the clamps below, which would otherwise compute rows - 1 or columns - 1 on zero
  // and wrap around; a top beyond bottom simply yields no rows.
  if (rows == 0 || columns == 0) return text;
  bottom = std::min(bottom, rows - 1);
  right = std::min(right, columns - 1);
  for (size_t r = top; r <= bottom; ++r) {
    for (size_t c = left; c <= right; ++c) {
      if (c > left) text += '\t';
      text += CellText(r, c, decimalSeparator);
    }
    text += "\r\n";
  }
  return text;
}

namespace {
std::string CellSafe(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return text;
}
}  // namespace

std::string TSearchTable::ResultsText(char decimalSeparator) const {
  std::string text;
  // The leading tab leaves the corner cell empty, and result names are always laid out as columns
  // here whatever m_resultsInRows says.
  for (size_t r = 0; r < m_results.ResultNames().size(); ++r) text += '\t' + CellSafe(ResultHeading(r));
  text += "\r\n";
  for (size_t line = 0; line < m_results.GraphCount(); ++line) {
    text += CellSafe(LineHeading(line));
    for (size_t r = 0; r < m_results.ResultNames().size(); ++r) {
      text += '\t';
      if (const std::optional<double> v = m_results.Value(line, r)) text += ValueText(line, r, *v, decimalSeparator);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace curvella
