/*
 * Reserves the vector's memory, advises huge pages for the whole 2 MiB blocks inside it when it
 * spans at least 4 MiB, then resizes, so the zero fill is the first touch.
 */
#include "core/base/large_array.h"

#include <sys/mman.h>

#include <cstdint>

namespace curvella {

void SizeLargeArray(std::vector<double>& values, size_t n) {
  constexpr size_t kHugePage = size_t(1) << 21;
  values.clear();
  values.reserve(n);
  const auto begin = reinterpret_cast<std::uintptr_t>(values.data());
  const std::uintptr_t first = (begin + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
  const std::uintptr_t last = (begin + n * sizeof(double)) & ~std::uintptr_t(kHugePage - 1);
  if (n * sizeof(double) >= 2 * kHugePage && last > first)
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  values.resize(n);
}

}  // namespace curvella
