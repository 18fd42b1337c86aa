/*
 * Binds the remembered formula, flip and inverse settings to their settings sections. Flip and
 * inverse share TMiscParams and one loader and saver, so only the section name each wrapper passes
 * keeps their saved values apart.
 */
#include "core/calc/remembered_params.h"

namespace curvella {

void LoadParams(const TPropSaver& s, TFormulaParams& p) { p = LoadRememberedFormula(s); }
void SaveParams(TPropSaver& s, const TFormulaParams& p) { SaveRememberedFormula(s, p); }
void LoadFlipParams(const TPropSaver& s, TMiscParams& p) { LoadMiscParams(s, "PARAMS_FLIP", p); }
void SaveFlipParams(TPropSaver& s, const TMiscParams& p) { SaveMiscParams(s, "PARAMS_FLIP", p); }
void LoadInverseParams(const TPropSaver& s, TMiscParams& p) { LoadMiscParams(s, "PARAMS_INVERSE", p); }
void SaveInverseParams(TPropSaver& s, const TMiscParams& p) { SaveMiscParams(s, "PARAMS_INVERSE", p); }

}  // namespace curvella
