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
// the medium is out at the end. The threads start together, and the first
// toggles wait for every FindNewQX thread to call twice after each, so that
// each sees the medium arrive at least once whatever the scheduler does
// (the first thread started, or a toggler put aside, would otherwise see
// none); the toggles after that do not wait.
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
  std::atomic<bool> started{false}, pacing{true};
  std::vector<std::atomic<int>> made(static_cast<size_t>(run.findThreads));
  const auto awaitStart = [&] {
    while (!started) std::this_thread::yield();
  };

  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(run.listThreads) +
                  static_cast<size_t>(run.findThreads));
  for (int t = 0; t < run.listThreads; ++t) {
    threads.emplace_back([&] {
      awaitStart();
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
    threads.emplace_back([&, t] {
      awaitStart();
      DriveMask known = 0;
      for (int i = 0; i < run.calls || pacing; ++i) {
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
        ++made[static_cast<size_t>(t)];
      }
      --running;
    });
  }
  started = true;
  // In, out, in, out: the second "in" is an arrival for every thread.
  for (int paced = 0; paced < 4; ++paced) {
    std::vector<int> before(made.begin(), made.end());
    toggle(paced % 2 == 0);
    for (size_t t = 0; t < made.size(); ++t) {
      while (made[t] < before[t] + 2) std::this_thread::yield();
    }
  }
  pacing = false;
  while (running > 0) {
    toggle(true);
    toggle(false);
  }
  for (std::thread &thread : threads) thread.join();
  return {impossible.load(), arrivals.load()};
}

}  // namespace test

#endif
