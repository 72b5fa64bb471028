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
  const test::ConcurrentResult result =
      test::RunConcurrentCalls({16, 8, 2000, 'E', 'G'}, [&](bool in) {
        atomic_platform::SetDrives(present, in ? present : Bit('E'));
        std::this_thread::yield();
      });
  EXPECT_EQ(result.impossible, 0);
  EXPECT_GT(result.arrivals, 0);  // the pollers did see G: arrive
}

}  // namespace
