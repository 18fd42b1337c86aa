/*
 * Provides names, model text and start values for the built-in fit models. GuessFitStart first
 * reduces the data to the finite points within the X limits, in ascending X. It then derives
 * starts from simple features: a polynomial least-squares fit for lines, polynomials and log-log
 * power laws, and the median and largest departure for peaks. Decays use the last value and the
 * 1/e point, logistic curves the midpoint crossing, and damped sines the crossings of the mean.
 * Params and NonZero replace non-finite or zero guesses by fallbacks.
 */
#include "core/fit/fit_presets.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

namespace curvella {

namespace {

constexpr double kPi = 3.14159265358979323846;

// X and Y are the caller's arrays when they are all finite, within the limits
// and in order already (measured data mostly is), else sorted copies.
struct TSorted {
  // Views either the caller's arrays or OwnX/OwnY below; in the first case the result must not
  // outlive x and y.
  std::span<const double> X, Y;
  std::vector<double> OwnX, OwnY;
  size_t Size() const { return X.size(); }
};

// The finite points within the limits, by ascending X.
TSorted SortedPoints(const TValueArray& x, const TValueArray& y, double xMin, double xMax) {
  // Limits may come in either order, and NaN leaves a side open: xMin = 5 with xMax = NaN keeps
  // every X from 5 up.
  const double lo = std::isnan(xMin) ? -HUGE_VAL : std::isnan(xMax) ? xMin : std::min(xMin, xMax);
  const double hi = std::isnan(xMax) ? HUGE_VAL : std::isnan(xMin) ? xMax : std::max(xMin, xMax);
  const size_t n = std::min(x.size(), y.size());
  auto takesPart = [&](size_t i) { return std::isfinite(x[i]) && std::isfinite(y[i]) && x[i] >= lo && x[i] <= hi; };
  TSorted s;
  bool asTheyAre = true;
  // Stops at the first point that fails the test or breaks ascending order; equal neighbours still
  // count as ordered.
  for (size_t i = 0; i < n && asTheyAre; ++i) asTheyAre = takesPart(i) && (i == 0 || x[i - 1] <= x[i]);
  if (asTheyAre) {
    s.X = std::span<const double>(x.data(), n);
    s.Y = std::span<const double>(y.data(), n);
    return s;
  }
  std::vector<size_t> order;
  for (size_t i = 0; i < n; ++i)
    if (takesPart(i)) order.push_back(i);
  // Stable, so points with equal X keep their input order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return x[a] < x[b]; });
  for (size_t i : order) {
    s.OwnX.push_back(x[i]);
    s.OwnY.push_back(y[i]);
  }
  s.X = s.OwnX;
  s.Y = s.OwnY;
  return s;
}

// Least-squares polynomial coefficients (lowest power first) through QR of the
// Vandermonde matrix in a centred and scaled X, then expanded back to powers of X.
std::vector<double> PolynomialFit(std::span<const double> x, std::span<const double> y, int degree) {
  using TMatrix = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
  using TVector = Eigen::Matrix<long double, Eigen::Dynamic, 1>;
  const auto n = static_cast<Eigen::Index>(x.size());
  const int d = degree;
  std::vector<double> out(static_cast<size_t>(d) + 1, 0.0);
  // Empty input gives degree + 1 zero coefficients.
  if (n == 0) return out;
  const auto [mn, mx] = std::minmax_element(x.begin(), x.end());
  // c and s map the X range onto [-1, 1]: X from 0 to 4 gives c = 2 and s = 2. A single distinct X
  // gives s = 1, so every t is 0 instead of a division by zero.
  const long double c = (static_cast<long double>(*mn) + *mx) / 2;
  const long double s = *mx > *mn ? (static_cast<long double>(*mx) - *mn) / 2 : 1.0L;
  TMatrix v(n, d + 1);
  TVector b(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const long double t = (x[static_cast<size_t>(i)] - c) / s;
    long double p = 1;
    for (int j = 0; j <= d; ++j, p *= t) v(i, j) = p;
    b[i] = y[static_cast<size_t>(i)];
  }
  const TVector q = v.colPivHouseholderQr().solve(b);
  // Σ q_j ((X - c)/s)^j expanded by the binomial theorem.
  std::vector<long double> coef(static_cast<size_t>(d) + 1, 0.0L);
  // For degree 1 with c = 2 and s = 2, j = 1 gives scaled = q1/2, adding -q1 to coef[0] and q1/2
  // to coef[1]. So q0 + q1(X - 2)/2 becomes (q0 - q1) + (q1/2)X.
  for (int j = 0; j <= d; ++j) {
    const long double scaled = q[j] / std::pow(s, static_cast<long double>(j));
    long double binom = 1;
    for (int m = 0; m <= j; ++m) {
      // term: binom(j, m) X^m (-c)^(j-m)
      coef[static_cast<size_t>(m)] += scaled * binom * std::pow(-c, static_cast<long double>(j - m));
      // binom(j, m+1) = binom(j, m)(j - m)/(m + 1), giving 1, 3, 3, 1 for j = 3.
      binom = binom * (j - m) / (m + 1);
    }
  }
  for (int j = 0; j <= d; ++j) out[static_cast<size_t>(j)] = std::isfinite(coef[j]) ? static_cast<double>(coef[j]) : 0;
  return out;
}

// For an even count this is the upper middle value: {1, 2, 3, 4} gives 3, and empty input gives 0.
// It works on a copy because nth_element reorders.
double Median(std::span<const double> values) {
  std::vector<double> v(values.begin(), values.end());
  if (v.empty()) return 0;
  const size_t m = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m), v.end());
  return v[m];
}

// Fewer than two points give 1, because the span is used as a divisor and as a fallback scale.
double Span(const TSorted& s) { return s.Size() >= 2 ? s.X.back() - s.X.front() : 1.0; }

double NonZero(double v, double fallback) { return std::isfinite(v) && v != 0 ? v : fallback; }

struct TPeak {
  double Base = 0, Height = 1, Centre = 0, HalfWidth = 1;  // half width at half height
};

// The largest departure from the median, up or down, and where it falls to half.
TPeak FindPeak(const TSorted& s) {
  TPeak p;
  // With no points the defaults stand: base 0, height 1, centre 0, half width 1.
  if (s.Size() == 0) return p;
  p.Base = Median(s.Y);
  size_t at = 0;
  for (size_t i = 1; i < s.Size(); ++i)
    if (std::fabs(s.Y[i] - p.Base) > std::fabs(s.Y[at] - p.Base)) at = i;
  p.Height = NonZero(s.Y[at] - p.Base, 1);
  p.Centre = s.X[at];
  const double half = p.Base + p.Height / 2;
  // above() flips its test for a dip, so left and right walk outwards while points lie beyond half
  // height on the peak's side.
  auto above = [&](size_t i) { return (s.Y[i] - half) * (p.Height > 0 ? 1 : -1) > 0; };
  size_t left = at, right = at;
  while (left > 0 && above(left - 1)) --left;
  while (right + 1 < s.Size() && above(right + 1)) ++right;
  // Each edge lies midway to the first point past half height, or at the end point. For Y = 0, 0,
  // 1, 4, 1, 0, 0 at X = 0..6, the median is 0 and the peak is 4 at X = 3, so half is 2. Only X =
  // 3 is above, giving lx = 2.5, rx = 3.5 and HalfWidth 0.5.
  const double lx = left > 0 ? (s.X[left] + s.X[left - 1]) / 2 : s.X[left];
  const double rx = right + 1 < s.Size() ? (s.X[right] + s.X[right + 1]) / 2 : s.X[right];
  p.HalfWidth = NonZero((rx - lx) / 2, Span(s) / 10);
  return p;
}

std::vector<TFitParam> Params(std::initializer_list<std::pair<const char*, double>> values) {
  std::vector<TFitParam> out;
  // A non-finite guess becomes 1, and every parameter starts free.
  for (const auto& [name, value] : values) out.push_back({name, std::isfinite(value) ? value : 1.0, false});
  return out;
}

// Decay towards the value at the largest X; tau where the distance has fallen by e.
void GuessDecay(const TSorted& s, double& amplitude, double& tau, double& offset) {
  // Reads front and back, so callers pass at least two points.
  offset = s.Y.back();
  const double first = s.Y.front() - offset;
  tau = Span(s) / 3;
  // tau is the X distance to the first point whose distance from the offset is within 1/e of the
  // first point's. If that is the first point itself (first = 0), NonZero keeps Span/3.
  for (size_t i = 0; i < s.Size(); ++i)
    if (std::fabs(s.Y[i] - offset) <= std::fabs(first) / std::exp(1.0)) {
      tau = NonZero(s.X[i] - s.X.front(), tau);
      break;
    }
  // The model is A exp(-X/tau): the amplitude at X = 0, not at the first point.
  amplitude = NonZero(first * std::exp(std::clamp(s.X.front() / tau, -700.0, 700.0)), 1);
}

}  // namespace

const char* FitPresetCaption(TFitPreset preset) {
  switch (preset) {
    case TFitPreset::Custom: return "Custom formula";
    case TFitPreset::Line: return "Line";
    case TFitPreset::Polynomial: return "Polynomial";
    case TFitPreset::ExpDecay: return "Exponential decay";
    case TFitPreset::TwoExp: return "Two exponentials";
    case TFitPreset::Gaussian: return "Gaussian";
    case TFitPreset::Lorentzian: return "Lorentzian";
    case TFitPreset::PseudoVoigt: return "Pseudo-Voigt";
    case TFitPreset::PowerLaw: return "Power law";
    case TFitPreset::Logistic: return "Logistic";
    case TFitPreset::DampedSine: return "Damped sine";
  }
  return "";
}

std::string FitPresetModel(TFitPreset preset, int degree) {
  switch (preset) {
    case TFitPreset::Custom: return "Y = ";
    case TFitPreset::Line: return "Y = a + b*X";
    case TFitPreset::Polynomial: {
      // Terms from X^2 upward are appended, so degree 3 gives a0 + a1*X + a2*X^2 + a3*X^3.
      degree = std::clamp(degree, kMinPolynomialDegree, kMaxPolynomialDegree);
      std::string text = "Y = a0 + a1*X";
      for (int j = 2; j <= degree; ++j) text += " + a" + std::to_string(j) + "*X^" + std::to_string(j);
      return text;
    }
    case TFitPreset::ExpDecay: return "Y = A*exp(-X/tau) + y0";
    case TFitPreset::TwoExp: return "Y = A1*exp(-X/tau1) + A2*exp(-X/tau2) + y0";
    case TFitPreset::Gaussian: return "Y = A*exp(-((X-xc)^2)/(2*w^2)) + y0";
    case TFitPreset::Lorentzian: return "Y = A*w^2/((X-xc)^2 + w^2) + y0";
    case TFitPreset::PseudoVoigt:
      return "Y = A*(eta*w^2/((X-xc)^2 + w^2) + (1-eta)*exp(-ln(2)*((X-xc)/w)^2)) + y0";
    case TFitPreset::PowerLaw: return "Y = A*X^p";
    case TFitPreset::Logistic: return "Y = y0 + A/(1 + exp(-(X-x0)/w))";
    case TFitPreset::DampedSine: return "Y = A*exp(-X/tau)*sin(2*pi*f*X + phi) + y0";
  }
  return "Y = ";
}

std::vector<TFitParam> GuessFitStart(TFitPreset preset, int degree, const TValueArray& x, const TValueArray& y,
                                     double xMin, double xMax) {
  const TSorted s = SortedPoints(x, y, xMin, xMax);
  // The presets that read front and back return fixed starts when there are fewer than two points.
  const bool some = s.Size() >= 2;
  switch (preset) {
    case TFitPreset::Custom: return {};
    case TFitPreset::Line:
    case TFitPreset::Polynomial: {
      const int d = preset == TFitPreset::Line ? 1 : std::clamp(degree, kMinPolynomialDegree, kMaxPolynomialDegree);
      const std::vector<double> c = PolynomialFit(s.X, s.Y, d);
      if (d == 1) return Params({{"a", c[0]}, {"b", c[1]}});
      std::vector<TFitParam> out;
      for (int j = 0; j <= d; ++j) out.push_back({"a" + std::to_string(j), c[static_cast<size_t>(j)], false});
      return out;
    }
    case TFitPreset::ExpDecay: {
      if (!some) return Params({{"A", 1}, {"tau", 1}, {"y0", 0}});
      double a = 1, tau = 1, y0 = 0;
      GuessDecay(s, a, tau, y0);
      return Params({{"A", a}, {"tau", tau}, {"y0", y0}});
    }
    case TFitPreset::TwoExp: {
      if (!some) return Params({{"A1", 1}, {"tau1", 1}, {"A2", 1}, {"tau2", 3}, {"y0", 0}});
      double a = 1, tau = 1, y0 = 0;
      GuessDecay(s, a, tau, y0);
      const double first = s.Y.front() - y0, x0 = s.X.front();
      // Splits the first distance equally between a fast term (tau/3) and a slow one (2 tau), each
      // carried back to X = 0 as in GuessDecay.
      auto at = [&](double t) { return NonZero(first / 2 * std::exp(std::clamp(x0 / t, -700.0, 700.0)), 1); };
      return Params({{"A1", at(tau / 3)}, {"tau1", tau / 3}, {"A2", at(tau * 2)}, {"tau2", tau * 2}, {"y0", y0}});
    }
    case TFitPreset::Gaussian: {
      const TPeak p = FindPeak(s);
      return Params({{"A", p.Height}, {"xc", p.Centre}, {"w", p.HalfWidth / 1.1774100225154747}, {"y0", p.Base}});
    }
    case TFitPreset::Lorentzian: {
      const TPeak p = FindPeak(s);
      return Params({{"A", p.Height}, {"w", p.HalfWidth}, {"xc", p.Centre}, {"y0", p.Base}});
    }
    case TFitPreset::PseudoVoigt: {
      const TPeak p = FindPeak(s);
      return Params({{"A", p.Height}, {"eta", 0.5}, {"w", p.HalfWidth}, {"xc", p.Centre}, {"y0", p.Base}});
    }
    case TFitPreset::PowerLaw: {
      // A straight line through the logarithms of the points where both are positive.
      std::vector<double> lx, ly;
      double sign = 1;
      // Only positive X with non-zero Y enter, and A takes the sign of the last such Y.
      for (size_t i = 0; i < s.Size(); ++i)
        if (s.X[i] > 0 && s.Y[i] != 0) {
          lx.push_back(std::log(s.X[i]));
          ly.push_back(std::log(std::fabs(s.Y[i])));
          sign = s.Y[i] < 0 ? -1 : 1;
        }
      if (lx.size() < 2) return Params({{"A", 1}, {"p", 1}});
      const std::vector<double> c = PolynomialFit(lx, ly, 1);
      // log|Y| = c0 + c1 log X, so points (1, 2) and (4, 32) give c1 = 2 and c0 = ln 2, hence A =
      // 2 and p = 2.
      return Params({{"A", sign * std::exp(c[0])}, {"p", c[1]}});
    }
    case TFitPreset::Logistic: {
      if (!some) return Params({{"y0", 0}, {"A", 1}, {"x0", 0}, {"w", 1}});
      // The Y values at the smallest and largest X serve as the plateaus, and x0 is the X of the
      // first point at or past the midpoint.
      const double lo = s.Y.front(), hi = s.Y.back();
      const double mid = (lo + hi) / 2;
      double x0 = (s.X.front() + s.X.back()) / 2;
      for (size_t i = 1; i < s.Size(); ++i)
        if ((s.Y[i - 1] - mid) * (s.Y[i] - mid) <= 0) {
          x0 = s.X[i];
          break;
        }
      return Params({{"y0", lo}, {"A", NonZero(hi - lo, 1)}, {"x0", x0}, {"w", Span(s) / 10}});
    }
    case TFitPreset::DampedSine: {
      if (!some) return Params({{"A", 1}, {"tau", 1}, {"f", 1}, {"phi", 0}, {"y0", 0}});
      const double mean = std::accumulate(s.Y.begin(), s.Y.end(), 0.0) / static_cast<double>(s.Size());
      const auto [mn, mx] = std::minmax_element(s.Y.begin(), s.Y.end());
      // The frequency from the crossings of the mean, the phase from the first rising one.
      int crossings = 0;
      double firstRise = NAN;
      for (size_t i = 1; i < s.Size(); ++i)
        if ((s.Y[i - 1] - mean) * (s.Y[i] - mean) < 0) {
          ++crossings;
          if (std::isnan(firstRise) && s.Y[i] > mean) firstRise = (s.X[i - 1] + s.X[i]) / 2;
        }
      // The mean is crossed twice per period, so 10 crossings over a span of 5 give f = 1. With no
      // crossings the guess is one period over the span.
      const double f = crossings > 0 ? crossings / (2 * Span(s)) : 1 / Span(s);
      // phi makes 2 pi f X + phi zero at the first upward crossing, wrapped into [-pi, pi] by
      // remainder.
      const double phi = std::isnan(firstRise) ? 0 : std::remainder(-2 * kPi * f * firstRise, 2 * kPi);
      const double tau = Span(s);
      // The amplitude is half the peak-to-peak range, carried back to X = 0 with a clamped
      // exponent, as for decays.
      const double a = NonZero((*mx - *mn) / 2 * std::exp(std::clamp(s.X.front() / tau, -700.0, 700.0)), 1);
      return Params({{"A", a}, {"tau", tau}, {"f", f}, {"phi", phi}, {"y0", mean}});
    }
  }
  return {};
}

}  // namespace curvella
