/* The start-up of programs built over own-runtime.cmake, and the
 * little that mingw-w64's headers and clang's code expect of a C runtime
 * beyond msvcrt.dll (MinGW's own runtime, which would bring it, is not
 * linked, and Debian has none for arm64). Linked from an archive, so a DLL
 * that needs none of it gets none of it. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

/* msvcrt's exports that no header declares. */
typedef struct {
  int newMode;
} StartupInfo;
_CRTIMP int __cdecl __getmainargs(int *argc, char ***argv, char ***env,
                                  int expandWildcards, StartupInfo *info);
_CRTIMP void __cdecl __set_app_type(int type);

int main(int argc, char **argv, char **env);

/* The headers name stdin, stdout and stderr through UCRT's accessor;
 * msvcrt has the array itself. */
static FILE *__cdecl StandardStream(unsigned index) {
  return &__iob_func()[index];
}
FILE *(__cdecl *__MINGW_IMP_SYMBOL(__acrt_iob_func))(unsigned) = StandardStream;

/* snprintf and vsnprintf as C99 has them, which the headers build on this:
 * msvcrt's _snprintf leaves a full buffer unterminated and answers -1 for
 * a result that does not fit, where C99 terminates and counts.
 * The arguments go on through msvcrt's variadic functions, not its v*
 * ones: Debian 12's arm64 Wine builds msvcrt for Linux, whose va_list is
 * another type, so its v* functions misread a Windows va_list. A Windows
 * ARM64 va_list is the variadic arguments' 8-byte slots in order, as they
 * were passed, so handing on the first slots as arguments passes the same
 * arguments again; the formats here take far fewer than 16. */
#define SLOTS(s)                                                            \
  s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], \
      s[12], s[13], s[14], s[15]
int __cdecl __ms_vsnprintf(char *out, size_t size, const char *format,
                           va_list arguments) {
  /* Slots of a pointer's size: 8 bytes on 64-bit, and 4 on x86, whose
   * 8-byte arguments take two in order. */
  const uintptr_t *slot = (const uintptr_t *)arguments;
  int length = size > 0 ? _snprintf(out, size, format, SLOTS(slot)) : -1;
  if (size > 0 && (length < 0 || (size_t)length == size)) out[size - 1] = '\0';
  if (length < 0) length = _scprintf(format, SLOTS(slot));
  return length;
}

#if defined(__i386__) || defined(__x86_64__)
/* On x86 and x64, main calls this first, as GCC's does, for MinGW's
 * runtime to run the constructors there; the start-up below has run them. */
void __cdecl __main(void) {}
#endif

#ifdef __i386__
/* 64-bit unsigned division, which 32-bit x86 code calls by the name GCC's
 * runtime gives it; bit by bit, as the programs divide seldom. */
unsigned long long __cdecl __udivdi3(unsigned long long dividend,
                                     unsigned long long divisor) {
  unsigned long long quotient = 0, remainder = 0;
  for (int bit = 63; bit >= 0; --bit) {
    remainder = remainder << 1 | (dividend >> bit & 1);
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1ULL << bit;
    }
  }
  return quotient;
}
#endif

/* lld lays out the .ctors section between these: a -1, the constructors,
 * and a 0. They run last to first, as MinGW's runtime runs them. */
extern void (*__CTOR_LIST__[])(void);

/* The entry of a console program (lld's default for one). */
void mainCRTStartup(void) {
  int argc = 0;
  char **argv = NULL, **env = NULL;
  StartupInfo info = {0};
  void (**constructor)(void) = __CTOR_LIST__ + 1;

  __set_app_type(1); /* a console program */
  __getmainargs(&argc, &argv, &env, 0, &info);
  while (*constructor != NULL) ++constructor;
  while (--constructor > __CTOR_LIST__) (*constructor)();
  exit(main(argc, argv, env));
}
