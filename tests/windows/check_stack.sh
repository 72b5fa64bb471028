#!/usr/bin/env bash
# Bounds the stack an exported call needs, for every export of the export
# list, as the disassembly of CODE, the objects and archives linked into the
# DLL (';'-separated), gives it (measure.sh): the deepest path of calls,
# each function's part its frame with what it pushes for the next call.
# The compiler's -fstack-usage would give only its planned frame of each
# function it compiled: this reads the code as linked, archives' members
# too, with every push, and walks the same call graph from relocations.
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
limit=$3 list=$2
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

# And it refuses code whose stack it cannot follow, saying why. Each case:
# what the refusal says, then the x86 instructions of the first export,
# each "OFFSET|MNEMONIC|OPERANDS|RELOCATED-SYMBOL".
export=_$(head -n 1 <<<"$needs" | cut -d' ' -f1)@4
refused() {  # refused SAYS INSTRUCTION...
  local says=$1 offset mnemonic operands symbol err
  shift
  err=$({
    printf 'case.obj:\tfile format coff-i386\n\nDisassembly of section .text:\n\n'
    printf '00000000 <%s>:\n' "$export"
    for instruction in "$@"; do
      IFS='|' read -r offset mnemonic operands symbol <<<"$instruction"
      printf '%8s:      \t%s\t%s\n' "$offset" "$mnemonic" "$operands"
      [[ -z $symbol ]] || printf '\t\t\t%08x:  IMAGE_REL_I386_REL32\t%s\n' "0x$offset" "$symbol"
    done
  } | stack_walk "$list" 2>&1 >/dev/null) && err=""
  if [[ $err == *"$says"* ]]; then
    echo "ok: refused: $err"
  else
    fail "the walk refuses, saying '$says'; it said: '$err'"
  fi
}
refused "moves the stack pointer by what the code computes" "0|subl|%eax, %esp|" "2|retl|\$0x4|"
refused "calls itself" "0|pushl|%eax|" "1|calll|0x6 <$export+0x6>|$export" "6|retl|\$0x4|"
refused "no function of the DLL's objects and no import" "0|calll|0x5 <$export+0x5>|___divdi3" "5|retl|\$0x4|"
refused "which is no import slot" "0|jmpl|*0x0(,%eax,4)|.rdata"
refused "is reached by no path" "0|retl|\$0x4|" "3|pushl|%esi|"
refused "is reached at two stack depths" "0|je|0x3 <$export+0x3>|" "2|pushl|%esi|" "3|retl|\$0x4|"

finish
