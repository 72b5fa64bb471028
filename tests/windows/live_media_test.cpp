// Media that arrive and leave while one host process polls the DLL. The
// drives come from live.drives; the tests put marker files on them and take
// them away again between calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "VornQX.h"
#include "concurrent_calls.h"
#include "drive_codes.h"

namespace {

using test::Bit;

void PutFile(const char *path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  CloseHandle(file);
}

void TakeFile(const char *path) { ASSERT_TRUE(DeleteFileA(path)) << path; }

std::string List() {
  char list[VORNQX_LIST_SIZE];
  GetQXList(list);
  return list;
}

// D: removable, E: fixed, G: removable, all empty; F: a CD-ROM with a marker,
// which never counts.
TEST(Polling, ReportsMediaAsTheyComeLeaveAndReturn) {
  struct Step {
    const char *put;   // marker file created before the call, or null
    const char *take;  // marker file deleted before the call, or null
    char result;
    DriveMask known;
    const char *list;
  } const steps[] = {
      {nullptr, nullptr, 0, 0, ""},
      {"D:\\KELVAROT.IND", nullptr, 'D', Bit('D'), "D"},
      {nullptr, nullptr, 0, Bit('D'), "D"},
      {"G:\\vorncf.ind", nullptr, 'G', Bit('D') | Bit('G'), "DG"},
      {nullptr, "D:\\KELVAROT.IND", 0, Bit('G'), "G"},
      {"D:\\VORNCF.IND", nullptr, 'D', Bit('D') | Bit('G'), "DG"},
      {"E:\\KELVAROT.IND", "G:\\vorncf.ind", 'E', Bit('D') | Bit('E'), "DE"},
      {"G:\\KELVAROT.IND", nullptr, 'G', Bit('D') | Bit('E') | Bit('G'), "DEG"},
      {nullptr, "D:\\VORNCF.IND", 0, Bit('E') | Bit('G'), "EG"},
      {nullptr, "E:\\KELVAROT.IND", 0, Bit('G'), "G"},
      {nullptr, "G:\\KELVAROT.IND", 0, 0, ""},
  };
  DriveMask known = 0;
  int index = 0;
  for (const Step &step : steps) {
    if (step.put != nullptr) PutFile(step.put);
    if (step.take != nullptr) TakeFile(step.take);
    EXPECT_EQ(FindNewQX(&known), step.result) << "step " << index;
    EXPECT_EQ(known, step.known) << "step " << index;
    EXPECT_EQ(List(), step.list) << "step " << index;
    ++index;
  }
}

TEST(Polling, TwoArrivalsInOneIntervalReportOnlyTheLower) {
  DriveMask known = 0;
  EXPECT_EQ(FindNewQX(&known), 0);
  PutFile("G:\\KELVAROT.IND");
  PutFile("D:\\VORNCF.IND");
  EXPECT_EQ(FindNewQX(&known), 'D');
  EXPECT_EQ(known, Bit('D') | Bit('G'));
  EXPECT_EQ(FindNewQX(&known), 0);  // G: joined silently
  TakeFile("G:\\KELVAROT.IND");
  TakeFile("D:\\VORNCF.IND");
}

// Threads poll at once, each with its own variable, while G:'s marker comes
// and goes.
TEST(Threads, ConcurrentCallsGiveOnlyPossibleAnswers) {
  PutFile("E:\\KELVAROT.IND");
  const test::ConcurrentRun run{16, 8, 200, 'E', 'G'};
  const test::ConcurrentResult result =
      test::RunConcurrentCalls(run, [](bool in) {
        if (in)
          PutFile("G:\\KELVAROT.IND");
        else
          TakeFile("G:\\KELVAROT.IND");
        Sleep(2);
      });
  TakeFile("E:\\KELVAROT.IND");
  EXPECT_EQ(result.impossible, 0);
  // The paced toggles give every poller an arrival of G:.
  EXPECT_GE(result.arrivals, run.findThreads);
  EXPECT_EQ(List(), "");
}

}  // namespace
