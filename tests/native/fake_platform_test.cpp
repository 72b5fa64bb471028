// The fake itself: a file it cannot hold fails the test that adds it,
// rather than answering wrongly or overwriting another.
#include "fake_platform.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "drive_platform.h"

namespace {

TEST(FakePlatform, RefusesMoreFilesThanItHolds) {
  fake::Reset();
  for (int i = 0; i < fake::kMaxFiles; ++i) {
    fake::AddFile(("F:\\" + std::to_string(i)).c_str());
  }
  fake::AddFile("F:\\0", 0);  // a path it holds takes a new answer
  EXPECT_NONFATAL_FAILURE(fake::AddFile("G:\\KELVAROT.IND"),
                          "the fake holds at most");
  EXPECT_EQ(fake::State().fileCount, fake::kMaxFiles);
  EXPECT_EQ(vornqx::PlatformPathExists("F:\\0"), 0);
  EXPECT_EQ(vornqx::PlatformPathExists("F:\\63"), 1);
  EXPECT_EQ(vornqx::PlatformPathExists("G:\\KELVAROT.IND"), 0);
}

TEST(FakePlatform, RefusesAPathLongerThanItHolds) {
  fake::Reset();
  const std::string longest = "F:\\" + std::string(fake::kPathSize - 4, 'X');
  fake::AddFile(longest.c_str());
  EXPECT_NONFATAL_FAILURE(fake::AddFile((longest + "Y").c_str()),
                          "the fake holds paths of at most");
  EXPECT_EQ(fake::State().fileCount, 1);
  EXPECT_EQ(vornqx::PlatformPathExists(longest.c_str()), 1);
}

}  // namespace
