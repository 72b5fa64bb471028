# shellcheck shell=bash
# What the build's checks measure of the DLLs; sourced by check_pe.sh and
# check_stack.sh, which hold the figures to their bounds, and by
# check_figures.sh, which holds BENCHMARKS.md to the same figures.
#   file_bytes FILE     the file's size in bytes
#   stack_records BUILD-DIR
#                       clang's -fstack-usage records of the DLL's own code,
#                       "FILE:LINE:FUNCTION<tab>BYTES<tab>KIND", one a frame
#   stack_needs RECORDS EXPORT-LIST
#                       "NAME TOTAL OWN SCAN CALLEE" for each export of the
#                       export list: its own frame plus the deeper of the
#                       scan (with the deepest function it calls) and the
#                       letter list; Windows and C runtime functions beneath
#                       are not counted. OWN is 0 when no record names it.

file_bytes() { stat -c %s "$1"; }

stack_records() {
  # clang names each function by its symbol, and an x86 __stdcall one with a
  # leading \1 byte, as the name to take literally: _FindNewQX@4.
  find "$1/detect" "$1/library" -name '*.su' -print0 | xargs -0 -r cat | tr -d '\001'
}

largest_frame() {  # largest_frame RECORDS REGEX: of the functions REGEX matches
  local max
  max=$({ grep -E "$2" <<<"$1" || true; } | cut -f2 | sort -n | tail -n 1)
  echo "${max:-0}"
}

stack_needs() {
  local records=$1 scan callee letters below name own
  scan=$(largest_frame "$records" 'ScanMarkedDrives')
  callee=$(largest_frame "$records" 'Platform|PrintPath')
  letters=$(largest_frame "$records" 'BuildLetterList')
  below=$((scan + callee > letters ? scan + callee : letters))
  sed -n 's/^ *\([A-Za-z_][A-Za-z0-9_]*\)\(@[0-9]*\)\? *@[0-9].*/\1/p' "$2" | while read -r name; do
    own=$(largest_frame "$records" ":_?$name(@[0-9]+)?$(printf '\t')")
    echo "$name $((own + below)) $own $scan $callee"
  done
}
