// The scan over a fake platform: a table of drive layouts (types, markers,
// failing services), each taking exactly the marked drives of the accepted
// types with exactly the expected calls and paths; and nothing kept between
// scans.
#include "drive_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "VornQX.h"
#include "drive_codes.h"
#include "fake_platform.h"

namespace {

using vornqx::ScanMarkedDrives;

using test::Bit;
using test::kCdRom;
using test::kFixed;
using test::kNoRoot;
using test::kRamDisk;
using test::kRemote;
using test::kRemovable;
using test::kUnknown;

struct Drive {
  char letter;
  unsigned type;
  std::vector<std::string> files;  // names in the drive's root
  int answer = 1;                  // what the existence test says of them
};

struct ScanCase {
  const char *name;
  std::vector<Drive> drives;
  DriveMask expected;
  int typeCalls;  // one per present drive from C: to Z:
  // What the present-drive query answers, where not the drives' own bits.
  std::optional<DriveMask> present = std::nullopt;
};

void PrintTo(const ScanCase &c, std::ostream *os) { *os << c.name; }

// A removable drive with the first marker at every letter, A: to Z:.
std::vector<Drive> EveryLetterMarked() {
  std::vector<Drive> drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    drives.push_back({letter, kRemovable, {"KELVAROT.IND"}});
  }
  return drives;
}

class ScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTest, FindsExactlyTheMarkedDrivesOfAcceptedTypes) {
  fake::Reset();
  for (const Drive &drive : GetParam().drives) {
    fake::AddDrive(drive.letter, drive.type);
    for (const std::string &file : drive.files) {
      fake::AddFile((std::string(1, drive.letter) + ":\\" + file).c_str(),
                    drive.answer);
    }
  }
  if (GetParam().present) fake::State().present = *GetParam().present;
  EXPECT_EQ(ScanMarkedDrives(), GetParam().expected);
  EXPECT_EQ(fake::State().typeCalls, GetParam().typeCalls);
  EXPECT_EQ(fake::State().strayCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drives, ScanTest,
    ::testing::Values(
        // The present-drive query answers none, as when it fails: a marked
        // drive it does not report is never looked at.
        ScanCase{"NoDrivesPresent",
                 {{'F', kRemovable, {"KELVAROT.IND"}}},
                 0,
                 0,
                 DriveMask{0}},
        ScanCase{"RemovableWithFirstMarker",
                 {{'F', kRemovable, {"KELVAROT.IND"}}},
                 Bit('F'),
                 1},
        ScanCase{"FixedWithSecondMarker",
                 {{'G', kFixed, {"VORNCF.IND"}}},
                 Bit('G'),
                 1},
        ScanCase{"BothMarkersSetTheBitOnce",
                 {{'H', kRemovable, {"KELVAROT.IND", "VORNCF.IND"}}},
                 Bit('H'),
                 1},
        ScanCase{"RemovableWithoutMarker",
                 {{'F', kRemovable, {"README.TXT", "KELVAROT.TXT"}}},
                 0,
                 1},
        ScanCase{"MarkerOutsideTheRootDoesNotCount",
                 {{'F', kRemovable, {"QX\\KELVAROT.IND"}}},
                 0,
                 1},
        ScanCase{"OnlyAnExistenceAnswerOfOneCounts",
                 {{'F', kRemovable, {"KELVAROT.IND", "VORNCF.IND"}, 0},
                  {'G', kRemovable, {"KELVAROT.IND", "VORNCF.IND"}, 2},
                  {'H', kFixed, {"KELVAROT.IND", "VORNCF.IND"}, -1},
                  {'I', kFixed, {"KELVAROT.IND", "VORNCF.IND"}, 0x7fffffff}},
                 0,
                 4},
        ScanCase{"RefusedTypesEvenWithMarkers",
                 {{'D', kCdRom, {"KELVAROT.IND"}},
                  {'E', kRemote, {"VORNCF.IND"}},
                  {'F', kRamDisk, {"KELVAROT.IND"}},
                  {'G', kNoRoot, {"KELVAROT.IND"}},
                  {'H', kUnknown, {"VORNCF.IND"}},
                  {'I', 7, {"KELVAROT.IND"}}},
                 0,
                 6},
        ScanCase{"FloppyLettersAreNeverFound",
                 {{'A', kRemovable, {"KELVAROT.IND"}},
                  {'B', kFixed, {"VORNCF.IND"}}},
                 0,
                 0},
        ScanCase{"FirstAndLastLetter",
                 {{'C', kFixed, {"VORNCF.IND"}},
                  {'Z', kRemovable, {"KELVAROT.IND"}}},
                 Bit('C') | Bit('Z'),
                 2},
        ScanCase{"MixedSet",
                 {{'C', kFixed, {}},
                  {'D', kCdRom, {"KELVAROT.IND"}},
                  {'E', kRemovable, {"KELVAROT.IND"}},
                  {'F', kRemovable, {}},
                  {'G', kFixed, {"VORNCF.IND"}}},
                 Bit('E') | Bit('G'),
                 5},
        // Every bit, also 26 to 31: nothing past Z: is examined.
        ScanCase{"HighMaskBitsAreNeverExamined",
                 {{'Z', kRemovable, {"KELVAROT.IND"}}},
                 Bit('Z'),
                 24,
                 0xFFFFFFFFu},
        ScanCase{"ResultNeverLeavesBitsTwoToTwentyFive", EveryLetterMarked(),
                 0x03FFFFFCu, 24, 0xFFFFFFFFu}),
    [](const ::testing::TestParamInfo<ScanCase> &info) {
      return info.param.name;
    });

// One present-drive query; one type query per present drive from C: to Z:,
// in ascending order; exactly two existence tests per accepted drive, the
// second also when the first found its marker.
TEST(ScanMarkedDrives, MakesExactlyTheExpectedPlatformCalls) {
  fake::Reset();
  fake::AddDrive('A', kRemovable);
  fake::AddDrive('D', kRemovable);
  fake::AddDrive('E', kCdRom);
  fake::AddDrive('F', kFixed);
  fake::AddFile("D:\\KELVAROT.IND");
  fake::State().present |= DriveMask{1} << 30;

  EXPECT_EQ(ScanMarkedDrives(), Bit('D'));

  const fake::Drives &state = fake::State();
  EXPECT_EQ(state.presentCalls, 1);
  ASSERT_EQ(state.typeCalls, 3);
  EXPECT_STREQ(state.typeQueries[0], "D:\\");
  EXPECT_STREQ(state.typeQueries[1], "E:\\");
  EXPECT_STREQ(state.typeQueries[2], "F:\\");
  ASSERT_EQ(state.existsCalls, 4);
  EXPECT_STREQ(state.existsQueries[0], "D:\\KELVAROT.IND");
  EXPECT_STREQ(state.existsQueries[1], "D:\\VORNCF.IND");
  EXPECT_STREQ(state.existsQueries[2], "F:\\KELVAROT.IND");
  EXPECT_STREQ(state.existsQueries[3], "F:\\VORNCF.IND");
}

TEST(ScanMarkedDrives, KeepsNothingBetweenScans) {
  fake::Reset();
  fake::AddDrive('F', kRemovable);
  fake::AddFile("F:\\VORNCF.IND");
  EXPECT_EQ(ScanMarkedDrives(), Bit('F'));
  fake::RemoveFile("F:\\VORNCF.IND");
  EXPECT_EQ(ScanMarkedDrives(), 0u);
  EXPECT_EQ(fake::State().presentCalls, 2);
  EXPECT_EQ(fake::State().existsCalls, 4);
}

}  // namespace
