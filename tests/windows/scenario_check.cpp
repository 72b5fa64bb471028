// Checks GetQXList and FindNewQX against the QX drives a test scenario laid
// out, as its drives file names them in VORNQX_EXPECTED (scripts/wine-drives).
// Each is called three ways: through the import library, and resolved by
// the name and the ordinal of the export table. All must give exactly the
// expected drives.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "VornQX.h"
#include "dll_exports.h"
#include "drive_codes.h"

namespace {

int g_failures = 0;

// The export by its table name; none ends the check.
template <typename Fn>
Fn RequireByName(HMODULE dll, const Export<Fn> &entry) {
  const Fn fn = ByName(dll, entry);
  if (fn == nullptr) {
    std::printf("FAIL no export named %s\n", entry.name);
    std::exit(1);
  }
  return fn;
}

// The export by its table ordinal; none ends the check.
template <typename Fn>
Fn RequireByOrdinal(HMODULE dll, const Export<Fn> &entry) {
  const Fn fn = ByOrdinal(dll, entry);
  if (fn == nullptr) {
    std::printf("FAIL no export at ordinal %u (%s)\n", entry.ordinal,
                entry.name);
    std::exit(1);
  }
  return fn;
}

void CheckList(const char *route, GetQXListFn list, const char *expected) {
  char buffer[VORNQX_LIST_SIZE + 8];  // bytes past the list must stay
  std::memset(buffer, '#', sizeof buffer);
  list(buffer);
  const size_t written = std::strlen(expected) + 1;
  bool ok = std::memcmp(buffer, expected, written) == 0;
  for (size_t i = written; i < sizeof buffer; ++i) ok = ok && buffer[i] == '#';
  if (!ok) {
    buffer[sizeof buffer - 1] = '\0';
    std::printf("FAIL GetQXList %s: got \"%s\", expected \"%s\"\n", route,
                buffer, expected);
    ++g_failures;
  }
}

void CheckFind(const char *route, FindNewQXFn find, const char *expected) {
  DriveMask expectedMask = 0;
  for (const char *p = expected; *p != '\0'; ++p) expectedMask |= test::Bit(*p);
  DriveMask known = 0;
  const char first = find(&known);
  const char second = find(&known);
  if (first != expected[0] || second != 0 || known != expectedMask) {
    std::printf("FAIL FindNewQX %s: got %d then %d, known 0x%lx\n", route,
                first, second, static_cast<unsigned long>(known));
    ++g_failures;
  }
}

}  // namespace

int main() {
  const char *expected = std::getenv("VORNQX_EXPECTED");
  if (expected == nullptr) {
    std::fprintf(stderr, "scenario_check: VORNQX_EXPECTED is not set\n");
    return 2;
  }

  HMODULE dll = GetModuleHandleA("VornQX.dll");
  if (dll == nullptr) {
    std::printf("FAIL VornQX.dll is not loaded\n");
    return 1;
  }
  CheckList("by import library", GetQXList, expected);
  CheckList("by name", RequireByName(dll, kGetQXList), expected);
  CheckList("by ordinal", RequireByOrdinal(dll, kGetQXList), expected);
  CheckFind("by import library", FindNewQX, expected);
  CheckFind("by name", RequireByName(dll, kFindNewQX), expected);
  CheckFind("by ordinal", RequireByOrdinal(dll, kFindNewQX), expected);

  std::printf("%s: \"%s\"\n", g_failures == 0 ? "ok" : "FAILED", expected);
  return g_failures == 0 ? 0 : 1;
}
