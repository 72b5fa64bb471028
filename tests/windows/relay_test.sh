#!/usr/bin/env bash
# Under WINEDEBUG=+relay, every call into Wine's DLLs is logged with its
# return address (varargs functions such as _snprintf excepted), and so is
# every call of a DLL's entry. Loading VornQX.dll, a thread's start and end,
# and unloading must call its entry once each and make no call from inside
# the DLL's image; one GetQXList call makes only the scan's calls.
# Run by scripts/wine-drives, in the folder of relay_probe.exe.
# usage: relay_test.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
(($# == 0)) || usage
# shellcheck source=tests/common/expect.sh
source "$top/tests/common/expect.sh"

# inside MODE: runs relay_probe MODE and prints, one a line, the function
# of every call whose return address lies within the DLL's image.
inside() {
  WINEDEBUG=+relay wine relay_probe.exe "$1" >probe.txt 2>relay.txt ||
    echo "relay_probe $1 failed with exit $?"
  tr -d '\r' <probe.txt
  local first end
  read -r _ first end < <(grep '^image ' probe.txt | tr -d '\r')
  sed -n 's/.*:Call \([A-Za-z0-9_]*\)\.\([A-Za-z0-9_]*\)(.*) ret=\([0-9a-f]*\)$/\2 \3/p' \
    relay.txt | while read -r function ret; do
    ((16#$ret >= 16#$first && 16#$ret < 16#$end)) && echo "$function"
  done
  return 0
}

calls=$(inside lifecycle | grep -v '^image ' | tr '\n' ' ' || true)
# The loader's calls of the DLL's entry show that the relay logged the
# lifecycle at all: without them, no call from the DLL would prove nothing.
entries=$(sed -n 's/.*:Call PE DLL (.*"VornQX\.dll",reason=\([A-Z_]*\),.*/\1/ip' relay.txt |
  tr '\n' ' ')
expect "the relay logged the entry for the load, the thread's start and end, the unload" \
  "PROCESS_ATTACH THREAD_ATTACH THREAD_DETACH PROCESS_DETACH " "$entries"
expect "load, thread attach and detach, unload: no call from the DLL" "" "$calls"

output=$(inside call)
expect "GetQXList gives the expected list" "list ${VORNQX_EXPECTED:--}" \
  "$(grep '^list ' <<<"$output")"
functions=$(grep -v -e '^image ' -e '^list ' <<<"$output" | sort -u | tr '\n' ' ')
expect "GetQXList calls the drive services only" \
  "GetDriveTypeA GetLogicalDrives PathFileExistsA " "$functions"
expect "one present-drive query" 1 "$(grep -c '^GetLogicalDrives$' <<<"$output")"

# The session's services started under +relay too; arm64 Wine's never end
# then (under emulation they spin), so end them rather than wait, if any
# are left.
wineserver -k 2>/dev/null || true
finish
