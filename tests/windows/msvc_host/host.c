/* A host built as MSVC builds one: the MSVC ABI, no C runtime, linked only
 * against VornQX.lib. Returns 0 when the library reports the letters in
 * VORNQX_EXPECTED (a string given at compile time), else a code that names
 * the first check that failed:
 *   1 GetQXList gave other letters   2 FindNewQX gave another first letter
 *   3 FindNewQX stored another set   4 a second FindNewQX reported a letter
 *   5 GetQXList wrote past its list  */
#include <VornQX.h>

#ifndef VORNQX_EXPECTED
#error "compile with -DVORNQX_EXPECTED=\"EG\""
#endif

#define GUARD 0x5a

/* The process entry (lld-link /entry:host_main): its return value becomes
 * the exit code. */
int host_main(void) {
  static const char expected[] = VORNQX_EXPECTED;
  char list[VORNQX_LIST_SIZE + 8];
  DriveMask want = 0;
  DriveMask known = 0;
  int i;

  for (i = 0; i < (int)sizeof list; ++i) list[i] = GUARD;
  GetQXList(list);
  for (i = 0; expected[i] != 0; ++i) {
    if (list[i] != expected[i]) return 1;
    want |= (DriveMask)1 << (expected[i] - 'A');
  }
  if (list[i] != 0) return 1;
  for (++i; i < (int)sizeof list; ++i)
    if (list[i] != GUARD) return 5;

  if (FindNewQX(&known) != expected[0]) return 2;
  if (known != want) return 3;
  if (FindNewQX(&known) != 0) return 4;
  return 0;
}
