/* The start-up of programs built over msvcrt-runtime.cmake, and the
 * little that mingw-w64's headers expect of a C runtime beyond msvcrt.dll
 * (MinGW's own runtime, which would bring it, does not exist for this
 * target). Linked from an archive, so a DLL that needs none of it gets
 * none of it. */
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
FILE *(__cdecl *__imp___acrt_iob_func)(unsigned) = StandardStream;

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
  const unsigned long long *slot = (const unsigned long long *)arguments;
  int length = size > 0 ? _snprintf(out, size, format, SLOTS(slot)) : -1;
  if (size > 0 && (length < 0 || (size_t)length == size)) out[size - 1] = '\0';
  if (length < 0) length = _scprintf(format, SLOTS(slot));
  return length;
}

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
