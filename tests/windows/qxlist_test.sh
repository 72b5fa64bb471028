#!/usr/bin/env bash
# qxlist's modes, output and exit codes, run by scripts/wine-drives with the
# drives of qxlist.drives; media arrive and leave through MEDIA_DIR.
set -euo pipefail
failures=0

# run ARGS...: sets out, err and rc from one qxlist run.
run() {
  rc=0
  wine qxlist.exe "$@" >out.txt 2>err.txt || rc=$?
  out=$(tr -d '\r' <out.txt)
  err=$(tr -d '\r' <err.txt)
}

check() {  # check WHAT CONDITION...
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAIL: $what (rc $rc)"
    printf '  stdout: %s\n  stderr: %s\n' "$out" "$err"
    failures=$((failures + 1))
  fi
}

later() {  # later SECONDS COMMAND...: runs COMMAND in the background
  local delay=$1
  shift
  (sleep "$delay" && "$@") &
}

wineserver -p  # keep one Wine session, so that each run starts quickly

run
check "lists F: and G:" test "$rc:$out" == "0:F:
G:"

parked=$MEDIA_DIR/../parked  # on no drive
mkdir -p "$parked"
mv "$MEDIA_DIR/f/KELVAROT.IND" "$MEDIA_DIR/g/VORNCF.IND" "$parked/"
run
check "no medium: empty stdout, message, exit 1" \
  test "$rc:$out:$err" == "1::no QX medium found"
mv "$parked/KELVAROT.IND" "$MEDIA_DIR/f/"
mv "$parked/VORNCF.IND" "$MEDIA_DIR/g/"

run --next --timeout 1 --interval 50
check "--next times out with exit 1" test "$rc:$out" == "1:" -a -n "$err"

# The changes come late enough for qxlist to have taken its first look even
# on a slow, busy machine.
later 5 touch "$MEDIA_DIR/i/VORNCF.IND"
run --next --timeout 30 --interval 100
wait
check "--next reports the medium that arrives" test "$rc:$out" == "0:I:"
rm "$MEDIA_DIR/i/VORNCF.IND"

# F: leaves and returns; then, within one interval, G: leaves as I: arrives.
later 4 rm "$MEDIA_DIR/f/KELVAROT.IND"
later 7 touch "$MEDIA_DIR/f/KELVAROT.IND"
later 10 sh -c "rm '$MEDIA_DIR/g/VORNCF.IND'; touch '$MEDIA_DIR/i/KELVAROT.IND'"
run --watch --interval 200 --for 13
wait
events=$(sed -E 's/^[0-9]{2}:[0-9]{2}:[0-9]{2} //' <<<"$out")
check "--watch reports each change with its time" \
  test "$rc:$events" == "0:F: removed
F: arrived
G: removed
I: arrived"
check "--watch lines start with the local time" \
  grep -qE '^[0-9]{2}:[0-9]{2}:[0-9]{2} F: removed$' <<<"$out"

run --version
check "--version prints the library's version" \
  test "$rc:$out" == "0:VornQX.dll $VORNQX_VERSION"

run --help
check "--help prints the usage" grep -q '^usage: qxlist' <<<"$out"

# A wait never outlasts the limit, however long the interval.
for limited in "--next --timeout 1" "--watch --for 1"; do
  started=$SECONDS
  # shellcheck disable=SC2086
  run $limited --interval 30000
  check "'$limited' ends on time despite a 30 s interval" \
    test $((SECONDS - started)) -le 6
done

# Each bad command line: exit 2, one line naming what was wrong, a hint.
while IFS='|' read -r bad named; do
  # shellcheck disable=SC2086
  run $bad
  check "rejects '$bad', naming $named" test "$rc:$(head -n 1 <<<"$err")" == "2:qxlist: $named"
  check "points '$bad' to --help" test "$(sed -n 2p <<<"$err")" == "Run 'qxlist --help' for the usage."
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
CASES

wineserver -k
((failures == 0))
