#include "fake_platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "VornQX.h"
#include "drive_platform.h"

namespace fake {

namespace {

Drives g_state;

void Record(char (*log)[kPathSize], int &count, const char *path) {
  if (count < kMaxCalls) std::snprintf(log[count], kPathSize, "%s", path);
  ++count;
}

int LetterIndex(const char *path) {
  if (path[0] < 'A' || path[0] > 'Z' || path[1] != ':' || path[2] != '\\') {
    ++g_state.strayCalls;
    return -1;
  }
  return path[0] - 'A';
}

}  // namespace

Drives &State() { return g_state; }

void Reset() { std::memset(&g_state, 0, sizeof g_state); }

void AddDrive(char letter, unsigned type) {
  g_state.present |= DriveMask{1} << (letter - 'A');
  g_state.type[letter - 'A'] = type;
}

void AddFile(const char *path, int answer) {
  for (int i = 0; i < g_state.fileCount; ++i) {
    if (std::strcmp(g_state.files[i], path) == 0) {
      g_state.fileAnswer[i] = answer;
      return;
    }
  }
  // A file the fake cannot hold would answer wrongly, or overwrite its
  // neighbours: the test that asks for it fails instead.
  if (g_state.fileCount == kMaxFiles) {
    ADD_FAILURE() << "the fake holds at most " << kMaxFiles
                  << " files; not adding " << path;
    return;
  }
  if (std::strlen(path) >= static_cast<size_t>(kPathSize)) {
    ADD_FAILURE() << "the fake holds paths of at most " << kPathSize - 1
                  << " characters; not adding " << path;
    return;
  }
  std::snprintf(g_state.files[g_state.fileCount], kPathSize, "%s", path);
  g_state.fileAnswer[g_state.fileCount] = answer;
  ++g_state.fileCount;
}

void RemoveFile(const char *path) {
  for (int i = 0; i < g_state.fileCount; ++i) {
    if (std::strcmp(g_state.files[i], path) == 0) g_state.fileAnswer[i] = 0;
  }
}

int TotalCalls() {
  return g_state.presentCalls + g_state.typeCalls + g_state.existsCalls;
}

}  // namespace fake

namespace vornqx {

DriveMask PlatformLogicalDrives() {
  ++fake::g_state.presentCalls;
  return fake::g_state.present;
}

unsigned PlatformDriveType(const char *root) {
  fake::Record(fake::g_state.typeQueries, fake::g_state.typeCalls, root);
  const int index = fake::LetterIndex(root);
  return index < 0 ? 0 : fake::g_state.type[index];
}

int PlatformPathExists(const char *path) {
  fake::Record(fake::g_state.existsQueries, fake::g_state.existsCalls, path);
  fake::LetterIndex(path);
  for (int i = 0; i < fake::g_state.fileCount; ++i) {
    if (std::strcmp(fake::g_state.files[i], path) == 0) {
      return fake::g_state.fileAnswer[i];
    }
  }
  return 0;
}

}  // namespace vornqx
