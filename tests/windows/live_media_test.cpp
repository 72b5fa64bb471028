// Media that arrive and leave while one host process polls the DLL: each
// arrival is reported once, by the poll after it, a medium that leaves and
// returns is reported again, of two arrivals in one interval only the lower
// is reported (the other joins the mask silently), and calls on many
// threads give only answers some moment allows.
// The drives come from live.drives; the tests put marker files on them and
// take them away again between calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    std::vector<const char *> put;   // marker files created before the call
    std::vector<const char *> take;  // marker files deleted before the call
    char result;
    DriveMask known;
    const char *list;
  } const steps[] = {
      {{}, {}, 0, 0, ""},
      {{"D:\\KELVAROT.IND"}, {}, 'D', Bit('D'), "D"},
      {{}, {}, 0, Bit('D'), "D"},
      {{"G:\\vorncf.ind"}, {}, 'G', Bit('D') | Bit('G'), "DG"},
      {{}, {"D:\\KELVAROT.IND"}, 0, Bit('G'), "G"},
      {{"D:\\VORNCF.IND"}, {}, 'D', Bit('D') | Bit('G'), "DG"},
      {{"E:\\KELVAROT.IND"},
       {"G:\\vorncf.ind"},
       'E',
       Bit('D') | Bit('E'),
       "DE"},
      {{"G:\\KELVAROT.IND"}, {}, 'G', Bit('D') | Bit('E') | Bit('G'), "DEG"},
      {{}, {"D:\\VORNCF.IND"}, 0, Bit('E') | Bit('G'), "EG"},
      {{}, {"E:\\KELVAROT.IND"}, 0, Bit('G'), "G"},
      {{}, {"G:\\KELVAROT.IND"}, 0, 0, ""},
      // Two arrivals in one interval: only the lower is reported, and G:
      // joins silently.
      {{"G:\\KELVAROT.IND", "D:\\VORNCF.IND"},
       {},
       'D',
       Bit('D') | Bit('G'),
       "DG"},
      {{}, {}, 0, Bit('D') | Bit('G'), "DG"},
      {{}, {"G:\\KELVAROT.IND", "D:\\VORNCF.IND"}, 0, 0, ""},
  };
  DriveMask known = 0;
  int index = 0;
  for (const Step &step : steps) {
    for (const char *path : step.put) PutFile(path);
    for (const char *path : step.take) TakeFile(path);
    EXPECT_EQ(FindNewQX(&known), step.result) << "step " << index;
    EXPECT_EQ(known, step.known) << "step " << index;
    EXPECT_EQ(List(), step.list) << "step " << index;
    ++index;
  }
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
