#ifndef VORNQX_DRIVE_SCAN_H
#define VORNQX_DRIVE_SCAN_H

#include "VornQX.h"

namespace vornqx {

// The QX drives present now: C: to Z:, removable or fixed, with KELVAROT.IND
// or VORNCF.IND in the root. A failing service makes its drive count as
// holding no QX medium.
DriveMask ScanMarkedDrives();

}  // namespace vornqx

#endif
