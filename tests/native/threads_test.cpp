// Many threads call the exports at once while a medium comes and goes. The
// library shares nothing between calls, so every answer must be one that
// some moment allows; under ThreadSanitizer this also proves no data race.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "VornQX.h"
#include "atomic_platform.h"

namespace {

constexpr DriveMask kE = DriveMask{1} << 4, kG = DriveMask{1} << 6;

TEST(Threads, ConcurrentCallsGiveOnlyPossibleAnswers) {
  constexpr int kListThreads = 16, kFindThreads = 8, kCalls = 2000;
  atomic_platform::SetDrives(kE | kG, kE);
  std::atomic<int> bad{0}, running{kListThreads + kFindThreads};

  std::vector<std::thread> threads;
  threads.reserve(kListThreads + kFindThreads);
  for (int t = 0; t < kListThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kCalls; ++i) {
        char list[32];
        std::memset(list, '#', sizeof list);
        GetQXList(list);
        const size_t length = std::strlen(list);
        const bool ok =
            (std::strcmp(list, "E") == 0 || std::strcmp(list, "EG") == 0) &&
            list[length + 1] == '#';
        if (!ok) ++bad;
      }
      --running;
    });
  }
  for (int t = 0; t < kFindThreads; ++t) {
    threads.emplace_back([&] {
      DriveMask known = 0;
      for (int i = 0; i < kCalls; ++i) {
        const DriveMask before = known;
        const char result = FindNewQX(&known);
        char lowestNew = 0;
        if (known & ~before & kG) lowestNew = 'G';
        if (known & ~before & kE) lowestNew = 'E';
        if ((known != kE && known != (kE | kG)) || result != lowestNew) ++bad;
      }
      --running;
    });
  }
  while (running > 0) {
    atomic_platform::SetDrives(kE | kG, kE | kG);
    std::this_thread::yield();
    atomic_platform::SetDrives(kE | kG, kE);
    std::this_thread::yield();
  }
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(bad, 0);
}

}  // namespace
