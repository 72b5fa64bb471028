// The library's own work per call, over a platform that costs next to
// nothing: the first P letters from C: present, the first Q of them QX
// drives (removable), the rest CD-ROMs. Each run checks that the calls per
// export call are exactly the scan's: one present-drive query, a type query
// per present drive and two existence tests per accepted one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>

#include "VornQX.h"
#include "atomic_platform.h"

namespace {

bool g_miscounted = false;  // fails the run once the report is out

DriveMask FirstLetters(int count) {  // count <= 24
  return ((DriveMask{1} << count) - 1) << 2;
}

// Lays out the drives of the benchmark's arguments (P, Q).
void SetDrives(const benchmark::State &state) {
  atomic_platform::SetDrives(FirstLetters(static_cast<int>(state.range(0))),
                             FirstLetters(static_cast<int>(state.range(1))));
}

void CountPlatformCalls(benchmark::State &state,
                        const atomic_platform::Calls &before) {
  const atomic_platform::Calls &after = atomic_platform::ThreadCalls();
  const long calls = after.present + after.type + after.exists -
                     before.present - before.type - before.exists;
  const auto iterations = static_cast<long>(state.iterations());
  const long expected = iterations * (1 + state.range(0) + 2 * state.range(1));
  if (calls != expected) {
    g_miscounted = true;
    char message[96];
    std::snprintf(message, sizeof message,
                  "made %ld platform calls, expected %ld", calls, expected);
    state.SkipWithError(message);
    return;
  }
  state.counters["platform_calls"] = benchmark::Counter(
      static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}

void BM_GetQXList(benchmark::State &state) {
  SetDrives(state);
  const atomic_platform::Calls before = atomic_platform::ThreadCalls();
  char list[VORNQX_LIST_SIZE];
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    GetQXList(list);
    benchmark::DoNotOptimize(list);
  }
  CountPlatformCalls(state, before);
}

void BM_FindNewQX(benchmark::State &state) {
  SetDrives(state);
  const atomic_platform::Calls before = atomic_platform::ThreadCalls();
  DriveMask known = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    known = 0;            // every call finds all its drives new
    benchmark::DoNotOptimize(FindNewQX(&known));
  }
  CountPlatformCalls(state, before);
}

// (present drives, QX drives among them): none at all, none accepted, one,
// all 24.
void Layouts(benchmark::internal::Benchmark *b) {
  b->ArgNames({"present", "qx"});
  for (const auto &layout : {std::pair{0, 0}, {24, 0}, {24, 1}, {24, 24}}) {
    b->Args({layout.first, layout.second});
  }
}
BENCHMARK(BM_GetQXList)->Apply(Layouts);
BENCHMARK(BM_FindNewQX)->Apply(Layouts);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return g_miscounted ? 1 : 0;
}
