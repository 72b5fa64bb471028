#include "atomic_platform.h"

#include <atomic>

#include "drive_platform.h"

namespace atomic_platform {

namespace {

std::atomic<DriveMask> g_qx{0};
thread_local Calls t_calls{};

bool IsQX(const char *path) {
  const unsigned index = static_cast<unsigned>(path[0] - 'A');
  return index < 26 &&
         (g_qx.load(std::memory_order_relaxed) & (DriveMask{1} << index)) != 0;
}

}  // namespace

void SetQXDrives(DriveMask qx) { g_qx.store(qx, std::memory_order_relaxed); }

Calls &ThreadCalls() { return t_calls; }

}  // namespace atomic_platform

namespace vornqx {

using atomic_platform::g_qx;
using atomic_platform::t_calls;

DriveMask PlatformLogicalDrives() {
  ++t_calls.present;
  return g_qx.load(std::memory_order_relaxed);
}

unsigned PlatformDriveType(const char *root) {
  ++t_calls.type;
  return atomic_platform::IsQX(root) ? kDriveRemovable : 1;
}

int PlatformPathExists(const char *path) {
  ++t_calls.exists;
  return atomic_platform::IsQX(path) && path[3] == 'K' ? 1 : 0;
}

}  // namespace vornqx
