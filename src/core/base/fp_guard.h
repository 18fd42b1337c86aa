// Floating-point faults are reported as errors, never as signals: the flags are
// cleared, the computation runs, and a raised division-by-zero, invalid or
// overflow flag becomes an EMathError.
#pragma once

#include <cfenv>
#include <string>
#include <string_view>
#include <utility>

#include "core/base/error.h"

namespace curvella {

// Throws EMathError when any of the three fault flags is set; clears them. The
// message is the text constant Err_FpDivByZero, Err_FpInvalidOp or Err_FpOverflow.
void CheckFpFaults();
void ClearFpFaults();

template <class F>
decltype(auto) FpGuard(F&& f) {
  ClearFpFaults();
  if constexpr (std::is_void_v<decltype(f())>) {
    std::forward<F>(f)();
    CheckFpFaults();
  } else {
    decltype(auto) r = std::forward<F>(f)();
    CheckFpFaults();
    return r;
  }
}

// The same fault told with what was being computed: "Normalize of "run 2":
// Invalid floating point operation". `operation` is already translated.
[[noreturn]] void ThrowNamedFault(const EMathError& fault, std::string_view operation, std::string_view subject);

// Runs f; an EMathError it raises comes out named as above.
template <class F>
decltype(auto) NameFaults(std::string_view operation, std::string_view subject, F&& f) {
  try {
    return std::forward<F>(f)();
  } catch (const EMathError& e) {
    ThrowNamedFault(e, operation, subject);
  }
}

}  // namespace curvella
