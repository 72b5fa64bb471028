#include "atomic_platform.h"

#include <atomic>
#include <cstring>

#include "VornQX.h"
#include "drive_codes.h"
#include "drive_platform.h"
#include "drive_scan.h"

namespace atomic_platform {

namespace {

std::atomic<DriveMask> g_present{0};
std::atomic<DriveMask> g_qx{0};
thread_local Calls t_calls{};

bool Has(const std::atomic<DriveMask> &set, const char *path) {
  const auto index = static_cast<unsigned>(path[0] - 'A');
  return index < 26 &&
         (set.load(std::memory_order_relaxed) & (DriveMask{1} << index)) != 0;
}

}  // namespace

void SetDrives(DriveMask present, DriveMask qx) {
  g_present.store(present, std::memory_order_relaxed);
  g_qx.store(qx, std::memory_order_relaxed);
}

Calls &ThreadCalls() { return t_calls; }

}  // namespace atomic_platform

namespace vornqx {

using atomic_platform::g_present;
using atomic_platform::g_qx;
using atomic_platform::Has;
using atomic_platform::t_calls;

DriveMask PlatformLogicalDrives() {
  ++t_calls.present;
  return g_present.load(std::memory_order_relaxed);
}

unsigned PlatformDriveType(const char *root) {
  ++t_calls.type;
  if (!Has(g_present, root)) return test::kNoRoot;
  return Has(g_qx, root) ? test::kRemovable : test::kCdRom;
}

int PlatformPathExists(const char *path) {
  ++t_calls.exists;
  // Only the first marker is on a QX drive here; its path is "X:\\" + name.
  return Has(g_qx, path) && std::strcmp(path + 3, VORNQX_FIRST_MARKER) == 0 ? 1
                                                                            : 0;
}

}  // namespace vornqx
