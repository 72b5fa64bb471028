// The DLL's exports as a host resolves them with GetProcAddress.
#ifndef VORNQX_DLL_EXPORTS_H
#define VORNQX_DLL_EXPORTS_H

#include <windows.h>

#include "VornQX.h"

using ListFn = void(VORNQX_CALL *)(char *);
using FindFn = char(VORNQX_CALL *)(DriveMask *);

// The export `name` (or ordinal, via MAKEINTRESOURCEA) as `Fn`; null when
// the DLL has no such export.
template <typename Fn>
Fn Resolve(HMODULE dll, const char *name) {
  return reinterpret_cast<Fn>(
      reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
}

#endif
