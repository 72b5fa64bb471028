// The DLL's exports as a host resolves them with GetProcAddress, from the
// export table (vornqx_export_table.h, made from library/exports.table):
// for each export NAME, its pointer type NAMEFn, as VornQX.h declares it,
// and kNAME, its entry of the table. A name of the table that VornQX.h does
// not declare fails to compile here.
#ifndef VORNQX_DLL_EXPORTS_H
#define VORNQX_DLL_EXPORTS_H

#include <windows.h>

#include "VornQX.h"
#include "vornqx_export_table.h"

// One export of the table.
struct ExportEntry {
  WORD ordinal;
  const char *name;
  int argumentBytes;  // of its 32-bit x86 __stdcall name, NAME@BYTES
};

// An entry that knows the export's pointer type.
template <typename Fn>
struct Export : ExportEntry {};

#define VORNQX_DECLARE_EXPORT(ordinal, name, argumentBytes) \
  using name##Fn = decltype(&::name);                       \
  constexpr Export<name##Fn> k##name{{ordinal, #name, argumentBytes}};
VORNQX_EXPORT_TABLE(VORNQX_DECLARE_EXPORT)
#undef VORNQX_DECLARE_EXPORT

// Every export, in the order of the ordinals.
#define VORNQX_EXPORT_ENTRY(ordinal, name, argumentBytes) k##name,
constexpr ExportEntry kExports[] = {VORNQX_EXPORT_TABLE(VORNQX_EXPORT_ENTRY)};
#undef VORNQX_EXPORT_ENTRY

// The export `name` (or ordinal, via MAKEINTRESOURCEA) as `Fn`; null when
// the DLL has no such export.
template <typename Fn>
Fn Resolve(HMODULE dll, const char *name) {
  return reinterpret_cast<Fn>(
      reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
}

template <typename Fn>
Fn ByName(HMODULE dll, const Export<Fn> &entry) {
  return Resolve<Fn>(dll, entry.name);
}

template <typename Fn>
Fn ByOrdinal(HMODULE dll, const Export<Fn> &entry) {
  return Resolve<Fn>(dll, MAKEINTRESOURCEA(entry.ordinal));
}

#endif
