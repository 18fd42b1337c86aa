/*
 * Compiles a column expression into a TStringCalc. Each distinct $N becomes one variable named _N,
 * and Evaluate sets these variables from a line's values and then computes the result.
 */
#include "core/readers/column_expression.h"

#include <algorithm>
#include <cmath>

#include "core/base/error.h"

namespace curvella {

TColumnExpression::TColumnExpression(const std::string& text) : m_text(text) {
  // "$3" becomes the variable "_3": the same length, so the evaluator's error
  // positions still point into the text as given.
  std::string prepared = text;
  for (size_t i = 0; i < prepared.size(); ++i) {
    if (prepared[i] != '$') continue;
    size_t end = i + 1;
    int column = 0;
    // The digits stop once the number passes 255, so "$99999" cannot overflow and is refused like
    // "$256".
    while (end < prepared.size() && prepared[end] >= '0' && prepared[end] <= '9' && column <= 255)
      column = column * 10 + (prepared[end++] - '0');
    if (end == i + 1 || column < 1 || column > 255)
      throw ECurvellaError::Plain("In \"" + text + "\", \"$\" must be followed by a column number from 1 to 255.");
    prepared[i] = '_';
    // The name is "_3" for "$3". A repeated column, as in "$3+$3", adds its variable only once;
    // later occurrences are renamed to the same name.
    const std::string name = prepared.substr(i, end - i);
    const auto c = static_cast<std::uint8_t>(column);
    if (std::find(m_columns.begin(), m_columns.end(), c) == m_columns.end()) {
      m_columns.push_back(c);
      m_slots.push_back(m_calc.AddVariable(name));
    }
    // The scan continues after the digits.
    i = end - 1;
  }
  m_calc.SetExpression(prepared);
  try {
    m_calc.Parse();
  } catch (const EStringCalc& e) {
    // The evaluator's error is given with the expression as the user wrote it.
    throw ECurvellaError::Plain("In \"" + text + "\": " + e.what());
  }
}

bool TColumnExpression::Evaluate(const double* values, const std::size_t* valueLine, std::size_t line, double& out) {
  for (size_t k = 0; k < m_columns.size(); ++k) {
    // Columns are 1-based, so column 1 reads values[0].
    const size_t index = m_columns[k] - 1u;
    if (valueLine[index] != line) return false;
    m_calc.SetVariableValue(m_slots[k], values[index]);
  }
  out = static_cast<double>(m_calc.EvaluateUnchecked());
  // An infinite or NaN result gives no point.
  return std::isfinite(out);
}

bool IsColumnExpression(const std::string& text) { return text.find('$') != std::string::npos; }

}  // namespace curvella
