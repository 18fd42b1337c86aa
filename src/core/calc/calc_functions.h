// The evaluator's arithmetic beyond + - * /: the built-in functions of one argument,
// the power operator and the name hash the evaluator's tables look names up by.
#pragma once

#include <cstdint>
#include <string_view>

namespace curvella {

using TCalcFunction = long double (*)(long double);
using TCalcFunctionDouble = double (*)(double);

// A built-in function: a plain function of its argument, or (fn null) the random
// one, x times a uniform number in [0, 1), which needs the caller's generator.
struct TCalcBuiltIn {
  TCalcFunction fn;
  bool IsRandom() const { return fn == nullptr; }
};

// Built-in function by its exact (case-sensitive) name; null when there is none.
const TCalcBuiltIn* FindCalcFunction(std::string_view name);

// The derivative of a built-in function (not the random one); null for a
// function that is not built in.
TCalcFunction CalcDerivativeOf(TCalcFunction fn);
// A built-in function and its derivative in double precision, for evaluations
// that trade digits for speed; null as above.
TCalcFunctionDouble CalcDoubleOf(TCalcFunction fn);
TCalcFunctionDouble CalcDoubleDerivativeOf(TCalcFunction fn);

// a^b: repeated squaring for a whole b up to 2147483647 in magnitude, else through
// the logarithm. Faults show in the floating-point flags, as with the operators.
long double CalcPower(long double a, long double b);
double CalcPower(double a, double b);

// hash := c XOR (hash rotated left by 2) over the characters. Many names share a
// hash, so a lookup by hash must still compare the names.
std::uint32_t CalcNameHash(std::string_view name);

}  // namespace curvella
