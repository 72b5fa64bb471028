// The exports allocate nothing: every allocation in this process is counted,
// and the count must not move across the calls.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include "VornQX.h"
#include "drive_codes.h"
#include "fake_platform.h"

// glibc's own allocator, beneath the counting wrappers below.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *__libc_realloc(void *, size_t);
extern "C" void *__libc_memalign(size_t, size_t);
// NOLINTEND(bugprone-reserved-identifier)

namespace {
size_t g_allocations = 0;
}

// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" {
void *malloc(size_t size) {
  ++g_allocations;
  return __libc_malloc(size);
}
void *calloc(size_t count, size_t size) {
  ++g_allocations;
  return __libc_calloc(count, size);
}
void *realloc(void *block, size_t size) {
  ++g_allocations;
  return __libc_realloc(block, size);
}
void *memalign(size_t alignment, size_t size) {
  ++g_allocations;
  return __libc_memalign(alignment, size);
}
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name)

namespace {

TEST(NoHeap, ExportedCallsAllocateNothing) {
  fake::Reset();
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    fake::AddDrive(letter, letter % 2 ? test::kRemovable : test::kCdRom);
  }
  fake::AddFile("E:\\KELVAROT.IND");
  fake::AddFile("G:\\VORNCF.IND");
  char list[VORNQX_LIST_SIZE];
  DriveMask known = 0;

  const size_t start = g_allocations;
  void *volatile probe = std::malloc(1);  // the counter itself works
  std::free(probe);
  ASSERT_EQ(g_allocations, start + 1);

  const size_t before = g_allocations;
  for (int i = 0; i < 100; ++i) {
    GetQXList(list);
    FindNewQX(&known);
    GetQXList(nullptr);
    FindNewQX(nullptr);
  }
  EXPECT_EQ(g_allocations, before);
  EXPECT_STREQ(list, "EG");
}

}  // namespace
