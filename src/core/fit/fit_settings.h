// What the fit window remembers (section PARAMS_FIT): the preset, the
// polynomial's degree, the formula, the weights, the iteration limit and
// whether residuals are added.
#pragma once

#include <string>

#include "core/fit/fit.h"
#include "core/fit/fit_presets.h"

namespace curvella {

class TPropSaver;

struct TFitWindowParams {
  TFitPreset Preset = TFitPreset::Gaussian;
  int Degree = 2;
  std::string Model;  // empty: the preset's
  TFitWeights Weights = TFitWeights::None;
  int MaxIterations = 500;
  bool Residuals = false;
};

void LoadParams(const TPropSaver& s, TFitWindowParams& p);
void SaveParams(TPropSaver& s, const TFitWindowParams& p);

}  // namespace curvella
