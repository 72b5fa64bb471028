#!/usr/bin/env bash
# The emulated root's binds (scripts/root-run) stay inside the command's
# namespace: a command that sees them in place, and starts a daemon in a
# session of its own (as Wine starts its server), leaves none on the host
# while it runs, nor once it has ended, by exiting, by SIGTERM, or by a
# SIGKILL of its process group (as ctest ends a test at its timeout), and
# no process of it, the daemon neither, is left.
# ROOT as scripts/root-run takes it: a folder, or a name in the user's cache.
# usage: wine_root_test.sh ROOT WORK-DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
# shellcheck source=scripts/debian-root
source "$top/scripts/debian-root"
(($# == 2)) || usage
root=$(debian_root_dir "$1")
fresh_folder "$2"
# shellcheck source=tests/common/expect.sh
source "$top/tests/common/expect.sh"
cd "$2"  # inside the project, as root-run wants

mounted() { grep -c " $root/" /proc/self/mounts || true; }
# The command's processes: each sleeps for a time this run alone asks for.
sleep=600.$$
left() { pgrep -c -f -x ".*sleep $sleep" || true; }
# The command starts its daemon, notes the binds it sees, then runs until
# it is ended (or, in the first case, exits 3 once its note is taken).
# shellcheck disable=SC2016  # the inner shell's
inside='setsid sleep "$2" </dev/null >/dev/null 2>&1 &
grep -c -e " /proc " -e " /dev " -e " $0 " /proc/self/mounts >ns.new
test -x "$0/scripts/root-run" && echo project >>ns.new
mv ns.new ns
if [ "$1" = exit ]; then
  while [ -e ns ]; do sleep 0.2; done
  exit 3
fi
exec sleep "$2"'

# Each case: how the command ends, and its exit status.
while read -r ending status; do
  rm -f ns
  # Its own process group, which it leads (setsid forks not in a
  # non-interactive shell's background).
  setsid "$top/scripts/root-run" "$root" sh -c "$inside" "$top" "$ending" "$sleep" &
  group=$!
  for ((i = 0; i < 300; i++)); do [[ -e ns ]] && break; sleep 0.5; done
  expect "$ending: the command sees /proc, /dev and the project bound" \
    "3 project" "$(tr '\n' ' ' <ns 2>/dev/null | sed 's/ $//')"
  expect "$ending: no bind shows on the host while it runs" 0 "$(mounted)"
  expect "$ending: its daemon runs" yes "$( (($(left) > 0)) && echo yes)"
  case $ending in
    exit) rm ns ;;
    term) kill -TERM "$group" ;;
    kill) kill -KILL -- "-$group" ;;
  esac
  rc=0
  wait "$group" || rc=$?
  expect "$ending: the command ends with $status" "$status" "$rc"
  expect "$ending: nothing is left mounted below the root" 0 "$(mounted)"
  expect "$ending: no process of it is left" 0 "$(left)"
done <<'CASES'
exit 3
term 143
kill 137
CASES

finish
