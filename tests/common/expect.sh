# shellcheck shell=bash
# Sourced by the test scripts: `expect WHAT EXPECTED ACTUAL` prints ok or
# FAIL with both values, `fail WHAT` prints FAIL, both count failures;
# `finish` exits with 1 if any. `skipped WHY` says that a part cannot run
# here, and notes it in VORNQX_SKIPPED_PARTS when that names a file (where
# a release test's NAME.all_parts reads it: tests/release/CMakeLists.txt).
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

skipped() {
  echo "skipped: $*"
  [[ -z ${VORNQX_SKIPPED_PARTS:-} ]] || echo "skipped: $*" >>"$VORNQX_SKIPPED_PARTS"
}
