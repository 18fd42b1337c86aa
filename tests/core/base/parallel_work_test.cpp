/*
 * Tests ParallelPieces, which splits a count of items into pieces of a given size and calls a
 * worker for each piece, possibly on several threads. The tests check four things: every item is
 * handled exactly once; progress is reported only on the calling thread and never goes backwards;
 * a cancel or an exception from any piece reaches the caller; and floating-point fault flags
 * raised on worker threads end up in the caller's flags without lingering into a later run.
 */
#include "core/base/parallel_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/base/error.h"
#include "core/base/fp_guard.h"
#include "core/base/progress.h"

using namespace curvella;

namespace {
// A progress sink that records each Step count and notes whether any Step ran on a thread other
// than the one that built it. It throws ECancelled once the count reaches CancelAt; the default
// CancelAt, with all bits set, never triggers.
class TRecordingProgress : public IProgress {
public:
  std::thread::id Caller = std::this_thread::get_id();
  std::vector<std::uint64_t> Steps;
  bool OtherThread = false;
  std::uint64_t CancelAt = ~std::uint64_t{0};
  void Start(const std::string&, std::uint64_t) override {}
  void Step(std::uint64_t done) override {
    if (std::this_thread::get_id() != Caller) OtherThread = true;
    Steps.push_back(done);
    if (done >= CancelAt) throw ECancelled();
  }
};
}  // namespace

TEST(ParallelPieces, EveryItemOnceAndProgressOnlyFromTheCaller) {
  for (bool parallel : {true, false}) {
    std::vector<std::atomic<int>> hits(100003);
    TRecordingProgress progress;
    ParallelPieces(hits.size(), 1000, [&](std::uint64_t b, std::uint64_t e) {
      for (auto i = b; i < e; ++i) hits[i]++;
    }, &progress, 7, parallel);
    for (size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].load(), 1) << i;
    EXPECT_FALSE(progress.OtherThread);
    ASSERT_FALSE(progress.Steps.empty());
    for (size_t i = 1; i < progress.Steps.size(); ++i) EXPECT_GE(progress.Steps[i], progress.Steps[i - 1]);
    // The counts start from the 7 passed in, so the last step is 7 + 100003.
    EXPECT_EQ(progress.Steps.back(), 7 + hits.size());
  }
  // With zero items the worker must never be called.
  ParallelPieces(0, 10, [](std::uint64_t, std::uint64_t) { FAIL(); });
}

TEST(ParallelPieces, CancelAndErrorsStopTheWork) {
  std::atomic<std::uint64_t> done{0};
  TRecordingProgress progress;
  progress.CancelAt = 1;
  EXPECT_THROW(ParallelPieces(1000, 1, [&](std::uint64_t b, std::uint64_t e) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    done += e - b;
  }, &progress), ECancelled);
  // The cancel must come before all 1000 one-item pieces have run.
  EXPECT_LT(done.load(), 1000u);

  // An error on whichever thread comes out to the caller.
  EXPECT_THROW(ParallelPieces(64, 1, [](std::uint64_t b, std::uint64_t) {
    if (b == 40) throw std::runtime_error("piece 40");
  }), std::runtime_error);
}

TEST(ParallelPieces, FaultFlagsOfEveryThreadReachTheCaller) {
  ClearFpFaults();
  // Only the other threads divide by zero; the pieces take long enough for them to get some.
  const auto caller = std::this_thread::get_id();
  // Each piece sleeps for 2 ms, so the 16 pieces are spread over several threads. Only pieces on
  // other threads raise the divide-by-zero flag, so CheckFpFaults throws only if the worker flags
  // are merged back into the caller's.
  ParallelPieces(16, 1, [caller](std::uint64_t, std::uint64_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (std::this_thread::get_id() == caller) return;
    volatile double zero = 0;
    volatile double r = 1 / zero;
    (void)r;
  });
  EXPECT_THROW(CheckFpFaults(), EMathError);
  // A worker that raised a flag in an earlier run starts clean.
  ParallelPieces(16, 1, [](std::uint64_t, std::uint64_t) {});
  EXPECT_NO_THROW(CheckFpFaults());
}
