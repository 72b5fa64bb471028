// Compiled, never run, for i686 Cygwin, whose compilers define __CYGWIN__
// and not _WIN32: every export of the table must be __stdcall there too, or
// a Cygwin host would call it as cdecl and unbalance its stack.
// The exports that the table names, used through its macro.
#include "VornQX.h"  // IWYU pragma: keep
#include "vornqx_export_table.h"

// The cygwin_header test defines VORNQX_CYGWIN_CHECK; clang-tidy reads the
// file as it reads the other Windows sources.
#if defined(VORNQX_CYGWIN_CHECK) && \
    (defined(_WIN32) || !defined(__CYGWIN__) || !defined(__i386__))
#error "compile this for i686 Cygwin: __CYGWIN__ and __i386__, no _WIN32"
#endif

template <typename Fn>
struct IsStdcall {
  static const bool value = false;
};
template <typename R, typename... Args>
struct IsStdcall<R(__stdcall *)(Args...)> {
  static const bool value = true;
};

#define VORNQX_CHECK_STDCALL(ordinal, name, argumentBytes) \
  static_assert(IsStdcall<decltype(&::name)>::value,       \
                #name " is __stdcall where only __CYGWIN__ is defined");
VORNQX_EXPORT_TABLE(VORNQX_CHECK_STDCALL)
