#!/usr/bin/env bash
# The demo's steps at a quick pace, against this build's programs: each step
# passes and shows what it should, and nothing prints an error. Run by
# scripts/wine-drives with the demo's drives (qxlist.drives).
# usage: demo_test.sh (run by scripts/wine-drives)
set -euo pipefail
# shellcheck source=scripts/arguments
source "$(dirname "$0")/../../scripts/arguments"
(($# == 0)) || usage
# shellcheck source=tests/common/expect.sh
source "$(dirname "$0")/../common/expect.sh"

rc=0
"$(dirname "$0")/../../scripts/demo-steps" 2 >out.txt 2>err.txt || rc=$?
expect "the steps pass" 0 "$rc"
expect "no error line" "" "$(cat err.txt)"

# shown HEADING: the lines under the step whose heading starts so.
shown() {
  sed -n "/^== $1/,/^\$/p" out.txt | sed -e '1d' -e '/^$/d'
}

expect "the list names the expected drives" \
  "$(grep -o . <<<"$VORNQX_EXPECTED" | sed 's/$/:/')" "$(shown 'qxlist: ')"
grep -q "^== qxlist: .*(expected: $VORNQX_EXPECTED)\$" out.txt ||
  fail "the list's heading names the expected drives: $(head -n 3 out.txt)"
expect "--next shows the medium that arrives" "I:" "$(shown 'qxlist --next')"
expect "--watch shows F: leave and come back, each at its time" \
  "HH:MM:SS F: removed
HH:MM:SS F: arrived" \
  "$(shown 'qxlist --watch' | sed -E 's/^[0-9]{2}:[0-9]{2}:[0-9]{2} /HH:MM:SS /')"

finish
