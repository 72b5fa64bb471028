// Many threads call both exports at once, each FindNewQX thread with its own
// variable, while one drive's medium comes and goes. The library shares
// nothing between calls, so every answer must be one that some moment of
// the run allows.
#ifndef VORNQX_TEST_CONCURRENT_CALLS_H
#define VORNQX_TEST_CONCURRENT_CALLS_H

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "VornQX.h"
#include "drive_codes.h"

namespace test {

struct ConcurrentRun {
  int listThreads;
  int findThreads;
  int calls;     // per thread
  char steady;   // a QX drive present throughout
  char comings;  // a later letter whose medium comes and goes
};

struct ConcurrentResult {
  int impossible;  // answers that no moment of the run allows
  int arrivals;    // FindNewQX calls that reported `comings` as new
};

// Runs the threads while `toggle(true)` and `toggle(false)` put the medium
// of `run.comings` in and take it out again, until every thread is done;
// the medium is out at the end.
template <typename Toggle>
ConcurrentResult RunConcurrentCalls(const ConcurrentRun &run, Toggle toggle) {
  const std::string steadyOnly(1, run.steady);
  const std::string both = steadyOnly + run.comings;
  const DriveMask steadyBit = Bit(run.steady),
                  bothBits = steadyBit | Bit(run.comings);
  // The lowest new letter below is `steady` whenever both are new.
  if (run.steady >= run.comings) return {1, 0};
  std::atomic<int> impossible{0}, arrivals{0};
  std::atomic<int> running{run.listThreads + run.findThreads};

  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(run.listThreads) +
                  static_cast<size_t>(run.findThreads));
  for (int t = 0; t < run.listThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < run.calls; ++i) {
        char list[VORNQX_LIST_SIZE];
        std::memset(list, '#', sizeof list);
        GetQXList(list);
        const std::string got(list);
        if ((got != steadyOnly && got != both) || list[got.size() + 1] != '#') {
          ++impossible;
        }
      }
      --running;
    });
  }
  for (int t = 0; t < run.findThreads; ++t) {
    threads.emplace_back([&] {
      DriveMask known = 0;
      for (int i = 0; i < run.calls; ++i) {
        const DriveMask before = known;
        const char result = FindNewQX(&known);
        const DriveMask fresh = known & ~before;
        char lowest = 0;
        if (fresh & Bit(run.comings)) lowest = run.comings;
        if (fresh & steadyBit) lowest = run.steady;
        if ((known != steadyBit && known != bothBits) || result != lowest) {
          ++impossible;
        }
        if (result == run.comings) ++arrivals;
      }
      --running;
    });
  }
  while (running > 0) {
    toggle(true);
    toggle(false);
  }
  for (std::thread &thread : threads) thread.join();
  return {impossible.load(), arrivals.load()};
}

}  // namespace test

#endif
