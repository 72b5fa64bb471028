/* The start-up of programs built with clang-mingw-toolchain.cmake, and the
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
