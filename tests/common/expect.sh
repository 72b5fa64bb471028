# shellcheck shell=bash
# Sourced by the test scripts: `expect WHAT EXPECTED ACTUAL` prints ok or
# FAIL with both values, `fail WHAT` prints FAIL, both count failures;
# `finish` exits with 1 if any.
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

expect() {
  if [[ $2 == "$3" ]]; then
    echo "ok: $1"
  else
    fail "$(printf '%s\n  expected: %s\n  actual:   %s' "$1" "$2" "$3")"
  fi
}

finish() { ((failures == 0)); }
