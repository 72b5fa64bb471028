#!/usr/bin/env bash
# The emulated root's binds (scripts/arm64-run) stay inside the command's
# namespace: a command that sees them in place leaves none on the host
# while it runs, nor once it has ended, by exiting, by SIGTERM, or by a
# SIGKILL of its process group (as ctest ends a test at its timeout), and
# no process is left in its mount namespace.
# usage: wine_root_test.sh ROOT WORK-DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
(($# == 2)) || usage
root=$(realpath "$1")
fresh_folder "$2"
# shellcheck source=tests/common/expect.sh
source "$top/tests/common/expect.sh"
cd "$2"  # inside the project, as arm64-run wants

mounted() { grep -c " $root/" /proc/self/mounts || true; }
# The command notes its mount namespace and the binds it sees, then runs
# until it is ended (or exits 3 on its own, in the first case).
# shellcheck disable=SC2016  # the inner shell's
inside='readlink /proc/self/ns/mnt >ns.new
grep -c -e " /proc " -e " /dev " -e " $0 " /proc/self/mounts >>ns.new
test -x "$0/scripts/arm64-run" && echo project >>ns.new
mv ns.new ns
[ "$1" = exit ] && exit 3
exec sleep 600'

# Each case: how the command ends, and its exit status.
while read -r ending status; do
  rm -f ns
  # Its own process group, which it leads (setsid forks not in a
  # non-interactive shell's background).
  setsid "$top/scripts/arm64-run" "$root" sh -c "$inside" "$top" "$ending" &
  group=$!
  for ((i = 0; i < 300; i++)); do [[ -e ns ]] && break; sleep 0.5; done
  expect "$ending: the command sees /proc, /dev and the project bound" \
    "3 project" "$(sed -n '2,3p' ns 2>/dev/null | tr '\n' ' ' | sed 's/ $//')"
  expect "$ending: no bind shows on the host while it runs" 0 "$(mounted)"
  case $ending in
    term) kill -TERM "$group" ;;
    kill) kill -KILL -- "-$group" ;;
  esac
  rc=0
  wait "$group" || rc=$?
  expect "$ending: the command ends with $status" "$status" "$rc"
  expect "$ending: nothing is left mounted below the root" 0 "$(mounted)"
  namespace=$(head -n 1 ns 2>/dev/null || echo none)
  left=$(for ns in /proc/[0-9]*/ns/mnt; do readlink "$ns" 2>/dev/null || true; done |
    grep -c -x -F "$namespace" || true)
  expect "$ending: no process is left in its mount namespace" 0 "$left"
done <<'CASES'
exit 3
term 143
kill 137
CASES

finish
