/*
 * Splits [0, count) into pieces that the worker threads and the caller take in turn from a shared
 * counter. The first exception from a worker stops further pieces and is rethrown once all threads
 * have joined. Floating-point flags are per thread, so those raised in workers are merged and
 * raised again on the caller's thread. Progress is reported only from the caller's thread.
 */
#include "core/base/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cfenv>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/base/fp_guard.h"
#include "core/base/progress.h"

namespace curvella {

void ParallelPieces(std::uint64_t count, std::uint64_t piece,
                    const std::function<void(std::uint64_t, std::uint64_t)>& body, IProgress* progress,
                    std::uint64_t base, bool parallel) {
  if (count == 0) return;
  piece = std::max<std::uint64_t>(piece, 1);
  // This rounds up: count 10 with piece 4 gives 3 pieces, [0,4), [4,8) and [8,10).
  const std::uint64_t pieces = (count - 1) / piece + 1;
  const std::uint64_t cores = std::max(1u, std::thread::hardware_concurrency());
  // There are never more threads than pieces, and a serial run does all the work on the caller's
  // thread.
  const std::uint64_t threads = parallel ? std::min(cores, pieces) : 1;

  std::atomic<std::uint64_t> next{0}, done{0};
  std::atomic<bool> stop{false};
  std::atomic<int> faults{0};
  std::mutex errorLock;
  std::exception_ptr error;

  auto run = [&](bool caller) {
    while (!stop.load(std::memory_order_relaxed)) {
      const std::uint64_t k = next.fetch_add(1);
      if (k >= pieces) return;
      const std::uint64_t begin = k * piece, end = std::min(count, begin + piece);
      body(begin, end);
      const std::uint64_t total = done.fetch_add(end - begin) + (end - begin);
      if (caller && progress) progress->Step(base + total);
    }
  };
  std::atomic<std::uint64_t> working{threads - 1};
  auto worker = [&] {
    // Each worker starts with clear flags, so only flags from its own pieces are collected.
    ClearFpFaults();
    try {
      run(false);
    } catch (...) {
      std::lock_guard<std::mutex> lock(errorLock);
      if (!error) error = std::current_exception();
      stop = true;
    }
    faults.fetch_or(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW));
    working.fetch_sub(1);
  };

  std::vector<std::thread> pool;
  auto joinAll = [&] {
    for (std::thread& t : pool) t.join();
  };
  try {
    for (std::uint64_t i = 1; i < threads; ++i) pool.emplace_back(worker);
    run(true);
    // The last pieces may still run elsewhere: keep the progress told, and its Cancel heard.
    while (progress && working.load() > 0) {
      progress->Step(base + done.load());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (progress) progress->Step(base + done.load());
  } catch (...) {
    stop = true;
    joinAll();
    throw;
  }
  joinAll();
  if (error) std::rethrow_exception(error);
  // Merged worker flags are raised only when no exception was rethrown.
  if (const int f = faults.load()) std::feraiseexcept(f);
}

}  // namespace curvella
