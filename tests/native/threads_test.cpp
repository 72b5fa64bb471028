// Many threads call the exports at once while a medium comes and goes, and
// the pollers see it arrive; under ThreadSanitizer this also proves that no
// call races with another.
#include <gtest/gtest.h>

#include <thread>

#include "VornQX.h"
#include "atomic_platform.h"
#include "concurrent_calls.h"
#include "drive_codes.h"

namespace {

using test::Bit;

TEST(Threads, ConcurrentCallsGiveOnlyPossibleAnswersAndSeeArrivals) {
  const DriveMask present = Bit('E') | Bit('G');
  atomic_platform::SetDrives(present, Bit('E'));
  const test::ConcurrentRun run{16, 8, 2000, 'E', 'G'};
  const test::ConcurrentResult result =
      test::RunConcurrentCalls(run, [&](bool in) {
        atomic_platform::SetDrives(present, in ? present : Bit('E'));
        std::this_thread::yield();
      });
  EXPECT_EQ(result.impossible, 0);
  // The paced toggles give every poller an arrival of G:.
  EXPECT_GE(result.arrivals, run.findThreads);
}

}  // namespace
