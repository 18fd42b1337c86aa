// Long loops over independent items split across the machine's cores. The
// calling thread works too and alone talks to the progress, so a cancel from
// the progress window stops every thread and reaches the caller as usual.
#pragma once

#include <cstdint>
#include <functional>

namespace curvella {

class IProgress;

// Runs body(begin, end) over [0, count) in pieces of `piece` items, on up to
// as many threads as the machine has cores (one when parallel is false). After
// each of its own pieces the calling thread reports base + items done to the
// progress. A cancel or an exception from body stops the other threads before
// their next piece and is raised here once they have ended. Floating-point
// fault flags raised by the other threads are raised in the caller's thread.
void ParallelPieces(std::uint64_t count, std::uint64_t piece,
                    const std::function<void(std::uint64_t begin, std::uint64_t end)>& body,
                    IProgress* progress = nullptr, std::uint64_t base = 0, bool parallel = true);

}  // namespace curvella
