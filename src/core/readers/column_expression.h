// A table column computed from other columns of the same line: an evaluator
// expression in which $N stands for the value of column N ("$3*1e3").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/calc/string_calc.h"

namespace curvella {

class TColumnExpression {
public:
  // Compiles the text; an unknown name or a wrong syntax raises the
  // evaluator's error, a "$" without a column number 1 to 255 ours.
  explicit TColumnExpression(const std::string& text);

  const std::string& Text() const { return m_text; }
  // The columns it reads, 1-based, each once.
  const std::vector<std::uint8_t>& Columns() const { return m_columns; }

  // The value for the line whose converted values are values[c - 1], valid
  // where valueLine[c - 1] == line. False when a column it reads has no value
  // on the line or the result is no finite number: the line gives no point.
  // Floating-point flags are left as they fall (the reader sets them aside).
  bool Evaluate(const double* values, const std::size_t* valueLine, std::size_t line, double& out);

private:
  std::string m_text;
  TStringCalc m_calc;
  std::vector<std::uint8_t> m_columns;
  std::vector<int> m_slots;  // the evaluator's variable of each column
};

// Whether a table column argument is an expression rather than a name or number.
bool IsColumnExpression(const std::string& text);

}  // namespace curvella
