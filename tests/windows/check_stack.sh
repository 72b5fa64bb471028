#!/usr/bin/env bash
# Bounds the stack an exported call needs, from the compiler's -fstack-usage
# records of the DLL's own code: the export's frame, plus the deeper of the
# scan (with the deepest function it calls) and the letter list, for every
# export of the export list. Windows and C runtime functions beneath are not
# counted.
# usage: check_stack.sh BUILD-DIR EXPORT-LIST LIMIT-BYTES
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/arguments
source "$here/../../scripts/arguments"
(($# == 3)) || usage
[[ -d $1/detect && -d $1/library ]] || bad_argument "BUILD-DIR '$1' is not a build tree of the DLL"
[[ -f $2 ]] || bad_argument "EXPORT-LIST '$2' is not a file"
[[ $3 =~ ^[1-9][0-9]*$ ]] || bad_argument "LIMIT-BYTES '$3' is not a whole number from 1"
build=$1 exports=$(sed -n 's/^ *\([A-Za-z_][A-Za-z0-9_]*\)\(@[0-9]*\)\? *@[0-9].*/\1/p' "$2") limit=$3
# shellcheck source=tests/common/expect.sh
source "$here/../common/expect.sh"
# clang names each function by its symbol, and an x86 __stdcall one with a
# leading \1 byte, as the name to take literally: _FindNewQX@4.
records=$(find "$build/detect" "$build/library" -name '*.su' -print0 | xargs -0 -r cat |
  tr -d '\001')

expect "every frame is of static size" "" "$(grep -v -P '\tstatic$' <<<"$records" || true)"

frame() {  # frame REGEX: the largest frame whose function matches REGEX
  local max
  max=$({ grep -E "$1" <<<"$records" || true; } | cut -f2 | sort -n | tail -n 1)
  echo "${max:-0}"
}

scan=$(frame 'ScanMarkedDrives')
callee=$(frame 'Platform|PrintPath')
list=$(frame 'BuildLetterList')
below=$((scan + callee > list ? scan + callee : list))
[[ -n $exports ]] || fail "no exports in $2"
for export in $exports; do
  own=$(frame ":_?$export(@[0-9]+)?$(printf '\t')")
  total=$((own + below))
  expect "$export: $own + scan $scan + callee $callee = $total bytes, within $limit" \
    yes "$( ((own > 0 && total <= limit)) && echo yes)"
done

finish
