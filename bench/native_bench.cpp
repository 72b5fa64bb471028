// The library's own work per call, over a platform that costs next to
// nothing: all 24 letters C: to Z: present, the first N of them QX drives,
// the rest CD-ROMs.
#include <benchmark/benchmark.h>

#include "VornQX.h"
#include "atomic_platform.h"

namespace {

void SetAcceptedDrives(int count) {
  const DriveMask letters = 0x03FFFFFCu;
  const DriveMask qx = ((DriveMask{1} << count) - 1) << 2;  // count <= 24
  atomic_platform::SetDrives(letters, qx);
}

void CountPlatformCalls(benchmark::State &state,
                        const atomic_platform::Calls &before) {
  const atomic_platform::Calls &after = atomic_platform::ThreadCalls();
  const double calls =
      static_cast<double>(after.present + after.type + after.exists -
                          before.present - before.type - before.exists);
  state.counters["platform_calls"] =
      benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
}

void BM_GetQXList(benchmark::State &state) {
  SetAcceptedDrives(static_cast<int>(state.range(0)));
  const atomic_platform::Calls before = atomic_platform::ThreadCalls();
  char list[32];
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    GetQXList(list);
    benchmark::DoNotOptimize(list);
  }
  CountPlatformCalls(state, before);
}
BENCHMARK(BM_GetQXList)->Arg(0)->Arg(1)->Arg(24);

void BM_FindNewQX(benchmark::State &state) {
  SetAcceptedDrives(static_cast<int>(state.range(0)));
  const atomic_platform::Calls before = atomic_platform::ThreadCalls();
  DriveMask known = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    known = 0;            // every call finds all its drives new
    benchmark::DoNotOptimize(FindNewQX(&known));
  }
  CountPlatformCalls(state, before);
}
BENCHMARK(BM_FindNewQX)->Arg(0)->Arg(1)->Arg(24);

}  // namespace

BENCHMARK_MAIN();
