// qxlist: lists QX drives, waits for a new one, or watches them come and go.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "VornQX.h"
#include "vornqx_version.h"

namespace {

const char kUsage[] =
    "usage: qxlist                 list the QX drives present now\n"
    "       qxlist --next [--timeout SECONDS] [--interval MS]\n"
    "                              wait until a QX medium arrives and print\n"
    "                              its drive; one there at start arrives when\n"
    "                              it is taken out and put back\n"
    "       qxlist --watch [--for SECONDS] [--interval MS]\n"
    "                              report QX media as they arrive and leave\n"
    "       qxlist --help | -h | /?\n"
    "       qxlist --version\n"
    "Each option at most once. SECONDS from 0, MS from 1 (default %lld),\n"
    "both up to %lld.\n"
    "Exit codes: 0  a QX medium found, or --watch, --help, --version done\n"
    "            1  none found, --next timed out, or no version to read\n"
    "            2  a bad command line\n";

enum class Mode : std::uint8_t { kList, kNext, kWatch, kHelp, kVersion };

constexpr long long kDefaultIntervalMs = 500;
constexpr long long kLargestWhole = 999999999;

struct Options {
  Mode mode = Mode::kList;
  long long intervalMs = kDefaultIntervalMs;
  long long limitMs = -1;  // --timeout or --for; negative: no limit
};

// The options that take a number, and the modes that take them.
struct NumberOption {
  const char *name;
  bool ofNext;
  bool ofWatch;
  long long minimum;
  const char *unit;
  long long Options::*field;
  long long scale;  // from the unit to milliseconds
};

const NumberOption kNumberOptions[] = {
    {"--timeout", true, false, 0, "seconds", &Options::limitMs, 1000},
    {"--for", false, true, 0, "seconds", &Options::limitMs, 1000},
    {"--interval", true, true, 1, "milliseconds", &Options::intervalMs, 1},
};

const NumberOption *FindNumberOption(const char *name) {
  for (const NumberOption &option : kNumberOptions) {
    if (std::strcmp(option.name, name) == 0) return &option;
  }
  return nullptr;
}

// Reports a bad command line in one line, with a hint, for exit code 2;
// `argument` is null when the problem is with `what` itself.
bool Reject(const char *what, const char *argument, const char *problem) {
  if (argument != nullptr)
    std::fprintf(stderr, "qxlist: %s: '%s' %s\n", what, argument, problem);
  else
    std::fprintf(stderr, "qxlist: %s %s\n", what, problem);
  std::fprintf(stderr, "Run 'qxlist --help' for the usage.\n");
  return false;
}

enum class Whole : std::uint8_t { kFits, kNotWhole, kTooLarge };

// Decimal digits and nothing else (no sign, no space), up to kLargestWhole.
Whole ParseWhole(const char *text, long long *value) {
  if (*text == '\0') return Whole::kNotWhole;
  long long parsed = 0;
  for (const char *digit = text; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return Whole::kNotWhole;
    // Stops growing past the limit, so that no number of digits overflows.
    if (parsed <= kLargestWhole) parsed = parsed * 10 + (*digit - '0');
  }
  if (parsed > kLargestWhole) return Whole::kTooLarge;
  *value = parsed;
  return Whole::kFits;
}

bool IsHelp(const char *argument) {
  return std::strcmp(argument, "--help") == 0 ||
         std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "/?") == 0;
}

// An option before any mode: says which mode it belongs to.
bool RejectModeless(const NumberOption &option) {
  const char *modes = !option.ofWatch  ? "is an option of --next"
                      : !option.ofNext ? "is an option of --watch"
                                       : "is an option of --next or --watch";
  char problem[64];
  std::snprintf(problem, sizeof problem, "%s, which must come first", modes);
  return Reject(option.name, nullptr, problem);
}

bool ParseValue(const NumberOption &option, const char *text,
                Options *options) {
  long long value = 0;
  const Whole whole = ParseWhole(text, &value);
  if (whole == Whole::kFits && value >= option.minimum) {
    options->*option.field = value * option.scale;
    return true;
  }
  char problem[64];
  if (whole == Whole::kTooLarge) {
    std::snprintf(problem, sizeof problem, "is more than the limit of %lld %s",
                  kLargestWhole, option.unit);
  } else if (option.minimum > 0) {
    std::snprintf(problem, sizeof problem,
                  "is not a whole number of %s from %lld", option.unit,
                  option.minimum);
  } else {
    std::snprintf(problem, sizeof problem, "is not a whole number of %s",
                  option.unit);
  }
  return Reject(option.name, text, problem);
}

bool ParseArguments(int argc, char **argv, Options *options) {
  if (argc < 2) return true;
  const char *mode = argv[1];
  if (IsHelp(mode) || std::strcmp(mode, "--version") == 0) {
    options->mode = IsHelp(mode) ? Mode::kHelp : Mode::kVersion;
    return argc == 2 || Reject(mode, argv[2], "is not expected after it");
  }
  if (std::strcmp(mode, "--next") == 0) {
    options->mode = Mode::kNext;
  } else if (std::strcmp(mode, "--watch") == 0) {
    options->mode = Mode::kWatch;
  } else if (const NumberOption *option = FindNumberOption(mode)) {
    return RejectModeless(*option);
  } else {
    return Reject("argument", mode, "is not a mode (see the usage)");
  }
  const bool next = options->mode == Mode::kNext;
  bool given[std::size(kNumberOptions)] = {};
  for (int i = 2; i < argc; i += 2) {
    const char *name = argv[i];
    const NumberOption *option = FindNumberOption(name);
    if (option == nullptr || !(next ? option->ofNext : option->ofWatch)) {
      return Reject(mode, name, "is not an option of this mode");
    }
    bool &seen = given[option - kNumberOptions];
    if (seen) return Reject(name, nullptr, "is given more than once");
    seen = true;
    if (i + 1 >= argc) return Reject(name, nullptr, "needs a value");
    if (!ParseValue(*option, argv[i + 1], options)) return false;
  }
  return true;
}

// Waits one interval, or less when the --timeout or --for limit ends sooner;
// false once the limit has run out.
bool WaitInTime(const Options &options, ULONGLONG start) {
  auto wait = static_cast<DWORD>(options.intervalMs);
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
  const long long seconds = options.limitMs / 1000;
  std::fprintf(stderr, "no new QX medium within %lld second%s\n", seconds,
               seconds == 1 ? "" : "s");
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
  // No "There is no disk in the drive" box: without this, a look at an empty
  // removable drive (a card reader's slot) can block the poll until someone
  // clicks. The library leaves the process's error mode to its host.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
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
      std::printf(kUsage, kDefaultIntervalMs, kLargestWhole);
      return 0;
    case Mode::kVersion:
      return Version();
  }
  return 2;
}
