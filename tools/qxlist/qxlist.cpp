// qxlist: lists QX drives, waits for a new one, or watches them come and go.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "VornQX.h"
#include "vornqx_version.h"

namespace {

const char kUsage[] =
    "usage: qxlist                 list the QX drives present now\n"
    "       qxlist --next [--timeout SECONDS] [--interval MS]\n"
    "                              wait for a QX medium that was not there\n"
    "       qxlist --watch [--for SECONDS] [--interval MS]\n"
    "                              report QX media as they arrive and leave\n"
    "       qxlist --help | --version\n";

enum class Mode : std::uint8_t { kList, kNext, kWatch, kHelp, kVersion };

struct Options {
  Mode mode = Mode::kList;
  DWORD intervalMs = 500;
  long long limitMs = -1;  // --timeout or --for; negative: no limit
};

// Reports a bad command line in one line, with a hint, for exit code 2;
// `argument` is null when the problem is a missing one.
bool Reject(const char *what, const char *argument, const char *problem) {
  if (argument != nullptr)
    std::fprintf(stderr, "qxlist: %s: '%s' %s\n", what, argument, problem);
  else
    std::fprintf(stderr, "qxlist: %s %s\n", what, problem);
  std::fprintf(stderr, "Run 'qxlist --help' for the usage.\n");
  return false;
}

// A whole number from `minimum` to 999999999, and nothing else.
bool ParseWhole(const char *text, long long minimum, long long *value) {
  char *end = nullptr;
  const long long parsed = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || *text == '-' || *text == '+' ||
      parsed < minimum || parsed > 999999999) {
    return false;
  }
  *value = parsed;
  return true;
}

bool ParseArguments(int argc, char **argv, Options *options) {
  int i = 1;
  if (i < argc) {
    const char *mode = argv[i];
    if (std::strcmp(mode, "--next") == 0) {
      options->mode = Mode::kNext;
    } else if (std::strcmp(mode, "--watch") == 0) {
      options->mode = Mode::kWatch;
    } else if (std::strcmp(mode, "--help") == 0 ||
               std::strcmp(mode, "--version") == 0) {
      options->mode = mode[2] == 'h' ? Mode::kHelp : Mode::kVersion;
      return argc == 2 || Reject(mode, argv[2], "is not expected after it");
    } else {
      return Reject("argument", mode, "is not a mode (see the usage)");
    }
    ++i;
  }
  const char *limitName = options->mode == Mode::kNext ? "--timeout" : "--for";
  for (; i < argc; i += 2) {
    const char *name = argv[i];
    const bool interval = std::strcmp(name, "--interval") == 0;
    if (!interval && std::strcmp(name, limitName) != 0) {
      return Reject(argv[1], name, "is not an option of this mode");
    }
    if (i + 1 >= argc) return Reject(name, nullptr, "needs a value");
    long long value = 0;
    if (interval) {
      if (!ParseWhole(argv[i + 1], 1, &value)) {
        return Reject(name, argv[i + 1],
                      "is not a whole number of milliseconds from 1");
      }
      options->intervalMs = static_cast<DWORD>(value);
    } else {
      if (!ParseWhole(argv[i + 1], 0, &value)) {
        return Reject(name, argv[i + 1], "is not a whole number of seconds");
      }
      options->limitMs = value * 1000;
    }
  }
  return true;
}

// Waits one interval, or less when the --timeout or --for limit ends sooner;
// false once the limit has run out.
bool WaitInTime(const Options &options, ULONGLONG start) {
  DWORD wait = options.intervalMs;
  if (options.limitMs >= 0) {
    const ULONGLONG elapsed = GetTickCount64() - start;
    const auto limit = static_cast<ULONGLONG>(options.limitMs);
    if (elapsed >= limit) return false;
    if (limit - elapsed < wait) wait = static_cast<DWORD>(limit - elapsed);
  }
  Sleep(wait);
  return true;
}

int List() {
  char list[VORNQX_LIST_SIZE];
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
  while (WaitInTime(options, start)) {
    const char letter = FindNewQX(&known);
    if (letter != 0) {
      std::printf("%c:\n", letter);
      return 0;
    }
  }
  std::fprintf(stderr, "no new QX medium within %lld seconds\n",
               options.limitMs / 1000);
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
  char before[VORNQX_LIST_SIZE];
  char now[VORNQX_LIST_SIZE];
  GetQXList(before);
  const ULONGLONG start = GetTickCount64();
  while (WaitInTime(options, start)) {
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
  const bool named =
      dll != nullptr && GetModuleFileNameA(dll, path, sizeof path) != 0;
  const DWORD size = named ? GetFileVersionInfoSizeA(path, &ignored) : 0;
  if (size == 0) {
    std::fprintf(stderr, "qxlist: cannot read the version of VornQX.dll\n");
    return 1;
  }
  void *info = std::malloc(size);
  void *value = nullptr;
  UINT length = 0;
  const bool ok =
      info != nullptr && GetFileVersionInfoA(path, 0, size, info) &&
      VerQueryValueA(info,
                     "\\StringFileInfo\\" VORNQX_VERSION_BLOCK "\\FileVersion",
                     &value, &length) &&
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
  if (!ParseArguments(argc, argv, &options)) return 2;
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
