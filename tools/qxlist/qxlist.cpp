// qxlist: lists QX drives, waits for a new one, or watches them come and go.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "VornQX.h"

namespace {

const char kUsage[] =
    "usage: qxlist                 list the QX drives present now\n"
    "       qxlist --next [--timeout SECONDS] [--interval MS]\n"
    "                              wait for a QX medium that was not there\n"
    "       qxlist --watch [--for SECONDS] [--interval MS]\n"
    "                              report QX media as they arrive and leave\n"
    "       qxlist --help | --version\n";

enum class Mode { kList, kNext, kWatch, kHelp, kVersion };

struct Options {
  Mode mode = Mode::kList;
  DWORD intervalMs = 500;
  double seconds = -1;  // --timeout or --for; negative: no limit
};

bool ParseNumber(const char *text, double minimum, double *value) {
  char *end = nullptr;
  *value = std::strtod(text, &end);
  return end != text && *end == '\0' && *value >= minimum && *value < 1e9;
}

bool ParseArguments(int argc, char **argv, Options *options) {
  int i = 1;
  if (i < argc) {
    const char *mode = argv[i];
    if (std::strcmp(mode, "--next") == 0) {
      options->mode = Mode::kNext;
    } else if (std::strcmp(mode, "--watch") == 0) {
      options->mode = Mode::kWatch;
    } else if (std::strcmp(mode, "--help") == 0 && argc == 2) {
      options->mode = Mode::kHelp;
      return true;
    } else if (std::strcmp(mode, "--version") == 0 && argc == 2) {
      options->mode = Mode::kVersion;
      return true;
    } else {
      return false;
    }
    ++i;
  }
  const char *limitName = options->mode == Mode::kNext ? "--timeout" : "--for";
  for (; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    double value = 0;
    if (std::strcmp(argv[i], "--interval") == 0) {
      if (!ParseNumber(argv[i + 1], 1, &value)) return false;
      options->intervalMs = static_cast<DWORD>(value);
    } else if (std::strcmp(argv[i], limitName) == 0) {
      if (!ParseNumber(argv[i + 1], 0, &value)) return false;
      options->seconds = value;
    } else {
      return false;
    }
  }
  return true;
}

// True while the --timeout or --for limit has not run out.
bool InTime(const Options &options, ULONGLONG start) {
  return options.seconds < 0 || static_cast<double>(GetTickCount64() - start) <
                                    options.seconds * 1000.0;
}

int List() {
  char list[32];
  GetQXList(list);
  if (list[0] == '\0') {
    std::fprintf(stderr, "no QX medium found\n");
    return 1;
  }
  for (const char *p = list; *p != '\0'; ++p) std::printf("%c:\n", *p);
  return 0;
}

int Next(const Options &options) {
  DriveMask known = 0;
  FindNewQX(&known);  // what is there at start is not new
  const ULONGLONG start = GetTickCount64();
  while (InTime(options, start)) {
    Sleep(options.intervalMs);
    const char letter = FindNewQX(&known);
    if (letter != 0) {
      std::printf("%c:\n", letter);
      return 0;
    }
  }
  std::fprintf(stderr, "no new QX medium within %g seconds\n", options.seconds);
  return 1;
}

void Report(char letter, const char *what) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  std::printf("%02u:%02u:%02u %c: %s\n", now.wHour, now.wMinute, now.wSecond,
              letter, what);
  std::fflush(stdout);
}

// Compares whole lists rather than asking FindNewQX, which names only the
// lowest newcomer of a poll and no departures.
int Watch(const Options &options) {
  char before[32];
  char now[32];
  GetQXList(before);
  const ULONGLONG start = GetTickCount64();
  while (InTime(options, start)) {
    Sleep(options.intervalMs);
    GetQXList(now);
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
      const bool was = std::strchr(before, letter) != nullptr;
      const bool is = std::strchr(now, letter) != nullptr;
      if (was && !is) Report(letter, "removed");
      if (is && !was) Report(letter, "arrived");
    }
    std::memcpy(before, now, sizeof before);
  }
  return 0;
}

int Version() {
  char path[MAX_PATH];
  HMODULE dll = GetModuleHandleA("VornQX.dll");
  DWORD ignored = 0;
  DWORD size = 0;
  if (dll == nullptr || GetModuleFileNameA(dll, path, sizeof path) == 0 ||
      (size = GetFileVersionInfoSizeA(path, &ignored)) == 0) {
    std::fprintf(stderr, "qxlist: cannot read the version of VornQX.dll\n");
    return 1;
  }
  void *info = std::malloc(size);
  void *value = nullptr;
  UINT length = 0;
  const bool ok =
      info != nullptr && GetFileVersionInfoA(path, 0, size, info) &&
      VerQueryValueA(info, "\\StringFileInfo\\000004b0\\FileVersion", &value,
                     &length) &&
      length > 0;
  if (ok)
    std::printf("VornQX.dll %s\n", static_cast<const char *>(value));
  else
    std::fprintf(stderr, "qxlist: VornQX.dll has no version record\n");
  std::free(info);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  Options options;
  if (!ParseArguments(argc, argv, &options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  switch (options.mode) {
    case Mode::kList:
      return List();
    case Mode::kNext:
      return Next(options);
    case Mode::kWatch:
      return Watch(options);
    case Mode::kHelp:
      std::fputs(kUsage, stdout);
      return 0;
    case Mode::kVersion:
      return Version();
  }
  return 2;
}
