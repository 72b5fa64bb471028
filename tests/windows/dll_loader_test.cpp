// The DLL as the Windows loader and a host see it: exports by name and by
// ordinal, where it is mapped, the version record, and repeated loading and
// unloading.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "VornQX.h"
#include "dll_exports.h"
#include "vornqx_version.h"

namespace {

// What the test runs against: the list of its drives.
std::string Env(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr ? value : "<" + std::string(name) + " unset>";
}

class Loaded : public ::testing::Test {
 protected:
  void SetUp() override {
    dll_ = LoadLibraryA("VornQX.dll");
    ASSERT_NE(dll_, nullptr) << "LoadLibrary failed: " << GetLastError();
  }
  void TearDown() override {
    if (dll_ != nullptr) {
      EXPECT_TRUE(FreeLibrary(dll_));
    }
  }
  HMODULE dll_ = nullptr;
};

// Every export of the table by its name and by its ordinal, plainly named,
// and nothing past the table: no decorated name, no internal symbol, nothing
// at the first unused ordinal.
TEST_F(Loaded, ExportsTheTableByNameAndOrdinalAndNothingElse) {
  WORD unused = 1;
  for (const ExportEntry &entry : kExports) {
    FARPROC byName = GetProcAddress(dll_, entry.name);
    ASSERT_NE(byName, nullptr) << entry.name;
    EXPECT_EQ(GetProcAddress(dll_, MAKEINTRESOURCEA(entry.ordinal)), byName)
        << entry.name << " at ordinal " << entry.ordinal;
    const std::string decorated =
        entry.name + ("@" + std::to_string(entry.argumentBytes));
    for (const std::string &absent : {decorated, "_" + decorated}) {
      EXPECT_EQ(GetProcAddress(dll_, absent.c_str()), nullptr) << absent;
    }
    unused = std::max<WORD>(unused, entry.ordinal + 1);
  }
  for (const char *absent :
       {"DllMain", "ScanMarkedDrives", "BuildLetterList"}) {
    EXPECT_EQ(GetProcAddress(dll_, absent), nullptr) << absent;
  }
  EXPECT_EQ(GetProcAddress(dll_, MAKEINTRESOURCEA(unused)), nullptr)
      << "ordinal " << unused;
}

TEST_F(Loaded, NullArgumentsReturnAtOnce) {
  ByName(dll_, kGetQXList)(nullptr);
  EXPECT_EQ(ByName(dll_, kFindNewQX)(nullptr), 0);
}

// A host has system DLLs loaded before it loads this one (a GUI host
// usp10, which Wine bases at 0x10000000, lld's default on x86). The arch's
// base is chosen clear of them, and the DLL names it. Where the loader then
// maps it is its own policy (Windows' ASLR; Wine 10 moves both twins).
TEST(PreferredBase, IsTheArchsBase) {
  std::vector<HMODULE> system;
  for (const char *name :
       {"user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll",
        "shlwapi.dll", "usp10.dll"}) {
    system.push_back(LoadLibraryA(name));
    ASSERT_NE(system.back(), nullptr) << name;
  }
  // The file's own headers, mapped as data: a loader that moves the image
  // rewrites the base in the image's.
  HMODULE file =
      LoadLibraryExA("VornQX.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(file, nullptr);
  // The handle of a data file carries flags in its low bits.
  const auto *view = reinterpret_cast<const char *>(file) -
                     (reinterpret_cast<ULONG_PTR>(file) & 3);
  const auto *headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(
      view + reinterpret_cast<const IMAGE_DOS_HEADER *>(view)->e_lfanew);
  EXPECT_EQ(headers->OptionalHeader.ImageBase,
            static_cast<ULONGLONG>(VORNQX_IMAGE_BASE));
  EXPECT_TRUE(FreeLibrary(file));

  for (HMODULE module : system) FreeLibrary(module);
}

std::string VersionString(const void *info, const char *field) {
  const std::string key =
      std::string("\\StringFileInfo\\" VORNQX_VERSION_BLOCK "\\") + field;
  void *value = nullptr;
  UINT size = 0;
  if (!VerQueryValueA(info, key.c_str(), &value, &size) || size == 0) {
    return "<missing>";
  }
  return static_cast<const char *>(value);
}

TEST_F(Loaded, CarriesALanguageNeutralUnicodeVersionRecord) {
  char path[MAX_PATH];
  ASSERT_NE(GetModuleFileNameA(dll_, path, sizeof path), 0u);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  ASSERT_NE(size, 0u);
  std::string info(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));

  WORD *translation = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void **>(&translation), &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0000);  // language neutral
  EXPECT_EQ(translation[1], 1200);    // Unicode

  for (const char *field :
       {"FileDescription", "InternalName", "OriginalFilename", "ProductName"}) {
    EXPECT_EQ(VersionString(info.data(), field), "VornQX.dll") << field;
  }
  EXPECT_EQ(VersionString(info.data(), "FileVersion"), VORNQX_VERSION_STRING);

  VS_FIXEDFILEINFO *fixed = nullptr;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\",
                             reinterpret_cast<void **>(&fixed), &length));
  const std::string version =
      std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
      std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
      std::to_string(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(version, VORNQX_VERSION_STRING);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

// Loading and unloading, with and without calls between, changes nothing:
// every load sees the same drives and the module really goes away.
TEST(LoadCycles, LoadAndUnloadLeaveNoTrace) {
  std::string first;
  for (int cycle = 0; cycle < 200; ++cycle) {
    HMODULE dll = LoadLibraryA("VornQX.dll");
    ASSERT_NE(dll, nullptr) << "cycle " << cycle;
    if (cycle % 2 == 0) {
      char list[VORNQX_LIST_SIZE];
      ByName(dll, kGetQXList)(list);
      if (cycle == 0) first = list;
      EXPECT_EQ(first, list) << "cycle " << cycle;
    }
    ASSERT_TRUE(FreeLibrary(dll)) << "cycle " << cycle;
    ASSERT_EQ(GetModuleHandleA("VornQX.dll"), nullptr) << "cycle " << cycle;
  }
  EXPECT_EQ(first, Env("VORNQX_EXPECTED"));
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
  return list == Env("VORNQX_EXPECTED") ? 0 : 1;
}

// A thread starts and ends while the DLL is loaded, so the load entry sees
// every reason; after a warm-up the process must not grow.
TEST(LoadCycles, ThousandCyclesWithThreadsKeepMemoryFlat) {
  constexpr int kCycles = 1000, kWarmUp = 100;
  SIZE_T warm = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    HMODULE dll = LoadLibraryA("VornQX.dll");
    ASSERT_NE(dll, nullptr) << "cycle " << cycle;
    HANDLE thread = CreateThread(nullptr, 0, CallFromThread, dll, 0, nullptr);
    ASSERT_NE(thread, nullptr) << "cycle " << cycle;
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    DWORD status = 1;
    GetExitCodeThread(thread, &status);
    CloseHandle(thread);
    EXPECT_EQ(status, 0u) << "cycle " << cycle;
    ASSERT_TRUE(FreeLibrary(dll)) << "cycle " << cycle;
    if (cycle + 1 == kWarmUp) warm = PrivateBytes();
  }
  const SIZE_T end = PrivateBytes();
  ASSERT_GT(warm, 0u);
  EXPECT_LE(end, warm + (256 * 1024)) << "grew from " << warm << " to " << end;
}

}  // namespace
