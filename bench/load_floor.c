/* The floor for loading VornQX.dll: a DLL of the same two exports, linked
 * the same way and at the same preferred base, that does nothing and
 * imports nothing. */
#include <windows.h>

#include "VornQX.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}

void VORNQX_CALL GetQXList(char *list) {
  if (list != NULL) list[0] = '\0';
}

char VORNQX_CALL FindNewQX(DriveMask *known) {
  (void)known;
  return 0;
}
