// Times two arms in A-B-B-A order, single runs of each in turn, so that
// drift cancels; the figures are medians and quartiles.
#ifndef VORNQX_BENCH_ABBA_H
#define VORNQX_BENCH_ABBA_H

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace bench {

struct PairTimes {
  std::vector<double> a, b, ratios;  // seconds of each arm, and a / b
};

inline double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(q *
                                    static_cast<double>(values.size() - 1))];
}

// Runs `pairs` pairs; `check()` after each pair must hold, or it stops and
// returns what it has.
template <typename A, typename B, typename Check>
PairTimes TimePairs(int pairs, A a, B b, Check check) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const auto seconds = [&](LARGE_INTEGER from, LARGE_INTEGER to) {
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
  };
  PairTimes times;
  for (int pair = 0; pair < pairs; ++pair) {
    LARGE_INTEGER t0, t1, t2;
    const bool aFirst = pair % 2 == 0;  // A-B, then B-A
    QueryPerformanceCounter(&t0);
    if (aFirst)
      a();
    else
      b();
    QueryPerformanceCounter(&t1);
    if (aFirst)
      b();
    else
      a();
    QueryPerformanceCounter(&t2);
    const double first = seconds(t0, t1), second = seconds(t1, t2);
    times.a.push_back(aFirst ? first : second);
    times.b.push_back(aFirst ? second : first);
    times.ratios.push_back(times.a.back() / times.b.back());
    if (!check()) break;
  }
  return times;
}

// Prints both arms' medians and the ratios of arm A to arm B.
inline void Report(const char *nameA, const char *nameB, const PairTimes &t) {
  const double us = 1e6;
  std::printf("  %-22s median %9.1f us (quartiles %.1f - %.1f)\n", nameA,
              Quantile(t.a, 0.5) * us, Quantile(t.a, 0.25) * us,
              Quantile(t.a, 0.75) * us);
  std::printf("  %-22s median %9.1f us (quartiles %.1f - %.1f)\n", nameB,
              Quantile(t.b, 0.5) * us, Quantile(t.b, 0.25) * us,
              Quantile(t.b, 0.75) * us);
  std::printf(
      "  ratio of medians: %.4f; per-pair ratio: median %.4f "
      "(quartiles %.4f - %.4f)\n",
      Quantile(t.a, 0.5) / Quantile(t.b, 0.5), Quantile(t.ratios, 0.5),
      Quantile(t.ratios, 0.25), Quantile(t.ratios, 0.75));
}

// PAIRS from the command line (default 1000), or 0 when it is malformed.
inline int Pairs(int argc, char **argv) {
  if (argc < 2) return 1000;
  const int pairs = std::atoi(argv[1]);
  return pairs > 0 ? pairs : 0;
}

}  // namespace bench

#endif
