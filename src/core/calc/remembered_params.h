// The remembered values of the parameter dialogs and of the formula window for
// one run of the desktop program: one TRemembered per settings section, kept
// by the application so the windows themselves hold no state between openings.
#pragma once

#include "core/calc/formula.h"
#include "core/calc/param_settings.h"

namespace curvella {

// The formula for adding (PARAMS_EXPRESSION) in TRemembered's shape.
void LoadParams(const TPropSaver& s, TFormulaParams& p);
void SaveParams(TPropSaver& s, const TFormulaParams& p);
void LoadFlipParams(const TPropSaver& s, TMiscParams& p);
void SaveFlipParams(TPropSaver& s, const TMiscParams& p);
void LoadInverseParams(const TPropSaver& s, TMiscParams& p);
void SaveInverseParams(TPropSaver& s, const TMiscParams& p);

struct TRememberedParams {
  TRemembered<TOffsetParams> Offset{"PARAMS_OFFSET", &LoadParams, &SaveParams};
  TRemembered<TScaleParams> Scale{"PARAMS_SCALE", &LoadParams, &SaveParams};
  TRemembered<TNormalizeParams> Normalize{"PARAMS_NORMALIZE", &LoadParams, &SaveParams};
  TRemembered<TMiscParams> Flip{"PARAMS_FLIP", &LoadFlipParams, &SaveFlipParams};
  TRemembered<TMiscParams> Inverse{"PARAMS_INVERSE", &LoadInverseParams, &SaveInverseParams};
  TRemembered<TDespikeParams> Despike{"PARAMS_DESPIKE", &LoadParams, &SaveParams};
  TRemembered<TTrimParams> Trim{"PARAMS_TRIM", &LoadParams, &SaveParams};
  TRemembered<TRandomSampleParams> RandomSample{"PARAMS_RANDOM_SAMPLE", &LoadParams, &SaveParams};
  // Only a confirmed add changes it: the window hands it back on OK alone.
  TRemembered<TFormulaParams> Formula{"PARAMS_EXPRESSION", &LoadParams, &SaveParams};
};

}  // namespace curvella
