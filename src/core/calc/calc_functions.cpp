/*
 * Supplies the calculator's built-in functions. Each is a template evaluated in long double or
 * double, the long double sine and cosine reduce their argument by pi/2 themselves, and each
 * function has a derivative for fitting. kBuiltIns maps names, often several spellings per
 * function, to functions, and FindCalcFunction looks names up through a copy of that table sorted
 * by CalcNameHash. kDerivatives pairs each function with its derivative and their double forms;
 * CalcDerivativeOf, CalcDoubleOf and CalcDoubleDerivativeOf search it by function pointer.
 * CalcPower multiplies out whole exponents and raises division by zero for zero to a negative
 * power.
 */
#include "core/calc/calc_functions.h"

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>


namespace curvella {

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

// The C library's extended sine and cosine bring every argument beyond pi/4
// back with a many-word pi, which costs several times the polynomial. Up to
// 2^30 a four-part pi/2 does it as exactly: n times each 32-bit part is exact
// (n below 2^31), and next to a multiple of pi/2 each of the first three
// subtractions cancels exactly, so the reduced argument keeps its full
// precision there too.
constexpr long double kHalfPi1 = 0xc90fdaa200000000p-63L;
constexpr long double kHalfPi2 = 0x85a308d300000000p-97L;
constexpr long double kHalfPi3 = 0x98cc517000000000p-132L;
constexpr long double kHalfPi4 = 0xdc1cd129024e088ap-167L;
constexpr long double kTwoOverPi = 0xa2f9836e4e44152ap-64L;
constexpr long double kReduceLimit = 0x1p30L;

// The quadrant n (mod 4) and x - n * pi/2 in [-pi/4, pi/4] (about).
long double ReduceHalfPi(long double x, unsigned& quadrant) {
  constexpr long double kRound = 0x1.8p63L;  // adding and taking it off rounds to a whole number
  // n is x * 2/pi rounded to a whole number. For x = 2 that product is 1.27, so n = 1 and the
  // result is 2 - pi/2, about 0.4292.
  const long double n = (x * kTwoOverPi + kRound) - kRound;
  // Only the low two bits count. A negative n keeps its quadrant through the modular conversion to
  // unsigned, so n = -1 gives 3.
  quadrant = static_cast<unsigned>(static_cast<long long>(n)) & 3;
  return (((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3) - n * kHalfPi4;
}

// Each function is a template over the precision: the evaluator works in
// extended precision, and in double where speed matters more (fitting large
// graphs). Reciprocals are written as 1 / f(x) on purpose: a pole must raise
// division by zero.
template <class T>
T Sin(T x) {
  if constexpr (std::is_same_v<T, long double>) {
    // Small arguments need no reduction. From 2^30 on, n times a part is no longer exact, so both
    // cases go to the library; a NaN fails both tests and goes there too.
    if (!(std::fabs(x) > kPi / 4 && std::fabs(x) < kReduceLimit)) return std::sin(x);
    unsigned q = 0;
    const long double r = ReduceHalfPi(x, q);
    // This is sin(r + q pi/2) by quadrant. For x = 2, q = 1, so sin(2) = cos(0.4292), about
    // 0.9093.
    switch (q) {
      case 0: return std::sin(r);
      case 1: return std::cos(r);
      case 2: return -std::sin(r);
      default: return -std::cos(r);
    }
  } else {
    return std::sin(x);
  }
}
template <class T>
T Cos(T x) {
  if constexpr (std::is_same_v<T, long double>) {
    if (!(std::fabs(x) > kPi / 4 && std::fabs(x) < kReduceLimit)) return std::cos(x);
    unsigned q = 0;
    const long double r = ReduceHalfPi(x, q);
    // This is cos(r + q pi/2): quadrant 1 gives -sin(r) and quadrant 3 gives sin(r).
    switch (q) {
      case 0: return std::cos(r);
      case 1: return -std::sin(r);
      case 2: return -std::cos(r);
      default: return std::sin(r);
    }
  } else {
    return std::cos(x);
  }
}
template <class T> T Tan(T x) { return std::tan(x); }
template <class T> T Cot(T x) { return 1 / std::tan(x); }
template <class T> T Sec(T x) { return 1 / Cos(x); }
template <class T> T Csc(T x) { return 1 / Sin(x); }
template <class T> T Exp(T x) { return std::exp(x); }
template <class T> T Ln(T x) { return std::log(x); }
template <class T> T Lg(T x) { return std::log10(x); }
template <class T> T Log2(T x) { return std::log2(x); }
template <class T> T Sqrt(T x) { return std::sqrt(x); }
template <class T> T Abs(T x) { return std::fabs(x); }
// A NaN fails both comparisons, so Sign, Pos and Neg give 0 for it.
template <class T> T Sign(T x) { return x > 0 ? T(1) : (x < 0 ? T(-1) : T(0)); }
template <class T> T Pos(T x) { return x > 0 ? T(1) : T(0); }
template <class T> T Neg(T x) { return x < 0 ? T(1) : T(0); }
template <class T> T ArcSin(T x) { return std::asin(x); }
template <class T> T ArcCos(T x) { return std::acos(x); }
template <class T> T ArcTan(T x) { return std::atan(x); }
// Defined everywhere, pi/2 at 0, with values in (-pi/2, pi/2] like atan(1/x).
template <class T> T ArcCot(T x) { return x == 0 ? static_cast<T>(kPi / 2) : std::atan(1 / x); }
template <class T> T ArcSec(T x) { return std::acos(1 / x); }
template <class T> T ArcCsc(T x) { return std::asin(1 / x); }
template <class T> T SinH(T x) { return std::sinh(x); }
template <class T> T CosH(T x) { return std::cosh(x); }
template <class T> T TanH(T x) { return std::tanh(x); }
template <class T> T CotH(T x) { return 1 / std::tanh(x); }
template <class T> T SecH(T x) { return 1 / std::cosh(x); }
template <class T> T CscH(T x) { return 1 / std::sinh(x); }
template <class T> T ArcSinH(T x) { return std::asinh(x); }
template <class T> T ArcCosH(T x) { return std::acosh(x); }
template <class T> T ArcTanH(T x) { return std::atanh(x); }
template <class T> T ArcCotH(T x) { return std::atanh(1 / x); }
template <class T> T ArcSecH(T x) { return std::acosh(1 / x); }
template <class T> T ArcCscH(T x) { return std::asinh(1 / x); }
// The factor is computed in long double and then rounded to T.
template <class T> T RadToDeg(T x) { return x * static_cast<T>(180 / kPi); }
template <class T> T DegToRad(T x) { return x * static_cast<T>(kPi / 180); }

// Derivatives, for fitting. Written from the functions' own definitions above
// (cot = 1/tan, arccot = atan(1/x), ...), so each matches its function's branch.
constexpr long double kLn10 = 2.30258509299404568401799145468436421L;
constexpr long double kLn2 = 0.693147180559945309417232121458176568L;
template <class T> T DSin(T x) { return Cos(x); }
template <class T> T DCos(T x) { return -Sin(x); }
template <class T> T DTan(T x) { const T c = Cos(x); return 1 / (c * c); }
template <class T> T DCot(T x) { const T s = Sin(x); return -1 / (s * s); }
template <class T> T DSec(T x) { const T c = Cos(x); return Sin(x) / (c * c); }
template <class T> T DCsc(T x) { const T s = Sin(x); return -Cos(x) / (s * s); }
template <class T> T DLn(T x) { return 1 / x; }
template <class T> T DLg(T x) { return 1 / (x * static_cast<T>(kLn10)); }
template <class T> T DLog2(T x) { return 1 / (x * static_cast<T>(kLn2)); }
template <class T> T DSqrt(T x) { return T(0.5) / std::sqrt(x); }
// Sign, Pos and Neg are steps, so their slope is 0 away from the jump, while Abs takes Sign as its
// derivative.
template <class T> T DZero(T) { return 0; }
template <class T> T DArcSin(T x) { return 1 / std::sqrt(1 - x * x); }
template <class T> T DArcCos(T x) { return -1 / std::sqrt(1 - x * x); }
template <class T> T DArcTan(T x) { return 1 / (1 + x * x); }
template <class T> T DArcCot(T x) { return -1 / (1 + x * x); }
// From acos(1/x): the chain rule multiplies -1/sqrt(1 - 1/x^2) by -1/x^2.
template <class T> T DArcSec(T x) { return 1 / (x * x * std::sqrt(1 - 1 / (x * x))); }
template <class T> T DArcCsc(T x) { return -1 / (x * x * std::sqrt(1 - 1 / (x * x))); }
template <class T> T DTanH(T x) { const T c = std::cosh(x); return 1 / (c * c); }
template <class T> T DCotH(T x) { const T s = std::sinh(x); return -1 / (s * s); }
template <class T> T DSecH(T x) { return -std::tanh(x) / std::cosh(x); }
template <class T> T DCscH(T x) { return -1 / (std::tanh(x) * std::sinh(x)); }
template <class T> T DArcSinH(T x) { return 1 / std::sqrt(x * x + 1); }
template <class T> T DArcCosH(T x) { return 1 / std::sqrt(x * x - 1); }
template <class T> T DArcTanH(T x) { return 1 / (1 - x * x); }
// From acosh(1/x), whose slope is 1/sqrt(1/x^2 - 1) times -1/x^2.
template <class T> T DArcSecH(T x) { return -1 / (x * x * std::sqrt(1 / (x * x) - 1)); }
template <class T> T DArcCscH(T x) { return -1 / (x * x * std::sqrt(1 / (x * x) + 1)); }
template <class T> T DRadToDeg(T) { return static_cast<T>(180 / kPi); }
template <class T> T DDegToRad(T) { return static_cast<T>(kPi / 180); }

// A function, its derivative, and both in double precision.
struct TDerivative {
  TCalcFunction fn, derivative;
  TCalcFunctionDouble fnDouble, derivativeDouble;
};

#define CURVELLA_CALC_PAIR(F, D) {F, D, F, D}
// Each function appears once, with its derivative. The same template names fill both the extended
// and the double fields, each taking the instantiation its field's pointer type asks for. ArcCotH
// shares DArcTanH because atanh(1/x) also has slope 1/(1 - x^2).
constexpr TDerivative kDerivatives[] = {
    CURVELLA_CALC_PAIR(Sin, DSin),         CURVELLA_CALC_PAIR(Cos, DCos),
    CURVELLA_CALC_PAIR(Tan, DTan),         CURVELLA_CALC_PAIR(Cot, DCot),
    CURVELLA_CALC_PAIR(Sec, DSec),         CURVELLA_CALC_PAIR(Csc, DCsc),
    CURVELLA_CALC_PAIR(Exp, Exp),          CURVELLA_CALC_PAIR(Ln, DLn),
    CURVELLA_CALC_PAIR(Lg, DLg),           CURVELLA_CALC_PAIR(Log2, DLog2),
    CURVELLA_CALC_PAIR(Sqrt, DSqrt),       CURVELLA_CALC_PAIR(Abs, Sign),
    CURVELLA_CALC_PAIR(Sign, DZero),       CURVELLA_CALC_PAIR(Pos, DZero),
    CURVELLA_CALC_PAIR(Neg, DZero),        CURVELLA_CALC_PAIR(ArcSin, DArcSin),
    CURVELLA_CALC_PAIR(ArcCos, DArcCos),   CURVELLA_CALC_PAIR(ArcTan, DArcTan),
    CURVELLA_CALC_PAIR(ArcCot, DArcCot),   CURVELLA_CALC_PAIR(ArcSec, DArcSec),
    CURVELLA_CALC_PAIR(ArcCsc, DArcCsc),   CURVELLA_CALC_PAIR(SinH, CosH),
    CURVELLA_CALC_PAIR(CosH, SinH),        CURVELLA_CALC_PAIR(TanH, DTanH),
    CURVELLA_CALC_PAIR(CotH, DCotH),       CURVELLA_CALC_PAIR(SecH, DSecH),
    CURVELLA_CALC_PAIR(CscH, DCscH),       CURVELLA_CALC_PAIR(ArcSinH, DArcSinH),
    CURVELLA_CALC_PAIR(ArcCosH, DArcCosH), CURVELLA_CALC_PAIR(ArcTanH, DArcTanH),
    CURVELLA_CALC_PAIR(ArcCotH, DArcTanH), CURVELLA_CALC_PAIR(ArcSecH, DArcSecH),
    CURVELLA_CALC_PAIR(ArcCscH, DArcCscH), CURVELLA_CALC_PAIR(RadToDeg, DRadToDeg),
    CURVELLA_CALC_PAIR(DegToRad, DDegToRad),
};
#undef CURVELLA_CALC_PAIR

struct TBuiltIn {
  std::string_view name;
  TCalcBuiltIn function;
};

// rnd and Random have a null function here, so FindCalcFunction returns a non-null pointer whose
// target is null for them.
constexpr TBuiltIn kBuiltIns[] = {
    {"sin", Sin},           {"Sin", Sin},
    {"cos", Cos},           {"Cos", Cos},
    {"tan", Tan},           {"Tan", Tan},           {"tg", Tan},
    {"ctg", Cot},           {"cotan", Cot},         {"CoTan", Cot},
    {"sec", Sec},           {"Sec", Sec},
    {"csc", Csc},           {"cosec", Csc},         {"CoSec", Csc},
    {"exp", Exp},           {"Exp", Exp},
    {"ln", Ln},
    {"lg", Lg},
    {"log", Log2},
    {"sqrt", Sqrt},         {"Sqrt", Sqrt},
    {"abs", Abs},           {"Abs", Abs},
    {"sign", Sign},         {"Sign", Sign},
    {"pos", Pos},           {"Pos", Pos},
    {"neg", Neg},           {"Neg", Neg},
    {"rnd", nullptr},       {"Random", nullptr},
    {"arcsin", ArcSin},     {"ArcSin", ArcSin},
    {"arccos", ArcCos},     {"ArcCos", ArcCos},
    {"arctan", ArcTan},     {"ArcTan", ArcTan},     {"arctg", ArcTan},
    {"arcctg", ArcCot},     {"arccotan", ArcCot},   {"ArcCoTan", ArcCot},
    {"arcsec", ArcSec},     {"ArcSec", ArcSec},
    {"arccsc", ArcCsc},     {"arccosec", ArcCsc},   {"ArcCoSec", ArcCsc},
    {"sinh", SinH},         {"SinH", SinH},
    {"cosh", CosH},         {"CosH", CosH},
    {"tanh", TanH},         {"TanH", TanH},         {"tgh", TanH},
    {"ctgh", CotH},         {"cotanh", CotH},       {"CoTanH", CotH},
    {"sech", SecH},         {"SecH", SecH},
    {"csch", CscH},         {"cosech", CscH},       {"CoSecH", CscH},
    {"arcsinh", ArcSinH},   {"ArcSinH", ArcSinH},
    {"arccosh", ArcCosH},   {"ArcCosH", ArcCosH},
    {"arctanh", ArcTanH},   {"ArcTanH", ArcTanH},   {"arctgh", ArcTanH},
    {"arcctgh", ArcCotH},   {"arccotanh", ArcCotH}, {"ArcCoTanH", ArcCotH},
    {"arcsech", ArcSecH},   {"ArcSecH", ArcSecH},
    {"arccsch", ArcCscH},   {"arccosech", ArcCscH}, {"ArcCoSecH", ArcCscH},
    {"rad2deg", RadToDeg},  {"RadToDeg", RadToDeg},
    {"deg2rad", DegToRad},  {"DegToRad", DegToRad},
};

struct THashed {
  std::uint32_t hash;
  const TBuiltIn* entry;
};

const std::vector<THashed>& BuiltInsByHash() {
  // The table is built on first call and sorted by hash, so a lookup is a binary search, and names
  // with equal hashes sit side by side.
  static const std::vector<THashed> table = [] {
    std::vector<THashed> t;
    // &b points into the static kBuiltIns array, so entries stay valid for the whole run.
    for (const TBuiltIn& b : kBuiltIns) t.push_back({CalcNameHash(b.name), &b});
    std::sort(t.begin(), t.end(), [](const THashed& a, const THashed& b) { return a.hash < b.hash; });
    return t;
  }();
  return table;
}

}  // namespace

std::uint32_t CalcNameHash(std::string_view name) {
  std::uint32_t hash = 0;
  // Each byte is XORed into the hash rotated left by 2 bits: "ln" gives 108, then 110 XOR 432 =
  // 478.
  for (char c : name) hash = static_cast<unsigned char>(c) ^ std::rotl(hash, 2);
  return hash;
}

const TCalcBuiltIn* FindCalcFunction(std::string_view name) {
  const auto& table = BuiltInsByHash();
  const std::uint32_t hash = CalcNameHash(name);
  // lower_bound finds the first entry with this hash, and the loop then compares names. A
  // collision between different names still finds the right entry, and case matters ("Ln" is not
  // listed).
  auto it = std::lower_bound(table.begin(), table.end(), hash,
                             [](const THashed& e, std::uint32_t h) { return e.hash < h; });
  for (; it != table.end() && it->hash == hash; ++it)
    if (it->entry->name == name) return &it->entry->function;
  return nullptr;
}

TCalcFunction CalcDerivativeOf(TCalcFunction fn) {
  // This searches kDerivatives by pointer identity, so a pointer that is no entry's fn, such as
  // null, gives null.
  for (const TDerivative& d : kDerivatives)
    if (d.fn == fn) return d.derivative;
  return nullptr;
}

TCalcFunctionDouble CalcDoubleOf(TCalcFunction fn) {
  for (const TDerivative& d : kDerivatives)
    if (d.fn == fn) return d.fnDouble;
  return nullptr;
}

TCalcFunctionDouble CalcDoubleDerivativeOf(TCalcFunction fn) {
  for (const TDerivative& d : kDerivatives)
    if (d.fn == fn) return d.derivativeDouble;
  return nullptr;
}

namespace {

template <class T>
T Power(T a, T b) {
  // Whole exponents up to 2^31 - 1 in size use repeated squaring, which keeps n inside long long
  // and also works for a negative base. For a = 3, b = 5 (binary 101), result becomes 3 and base
  // 9, then base 81, then result 3 * 81 = 243.
  if (b == std::trunc(b) && std::fabs(b) <= 2147483647.0) {
    const long long n = static_cast<long long>(b);
    unsigned long long m = static_cast<unsigned long long>(n < 0 ? -n : n);
    T result = 1;
    T base = a;
    while (m != 0) {
      if (m & 1) result *= base;
      m >>= 1;
      // No squaring past the last bit: it could overflow for nothing.
      if (m != 0) base *= base;
    }
    // A negative exponent takes the reciprocal, so 0 to the power -2 divides by zero and raises
    // that flag.
    return n < 0 ? 1 / result : result;
  }
  // Only a fractional exponent gets here, so b is never 0.
  if (a == 0) {
    if (b > 0) return 0;
    // 0 to a negative power is a pole, as with a whole exponent.
    std::feraiseexcept(FE_DIVBYZERO);
    return std::numeric_limits<T>::infinity();
  }
  // std::pow gives NaN for a negative base with a fractional exponent.
  return std::pow(a, b);
}

}  // namespace

// Both precisions use the same template, so the double fitting path and the extended evaluator
// compute powers the same way.
long double CalcPower(long double a, long double b) { return Power(a, b); }
double CalcPower(double a, double b) { return Power(a, b); }

}  // namespace curvella
