#!/usr/bin/env bash
# Bounds the stack an exported call needs, from the compiler's -fstack-usage
# records of the DLL's own code (measure.sh), for every export of the export
# list.
# usage: check_stack.sh BUILD-DIR EXPORT-LIST LIMIT-BYTES
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/arguments
source "$here/../../scripts/arguments"
(($# == 3)) || usage
[[ -d $1/detect && -d $1/library ]] || bad_argument "BUILD-DIR '$1' is not a build tree of the DLL"
[[ -f $2 ]] || bad_argument "EXPORT-LIST '$2' is not a file"
[[ $3 =~ ^[1-9][0-9]*$ ]] || bad_argument "LIMIT-BYTES '$3' is not a whole number from 1"
limit=$3
# shellcheck source=tests/common/expect.sh
source "$here/../common/expect.sh"
# shellcheck source=tests/windows/measure.sh
source "$here/measure.sh"
records=$(stack_records "$1")

expect "every frame is of static size" "" "$(grep -v -P '\tstatic$' <<<"$records" || true)"

mapfile -t needs < <(stack_needs "$records" "$2")
((${#needs[@]} > 0)) || fail "no exports in $2"
for need in "${needs[@]}"; do
  read -r export total own scan callee <<<"$need"
  expect "$export: $own + scan $scan + callee $callee = $total bytes, within $limit" \
    yes "$( ((own > 0 && total <= limit)) && echo yes)"
done

finish
