// Loading and unloading VornQX.dll against the floor, load_floor.dll: the
// same exports written plainly in C over the same drive services, linked
// the same way at the same base, with no C runtime and nothing else.
// Then VornQX.dll against itself, so that the noise stands next to the
// ratio. The host holds SHLWAPI, the one DLL that
// VornQX.dll needs beyond what every MinGW program has loaded, so that each
// cycle costs the loading of VornQX.dll only, not of SHLWAPI as well.
// Every load and unload must succeed, or the run fails.
// usage: wine_load_bench [PAIRS]
#include <windows.h>

#include <cstdio>

#include "abba.h"

namespace {

bool g_failed = false;

// One load and unload of `name`; a failure stops the run.
void LoadCycle(const char *name) {
  HMODULE dll = LoadLibraryA(name);
  if (dll == nullptr || !FreeLibrary(dll)) {
    std::printf("FAIL: cannot load and unload %s (error %lu)\n", name,
                GetLastError());
    g_failed = true;
  }
}

long FileBytes(const char *name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return GetFileAttributesExA(name, GetFileExInfoStandard, &data)
             ? static_cast<long>(data.nFileSizeLow)
             : -1;
}

}  // namespace

int main(int argc, char **argv) {
  const int pairs = bench::Pairs(argc, argv);
  if (pairs == 0) {
    std::fprintf(stderr, "usage: wine_load_bench [PAIRS]\n");
    return 2;
  }
  HMODULE held = LoadLibraryA("shlwapi.dll");  // for the whole run
  if (held == nullptr) {
    std::printf("FAIL: cannot load shlwapi.dll\n");
    return 1;
  }
  const auto ok = [] { return !g_failed; };
  const auto library = [] { LoadCycle("VornQX.dll"); };
  const auto floor = [] { LoadCycle("load_floor.dll"); };

  std::printf(
      "load + unload, %d pairs, A-B-B-A; VornQX.dll %ld bytes, "
      "load_floor.dll %ld bytes\n",
      pairs, FileBytes("VornQX.dll"), FileBytes("load_floor.dll"));
  if (bench::Compare("VornQX.dll", "load_floor.dll", pairs, library, floor,
                     ok)) {
    std::printf("noise: VornQX.dll against itself\n");
    bench::Compare("VornQX.dll", "VornQX.dll", pairs, library, library, ok);
  }
  FreeLibrary(held);
  return g_failed ? 1 : 0;
}
