// A scripted stand-in for the Windows drive services, with a record of every
// call. It uses fixed storage only, so tests can also count heap use.
#ifndef VORNQX_FAKE_PLATFORM_H
#define VORNQX_FAKE_PLATFORM_H

#include "VornQX.h"

namespace fake {

constexpr int kMaxFiles = 64;
constexpr int kMaxCalls = 128;
constexpr int kPathSize = 32;

struct Drives {
  DriveMask present;  // what the present-drive query answers
  unsigned type[26];  // type code answered for "X:\", by letter A..Z
  char files[kMaxFiles][kPathSize];
  int fileAnswer[kMaxFiles];  // existence answer for each listed path
  int fileCount;

  int presentCalls;
  int typeCalls;
  int existsCalls;
  int strayCalls;  // queries for a path that is not of the form "X:\..."
  char typeQueries[kMaxCalls][kPathSize];
  char existsQueries[kMaxCalls][kPathSize];
};

// The state every platform operation reads and records into.
Drives &State();

// Forgets all drives, files and recorded calls.
void Reset();

// Makes `letter` present with the given type code.
void AddDrive(char letter, unsigned type);

// Makes `path` answer `answer` to the existence test (1: it exists). A new
// path past kMaxFiles, or of kPathSize characters or more, is refused: the
// test fails.
void AddFile(const char *path, int answer = 1);

// Removes `path` again.
void RemoveFile(const char *path);

int TotalCalls();

}  // namespace fake

#endif
