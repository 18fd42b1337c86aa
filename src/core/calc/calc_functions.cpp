#include "core/calc/calc_functions.h"

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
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
  const long double n = (x * kTwoOverPi + kRound) - kRound;
  quadrant = static_cast<unsigned>(static_cast<long long>(n)) & 3;
  return (((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3) - n * kHalfPi4;
}

// Reciprocals are written as 1 / f(x) on purpose: a pole must raise division by zero.
long double Sin(long double x) {
  if (!(std::fabs(x) > kPi / 4 && std::fabs(x) < kReduceLimit)) return std::sin(x);
  unsigned q = 0;
  const long double r = ReduceHalfPi(x, q);
  switch (q) {
    case 0: return std::sin(r);
    case 1: return std::cos(r);
    case 2: return -std::sin(r);
    default: return -std::cos(r);
  }
}
long double Cos(long double x) {
  if (!(std::fabs(x) > kPi / 4 && std::fabs(x) < kReduceLimit)) return std::cos(x);
  unsigned q = 0;
  const long double r = ReduceHalfPi(x, q);
  switch (q) {
    case 0: return std::cos(r);
    case 1: return -std::sin(r);
    case 2: return -std::cos(r);
    default: return std::sin(r);
  }
}
long double Tan(long double x) { return std::tan(x); }
long double Cot(long double x) { return 1 / std::tan(x); }
long double Sec(long double x) { return 1 / Cos(x); }
long double Csc(long double x) { return 1 / Sin(x); }
long double Exp(long double x) { return std::exp(x); }
long double Ln(long double x) { return std::log(x); }
long double Lg(long double x) { return std::log10(x); }
long double Log2(long double x) { return std::log2(x); }
long double Sqrt(long double x) { return std::sqrt(x); }
long double Abs(long double x) { return std::fabs(x); }
long double Sign(long double x) { return x > 0 ? 1.0L : (x < 0 ? -1.0L : 0.0L); }
long double Pos(long double x) { return x > 0 ? 1.0L : 0.0L; }
long double Neg(long double x) { return x < 0 ? 1.0L : 0.0L; }
long double ArcSin(long double x) { return std::asin(x); }
long double ArcCos(long double x) { return std::acos(x); }
long double ArcTan(long double x) { return std::atan(x); }
// Defined everywhere, pi/2 at 0, with values in (-pi/2, pi/2] like atan(1/x).
long double ArcCot(long double x) { return x == 0 ? kPi / 2 : std::atan(1 / x); }
long double ArcSec(long double x) { return std::acos(1 / x); }
long double ArcCsc(long double x) { return std::asin(1 / x); }
long double SinH(long double x) { return std::sinh(x); }
long double CosH(long double x) { return std::cosh(x); }
long double TanH(long double x) { return std::tanh(x); }
long double CotH(long double x) { return 1 / std::tanh(x); }
long double SecH(long double x) { return 1 / std::cosh(x); }
long double CscH(long double x) { return 1 / std::sinh(x); }
long double ArcSinH(long double x) { return std::asinh(x); }
long double ArcCosH(long double x) { return std::acosh(x); }
long double ArcTanH(long double x) { return std::atanh(x); }
long double ArcCotH(long double x) { return std::atanh(1 / x); }
long double ArcSecH(long double x) { return std::acosh(1 / x); }
long double ArcCscH(long double x) { return std::asinh(1 / x); }
long double RadToDeg(long double x) { return x * (180 / kPi); }
long double DegToRad(long double x) { return x * (kPi / 180); }

// Derivatives, for fitting. Written from the functions' own definitions above
// (cot = 1/tan, arccot = atan(1/x), ...), so each matches its function's branch.
long double DSin(long double x) { return Cos(x); }
long double DCos(long double x) { return -Sin(x); }
long double DTan(long double x) { const long double c = Cos(x); return 1 / (c * c); }
long double DCot(long double x) { const long double s = Sin(x); return -1 / (s * s); }
long double DSec(long double x) { const long double c = Cos(x); return Sin(x) / (c * c); }
long double DCsc(long double x) { const long double s = Sin(x); return -Cos(x) / (s * s); }
long double DLn(long double x) { return 1 / x; }
long double DLg(long double x) { return 1 / (x * 2.30258509299404568401799145468436421L); }
long double DLog2(long double x) { return 1 / (x * 0.693147180559945309417232121458176568L); }
long double DSqrt(long double x) { return 0.5L / std::sqrt(x); }
long double DZero(long double) { return 0; }
long double DArcSin(long double x) { return 1 / std::sqrt(1 - x * x); }
long double DArcCos(long double x) { return -1 / std::sqrt(1 - x * x); }
long double DArcTan(long double x) { return 1 / (1 + x * x); }
long double DArcCot(long double x) { return -1 / (1 + x * x); }
long double DArcSec(long double x) { return 1 / (x * x * std::sqrt(1 - 1 / (x * x))); }
long double DArcCsc(long double x) { return -1 / (x * x * std::sqrt(1 - 1 / (x * x))); }
long double DTanH(long double x) { const long double c = std::cosh(x); return 1 / (c * c); }
long double DCotH(long double x) { const long double s = std::sinh(x); return -1 / (s * s); }
long double DSecH(long double x) { return -std::tanh(x) / std::cosh(x); }
long double DCscH(long double x) { return -1 / (std::tanh(x) * std::sinh(x)); }
long double DArcSinH(long double x) { return 1 / std::sqrt(x * x + 1); }
long double DArcCosH(long double x) { return 1 / std::sqrt(x * x - 1); }
long double DArcTanH(long double x) { return 1 / (1 - x * x); }
long double DArcSecH(long double x) { return -1 / (x * x * std::sqrt(1 / (x * x) - 1)); }
long double DArcCscH(long double x) { return -1 / (x * x * std::sqrt(1 / (x * x) + 1)); }
long double DRadToDeg(long double) { return 180 / kPi; }
long double DDegToRad(long double) { return kPi / 180; }

struct TDerivative {
  TCalcFunction fn, derivative;
};

constexpr TDerivative kDerivatives[] = {
    {Sin, DSin},         {Cos, DCos},           {Tan, DTan},           {Cot, DCot},
    {Sec, DSec},         {Csc, DCsc},           {Exp, Exp},            {Ln, DLn},
    {Lg, DLg},           {Log2, DLog2},         {Sqrt, DSqrt},         {Abs, Sign},
    {Sign, DZero},       {Pos, DZero},          {Neg, DZero},          {ArcSin, DArcSin},
    {ArcCos, DArcCos},   {ArcTan, DArcTan},     {ArcCot, DArcCot},     {ArcSec, DArcSec},
    {ArcCsc, DArcCsc},   {SinH, CosH},          {CosH, SinH},          {TanH, DTanH},
    {CotH, DCotH},       {SecH, DSecH},         {CscH, DCscH},         {ArcSinH, DArcSinH},
    {ArcCosH, DArcCosH}, {ArcTanH, DArcTanH},   {ArcCotH, DArcTanH},   {ArcSecH, DArcSecH},
    {ArcCscH, DArcCscH}, {RadToDeg, DRadToDeg}, {DegToRad, DDegToRad},
};

struct TBuiltIn {
  std::string_view name;
  TCalcBuiltIn function;
};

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
  static const std::vector<THashed> table = [] {
    std::vector<THashed> t;
    for (const TBuiltIn& b : kBuiltIns) t.push_back({CalcNameHash(b.name), &b});
    std::sort(t.begin(), t.end(), [](const THashed& a, const THashed& b) { return a.hash < b.hash; });
    return t;
  }();
  return table;
}

}  // namespace

std::uint32_t CalcNameHash(std::string_view name) {
  std::uint32_t hash = 0;
  for (char c : name) hash = static_cast<unsigned char>(c) ^ std::rotl(hash, 2);
  return hash;
}

const TCalcBuiltIn* FindCalcFunction(std::string_view name) {
  const auto& table = BuiltInsByHash();
  const std::uint32_t hash = CalcNameHash(name);
  auto it = std::lower_bound(table.begin(), table.end(), hash,
                             [](const THashed& e, std::uint32_t h) { return e.hash < h; });
  for (; it != table.end() && it->hash == hash; ++it)
    if (it->entry->name == name) return &it->entry->function;
  return nullptr;
}

TCalcFunction CalcDerivativeOf(TCalcFunction fn) {
  for (const TDerivative& d : kDerivatives)
    if (d.fn == fn) return d.derivative;
  return nullptr;
}

long double CalcPower(long double a, long double b) {
  if (b == std::trunc(b) && std::fabs(b) <= 2147483647.0L) {
    const long long n = static_cast<long long>(b);
    unsigned long long m = static_cast<unsigned long long>(n < 0 ? -n : n);
    long double result = 1;
    long double base = a;
    while (m != 0) {
      if (m & 1) result *= base;
      m >>= 1;
      // No squaring past the last bit: it could overflow for nothing.
      if (m != 0) base *= base;
    }
    return n < 0 ? 1 / result : result;
  }
  if (a == 0) {
    if (b > 0) return 0;
    // 0 to a negative power is a pole, as with a whole exponent.
    std::feraiseexcept(FE_DIVBYZERO);
    return HUGE_VALL;
  }
  return std::pow(a, b);
}

}  // namespace curvella
