// Loads VornQX.dll, starts and joins a thread while it is loaded, and
// unloads it; with "call", also calls GetQXList once. Prints the DLL's image
// range, so that relay_test.sh can tell which calls came from inside it.
// usage: relay_probe lifecycle|call
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "VornQX.h"
#include "dll_exports.h"

namespace {

DWORD WINAPI Idle(LPVOID /*unused*/) { return 0; }

int Fail(const char *what) {
  std::printf("FAIL %s (error %lu)\n", what, GetLastError());
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  const bool call = argc == 2 && std::strcmp(argv[1], "call") == 0;
  if (argc != 2 || (!call && std::strcmp(argv[1], "lifecycle") != 0)) {
    std::fprintf(stderr, "usage: relay_probe lifecycle|call\n");
    return 2;
  }

  HMODULE dll = LoadLibraryA("VornQX.dll");
  if (dll == nullptr) return Fail("LoadLibrary");
  const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(dll);
  const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(
      reinterpret_cast<const char *>(dll) + dos->e_lfanew);
  const auto base = reinterpret_cast<std::uintptr_t>(dll);
  std::printf(
      "image %llx %llx\n", static_cast<unsigned long long>(base),
      static_cast<unsigned long long>(base) + nt->OptionalHeader.SizeOfImage);

  HANDLE thread = CreateThread(nullptr, 0, Idle, nullptr, 0, nullptr);
  if (thread == nullptr) return Fail("CreateThread");
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);

  if (call) {
    GetQXListFn list = ByName(dll, kGetQXList);
    if (list == nullptr) return Fail("GetProcAddress");
    char letters[VORNQX_LIST_SIZE];
    list(letters);
    std::printf("list %s\n", letters[0] != '\0' ? letters : "-");
  }

  if (!FreeLibrary(dll)) return Fail("FreeLibrary");
  if (GetModuleHandleA("VornQX.dll") != nullptr) return Fail("still loaded");
  return 0;
}
