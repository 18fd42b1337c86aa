// Formula graphs: the formula code ("name = value;" statements with one
// "Y = expression"), its range of X, and how they turn into points.
#pragma once

#include <string>
#include <string_view>

#include "core/base/error.h"
#include "core/calc/range_params.h"
#include "core/model/value_types.h"

namespace curvella {

class IProgress;

class TRandom;
class TStringCalc;
class TPropSaver;

struct TFormulaParams {
  std::string Code;
  TRangeParams Range;
};

// A constant whose value is no plain number, with where that value starts in
// the code, so the formula window can put the cursor there.
class EFormulaConstant : public ECurvellaError {
public:
  EFormulaConstant(const ECurvellaError& e, size_t offset) : ECurvellaError(e), m_offset(offset) {}
  size_t Offset() const { return m_offset; }

private:
  size_t m_offset;
};

// Applies the code to the calculator: the last "Y" statement is the
// expression, other statements are "." decimal constants. Returns whether a
// "Y" statement was found; raises EFormulaConstant (ParamErr_WrongFloat) for a
// constant that is not a plain number.
bool ApplyFormulaCode(TStringCalc& calc, const std::string& code);
// Requires a Y expression (FormulaErr_EmptyY), declares X and parses.
void CheckFormula(const std::string& code);
// Where in the code an error of CheckFormula lies (a constant's value, or the
// evaluator's place in the expression); npos when it has none.
size_t FormulaErrorOffset(const std::string& code, const std::exception& e);
// Fills both arrays with the points of the range; a fault raises EMathError
// FormulaErr_AtX, which names the first X where it happened.
// The arrays change only when all points were computed (a fault or a cancel
// through the progress leaves them as they were).
void ComputeFormula(const TFormulaParams& params, TValueArray& x, TValueArray& y, TRandom* random = nullptr,
                    IProgress* progress = nullptr);
// The first "Y" statement's expression, or the whole code when there is none.
std::string FormulaSource(const std::string& code);

// Where in the code the expression handed to the evaluator starts (the last
// "Y" statement's value), so an evaluator's position can be shown in the
// code; npos when there is no "Y" statement.
size_t FormulaExpressionOffset(const std::string& code);

// A minus sign before a value that is raised to a power ("-X^2"): the evaluator
// takes it first, so that is (-X)^2, not what the usual rule gives. The warning
// the formula window shows ("-X^2 is (-X)^2 here; write -(X^2)"), or empty.
std::string UnaryMinusPowerWarning(std::string_view code);

// The formula remembered for adding, in section PARAMS_EXPRESSION.
TFormulaParams LoadRememberedFormula(const TPropSaver& s);
void SaveRememberedFormula(TPropSaver& s, const TFormulaParams& p);

}  // namespace curvella
