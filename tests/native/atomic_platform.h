// A platform whose QX drives another thread may change at any moment, as
// media come and go under a real one. It records nothing shared: the call
// counters are per thread, so it suits threaded tests and benchmarks.
#ifndef VORNQX_ATOMIC_PLATFORM_H
#define VORNQX_ATOMIC_PLATFORM_H

#include "VornQX.h"

namespace atomic_platform {

// Makes the drives of `present` present: those also in `qx` removable and
// marked with KELVAROT.IND, the others CD-ROMs. Every other drive is absent.
void SetDrives(DriveMask present, DriveMask qx);

struct Calls {
  long present;
  long type;
  long exists;
};

// The platform calls this thread has made.
Calls &ThreadCalls();

}  // namespace atomic_platform

#endif
