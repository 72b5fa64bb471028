# shellcheck shell=bash
# What the build's checks measure of the DLLs; sourced by check_pe.sh and
# check_stack.sh, which hold the figures to their bounds, and by
# check_figures.sh, which holds BENCHMARKS.md to the same figures.
#   file_bytes FILE     the file's size in bytes
#   stack_needs OBJDUMP EXPORT-LIST CODE
#                       "NAME TOTAL PARTS PATH" for each export of the
#                       export list, read from the disassembly of CODE (the
#                       objects and archives linked into the DLL, as one
#                       ';'-separated list). TOTAL is the most stack the
#                       export's code takes below its return address: along
#                       the deepest call path (PATH, the functions' symbols
#                       joined by '>'), PARTS joins with '+' what each
#                       function takes there, its frame with the arguments
#                       and return address it pushes for the next call.
#                       What the Windows and C runtime functions take
#                       beneath is not counted. Fails, saying why, on code
#                       whose stack it cannot follow.
#   disassembly OBJDUMP CODE, then stack_walk EXPORT-LIST on it: the two
#                       halves of stack_needs.

file_bytes() { stat -c %s "$1"; }

disassembly() {
  local code
  IFS=';' read -r -a code <<<"$2"
  "$1" -d -r --no-show-raw-insn "${code[@]}"
}

stack_walk() {
  awk -v exports="$(sed -n 's/^ *\([A-Za-z_][A-Za-z0-9_]*\)\(@[0-9]*\)\? *@[0-9].*/\1/p' "$1")" \
    -f "${BASH_SOURCE[0]%/*}/stack_walk.awk"
}

stack_needs() {
  local asm
  asm=$(disassembly "$1" "$3") || return
  stack_walk "$2" <<<"$asm"
}
