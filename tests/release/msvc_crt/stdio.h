/* The one part of <stdio.h> the C snippets use, for building them in
 * clang's MSVC mode where no MSVC headers are at hand. printf comes from
 * msvcrt.dll (msvcrt.def); the format attribute keeps -Wformat checking
 * the calls, as clang does for the real header's printf. */
#ifndef VORNQX_MSVC_CRT_STDIO_H
#define VORNQX_MSVC_CRT_STDIO_H

int printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
