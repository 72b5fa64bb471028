#!/usr/bin/env bash
# Bounds the stack an exported call needs, for every export of the export
# list, as the disassembly of CODE, the objects and archives linked into the
# DLL (';'-separated), gives it (measure.sh): the deepest path of calls,
# each function's part its frame with what it pushes for the next call.
# usage: check_stack.sh LLVM-OBJDUMP EXPORT-LIST LIMIT-BYTES CODE
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/arguments
source "$here/../../scripts/arguments"
(($# == 4)) || usage
[[ -x $1 ]] || bad_argument "LLVM-OBJDUMP '$1' is not a program"
[[ -f $2 ]] || bad_argument "EXPORT-LIST '$2' is not a file"
[[ $3 =~ ^[1-9][0-9]*$ ]] || bad_argument "LIMIT-BYTES '$3' is not a whole number from 1"
IFS=';' read -r -a code <<<"$4"
for file in "${code[@]}"; do
  [[ -f $file ]] || bad_argument "CODE's '$file' is not a file"
done
limit=$3
# shellcheck source=tests/common/expect.sh
source "$here/../common/expect.sh"
# shellcheck source=tests/windows/measure.sh
source "$here/measure.sh"

asm=$(disassembly "$1" "$4") || fail "the DLL's code disassembled"
needs=$(stack_walk "$2" <<<"$asm") || fail "the stack of the DLL's code follows from its disassembly"
[[ -n $needs ]] || fail "no exports in $2"
while read -r export total parts path; do
  expect "$export: ${parts//+/ + } = $total bytes (${path//>/ > }), within $limit" \
    yes "$( ((total <= limit)) && echo yes)"
done <<<"$needs"

# The needs come from the code, not from its names: with every function but
# the exports given another name, where it is defined and where it is
# called, they are the same.
renamed=$(awk -v exports="$(cut -d' ' -f1 <<<"$needs")" '
  BEGIN { n = split(exports, e, "\n"); for (i = 1; i <= n; i++) export[e[i]] = 1 }
  { line[NR] = $0 }
  /^[0-9a-f]+ <.*>:$/ {
    sym = $2; sub(/^</, "", sym); sub(/>:$/, "", sym)
    plain = sym; sub(/^_/, "", plain); sub(/@[0-9]+$/, "", plain)
    if (!(plain in export) && !(sym in new)) new[sym] = "renamed_" (++count)
  }
  END {
    for (i = 1; i <= NR; i++) {
      $0 = line[i]
      if ($0 ~ /^[0-9a-f]+ <.*>:$/) {
        sym = $2; sub(/^</, "", sym); sub(/>:$/, "", sym)
        if (sym in new) $0 = $1 " <" new[sym] ">:"
      } else if ($0 ~ /IMAGE_REL_/ && ($NF in new)) {
        sub(/[^ \t]+$/, new[$NF])
      }
      print
    }
  }' <<<"$asm")
expect "the same needs with every other function renamed ($(grep -c '<renamed_' <<<"$renamed" || true) of them)" \
  "$(cut -d' ' -f1-3 <<<"$needs")" "$(stack_walk "$2" <<<"$renamed" | cut -d' ' -f1-3)"

finish
