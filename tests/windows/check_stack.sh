#!/usr/bin/env bash
# Bounds the stack an exported call needs, from the compiler's -fstack-usage
# records of the DLL's own code: the export's frame, plus the deeper of the
# scan (with the deepest function it calls) and the letter list. Windows and
# C runtime functions beneath are not counted, but the runtime's inline
# snprintf wrapper, compiled into the scan, is.
# usage: check_stack.sh BUILD-DIR
set -euo pipefail
limit=640
records=$(find "$1/detect" "$1/library" -name '*.su' -print0 | xargs -0 cat)

if grep -v -P '\tstatic$' <<<"$records"; then
  echo "FAIL: frames above are not of static size"
  exit 1
fi

frame() {  # frame PATTERN: the largest frame whose record matches PATTERN
  awk -F'\t' -v pattern="$1" '$1 ~ pattern && $2 > max {max = $2} END {print max + 0}' <<<"$records"
}

scan=$(frame 'ScanMarkedDrives')
callee=$(frame 'Platform|stdio\.h')
list=$(frame 'BuildLetterList')
below=$((scan + callee > list ? scan + callee : list))
failures=0
for export in GetQXList FindNewQX; do
  own=$(frame "[ :]$export\\(")
  total=$((own + below))
  echo "$export: $own + scan $scan + callee $callee = $total bytes (limit $limit)"
  ((own > 0 && total <= limit)) || failures=$((failures + 1))
done
((failures == 0))
