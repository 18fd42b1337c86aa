// What the processor running the program offers beyond the x86-64 baseline
// the code is built for; the faster paths beside the plain loops ask here.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CURVELLA_X86 1

namespace curvella::ui {

inline bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

}  // namespace curvella::ui
#endif
