/*
 * Forwards the scan's three drive queries straight to Windows, leaving failures for the scan to
 * interpret.
 */
#include "drive_platform.h"

#include <windows.h>

#include <shlwapi.h>

#include "VornQX.h"

namespace vornqx {

// The shared header spells these codes without windows.h, so a mismatch must stop the build.
static_assert(kDriveRemovable == DRIVE_REMOVABLE, "drive type codes");
static_assert(kDriveFixed == DRIVE_FIXED, "drive type codes");

DriveMask PlatformLogicalDrives() { return GetLogicalDrives(); }

unsigned PlatformDriveType(const char *root) { return GetDriveTypeA(root); }

int PlatformPathExists(const char *path) { return PathFileExistsA(path); }

}  // namespace vornqx
