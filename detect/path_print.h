// The bounded formatted print that the scan forms its paths with. In the
// DLL (MinGW, MSVC) it is the C runtime's own _snprintf, imported from
// msvcrt, so that no printf implementation comes into the DLL; natively the
// standard one.
// _snprintf leaves a truncated result unterminated, but a drive path is far
// shorter than its buffer.
#ifndef VORNQX_PATH_PRINT_H
#define VORNQX_PATH_PRINT_H

#include <stddef.h>
#ifdef _MSC_VER
// Wine's stdio.h declares _snprintf outside its extern "C" when it is not
// inline (_NO_CRT_STDIO_INLINE, as the DLL is built): C++ would import a
// mangled name.
extern "C" {
#include <stdio.h>
}
#else
#include <stdio.h>
#endif

namespace vornqx {

inline void PrintPath(char *out, size_t size, const char *format, char letter) {
#if defined(__MINGW32__) || defined(_MSC_VER)
  _snprintf(out, size, format, letter);
#else
  snprintf(out, size, format, letter);
#endif
}

}  // namespace vornqx

#endif
