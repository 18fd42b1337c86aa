// Built-in models for fitting: each fills in a formula and guesses start
// values from the data, so a common curve fits without hand-made starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/fit/fit.h"
#include "core/model/value_types.h"

namespace curvella {

enum class TFitPreset : std::uint8_t {
  Custom = 0,
  Line,
  Polynomial,   // degree 2 to 9, started at the linear least-squares solution
  ExpDecay,     // with offset
  TwoExp,       // two decays and an offset
  Gaussian,
  Lorentzian,
  PseudoVoigt,  // Lorentzian and Gaussian of one width, mixed by eta
  PowerLaw,
  Logistic,
  DampedSine,
};

inline constexpr int kFitPresetCount = 11;
inline constexpr int kMinPolynomialDegree = 2;
inline constexpr int kMaxPolynomialDegree = 9;

// English caption, for the window's list (translated as window texts are).
const char* FitPresetCaption(TFitPreset preset);

// The model's formula ("Y = ..."); degree only for the polynomial.
std::string FitPresetModel(TFitPreset preset, int degree = 2);

// Start values for the preset's parameters, in the order of the formula,
// guessed from the points within the X limits (NaN: no limit). Never raises;
// with too few points the guesses are plain defaults.
std::vector<TFitParam> GuessFitStart(TFitPreset preset, int degree, const TValueArray& x, const TValueArray& y,
                                     double xMin, double xMax);

}  // namespace curvella
