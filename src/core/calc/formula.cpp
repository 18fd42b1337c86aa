/*
 * Turns formula code into an evaluator, checks it, and computes a graph's points over a range. The
 * code is statements of the form "name = value" separated by semicolons: "Y" holds the expression
 * in X, and every other name holds a numeric constant. ApplyFormulaCode is the shared first step
 * of CheckFormula and ComputeFormula, and it must give the evaluator its constants and expression
 * before X is added and Parse runs. FormulaErrorOffset maps a constant or evaluator error back to
 * a character offset in the code. The rest gives a warning about unary minus before ^, the source
 * text for captions, and the remembered formula in settings.
 */
#include "core/calc/formula.h"

#include <cctype>
#include <algorithm>
#include <cfenv>
#include <cmath>

#include "core/base/error.h"
#include "core/base/fp_guard.h"
#include "core/base/large_array.h"
#include "core/base/number_text.h"
#include "core/base/parallel_work.h"
#include "core/base/progress.h"
#include "core/base/texts.h"
#include "core/calc/param_settings.h"
#include "core/calc/string_calc.h"
#include "core/settings/prop_saver.h"

namespace curvella {

namespace {

// Blanks and line breaks around names and values do not count.
std::string_view TrimCode(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Calls f(name, value) for each statement holding '=', split at its first '=' and trimmed;
// statements without '=' are passed over, and f returning false stops the walk. The condition
// start <= size lets the part after the last ';' be seen even when it is empty.
template <class F>
void ForEachStatement(std::string_view code, F&& f) {
  size_t start = 0;
  while (start <= code.size()) {
    size_t end = code.find(';', start);
    if (end == std::string_view::npos) end = code.size();
    std::string_view st = code.substr(start, end - start);
    const size_t eq = st.find('=');
    if (eq != std::string_view::npos && !f(TrimCode(st.substr(0, eq)), TrimCode(st.substr(eq + 1)))) return;
    start = end + 1;
  }
}

}  // namespace

bool ApplyFormulaCode(TStringCalc& calc, const std::string& code) {
  bool haveY = false;
  std::string expression;
  ForEachStatement(code, [&](std::string_view name, std::string_view value) {
    // Each "Y" statement replaces the expression, so the last one counts; constants are set in the
    // order they come.
    if (name == "Y") {
      expression.assign(value);
      haveY = true;
    } else {
      double v = 0;
      // Parsed with '.' as the decimal point; the offset thrown is where the value starts in the
      // code, which FormulaErrorOffset hands back.
      if (!ParseNumber(value, '.', v))
        throw EFormulaConstant(ECurvellaError("ParamErr_WrongFloat", {std::string(value)}),
                               static_cast<size_t>(value.data() - code.data()));
      calc.SetConstant(name, v);
    }
    return true;
  });
  if (haveY) calc.SetExpression(expression);
  return haveY;
}

void CheckFormula(const std::string& code) {
  TStringCalc calc;
  // Parses with X declared and evaluates nothing: the same steps ComputeFormula takes before its
  // range.
  if (!ApplyFormulaCode(calc, code)) throw ECurvellaError("FormulaErr_EmptyY");
  calc.AddVariable("X");
  calc.Parse();
}

size_t FormulaErrorOffset(const std::string& code, const std::exception& e) {
  if (const auto* constant = dynamic_cast<const EFormulaConstant*>(&e)) return constant->Offset();
  const auto* calc = dynamic_cast<const EStringCalc*>(&e);
  // Example: in "a = 2; Y = a*X" the expression starts at offset 11, and evaluator position 2
  // gives 12, the '*'; the result is clamped to the code's length.
  const size_t start = FormulaExpressionOffset(code);
  if (!calc || start == std::string::npos) return std::string::npos;
  // The evaluator counts from 1 within the expression.
  return std::min(code.size(), start + static_cast<size_t>(std::max(calc->Position() - 1, 0)));
}

namespace {

[[noreturn]] void ThrowFaultAt(double x, const EMathError& fault) {
  throw EMathError(ECurvellaError("FormulaErr_AtX", {FormatNumber(x), fault.what()}));
}

// The whole range raised a fault flag; the points are computed again, a block
// and then a point at a time, to tell the user the first X that fails and why
// (flags of several points together would say only the worst).
[[noreturn]] void ThrowFirstFault(const TStringCalc& calc, int xSlot, const TValueArray& x) {
  // Blocks of 4096 results on the stack; a block that raises no flag is passed over, so only a
  // faulting block is evaluated point by point.
  constexpr size_t kBlock = 4096;
  double y[kBlock];
  for (size_t begin = 0; begin < x.size(); begin += kBlock) {
    const size_t n = std::min(kBlock, x.size() - begin);
    ClearFpFaults();
    calc.EvaluateBlock(xSlot, x.data() + begin, y, n);
    if (!std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW)) continue;
    for (size_t i = begin; i < begin + n; ++i) {
      try {
        // Each point is evaluated alone under FpGuard, so only its own flags decide whether it
        // throws.
        FpGuard([&] { calc.EvaluateBlock(xSlot, x.data() + i, y, 1); });
      } catch (const EMathError& fault) {
        ThrowFaultAt(x[i], fault);
      }
    }
  }
  CheckFpFaults();  // not found again: the plain fault
  throw EMathError(ECurvellaError("Err_FpInvalidOp"));
}

}  // namespace

void ComputeFormula(const TFormulaParams& params, TValueArray& x, TValueArray& y, TRandom* random,
                    IProgress* progress) {
  TStringCalc calc(random);
  // A stored project may hold a code without "Y": nothing to evaluate is an error.
  if (!ApplyFormulaCode(calc, params.Code)) throw ECurvellaError("FormulaErr_EmptyY");
  const int xSlot = calc.AddVariable("X");
  calc.Parse();
  const TRangePoints points = RangePoints(params.Range);
  const long long count = points.Count;
  TValueArray nx, ny;
  // Results go into new arrays that are swapped into x and y only at the end, so an error or fault
  // leaves the caller's arrays as they were.
  SizeLargeArray(nx, static_cast<size_t>(count));
  SizeLargeArray(ny, static_cast<size_t>(count));
  if (progress) progress->Start(TxtFmt("Progress_Compute", {FormulaSource(params.Code)}), static_cast<uint64_t>(count));
  ClearFpFaults();
  if (calc.UsesRandom()) {
    // The draws must come in the order of the points, as they always did.
    for (long long i = 0; i < count; ++i) {
      // Reports progress every 65536 points, when the low 16 bits of i are zero.
      if (progress && (i & 0xFFFF) == 0) progress->Step(static_cast<uint64_t>(i));
      const double v = points.X(i);
      calc.SetVariableValue(xSlot, v);
      nx[i] = v;
      ny[i] = static_cast<double>(calc.EvaluateUnchecked());
      // Checked at each point: the draws cannot be repeated to find it later.
      try {
        // Flags are cleared only before the loop; throwing at the first raised flag names the
        // point that raised it rather than a later one.
        CheckFpFaults();
      } catch (const EMathError& fault) {
        ThrowFaultAt(v, fault);
      }
    }
  } else {
    // Pieces of 65536 points; each piece fills its X values and then evaluates them as one block.
    ParallelPieces(static_cast<uint64_t>(count), 0x10000, [&](uint64_t begin, uint64_t end) {
      for (uint64_t i = begin; i < end; ++i) nx[i] = points.X(static_cast<long long>(i));
      calc.EvaluateBlock(xSlot, nx.data() + begin, ny.data() + begin, end - begin);
    }, progress);
    // One flag test after all pieces; ThrowFirstFault recomputes the points to find which X
    // failed.
    if (std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW)) ThrowFirstFault(calc, xSlot, nx);
  }
  x.swap(nx);
  y.swap(ny);
}

namespace {

bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// The end of the operand that starts at i (a name or number, a call, or a
// bracketed group), or i when there is none.
size_t OperandEnd(std::string_view s, size_t i) {
  const size_t start = i;
  while (i < s.size() && IsNamePart(s[i])) ++i;
  while (i < s.size() && s[i] == ' ') ++i;
  // A call or bracketed group runs to its matching ')'. For example, "sin (X)^2" read from 's'
  // ends just after ')', before '^'.
  if (i < s.size() && s[i] == '(') {
    int depth = 0;
    for (; i < s.size(); ++i) {
      if (s[i] == '(') ++depth;
      if (s[i] == ')' && --depth == 0) return i + 1;
    }
    return start;  // unbalanced: the evaluator says so
  }
  while (i > start && s[i - 1] == ' ') --i;
  // Blanks after a plain name or number are not part of the operand.
  return i;
}

}  // namespace

std::string UnaryMinusPowerWarning(std::string_view code) {
  // Starting from '=' makes a '-' at the very start of the code count as unary.
  char previous = '=';  // the last character that is no blank
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // Example: in "Y = -X^2" the '-' follows '=', so it is unary; operand "X" and exponent "2"
    // give the spellings "-X^2", "(-X)^2" and "-(X^2)" for the warning.
    const bool unary = c == '-' && std::string_view("=(,;+-*/^").find(previous) != std::string_view::npos;
    previous = c;
    if (!unary) continue;
    size_t at = i + 1;
    while (at < code.size() && code[at] == ' ') ++at;
    const size_t end = OperandEnd(code, at);
    // A '-' with no operand after it, or whose bracket never closes, is passed over.
    if (end == at) continue;
    size_t power = end;
    while (power < code.size() && code[power] == ' ') ++power;
    if (power >= code.size() || code[power] != '^') continue;
    size_t expStart = power + 1;
    while (expStart < code.size() && code[expStart] == ' ') ++expStart;
    const size_t expEnd = OperandEnd(code, expStart);
    const std::string operand(code.substr(at, end - at));
    const std::string exponent(code.substr(expStart, expEnd - expStart));
    // Only the first case found is reported; the result is an empty string when there is none.
    return TxtFmt("Formula_UnaryPower", {"-" + operand + "^" + exponent, "(-" + operand + ")^" + exponent,
                                         "-(" + operand + "^" + exponent + ")"});
  }
  return {};
}

size_t FormulaExpressionOffset(const std::string& code) {
  size_t offset = std::string::npos;
  ForEachStatement(code, [&](std::string_view name, std::string_view value) {
    // The walk does not stop, so the offset is that of the last "Y", the one ApplyFormulaCode
    // evaluates.
    if (name == "Y") offset = static_cast<size_t>(value.data() - code.data());
    return true;
  });
  return offset;
}

std::string FormulaSource(const std::string& code) {
  std::string source;
  bool found = false;
  ForEachStatement(code, [&](std::string_view name, std::string_view value) {
    // Stops at the first "Y"; a code without one is returned whole.
    if (name != "Y") return true;
    source.assign(value);
    found = true;
    return false;
  });
  return found ? source : code;
}

TFormulaParams LoadRememberedFormula(const TPropSaver& s) {
  const std::string sec = "PARAMS_EXPRESSION";
  TFormulaParams p;
  // Stored lines are joined with "\r\n"; the two default lines are used when nothing is stored.
  const auto lines = s.ReadStrings(sec, "Formula", {"Y_max = 100;", "Y = sin(X/50 * pi) * rnd(Y_max)"});
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) p.Code += "\r\n";
    p.Code += lines[i];
  }
  LoadRange(s, sec, "Range.", p.Range);
  return p;
}

void SaveRememberedFormula(TPropSaver& s, const TFormulaParams& p) {
  const std::string sec = "PARAMS_EXPRESSION";
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits at '\n' and drops a '\r' before it, so "\r\n" and bare '\n' give the same lines; an
  // empty code is saved as one empty line.
  while (start <= p.Code.size()) {
    size_t end = p.Code.find('\n', start);
    if (end == std::string::npos) end = p.Code.size();
    std::string line = p.Code.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  s.WriteStrings(sec, "Formula", lines);
  SaveRange(s, sec, "Range.", p.Range);
}

}  // namespace curvella
