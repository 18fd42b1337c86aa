/*
 * Seeds the clock-based constructor from the high-resolution clock's tick count.
 */
#include "core/base/random.h"

#include <chrono>

namespace curvella {

TRandom::TRandom()
    : m_engine(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

}  // namespace curvella
