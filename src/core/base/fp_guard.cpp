/*
 * Reads the division-by-zero, invalid and overflow flags, clears them and throws one EMathError
 * for them; ThrowNamedFault rethrows such an error as Err_OperationFault carrying the operation,
 * subject and original message.
 */
#include "core/base/fp_guard.h"

namespace curvella {

void ClearFpFaults() { std::feclearexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW); }

void CheckFpFaults() {
  const int raised = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  if (!raised) return;
  ClearFpFaults();
  // Division by zero first: 0/0 raises invalid only, x/0 raises divbyzero only.
  if (raised & FE_DIVBYZERO) throw EMathError(ECurvellaError("Err_FpDivByZero"));
  // When both invalid and overflow are set, invalid is the one reported.
  if (raised & FE_INVALID) throw EMathError(ECurvellaError("Err_FpInvalidOp"));
  throw EMathError(ECurvellaError("Err_FpOverflow"));
}

void ThrowNamedFault(const EMathError& fault, std::string_view operation, std::string_view subject) {
  throw EMathError(ECurvellaError("Err_OperationFault", {operation, subject, fault.what()}));
}

}  // namespace curvella
