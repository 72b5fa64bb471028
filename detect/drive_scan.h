#ifndef VORNQX_DRIVE_SCAN_H
#define VORNQX_DRIVE_SCAN_H

#include "VornQX.h"

// The marker files, tested in this order in the root of every drive of an
// accepted type. Macros, so that the scan's path formats are spelled from
// them at compile time.
#define VORNQX_FIRST_MARKER "KELVAROT.IND"
#define VORNQX_SECOND_MARKER "VORNCF.IND"

namespace vornqx {

// The QX drives present now: C: to Z:, removable or fixed, with a marker
// file in the root. A failing service makes its drive count as holding no
// QX medium.
DriveMask ScanMarkedDrives();

}  // namespace vornqx

#endif
