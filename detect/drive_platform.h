// The three drive services the scan relies on. drive_platform_win32.cpp
// provides them on Windows; the native tests link a fake in their place.
#ifndef VORNQX_DRIVE_PLATFORM_H
#define VORNQX_DRIVE_PLATFORM_H

#include "VornQX.h"

namespace vornqx {

// The drive type codes that qualify, as GetDriveTypeA reports them.
constexpr unsigned kDriveRemovable = 2;
constexpr unsigned kDriveFixed = 3;

// Mask of the present drives, as GetLogicalDrives: 0 on failure.
DriveMask PlatformLogicalDrives();

// Type code of the drive whose root is `root` ("F:\"), as GetDriveTypeA.
unsigned PlatformDriveType(const char *root);

// PathFileExistsA's raw answer for `path`: 1 when it exists.
int PlatformPathExists(const char *path);

}  // namespace vornqx

#endif
