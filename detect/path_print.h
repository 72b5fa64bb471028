// The bounded formatted print that the scan forms its paths with. With
// MinGW it is the C runtime's own _snprintf, imported from msvcrt, so that
// no printf implementation comes into the DLL; elsewhere (MSVC's runtime,
// the native builds) the standard one.
// _snprintf leaves a truncated result unterminated, but a drive path is far
// shorter than its buffer.
#ifndef VORNQX_PATH_PRINT_H
#define VORNQX_PATH_PRINT_H

#include <stddef.h>
#include <stdio.h>

namespace vornqx {

inline void PrintPath(char *out, size_t size, const char *format, char letter) {
#ifdef __MINGW32__
  _snprintf(out, size, format, letter);
#else
  snprintf(out, size, format, letter);
#endif
}

}  // namespace vornqx

#endif
