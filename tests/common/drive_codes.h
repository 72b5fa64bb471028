// Drive letters and drive type codes as the tests spell them.
#ifndef VORNQX_TEST_DRIVE_CODES_H
#define VORNQX_TEST_DRIVE_CODES_H

#include "VornQX.h"

namespace test {

// The mask bit of drive `letter` ('A' to 'Z').
inline DriveMask Bit(char letter) { return DriveMask{1} << (letter - 'A'); }

// GetDriveTypeA's codes; only removable and fixed drives can be QX drives.
constexpr unsigned kUnknown = 0, kNoRoot = 1, kRemovable = 2, kFixed = 3,
                   kRemote = 4, kCdRom = 5, kRamDisk = 6;

}  // namespace test

#endif
