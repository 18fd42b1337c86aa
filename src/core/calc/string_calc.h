// TStringCalc: a one-line arithmetic expression over named variables and constants,
// checked and compiled once to a small postfix program, then evaluated in extended
// precision as often as needed (a formula graph evaluates it for every X).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error.h"
#include "core/base/random.h"
#include "core/calc/calc_functions.h"

namespace curvella {

// The codes are part of the error's identity (Code()); each maps to one text constant.
enum class TCalcErrorCode : std::uint8_t {
  WrongOpSequence = 0,  // EscWrongOpSequence
  IllegalChar = 1,      // EscIllegalChar
  TooLongExpr = 2,      // EscTooLongExpr
  WrongNumberStr = 3,   // EscWrongNumberStr
  UnsupportedFunc = 4,  // EscUnsupportedFunc
  UnknownName = 5,      // EscUnkownName
  // The rest belong to the same message table; the evaluator itself never raises them.
  WrongExprFunc = 6,    // EscWrongExprFunc
  CodeLine = 7,         // EscCodeLine
  NoAssignment = 8,     // EscNoAssignment
  WrongIdent = 9,       // EscWrongIdent
  IdentExpected = 10,   // EscIdentExpected
  FormulaExpected = 11, // EscFormulaExpected
};

// Text constant of an error code.
std::string_view CalcErrorConstName(TCalcErrorCode code);

// A parse error. The message is the code's text, then ": " and Text() when Text()
// is not empty, and for an illegal character also " [$hh]" with its code.
class EStringCalc : public ECurvellaError {
public:
  EStringCalc(TCalcErrorCode code, int position, std::string text);

  TCalcErrorCode Code() const { return m_code; }
  // 1-based place in the text given to SetExpression: where the lexeme starts, or
  // just after it for a wrong sequence.
  int Position() const { return m_position; }
  const std::string& Text() const { return m_text; }

private:
  TCalcErrorCode m_code;
  int m_position;
  std::string m_text;
};

class TStringCalc {
public:
  // Creates the constants "pi", "PI" (π) and "E" (e). "rnd" draws from `random`
  // (the program's generator, kept by the caller), else from a clock-seeded one
  // of the calculator's own.
  explicit TStringCalc(TRandom* random = nullptr);

  // Prepares and stores the text; the previous program is dropped until Parse.
  void SetExpression(std::string_view text);
  const std::string& Expression() const { return m_expression; }

  // Constants are fixed into the program while parsing: set them before Parse.
  void SetConstant(std::string_view name, long double value);
  // Index of the variable, appended with value 0 when it is new.
  int AddVariable(std::string_view name);
  void SetVariable(std::string_view name, long double value);
  // std::out_of_range for an index AddVariable did not give.
  void SetVariableValue(int index, long double value);

  // Checks and compiles the expression; throws EStringCalc. Every name must be
  // known by now. After a failure the calculator has no program.
  void Parse();
  bool IsParsed() const { return !m_program.empty(); }

  // Runs the program with the current variable values. A floating-point fault
  // (division by zero, invalid operation, overflow) throws EMathError; an
  // expression that is not parsed is an error too.
  long double Evaluate();
  // The same without touching the floating-point flags: for loops that run many
  // evaluations inside one FpGuard, where a fault shows after the loop.
  long double EvaluateUnchecked();

  // Whether the program draws random numbers (then its values depend on the
  // order of evaluation and it must run on one thread, point after point).
  bool UsesRandom() const;
  // The program for each of n values of variable `slot` (the other variables as
  // they are), rounded to double into y: the same operations on the same values
  // as EvaluateUnchecked, one instruction over a block of points at a time.
  // Leaves the calculator untouched, so threads may share a parsed calculator
  // that does not use random numbers. Faults show in the calling thread's flags.
  void EvaluateBlock(int slot, const double* x, double* y, size_t n) const;
  // The same, with the values kept in extended precision.
  void EvaluateBlock(int slot, const double* x, long double* y, size_t n) const;
  // Values and first derivatives by the k variables `params` (their slots) for
  // n values of variable `slot`: y[i], and dy[i * k + j] = dy[i] / d params[j].
  // Forward differentiation of the program, under the same rules as
  // EvaluateBlock; a derivative that does not exist at a point (a pole of the
  // derivative, a power with a negative base and a varied exponent) is not finite.
  void EvaluateBlockWithDerivatives(int slot, const int* params, size_t k, const double* x, long double* y,
                                    long double* dy, size_t n) const;
  // Both in double precision throughout: several times faster than extended
  // precision, for callers that can do with the digits of double. A function
  // keeps its branches and poles, so faults show as above.
  void EvaluateBlockInDouble(int slot, const double* x, double* y, size_t n) const;
  void EvaluateBlockWithDerivativesInDouble(int slot, const int* params, size_t k, const double* x, double* y,
                                            double* dy, size_t n) const;

private:
  enum class TOp : std::uint8_t { PushConst, PushVar, Negate, Add, Subtract, Multiply, Divide, Power, Call, Random };

  struct TInstruction {
    TOp op;
    std::uint32_t slot = 0;      // PushVar
    TCalcFunction fn = nullptr;  // Call
    long double value = 0;       // PushConst
  };

  struct TNamedValue {
    std::string name;
    std::uint32_t hash;
  };

  template <class TCompute, class TOut>
  void EvaluateBlockInto(int slot, const double* x, TOut* y, size_t n) const;
  template <class T>
  void EvaluateBlockWithDerivativesIn(int slot, const int* params, size_t k, const double* x, T* y, T* dy,
                                      size_t n) const;
  int FindVariable(std::string_view name, std::uint32_t hash) const;
  int FindConstant(std::string_view name, std::uint32_t hash) const;

  std::string m_source;      // the text as given, for error texts
  std::string m_expression;  // prepared: "(" + text + ")", unary minus marked "~"
  std::vector<TNamedValue> m_constantNames;
  std::vector<long double> m_constantValues;
  std::vector<TNamedValue> m_variableNames;
  std::vector<long double> m_variableValues;
  std::vector<TInstruction> m_program;
  std::vector<long double> m_stack;  // sized by Parse to the program's depth
  TRandom* m_random;
  std::unique_ptr<TRandom> m_ownRandom;
};

}  // namespace curvella
