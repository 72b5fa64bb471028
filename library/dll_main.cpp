#include <windows.h>

// Nothing to set up on load and nothing to release on unload.
extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/,
                               LPVOID /*reserved*/) {
  return TRUE;
}
