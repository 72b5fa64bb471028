// The DLL as the Windows loader and a host see it: exports by name and by
// ordinal, the version record, where it is mapped, and repeated loading and
// unloading, with and without threads. A plain program, not GoogleTest, so
// that it runs for every arch (arm64's programs have no C++ library).
// Prints each failed check; exits 1 if any. With the argument
// preferred-base, it checks only that the loader maps the DLL at the base
// it names, and says it skipped that where the loader places DLLs itself.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "VornQX.h"
#include "dll_exports.h"
#include "vornqx_export_table.h"
#include "vornqx_version.h"

namespace {

int g_failures = 0;

void Check(bool ok, const char *what, long detail = 0) {
  if (!ok) {
    std::printf("FAIL %s (%ld)\n", what, detail);
    ++g_failures;
  }
}

// The list of the test's drives.
const char *Env(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr ? value : "<unset>";
}

// Every export of the table by its name and by its ordinal, plainly named,
// and nothing past the table: no decorated name, no internal symbol, nothing
// at the first unused ordinal.
void ExportsTheTableByNameAndOrdinalAndNothingElse(HMODULE dll) {
  WORD unused = 1;
  for (const ExportEntry &entry : kExports) {
    FARPROC byName = GetProcAddress(dll, entry.name);
    if (byName == nullptr) {
      std::printf("FAIL %s is not exported\n", entry.name);
      ++g_failures;
    } else if (GetProcAddress(dll, MAKEINTRESOURCEA(entry.ordinal)) != byName) {
      std::printf("FAIL %s is not at ordinal %u\n", entry.name, entry.ordinal);
      ++g_failures;
    }
    char decorated[64];
    std::snprintf(decorated, sizeof decorated, "_%s@%d", entry.name,
                  entry.argumentBytes);
    for (const char *absent : {decorated + 1, decorated}) {
      if (GetProcAddress(dll, absent) != nullptr) {
        std::printf("FAIL %s is exported\n", absent);
        ++g_failures;
      }
    }
    if (entry.ordinal >= unused) unused = entry.ordinal + 1;
  }
  for (const char *absent :
       {"DllMain", "ScanMarkedDrives", "BuildLetterList"}) {
    if (GetProcAddress(dll, absent) != nullptr) {
      std::printf("FAIL %s is exported\n", absent);
      ++g_failures;
    }
  }
  Check(GetProcAddress(dll, MAKEINTRESOURCEA(unused)) == nullptr,
        "nothing at the first unused ordinal", unused);
}

template <typename R>
constexpr bool kReturnsNothing = false;
template <>
constexpr bool kReturnsNothing<void> = true;

// Every export of the table takes one pointer; given null, it returns at
// once (0, where it returns a value). An export of another form does not
// compile here.
template <typename R, typename Arg>
void NullArgumentReturnsAtOnce(HMODULE dll,
                               const Export<R(VORNQX_CALL *)(Arg *)> &entry) {
  const auto call = ByName(dll, entry);
  if (call == nullptr) return;  // the export check says so
  if constexpr (kReturnsNothing<R>) {
    call(nullptr);
  } else if (call(nullptr) != R{}) {
    std::printf("FAIL %s(null) is not 0\n", entry.name);
    ++g_failures;
  }
}

void NullArgumentsReturnAtOnce(HMODULE dll) {
#define VORNQX_NULL_CALL(ordinal, name, argumentBytes) \
  NullArgumentReturnsAtOnce(dll, k##name);
  VORNQX_EXPORT_TABLE(VORNQX_NULL_CALL)
#undef VORNQX_NULL_CALL
}

// The record's string `field`, or "<missing>".
const char *VersionString(const void *info, const char *field) {
  char key[128];
  std::sprintf(key, "\\StringFileInfo\\%s\\%s", VORNQX_VERSION_BLOCK, field);
  void *value = nullptr;
  UINT size = 0;
  if (!VerQueryValueA(info, key, &value, &size) || size == 0) {
    return "<missing>";
  }
  return static_cast<const char *>(value);
}

void CarriesALanguageNeutralUnicodeVersionRecord(HMODULE dll) {
  static char info[4096];
  char path[MAX_PATH];
  DWORD ignored = 0;
  Check(GetModuleFileNameA(dll, path, sizeof path) != 0, "module path");
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0 || size > sizeof info ||
      !GetFileVersionInfoA(path, 0, size, info)) {
    Check(false, "a version record to read", static_cast<long>(size));
    return;
  }

  WORD *translation = nullptr;
  UINT length = 0;
  Check(VerQueryValueA(info, "\\VarFileInfo\\Translation",
                       reinterpret_cast<void **>(&translation), &length) &&
            length == 4,
        "one translation", static_cast<long>(length));
  if (length == 4) {
    Check(translation[0] == 0x0000, "language neutral", translation[0]);
    Check(translation[1] == 1200, "Unicode", translation[1]);
  }

  for (const char *field :
       {"FileDescription", "InternalName", "OriginalFilename", "ProductName"}) {
    if (std::strcmp(VersionString(info, field), "VornQX.dll") != 0) {
      std::printf("FAIL %s: %s\n", field, VersionString(info, field));
      ++g_failures;
    }
  }
  const char *version = VORNQX_VERSION_STRING;
  if (std::strcmp(VersionString(info, "FileVersion"), version) != 0) {
    std::printf("FAIL FileVersion %s, expected %s\n",
                VersionString(info, "FileVersion"), version);
    ++g_failures;
  }

  VS_FIXEDFILEINFO *fixed = nullptr;
  if (!VerQueryValueA(info, "\\", reinterpret_cast<void **>(&fixed), &length)) {
    Check(false, "the fixed file information");
    return;
  }
  char numbers[32];
  std::sprintf(numbers, "%u.%u.%u", HIWORD(fixed->dwFileVersionMS),
               LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS));
  if (std::strcmp(numbers, version) != 0) {
    std::printf("FAIL fixed version %s, expected %s\n", numbers, version);
    ++g_failures;
  }
  Check(fixed->dwFileType == VFT_DLL, "a DLL's record",
        static_cast<long>(fixed->dwFileType));
}

// The base that VornQX.dll's file names, and its image's size, from the
// file's own headers, mapped as data: a loader that moves the image
// rewrites the base in the image's. False when they cannot be read.
bool BaseInTheFile(ULONG_PTR *base, ULONG_PTR *size) {
  HMODULE file =
      LoadLibraryExA("VornQX.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (file == nullptr) return false;
  // The handle of a data file carries flags in its low bits.
  const auto *view = reinterpret_cast<const char *>(file) -
                     (reinterpret_cast<ULONG_PTR>(file) & 3);
  const auto *headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(
      view + reinterpret_cast<const IMAGE_DOS_HEADER *>(view)->e_lfanew);
  *base = static_cast<ULONG_PTR>(headers->OptionalHeader.ImageBase);
  *size = headers->OptionalHeader.SizeOfImage;
  return FreeLibrary(file) != FALSE;
}

// Wine's version, or null where the loader is not Wine's.
const char *WineVersion() {
  using Version = const char *(CDECL *)();
  const auto version = reinterpret_cast<Version>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")));
  return version != nullptr ? version() : nullptr;
}

// Wine up to 8.0 maps a DLL at its preferred base when that is free; Wine
// 10, like Windows' ASLR, places every DYNAMIC_BASE DLL itself.
bool LoaderHonoursPreferredBases(const char *text) {
  if (text == nullptr) return false;
  const char *dot = std::strchr(text, '.');
  const int major = std::atoi(text),
            minor = dot != nullptr ? std::atoi(dot + 1) : 0;
  return major < 8 || (major == 8 && minor == 0);
}

// The DLL names the arch's base, no image of the process lies in its
// range, and the DLL loads beside them.
void NamesAClearBase() {
  ULONG_PTR base = 0, size = 0;
  const ULONG_PTR archBase = VORNQX_IMAGE_BASE;
  if (!BaseInTheFile(&base, &size)) {
    Check(false, "VornQX.dll's headers, read as a data file");
    return;
  }
  if (base != archBase) {
    std::printf("FAIL the DLL names the base 0x%llx, not the arch's 0x%llx\n",
                static_cast<unsigned long long>(base),
                static_cast<unsigned long long>(archBase));
    ++g_failures;
  }

  int images = 0;
  const void *reported = nullptr;  // one line for each image in the way
  MEMORY_BASIC_INFORMATION region;
  for (const char *address = nullptr;
       VirtualQuery(address, &region, sizeof region) == sizeof region;
       address =
           static_cast<const char *>(region.BaseAddress) + region.RegionSize) {
    if (region.Type != MEM_IMAGE) continue;
    ++images;
    const auto start = reinterpret_cast<ULONG_PTR>(region.BaseAddress);
    if (start < base + size && start + region.RegionSize > base &&
        region.AllocationBase != reported) {
      reported = region.AllocationBase;
      char owner[MAX_PATH] = "?";
      GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), owner,
                         sizeof owner);
      std::printf("FAIL %s lies at %p, in the range of the DLL's base\n", owner,
                  region.BaseAddress);
      ++g_failures;
    }
  }
  Check(images > 0, "the process's images, walked");

  HMODULE dll = LoadLibraryA("VornQX.dll");
  Check(dll != nullptr, "LoadLibrary beside the system DLLs");
  if (dll != nullptr) Check(FreeLibrary(dll) != FALSE, "FreeLibrary");
}

// A loader that honours preferred bases maps the DLL at the one it names.
void MapsAtItsPreferredBase() {
  ULONG_PTR base = 0, size = 0;
  HMODULE dll = LoadLibraryA("VornQX.dll");
  if (!BaseInTheFile(&base, &size) || dll == nullptr) {
    Check(false, "the DLL's base, and LoadLibrary beside the system DLLs");
    return;
  }
  if (reinterpret_cast<ULONG_PTR>(dll) != base) {
    std::printf("FAIL VornQX.dll at %p, not at its preferred base 0x%llx\n",
                static_cast<void *>(dll),
                static_cast<unsigned long long>(base));
    ++g_failures;
  }
  Check(FreeLibrary(dll) != FALSE, "FreeLibrary");
}

// A host has system DLLs loaded before it loads this one (a GUI host
// usp10, which Wine bases at 0x10000000, lld's default on x86), and the
// arch's base is chosen clear of them.
void WithTheSystemDllsLoaded(void (*check)()) {
  const char *const names[] = {"user32.dll", "gdi32.dll",    "shell32.dll",
                               "ole32.dll",  "oleaut32.dll", "shlwapi.dll",
                               "usp10.dll"};
  HMODULE system[sizeof names / sizeof names[0]];
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
    system[i] = LoadLibraryA(names[i]);
    if (system[i] == nullptr) {
      std::printf("FAIL cannot load %s\n", names[i]);
      ++g_failures;
    }
  }
  check();
  for (HMODULE module : system) {
    if (module != nullptr) FreeLibrary(module);
  }
}

// With the address where it was loaded taken (its preferred base, where
// the loader honours that), the loader moves the DLL and fixes up the load
// configuration's addresses with it: the cookie the loader reads lies in
// the image where it was mapped, and the loader has replaced its default
// value there (which a cookie left at the old address would not show), and
// the exports work.
void MovedItsLoadConfigurationMovesWithIt() {
  ULONG_PTR base = 0, size = 0;
  HMODULE first = LoadLibraryA("VornQX.dll");
  if (!BaseInTheFile(&base, &size) || first == nullptr) {
    Check(false, "the image's size and a first load");
    return;
  }
  void *const where = first;
  Check(FreeLibrary(first) != FALSE, "FreeLibrary of the first load");
  void *taken = VirtualAlloc(where, size, MEM_RESERVE, PAGE_NOACCESS);
  Check(taken != nullptr, "the first load's address reserved");
  HMODULE dll = LoadLibraryA("VornQX.dll");
  if (dll == nullptr) {
    Check(false, "LoadLibrary with its address taken");
  } else {
    const auto at = reinterpret_cast<ULONG_PTR>(dll);
    const auto *image = reinterpret_cast<const char *>(dll);
    const auto *headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(
        image + reinterpret_cast<const IMAGE_DOS_HEADER *>(image)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &directory =
        headers->OptionalHeader
            .DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG];
    Check(static_cast<void *>(dll) != where, "moved");
    Check(directory.VirtualAddress != 0, "a load configuration");
    if (directory.VirtualAddress != 0) {
      const auto *config =
          reinterpret_cast<const IMAGE_LOAD_CONFIG_DIRECTORY *>(
              image + directory.VirtualAddress);
      const ULONG_PTR cookie = config->SecurityCookie;
      const bool inside = cookie >= at && cookie < at + size;
      Check(inside, "the cookie's address moved with the image");
      if (inside) {
        // The default, of 64-bit images and of 32-bit ones.
        const ULONG_PTR defaultCookie =
            sizeof(ULONG_PTR) == 8 ? static_cast<ULONG_PTR>(0x2B992DDFA232ULL)
                                   : 0xBB40E64E;
        Check(*reinterpret_cast<const ULONG_PTR *>(image + (cookie - at)) !=
                  defaultCookie,
              "the loader gave the cookie a value of its own");
      }
    }
    char list[VORNQX_LIST_SIZE];
    ByName(dll, kGetQXList)(list);
    Check(std::strcmp(list, Env("VORNQX_EXPECTED")) == 0,
          "the expected list from the moved DLL");
    Check(FreeLibrary(dll) != FALSE, "FreeLibrary of the moved DLL");
  }
  if (taken != nullptr) VirtualFree(taken, 0, MEM_RELEASE);
}

// Loading and unloading, with and without calls between, changes nothing:
// every load sees the same drives and the module really goes away.
void LoadAndUnloadLeaveNoTrace() {
  char first[VORNQX_LIST_SIZE] = "<no call>";
  for (int cycle = 0; cycle < 200; ++cycle) {
    HMODULE dll = LoadLibraryA("VornQX.dll");
    if (dll == nullptr) {
      Check(false, "LoadLibrary in cycle", cycle);
      return;
    }
    if (cycle % 2 == 0) {
      char list[VORNQX_LIST_SIZE];
      ByName(dll, kGetQXList)(list);
      if (cycle == 0) std::memcpy(first, list, sizeof first);
      Check(std::strcmp(first, list) == 0, "the same list in cycle", cycle);
    }
    Check(FreeLibrary(dll) != FALSE, "FreeLibrary in cycle", cycle);
    Check(GetModuleHandleA("VornQX.dll") == nullptr, "unloaded in cycle",
          cycle);
  }
  Check(std::strcmp(first, Env("VORNQX_EXPECTED")) == 0, "the expected list");
}

// Committed private memory of this process, walked region by region: Wine
// leaves GetProcessMemoryInfo's PrivateUsage at 0.
SIZE_T PrivateBytes() {
  SIZE_T total = 0;
  MEMORY_BASIC_INFORMATION region;
  for (const char *address = nullptr;
       VirtualQuery(address, &region, sizeof region) == sizeof region;
       address =
           static_cast<const char *>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
      total += region.RegionSize;
    }
  }
  return total;
}

DWORD WINAPI CallFromThread(LPVOID dll) {
  char list[VORNQX_LIST_SIZE];
  ByName(static_cast<HMODULE>(dll), kGetQXList)(list);
  return std::strcmp(list, Env("VORNQX_EXPECTED")) == 0 ? 0 : 1;
}

// A thread starts and ends while the DLL is loaded, so the load entry sees
// every reason; after a warm-up the process must not grow.
void ThousandCyclesWithThreadsKeepMemoryFlat() {
  constexpr int kCycles = 1000, kWarmUp = 100;
  constexpr SIZE_T kGrowthLimit = SIZE_T{256} * 1024;
  SIZE_T warm = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    HMODULE dll = LoadLibraryA("VornQX.dll");
    HANDLE thread = dll != nullptr ? CreateThread(nullptr, 0, CallFromThread,
                                                  dll, 0, nullptr)
                                   : nullptr;
    if (thread == nullptr) {
      Check(false, "LoadLibrary and CreateThread in cycle", cycle);
      return;
    }
    Check(WaitForSingleObject(thread, INFINITE) == WAIT_OBJECT_0,
          "the thread ends in cycle", cycle);
    DWORD status = 1;
    GetExitCodeThread(thread, &status);
    CloseHandle(thread);
    Check(status == 0, "the thread's list in cycle", cycle);
    Check(FreeLibrary(dll) != FALSE, "FreeLibrary in cycle", cycle);
    if (cycle + 1 == kWarmUp) warm = PrivateBytes();
  }
  const SIZE_T end = PrivateBytes();
  Check(warm > 0, "private memory measured");
  Check(end <= warm + kGrowthLimit, "memory stays flat, KiB grown",
        static_cast<long>((end - warm) / 1024));
}

int Report() {
  std::printf("%s: %d failed checks\n", g_failures == 0 ? "ok" : "FAILED",
              g_failures);
  return g_failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && std::strcmp(argv[1], "preferred-base") == 0) {
    const char *wine = WineVersion();
    if (!LoaderHonoursPreferredBases(wine)) {
      std::printf(
          VORNQX_SKIPPED
          "the loader (Wine %s) places every DYNAMIC_BASE DLL "
          "itself; only one that honours preferred bases shows the DLL at "
          "its own\n",
          wine != nullptr ? wine : "none");
      return 0;
    }
    WithTheSystemDllsLoaded(MapsAtItsPreferredBase);
    return Report();
  }
  HMODULE dll = LoadLibraryA("VornQX.dll");
  if (dll == nullptr) {
    std::printf("FAIL LoadLibrary: %lu\n", GetLastError());
    return 1;
  }
  ExportsTheTableByNameAndOrdinalAndNothingElse(dll);
  NullArgumentsReturnAtOnce(dll);
  CarriesALanguageNeutralUnicodeVersionRecord(dll);
  Check(FreeLibrary(dll) != FALSE, "FreeLibrary");
  WithTheSystemDllsLoaded(NamesAClearBase);
  MovedItsLoadConfigurationMovesWithIt();
  LoadAndUnloadLeaveNoTrace();
  ThousandCyclesWithThreadsKeepMemoryFlat();
  return Report();
}
