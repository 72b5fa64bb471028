// GetQXList against the floor for any implementation: a loop a host could
// write by hand for the same answer, making the same Windows calls with
// fixed paths and no formatting. Single scans of the two alternate in
// A-B-B-A order so that drift cancels; the figures are medians.
// usage: wine_floor_bench [PAIRS]
#include <windows.h>

#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "VornQX.h"

namespace {

struct Paths {
  char root[4];
  char first[16];
  char second[16];
};

std::vector<Paths> MakePaths() {
  std::vector<Paths> paths(24);
  for (int i = 0; i < 24; ++i) {
    const char letter = static_cast<char>('C' + i);
    std::snprintf(paths[i].root, sizeof paths[i].root, "%c:\\", letter);
    std::snprintf(paths[i].first, sizeof paths[i].first, "%c:\\KELVAROT.IND",
                  letter);
    std::snprintf(paths[i].second, sizeof paths[i].second, "%c:\\VORNCF.IND",
                  letter);
  }
  return paths;
}

// The same calls the library must make: one present-drive query, a type
// query per present drive, both existence tests per drive of accepted type.
void DirectList(const std::vector<Paths> &paths, char *out) {
  const DWORD present = GetLogicalDrives();
  for (int i = 0; i < 24; ++i) {
    if ((present & (DWORD{1} << (i + 2))) == 0) continue;
    const UINT type = GetDriveTypeA(paths[i].root);
    if (type != DRIVE_REMOVABLE && type != DRIVE_FIXED) continue;
    const bool first = PathFileExistsA(paths[i].first) == 1;
    const bool second = PathFileExistsA(paths[i].second) == 1;
    if (first || second) *out++ = static_cast<char>('C' + i);
  }
  *out = '\0';
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
  return static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(q *
                                    static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char **argv) {
  const int pairs = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (pairs < 1) {
    std::fprintf(stderr, "usage: wine_floor_bench [PAIRS]\n");
    return 2;
  }
  const std::vector<Paths> paths = MakePaths();
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);

  std::vector<double> library, direct, ratios;
  char libraryList[32];
  char directList[32];
  for (int pair = 0; pair < pairs; ++pair) {
    LARGE_INTEGER t0, t1, t2;
    const bool libraryFirst = pair % 2 == 0;  // A-B, then B-A
    QueryPerformanceCounter(&t0);
    if (libraryFirst)
      GetQXList(libraryList);
    else
      DirectList(paths, directList);
    QueryPerformanceCounter(&t1);
    if (libraryFirst)
      DirectList(paths, directList);
    else
      GetQXList(libraryList);
    QueryPerformanceCounter(&t2);

    const double a = Seconds(t0, t1, frequency), b = Seconds(t1, t2, frequency);
    library.push_back(libraryFirst ? a : b);
    direct.push_back(libraryFirst ? b : a);
    ratios.push_back(library.back() / direct.back());
    if (std::strcmp(libraryList, directList) != 0) {
      std::printf("FAIL: GetQXList gave \"%s\", the direct loop \"%s\"\n",
                  libraryList, directList);
      return 1;
    }
  }

  const double us = 1e6;
  std::printf("pairs: %d, A-B-B-A order; both give \"%s\"\n", pairs,
              libraryList);
  std::printf("GetQXList:   median %.1f us (quartiles %.1f - %.1f)\n",
              Quantile(library, 0.5) * us, Quantile(library, 0.25) * us,
              Quantile(library, 0.75) * us);
  std::printf("direct loop: median %.1f us (quartiles %.1f - %.1f)\n",
              Quantile(direct, 0.5) * us, Quantile(direct, 0.25) * us,
              Quantile(direct, 0.75) * us);
  std::printf("ratio of medians: %.4f\n",
              Quantile(library, 0.5) / Quantile(direct, 0.5));
  std::printf("per-pair ratio: median %.4f (quartiles %.4f - %.4f)\n",
              Quantile(ratios, 0.5), Quantile(ratios, 0.25),
              Quantile(ratios, 0.75));
  return 0;
}
