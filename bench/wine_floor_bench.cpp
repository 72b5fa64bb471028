// GetQXList against the floor for any implementation: a loop a host could
// write by hand for the same answer, making the same Windows calls with
// fixed paths and no formatting. First both run once with their calls
// recorded: they must make the same calls, with the same paths, and give
// the list that the drives file expects (VORNQX_EXPECTED, from
// scripts/wine-drives). Then they are timed, and GetQXList against itself,
// so that the noise stands next to the ratio.
// usage: wine_floor_bench [PAIRS]
#include <windows.h>

#include <shlwapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "VornQX.h"
#include "abba.h"

namespace {

// The three drive services, called through pointers as the DLL calls its
// imports.
struct Services {
  DWORD(WINAPI *logicalDrives)();
  UINT(WINAPI *driveType)(LPCSTR);
  BOOL(WINAPI *pathExists)(LPCSTR);
};
const Services kWindows = {GetLogicalDrives, GetDriveTypeA, PathFileExistsA};

// The calls of one recorded run, in plain arrays (see abba.h): room for all
// that a scan makes (one present-drive query and, for each of the 24
// letters, a type query and two existence tests) and a few more, and the
// count of all of them.
struct Calls {
  static constexpr int kRoom = 1 + 24 * 3 + 8;
  int count;
  char text[kRoom][40];
  const char *At(int i) const { return i < count && i < kRoom ? text[i] : "-"; }
};
Calls g_libraryCalls, g_directCalls;
Calls *g_recording = &g_libraryCalls;  // where the calls go

// Records the calls from now on into `calls`, emptied.
void RecordInto(Calls &calls) {
  calls.count = 0;
  g_recording = &calls;
}

void Record(const char *service, const char *path) {
  Calls &calls = *g_recording;
  if (calls.count < Calls::kRoom) {
    std::snprintf(calls.text[calls.count], sizeof *calls.text, "%s%s%s",
                  service, *path != '\0' ? " " : "", path);
  }
  ++calls.count;
}

bool operator==(const Calls &left, const Calls &right) {
  if (left.count != right.count) return false;
  for (int i = 0; i < left.count && i < Calls::kRoom; ++i) {
    if (std::strcmp(left.text[i], right.text[i]) != 0) return false;
  }
  return true;
}

DWORD WINAPI RecordLogicalDrives() {
  Record("GetLogicalDrives", "");
  return GetLogicalDrives();
}
UINT WINAPI RecordDriveType(LPCSTR root) {
  Record("GetDriveTypeA", root);
  return GetDriveTypeA(root);
}
BOOL WINAPI RecordPathExists(LPCSTR path) {
  Record("PathFileExistsA", path);
  return PathFileExistsA(path);
}
const Services kRecording = {RecordLogicalDrives, RecordDriveType,
                             RecordPathExists};

// Each letter's root and marker paths, C: to Z:.
struct Paths {
  struct {
    char root[4];
    char first[16];
    char second[16];
  } at[24];
};

Paths MakePaths() {
  Paths paths;
  for (int i = 0; i < 24; ++i) {
    const char letter = static_cast<char>('C' + i);
    auto &one = paths.at[i];
    std::snprintf(one.root, sizeof one.root, "%c:\\", letter);
    std::snprintf(one.first, sizeof one.first, "%c:\\KELVAROT.IND", letter);
    std::snprintf(one.second, sizeof one.second, "%c:\\VORNCF.IND", letter);
  }
  return paths;
}

// The calls the library must make: one present-drive query, a type query
// per present drive, both existence tests per drive of accepted type.
void DirectList(const Services &os, const Paths &paths, char *out) {
  const DWORD present = os.logicalDrives();
  for (int i = 0; i < 24; ++i) {
    if ((present & (DWORD{1} << (i + 2))) == 0) continue;
    const UINT type = os.driveType(paths.at[i].root);
    if (type != DRIVE_REMOVABLE && type != DRIVE_FIXED) continue;
    const bool first = os.pathExists(paths.at[i].first) == 1;
    const bool second = os.pathExists(paths.at[i].second) == 1;
    if (first || second) *out++ = static_cast<char>('C' + i);
  }
  *out = '\0';
}

// Points VornQX.dll's imports of the drive services at `os`; true when it
// found all three.
bool PointImportsAt(const Services &os) {
  auto *base = reinterpret_cast<BYTE *>(GetModuleHandleA("VornQX.dll"));
  if (base == nullptr) return false;
  const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER *>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY &imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  const struct {
    const char *name;
    ULONG_PTR address;
  } targets[] = {
      {"GetLogicalDrives", reinterpret_cast<ULONG_PTR>(os.logicalDrives)},
      {"GetDriveTypeA", reinterpret_cast<ULONG_PTR>(os.driveType)},
      {"PathFileExistsA", reinterpret_cast<ULONG_PTR>(os.pathExists)},
  };
  int found = 0;
  for (auto *module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(
           base + imports.VirtualAddress);
       module->Name != 0; ++module) {
    auto *name =
        reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->OriginalFirstThunk);
    auto *slot =
        reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->FirstThunk);
    for (; name->u1.AddressOfData != 0; ++name, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
      const char *imported = reinterpret_cast<const char *>(
          reinterpret_cast<IMAGE_IMPORT_BY_NAME *>(base +
                                                   name->u1.AddressOfData)
              ->Name);
      for (const auto &target : targets) {
        if (std::strcmp(imported, target.name) != 0) continue;
        DWORD was = 0;
        VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function,
                       PAGE_READWRITE, &was);
        slot->u1.Function = target.address;
        VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, was, &was);
        ++found;
      }
    }
  }
  return found == 3;
}

// One recorded run of each; both must make the same calls and give
// `expected`.
bool SameCallsAndList(const Paths &paths, const char *expected) {
  char libraryList[VORNQX_LIST_SIZE];
  char directList[VORNQX_LIST_SIZE];
  if (!PointImportsAt(kRecording)) {
    std::printf("FAIL: VornQX.dll does not import the three drive services\n");
    return false;
  }
  RecordInto(g_libraryCalls);
  GetQXList(libraryList);
  PointImportsAt(kWindows);
  RecordInto(g_directCalls);
  DirectList(kRecording, paths, directList);

  bool ok = true;
  const Calls &library = g_libraryCalls, &direct = g_directCalls;
  if (!(library == direct)) {
    std::printf("FAIL: GetQXList made %d calls, the direct loop %d:\n",
                library.count, direct.count);
    for (int i = 0; i < library.count || i < direct.count; ++i) {
      std::printf("  %-32s %s\n", library.At(i), direct.At(i));
    }
    ok = false;
  }
  if (std::strcmp(libraryList, expected) != 0 ||
      std::strcmp(directList, expected) != 0) {
    std::printf(
        "FAIL: GetQXList gave \"%s\", the direct loop \"%s\", "
        "expected \"%s\"\n",
        libraryList, directList, expected);
    ok = false;
  }
  if (ok) {
    std::printf("both make the same %d calls and give \"%s\"\n", direct.count,
                expected);
  }
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  const int pairs = bench::Pairs(argc, argv);
  const char *expected = std::getenv("VORNQX_EXPECTED");
  if (pairs == 0 || argc > 2 || expected == nullptr) {
    std::fprintf(stderr,
                 "usage: VORNQX_EXPECTED=LETTERS wine_floor_bench [PAIRS]\n");
    return 2;
  }
  const Paths paths = MakePaths();
  if (!SameCallsAndList(paths, expected)) return 1;

  char libraryList[VORNQX_LIST_SIZE];
  char directList[VORNQX_LIST_SIZE];
  const auto library = [&] { GetQXList(libraryList); };
  const auto direct = [&] { DirectList(kWindows, paths, directList); };
  const auto same = [&] { return std::strcmp(libraryList, directList) == 0; };
  std::printf("GetQXList against the direct loop, %d pairs, A-B-B-A\n", pairs);
  if (!bench::Compare("GetQXList", "direct loop", pairs, library, direct,
                      same)) {
    std::printf("FAIL: GetQXList gave \"%s\", the direct loop \"%s\"\n",
                libraryList, directList);
    return 1;
  }
  std::printf("noise: GetQXList against itself\n");
  bench::Compare("GetQXList", "GetQXList", pairs, library, library,
                 [] { return true; });
  return 0;
}
