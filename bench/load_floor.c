/* The floor for loading VornQX.dll: its exports written plainly, with fixed
 * paths, importing the same drive services, linked the same way, from the
 * same export list (so an export missing here fails the link) and at the
 * same preferred base, and with nothing else: no version record. */
#include <windows.h>

#include <shlwapi.h>

#include "VornQX.h"

static DriveMask Scan(void) {
  char root[] = "C:\\", first[] = "C:\\KELVAROT.IND",
       second[] = "C:\\VORNCF.IND";
  const DWORD present = GetLogicalDrives();
  DriveMask found = 0;
  int i;
  for (i = 2; i < 26; ++i) {
    UINT type;
    int hasFirst, hasSecond;
    if ((present & (1u << i)) == 0) continue;
    root[0] = first[0] = second[0] = (char)('A' + i);
    type = GetDriveTypeA(root);
    if (type != DRIVE_REMOVABLE && type != DRIVE_FIXED) continue;
    /* Both tests, always, as VornQX.dll makes them. */
    hasFirst = PathFileExistsA(first) == 1;
    hasSecond = PathFileExistsA(second) == 1;
    if (hasFirst || hasSecond) {
      found |= 1u << i;
    }
  }
  return found;
}

static char Letters(DriveMask mask, char *out) {
  char *start = out;
  int i;
  for (i = 2; i < 26; ++i) {
    if (mask & (1u << i)) *out++ = (char)('A' + i);
  }
  *out = '\0';
  return *start;
}

void VORNQX_CALL GetQXList(char *list) {
  if (list != 0) Letters(Scan(), list);
}

char VORNQX_CALL FindNewQX(DriveMask *known) {
  char letters[32];
  DriveMask present, previous;
  if (known == 0) return 0;
  present = Scan();
  previous = *known;
  *known = present;
  return Letters(present & ~previous, letters);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}
