# shellcheck shell=bash
# Sourced by the test scripts: `expect WHAT EXPECTED ACTUAL` prints ok or
# FAIL with both values and counts failures; `finish` exits with 1 if any.
failures=0

expect() {
  if [[ $2 == "$3" ]]; then
    echo "ok: $1"
  else
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

finish() { ((failures == 0)); }
