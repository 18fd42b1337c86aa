/*
 * Reads and writes the fit window's remembered choices in the PARAMS_FIT section. Each value read
 * is checked on load, so an unknown or out-of-range stored number falls back to a default instead
 * of reaching the window.
 */
#include "core/fit/fit_settings.h"

#include <algorithm>

#include "core/settings/prop_saver.h"

namespace curvella {

void LoadParams(const TPropSaver& s, TFitWindowParams& p) {
  const std::string sec = "PARAMS_FIT";
  const long long preset = s.ReadInteger(sec, "Preset", static_cast<int>(TFitPreset::Gaussian));
  // Any index outside 0 to kFitPresetCount-1, such as 42 from an edited settings file, gives
  // Gaussian rather than a value the enum does not name.
  p.Preset = preset >= 0 && preset < kFitPresetCount ? static_cast<TFitPreset>(preset) : TFitPreset::Gaussian;
  // The clamp runs on the 64-bit value before narrowing to int: a stored 12 becomes 9, a stored 0
  // becomes 2.
  p.Degree = static_cast<int>(std::clamp<long long>(s.ReadInteger(sec, "Degree", 2), kMinPolynomialDegree,
                                                    kMaxPolynomialDegree));
  p.Model = s.ReadString(sec, "Formula", "");
  const long long weights = s.ReadInteger(sec, "Weights", 0);
  // Only 0, 1 and 2 are taken as weight modes; any other number means no weights.
  p.Weights = weights >= 0 && weights <= 2 ? static_cast<TFitWeights>(weights) : TFitWeights::None;
  p.MaxIterations = static_cast<int>(std::clamp<long long>(s.ReadInteger(sec, "MaxIterations", 500), 1, 1000000));
  p.Residuals = s.ReadBool(sec, "Residuals", false);
}

void SaveParams(TPropSaver& s, const TFitWindowParams& p) {
  const std::string sec = "PARAMS_FIT";
  s.WriteInteger(sec, "Preset", static_cast<int>(p.Preset));
  s.WriteInteger(sec, "Degree", p.Degree);
  s.WriteString(sec, "Formula", p.Model);
  s.WriteInteger(sec, "Weights", static_cast<int>(p.Weights));
  s.WriteInteger(sec, "MaxIterations", p.MaxIterations);
  s.WriteBool(sec, "Residuals", p.Residuals);
}

}  // namespace curvella
