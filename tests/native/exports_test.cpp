// The two exports over a fake platform: null arguments return before any
// call, the list buffer is written up to its NUL only, and FindNewQX keeps
// the polling contract, also against its definition on random sequences.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "VornQX.h"
#include "drive_codes.h"
#include "drive_scan.h"
#include "fake_platform.h"

namespace {

using test::Bit;

std::string FirstMarker(char letter) {
  return std::string(1, letter) + ":\\" VORNQX_FIRST_MARKER;
}

// Puts a QX medium (removable, first marker) on each of `letters`.
void InsertMedia(const char *letters) {
  for (const char *p = letters; *p != '\0'; ++p) {
    fake::AddDrive(*p, test::kRemovable);
    fake::AddFile(FirstMarker(*p).c_str());
  }
}

void EjectMedium(char letter) { fake::RemoveFile(FirstMarker(letter).c_str()); }

TEST(GetQXList, NullBufferCallsNothing) {
  fake::Reset();
  InsertMedia("F");
  GetQXList(nullptr);
  EXPECT_EQ(fake::TotalCalls(), 0);
}

TEST(GetQXList, WritesTheListAndLeavesTheRestOfTheBuffer) {
  struct {
    const char *media;
    const char *list;
  } const cases[] = {
      {"", ""},
      {"EG", "EG"},
      {"ZCD", "CDZ"},
      {"CDEFGHIJKLMNOPQRSTUVWXYZ", "CDEFGHIJKLMNOPQRSTUVWXYZ"},
  };
  for (const auto &c : cases) {
    fake::Reset();
    InsertMedia(c.media);
    char buffer[VORNQX_LIST_SIZE + 8];  // bytes past the list must stay
    std::memset(buffer, '#', sizeof buffer);
    GetQXList(buffer);
    const size_t written = std::strlen(c.list) + 1;
    EXPECT_EQ(0, std::memcmp(buffer, c.list, written)) << c.media;
    EXPECT_EQ(std::string(buffer + written, sizeof buffer - written),
              std::string(sizeof buffer - written, '#'))
        << c.media;
    EXPECT_EQ(fake::State().presentCalls, 1);
  }
}

TEST(FindNewQX, NullVariableReturnsZeroAndCallsNothing) {
  fake::Reset();
  InsertMedia("F");
  EXPECT_EQ(FindNewQX(nullptr), 0);
  EXPECT_EQ(fake::TotalCalls(), 0);
}

TEST(FindNewQX, ReportsTheLowestNewDriveOnceAndKeepsThePresentSet) {
  fake::Reset();
  InsertMedia("DF");
  DriveMask known = 0;
  EXPECT_EQ(FindNewQX(&known), 'D');
  EXPECT_EQ(known, 0x28u);
  EXPECT_EQ(FindNewQX(&known), 0);
  EXPECT_EQ(known, 0x28u);
  EXPECT_EQ(fake::State().presentCalls, 2);
}

TEST(FindNewQX, FollowsMediaAsTheyComeAndGo) {
  fake::Reset();
  DriveMask known = 0;
  struct Step {
    const char *insert;  // media that show up before the call
    char eject;          // a medium that leaves before the call, or 0
    char result;
    DriveMask known;
  } const steps[] = {
      {"", 0, 0, 0},
      {"F", 0, 'F', Bit('F')},
      {"", 0, 0, Bit('F')},
      {"", 'F', 0, 0},
      {"F", 0, 'F', Bit('F')},
      // Two at once: only the lower is reported; the other joins silently.
      {"HE", 0, 'E', Bit('E') | Bit('F') | Bit('H')},
      {"", 0, 0, Bit('E') | Bit('F') | Bit('H')},
      {"", 'E', 0, Bit('F') | Bit('H')},
      {"Z", 0, 'Z', Bit('F') | Bit('H') | Bit('Z')},
  };
  int index = 0;
  for (const Step &step : steps) {
    InsertMedia(step.insert);
    if (step.eject != 0) EjectMedium(step.eject);
    EXPECT_EQ(FindNewQX(&known), step.result) << "step " << index;
    EXPECT_EQ(known, step.known) << "step " << index;
    ++index;
  }
}

TEST(FindNewQX, DropsCallerBitsThatAreNoQXDrive) {
  fake::Reset();
  InsertMedia("G");
  DriveMask known = 0xFC000003u | Bit('D') | Bit('G');
  EXPECT_EQ(FindNewQX(&known), 0);
  EXPECT_EQ(known, Bit('G'));
}

TEST(FindNewQX, PresetBitIsReportedOnlyAfterTheDriveWasSeenAbsent) {
  fake::Reset();
  InsertMedia("F");
  DriveMask known = Bit('F');
  EXPECT_EQ(FindNewQX(&known), 0);
  EXPECT_EQ(FindNewQX(&known), 0);
  EjectMedium('F');
  EXPECT_EQ(FindNewQX(&known), 0);
  InsertMedia("F");
  EXPECT_EQ(FindNewQX(&known), 'F');
}

// Random drive states and random caller values, each call checked against
// the definition: the variable becomes the present set and the result is
// the lowest letter of present AND NOT previous, or 0.
TEST(FindNewQX, MatchesItsDefinitionOnRandomSequences) {
  std::mt19937 random(20261221);
  const unsigned types[] = {test::kUnknown, test::kNoRoot, test::kRemovable,
                            test::kFixed,   test::kRemote, test::kCdRom,
                            test::kRamDisk};
  for (int sequence = 0; sequence < 200; ++sequence) {
    DriveMask known = random();
    for (int call = 0; call < 50; ++call) {
      fake::Reset();
      DriveMask expectedPresent = 0;
      for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (random() % 3 == 0) continue;
        const unsigned type = types[random() % 7];
        fake::AddDrive(letter, type);
        const bool first = random() % 3 == 0, second = random() % 3 == 0;
        const std::string root = std::string(1, letter) + ":\\";
        if (first) fake::AddFile((root + VORNQX_FIRST_MARKER).c_str());
        if (second) fake::AddFile((root + VORNQX_SECOND_MARKER).c_str());
        const bool accepted = type == test::kRemovable || type == test::kFixed;
        if (letter >= 'C' && accepted && (first || second)) {
          expectedPresent |= Bit(letter);
        }
      }
      fake::State().present |= static_cast<DriveMask>(random()) & 0xFC000000u;
      if (random() % 10 == 0) known = random();

      const DriveMask fresh = expectedPresent & ~known;
      char expected = 0;
      for (int i = 2; i < 26 && expected == 0; ++i) {
        if (fresh & (DriveMask{1} << i)) expected = static_cast<char>('A' + i);
      }
      ASSERT_EQ(FindNewQX(&known), expected) << sequence << "/" << call;
      ASSERT_EQ(known, expectedPresent) << sequence << "/" << call;
    }
  }
}

}  // namespace
