/* VornQX: find the drive letters that hold a QX medium.
 *
 * A QX drive is a removable or fixed drive from C: to Z: whose root holds
 * KELVAROT.IND or VORNCF.IND. Every call scans the drives afresh; the library
 * keeps no state between calls.
 */
#ifndef VORNQX_H
#define VORNQX_H

#include <stdint.h>

/* The version of this header and of the DLL built with it, written here
 * only: the DLL's version record, the CMake package and the release read it
 * from these lines. */
#define VORNQX_VERSION_MAJOR 1
#define VORNQX_VERSION_MINOR 3
#define VORNQX_VERSION_PATCH 0
/* "1.3.0", one string literal, as resource compilers take it too. */
#define VORNQX_VERSION_STRING                                      \
  VORNQX_VERSION_TEXT_(VORNQX_VERSION_MAJOR, VORNQX_VERSION_MINOR, \
                       VORNQX_VERSION_PATCH)
/* The numbers joined by bare dots, then quoted. */
#define VORNQX_VERSION_TEXT_(major, minor, patch) \
  VORNQX_QUOTE_(major.minor.patch) /* NOLINT(bugprone-macro-parentheses) */
#define VORNQX_QUOTE_(text) #text

/* Calling convention of every export: __stdcall, as the Windows API itself,
 * for every compiler that targets Windows (Cygwin's define __CYGWIN__ and
 * not _WIN32). On x64 and ARM64, which have one convention, the compiler
 * ignores it; empty off Windows. */
#if defined(_WIN32) || defined(__CYGWIN__)
#define VORNQX_CALL __stdcall
#else
#define VORNQX_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A set of drive letters: bit n stands for 'A' + n, the layout of
 * GetLogicalDrives. Sets from the library use bits 2 (C:) to 25 (Z:) only. */
typedef uint32_t DriveMask;

/* Bytes a GetQXList buffer needs: up to 24 letters (C to Z) and the NUL. */
#define VORNQX_LIST_SIZE 25

/* Writes the letters of all QX drives, ascending, NUL-terminated, no
 * separators ("FG", or "" when there is none) into `list`.
 * `list` must have room for VORNQX_LIST_SIZE bytes; only letters + 1 bytes
 * are written. A null `list` returns at once. */
void VORNQX_CALL GetQXList(char *list);

/* Scans the QX drives, stores them into *known and returns the lowest letter
 * that is present now but was not in *known before, or 0 when there is none.
 * Poll it with one variable per poller, starting at 0; two calls must never
 * share a variable at the same time. A null `known` returns 0 at once. */
char VORNQX_CALL FindNewQX(DriveMask *known);

#ifdef __cplusplus
}
#endif

#endif /* VORNQX_H */
