#include "drive_scan.h"

#include <cstdio>

#include "drive_platform.h"

namespace vornqx {

namespace {

constexpr int kLetterCount = 24;        // C to Z
constexpr DriveMask kFloppyBits = 0x3;  // A: and B: are never examined
constexpr int kPathSize = 260;

bool MarkerExists(char *path, const char *format, char letter) {
  std::snprintf(path, kPathSize, format, letter);
  return PlatformPathExists(path) == 1;
}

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

    std::snprintf(root, sizeof root, "%c:\\", letter);
    const unsigned type = PlatformDriveType(root);
    if (type != kDriveRemovable && type != kDriveFixed) continue;

    // Both markers are always tested, so every accepted drive costs the
    // same two existence checks.
    if (MarkerExists(marker, "%c:\\KELVAROT.IND", letter)) found |= bit;
    if (MarkerExists(marker, "%c:\\VORNCF.IND", letter)) found |= bit;
  }
  return found;
}

}  // namespace vornqx
