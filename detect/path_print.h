// The bounded formatted print that the scan forms its paths with. In the
// DLL it is the C runtime's own _snprintf, imported from msvcrt, so that no
// printf implementation comes into the DLL; elsewhere the standard one.
// _snprintf leaves a truncated result unterminated, but a drive path is far
// shorter than its buffer.
#ifndef VORNQX_PATH_PRINT_H
#define VORNQX_PATH_PRINT_H

#include <stddef.h>
#include <stdio.h>

namespace vornqx {

inline void PrintPath(char *out, size_t size, const char *format, char letter) {
#ifdef _WIN32
  _snprintf(out, size, format, letter);
#else
  snprintf(out, size, format, letter);
#endif
}

}  // namespace vornqx

#endif
