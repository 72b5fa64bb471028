// Checks GetQXList and FindNewQX against the QX drives a test scenario laid
// out, as its drives file names them in VORNQX_EXPECTED (scripts/wine-drives).
// GetQXList is called three ways: through the import library, and resolved
// by name and by ordinal 2. All must give exactly the expected list.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "VornQX.h"
#include "dll_exports.h"
#include "drive_codes.h"

namespace {

int g_failures = 0;

template <typename Fn>
Fn Require(HMODULE dll, const char *name) {
  const Fn fn = Resolve<Fn>(dll, name);
  if (fn == nullptr) {
    std::printf("FAIL export %p not found\n", static_cast<const void *>(name));
    std::exit(1);
  }
  return fn;
}

void CheckList(const char *route, ListFn list, const char *expected) {
  char buffer[VORNQX_LIST_SIZE + 8];  // bytes past the list must stay
  std::memset(buffer, '#', sizeof buffer);
  list(buffer);
  const size_t written = std::strlen(expected) + 1;
  bool ok = std::memcmp(buffer, expected, written) == 0;
  for (size_t i = written; i < sizeof buffer; ++i) ok = ok && buffer[i] == '#';
  if (!ok) {
    buffer[sizeof buffer - 1] = '\0';
    std::printf("FAIL %s: got \"%s\", expected \"%s\"\n", route, buffer,
                expected);
    ++g_failures;
  }
}

void CheckFind(FindFn find, const char *expected) {
  DriveMask expectedMask = 0;
  for (const char *p = expected; *p != '\0'; ++p) expectedMask |= test::Bit(*p);
  DriveMask known = 0;
  const char first = find(&known);
  const char second = find(&known);
  if (first != expected[0] || second != 0 || known != expectedMask) {
    std::printf("FAIL FindNewQX: got %d then %d, known 0x%lx\n", first, second,
                static_cast<unsigned long>(known));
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
  CheckList("import library", GetQXList, expected);
  CheckList("by name", Require<ListFn>(dll, "GetQXList"), expected);
  CheckList("by ordinal 2", Require<ListFn>(dll, MAKEINTRESOURCEA(2)),
            expected);
  CheckFind(FindNewQX, expected);
  CheckFind(Require<FindFn>(dll, MAKEINTRESOURCEA(1)), expected);

  std::printf("%s: \"%s\"\n", g_failures == 0 ? "ok" : "FAILED", expected);
  return g_failures == 0 ? 0 : 1;
}
