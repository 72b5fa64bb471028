#!/usr/bin/env bash
# qxlist's modes, output and exit codes, run by scripts/wine-drives with the
# drives of qxlist.drives; media arrive and leave through MEDIA_DIR.
# usage: qxlist_test.sh (run by scripts/wine-drives)
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/arguments
source "$here/../../scripts/arguments"
(($# == 0)) || usage
# shellcheck source=tests/common/expect.sh
source "$here/../common/expect.sh"
# shellcheck source=tests/release/readme_snippets.sh
source "$here/../release/readme_snippets.sh"

# run ARGS...: sets out, err and rc from one qxlist run.
run() {
  rc=0
  wine qxlist.exe "$@" >out.txt 2>err.txt || rc=$?
  out=$(tr -d '\r' <out.txt)
  err=$(tr -d '\r' <err.txt)
}

micros() { echo "${EPOCHREALTIME/[.,]/}"; }  # the time, in microseconds

later() {  # later SECONDS COMMAND...: runs COMMAND in the background
  local delay=$1
  shift
  (sleep "$delay" && "$@") &
}

wineserver -p  # keep one Wine session, so that each run starts quickly

run
expect "lists F: and G:" "0:F:
G:" "$rc:$out"

parked=$MEDIA_DIR/../parked  # on no drive
mkdir -p "$parked"
mv "$MEDIA_DIR/f/KELVAROT.IND" "$MEDIA_DIR/g/VORNCF.IND" "$parked/"
started=$(micros)
run
# What a run takes here, once the session's first one has started it: an
# emulated machine under load takes seconds. The media change PACE apart,
# late enough for qxlist to have taken its first look, and the bounds on
# time allow for it. Read in microseconds: $SECONDS counts whole seconds of
# the clock, so a run of 0.9 s can read as 0.
took=$(($(micros) - started))
pace=$(((2 * took + 999999) / 1000000 + 4))
echo "a run takes $((took / 1000)) ms here: the media change $pace s apart"
expect "no medium: empty stdout, message, exit 1" "1::no QX medium found" \
  "$rc:$out:$err"
mv "$parked/KELVAROT.IND" "$MEDIA_DIR/f/"
mv "$parked/VORNCF.IND" "$MEDIA_DIR/g/"

run --next --timeout 1 --interval 50
expect "--next times out with exit 1" "1:" "$rc:$out"
[[ -n $err ]] || fail "--next says that it timed out"
expect "--next names its limit in the singular" \
  "no new QX medium within 1 second" "$err"

# Other limits in the plural, with the largest interval there is.
for seconds in 0 2; do
  run --next --timeout "$seconds" --interval 999999999
  expect "--next times out after $seconds seconds" \
    "1::no new QX medium within $seconds seconds" "$rc:$out:$err"
done

later "$pace" touch "$MEDIA_DIR/i/VORNCF.IND"
run --next --timeout $((3 * pace + 20)) --interval 100
wait
expect "--next reports the medium that arrives" "0:I:" "$rc:$out"
rm "$MEDIA_DIR/i/VORNCF.IND"

# G: is there at start, leaves and comes back; F: stays all along.
later "$pace" rm "$MEDIA_DIR/g/VORNCF.IND"
later $((2 * pace)) touch "$MEDIA_DIR/g/VORNCF.IND"
run --next --timeout $((3 * pace + 20)) --interval 100
wait
expect "--next reports a medium of the start that comes back" "0:G:" \
  "$rc:$out"

# F: leaves and returns; then, within one interval, G: leaves as I: arrives.
# A poll looks at the letters one by one, so one that runs while G: leaves
# and I: arrives may see I: before G: has gone: those two may come in either
# order, each once.
later "$pace" rm "$MEDIA_DIR/f/KELVAROT.IND"
later $((2 * pace)) touch "$MEDIA_DIR/f/KELVAROT.IND"
later $((3 * pace)) sh -c "rm '$MEDIA_DIR/g/VORNCF.IND'; touch '$MEDIA_DIR/i/KELVAROT.IND'"
run --watch --interval 200 --for $((4 * pace))
wait
events=$(sed -E 's/^[0-9]{2}:[0-9]{2}:[0-9]{2} //' <<<"$out")
events=$(head -n 2 <<<"$events"; tail -n +3 <<<"$events" | LC_ALL=C sort)
expect "--watch reports each change with its time" "0:F: removed
F: arrived
G: removed
I: arrived" "$rc:$events"
grep -qE '^[0-9]{2}:[0-9]{2}:[0-9]{2} F: removed$' <<<"$out" ||
  fail "--watch lines start with the local time: $out"

run --version
expect "--version prints the library's version" \
  "0:VornQX.dll $("$(dirname "$0")/../../scripts/version")" "$rc:$out"

run --help
grep -q '^usage: qxlist' <<<"$out" || fail "--help prints the usage: $out"
usage=$out
for help in --help -h '/?'; do
  run "$help"
  expect "'$help' prints the usage, exit 0" "0:$usage" "$rc:$out"
done

# The usage is written once, in qxlist; the user's README quotes what it
# prints, in the fenced block after its marker line.
readme_snippets "$here/../../package/README.md" readme quote
quoted=$(cat readme/qxlist-help 2>/dev/null) || true
expect "package/README.md quotes qxlist --help as qxlist prints it" "$usage" "$quoted"
while IFS='|' read -r code meaning; do
  grep -qE "^ *(Exit codes: )?$code  .*$meaning" <<<"$usage" ||
    fail "--help gives exit code $code for '$meaning': $usage"
done <<'CODES'
0|a QX medium found
1|none found, --next timed out
2|a bad command line
CODES

# A host sets its error mode before its first look at the drives: on
# Windows, an empty removable drive would otherwise raise a box and block the
# poll. The relay trace shows each call with its arguments and thread.
WINEDEBUG=+relay wine qxlist.exe >/dev/null 2>relay.txt || true
calls=$(sed -n 's/^\([0-9a-f]*\):Call [A-Za-z0-9_]*\.\(SetErrorMode(00008001)\|GetLogicalDrives()\).*/\1 \2/p' \
  relay.txt | head -n 2)
thread=${calls%% *}
expect "SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX) comes first" \
  "$thread SetErrorMode(00008001)
$thread GetLogicalDrives()" "$calls"

# A wait never outlasts the limit, however long the interval.
for limited in "--next --timeout 1" "--watch --for 1"; do
  started=$(micros)
  # shellcheck disable=SC2086
  run $limited --interval 30000
  elapsed=$(($(micros) - started))
  ((elapsed <= 2 * took + 6000000)) ||
    fail "'$limited' ends on time despite a 30 s interval: $((elapsed / 1000)) ms"
done

# Each bad command line: exit 2, one line naming what was wrong, a hint.
while IFS='|' read -r bad named; do
  read -ra words <<<"$bad"  # split, but never globbed (/?)
  run "${words[@]}"
  expect "rejects '$bad', naming $named" "2:qxlist: $named" \
    "$rc:$(head -n 1 <<<"$err")"
  expect "points '$bad' to --help" "Run 'qxlist --help' for the usage." \
    "$(sed -n 2p <<<"$err")"
done <<'CASES'
--bogus|argument: '--bogus' is not a mode (see the usage)
--next --interval|--interval needs a value
--next --interval 0|--interval: '0' is not a whole number of milliseconds from 1
--watch --interval abc|--interval: 'abc' is not a whole number of milliseconds from 1
--next --timeout -1|--timeout: '-1' is not a whole number of seconds
--next --timeout 1.5|--timeout: '1.5' is not a whole number of seconds
--next --for 3|--next: '--for' is not an option of this mode
--watch --timeout 3|--watch: '--timeout' is not an option of this mode
--next --watch|--next: '--watch' is not an option of this mode
--help extra|--help: 'extra' is not expected after it
list|argument: 'list' is not a mode (see the usage)
--next --timeout 99999999999|--timeout: '99999999999' is more than the limit of 999999999 seconds
--watch --for 1000000000|--for: '1000000000' is more than the limit of 999999999 seconds
--next --interval 184467440737095516160|--interval: '184467440737095516160' is more than the limit of 999999999 milliseconds
--next --timeout +5|--timeout: '+5' is not a whole number of seconds
--timeout abc|--timeout is an option of --next, which must come first
--for 3|--for is an option of --watch, which must come first
--interval 100|--interval is an option of --next or --watch, which must come first
--next --timeout 1 --timeout 2|--timeout is given more than once
--next --interval 5 --interval 6|--interval is given more than once
--watch --for 1 --interval 5 --for 1|--for is given more than once
-h extra|-h: 'extra' is not expected after it
/? extra|/?: 'extra' is not expected after it
CASES

wineserver -k
finish
