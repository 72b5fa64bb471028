#include "drive_scan.h"

#include "VornQX.h"
#include "drive_platform.h"
#include "path_print.h"

namespace vornqx {

namespace {

constexpr int kLetterCount = 24;        // C to Z
constexpr DriveMask kFloppyBits = 0x3;  // A: and B: are never examined
constexpr int kPathSize = 260;

#define VORNQX_ROOT_FORMAT "%c:\\"
constexpr const char *kMarkerFormats[] = {
    VORNQX_ROOT_FORMAT VORNQX_FIRST_MARKER,
    VORNQX_ROOT_FORMAT VORNQX_SECOND_MARKER,
};

}  // namespace

DriveMask ScanMarkedDrives() {
  char root[kPathSize];
  char marker[kPathSize];
  DriveMask found = 0;
  const DriveMask present = PlatformLogicalDrives() & ~kFloppyBits;

  for (int i = 0; i < kLetterCount; ++i) {
    const char letter = static_cast<char>('C' + i);
    const DriveMask bit = DriveMask{1} << (i + 2);
    if ((present & bit) == 0) continue;

    PrintPath(root, sizeof root, VORNQX_ROOT_FORMAT, letter);
    const unsigned type = PlatformDriveType(root);
    if (type != kDriveRemovable && type != kDriveFixed) continue;

    // Every marker is always tested, so every accepted drive costs the same
    // existence checks.
    for (const char *format : kMarkerFormats) {
      PrintPath(marker, sizeof marker, format, letter);
      if (PlatformPathExists(marker) == 1) found |= bit;
    }
  }
  return found;
}

}  // namespace vornqx
