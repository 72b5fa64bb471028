// The library's exports. Everything they use lives on the caller's
// stack: no globals, no heap, no locks.
#include "VornQX.h"

#include "drive_scan.h"
#include "letter_list.h"

extern "C" {

void VORNQX_CALL GetQXList(char *list) {
  if (list == nullptr) return;
  vornqx::BuildLetterList(vornqx::ScanMarkedDrives(), list);
}

char VORNQX_CALL FindNewQX(DriveMask *known) {
  if (known == nullptr) return 0;
  const DriveMask present = vornqx::ScanMarkedDrives();
  const DriveMask previous = *known;
  *known = present;

  char letters[32];
  vornqx::BuildLetterList(present & ~previous, letters);
  return letters[0];
}

}  // extern "C"
