// The expression evaluator on arbitrary text: parse errors are expected,
// crashes and hangs are not; a parsed expression evaluates or reports a fault.
#include <cstdint>
#include <string_view>

#include "core/base/error.h"
#include "core/calc/string_calc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  curvella::TRandom random(1);
  curvella::TStringCalc calc(&random);
  calc.AddVariable("X");
  try {
    calc.SetExpression(std::string_view(reinterpret_cast<const char*>(data), size));
    calc.Parse();
    calc.SetVariable("X", 0.5L);
    (void)calc.Evaluate();
  } catch (const curvella::ECurvellaError&) {
  }
  return 0;
}
