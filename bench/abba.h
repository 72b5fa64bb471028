// Times two arms in A-B-B-A order, single runs of each in turn, so that
// drift cancels; the figures are medians and quartiles. It needs only the
// C runtime, as some arches' programs have no C++ library.
#ifndef VORNQX_BENCH_ABBA_H
#define VORNQX_BENCH_ABBA_H

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

// `value`, which is not negative, with `places` decimals, rounded; "?"
// when it is out of range (a zero time's infinite ratio). By hand, not by
// %f: a Windows ARM64 caller passes a variadic double in an integer
// register, and Debian 12's arm64 Wine, whose msvcrt is built as Linux
// code, reads it from a floating-point one. So every arch prints this way.
struct Decimal {
  char text[24];
};
inline Decimal Fixed(double value, int places) {
  long scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  const double scaled = value * static_cast<double>(scale) + 0.5;
  Decimal out;
  if (!(scaled >= 0 && scaled < 2e9)) {  // also NaN; a long is 32 bits here
    std::snprintf(out.text, sizeof out.text, "?");
  } else {
    const long whole = static_cast<long>(scaled);
    std::snprintf(out.text, sizeof out.text, "%ld.%0*ld", whole / scale, places,
                  whole % scale);
  }
  return out;
}

inline int Ascending(const void *left, const void *right) {
  const double a = *static_cast<const double *>(left);
  const double b = *static_cast<const double *>(right);
  return (a > b) - (a < b);
}

// The quartiles and median of `count` values, which it sorts.
struct Spread {
  double low, median, high;
};
inline Spread SpreadOf(double *values, int count) {
  std::qsort(values, static_cast<size_t>(count), sizeof *values, Ascending);
  const auto at = [&](double q) {
    return values[static_cast<int>(q * (count - 1))];
  };
  return {at(0.25), at(0.5), at(0.75)};
}

// Times `pairs` pairs of arm A (`nameA`) against arm B and prints both
// arms' medians and the ratios of A to B. `check()` must hold after each
// pair, or it stops there and prints nothing; false then.
template <typename A, typename B, typename Check>
bool Compare(const char *nameA, const char *nameB, int pairs, A a, B b,
             Check check) {
  // The seconds of arm A, of arm B, and their ratios, pair by pair.
  auto *times = static_cast<double *>(
      std::malloc(3 * static_cast<size_t>(pairs) * sizeof(double)));
  if (times == nullptr) {
    std::printf("FAIL: no memory for %d pairs\n", pairs);
    return false;
  }
  double *timesA = times, *timesB = times + pairs, *ratios = times + 2 * pairs;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const auto seconds = [&](LARGE_INTEGER from, LARGE_INTEGER to) {
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
  };
  bool held = true;
  for (int pair = 0; pair < pairs && held; ++pair) {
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
    timesA[pair] = aFirst ? first : second;
    timesB[pair] = aFirst ? second : first;
    ratios[pair] = timesA[pair] / timesB[pair];
    held = check();
  }
  if (held) {
    const double us = 1e6;
    const Spread sa = SpreadOf(timesA, pairs), sb = SpreadOf(timesB, pairs);
    const Spread ratio = SpreadOf(ratios, pairs);
    const auto print = [&](const char *name, const Spread &arm) {
      std::printf("  %-22s median %9s us (quartiles %s - %s)\n", name,
                  Fixed(arm.median * us, 1).text, Fixed(arm.low * us, 1).text,
                  Fixed(arm.high * us, 1).text);
    };
    print(nameA, sa);
    print(nameB, sb);
    std::printf(
        "  ratio of medians: %s; per-pair ratio: median %s "
        "(quartiles %s - %s)\n",
        Fixed(sa.median / sb.median, 4).text, Fixed(ratio.median, 4).text,
        Fixed(ratio.low, 4).text, Fixed(ratio.high, 4).text);
  }
  std::free(times);
  return held;
}

// PAIRS from the command line (default 1000), or 0 when it is malformed.
inline int Pairs(int argc, char **argv) {
  if (argc < 2) return 1000;
  const int pairs = std::atoi(argv[1]);
  return pairs > 0 ? pairs : 0;
}

}  // namespace bench

#endif
