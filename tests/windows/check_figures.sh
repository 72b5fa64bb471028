#!/usr/bin/env bash
# Holds BENCHMARKS.md to what this build measures. The one table of that
# file with a column "VornQX.dll (bytes)" has a row for each arch (its first
# cell), with the sizes of VornQX.dll and of the load floor and, for each
# export of the export list, a column "NAME stack (bytes)": each must be
# the figure that check_pe.sh and check_stack.sh measure (measure.sh), a
# stack need written with its parts along the deepest call path,
# "612 (40 + 572)". Figures may carry thousands separators (5,120). When a
# stack need moves, the hint names the function whose part moved, or the
# path that changed. CODE: the objects and archives linked into the DLL,
# ';'-separated.
# usage: check_figures.sh BENCHMARKS.md ARCH VornQX.dll FLOOR-DLL LLVM-OBJDUMP EXPORT-LIST CODE
set -euo pipefail
here=$(dirname "$0")
top=$here/../..
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
# shellcheck source=scripts/arches
source "$top/scripts/arches"
(($# == 7)) || usage
[[ -f $1 ]] || bad_argument "BENCHMARKS.md '$1' is not a file"
arch_fact "$2" VORNQX_ARCH >/dev/null 2>&1 || bad_argument "ARCH '$2' is not an arch of cmake/arch/"
[[ -f $3 ]] || bad_argument "VornQX.dll '$3' is not a file"
[[ -f $4 ]] || bad_argument "FLOOR-DLL '$4' is not a file"
[[ -x $5 ]] || bad_argument "LLVM-OBJDUMP '$5' is not a program"
[[ -f $6 ]] || bad_argument "EXPORT-LIST '$6' is not a file"
IFS=';' read -r -a code <<<"$7"
for file in "${code[@]}"; do
  [[ -f $file ]] || bad_argument "CODE's '$file' is not a file"
done
doc=$1 arch=$2 dll=$3 floor=$4 objdump=$5 list=$6
# shellcheck source=tests/common/expect.sh
source "$top/tests/common/expect.sh"
# shellcheck source=tests/windows/measure.sh
source "$here/measure.sh"

header='^|.*| *VornQX\.dll (bytes) *|'
expect "one table of ${doc##*/} has a column 'VornQX.dll (bytes)'" 1 \
  "$(grep -c "$header" "$doc" || true)"
# From its header to the first line that is not a row.
table=$(sed -n "/$header/,/^[^|]/p" "$doc" | grep '^|' || true)

cells() {  # cells ROW: the row's cells, trimmed, one a line
  sed 's/^ *| *//; s/ *| *$//; s/ *| */\n/g' <<<"$1"
}
names=$(cells "$(head -n 1 <<<"$table")")
row=$(grep -E "^\| *$arch *\|" <<<"$table" || true)
[[ -n $row ]] || fail "no row for $arch in the table of ${doc##*/}"
values=$(cells "$row")

cell() {  # cell COLUMN: the row's cell in COLUMN, without thousands separators
  paste <(echo "$names") <(echo "$values") |
    while IFS=$'\t' read -r name cell; do [[ $name != "$1" ]] || echo "${cell//,/}"; done
}

figure() {  # figure COLUMN MEASURED: the row's figure in COLUMN against MEASURED
  expect "${doc##*/}, $arch, '$1': $2 as the build measures it" "$2" "$(cell "$1")"
}

# Why a stack need moved: which function's part, or which path.
stack_cause() {  # stack_cause EXPORT WRITTEN-PARTS MEASURED-PARTS PATH
  local -a was now funcs
  read -r -a was <<<"${2//+/ }"
  read -r -a now <<<"${3//+/ }"
  IFS=">" read -r -a funcs <<<"$4"
  if ((${#was[@]} == 0)); then
    echo "  cause: the table gives no parts; $1's deepest call path is ${4//>/ > }"
    return
  fi
  if ((${#was[@]} != ${#now[@]})); then
    echo "  cause: $1's deepest call path is now ${4//>/ > }, ${#now[@]} functions where the table has ${#was[@]} parts"
    return
  fi
  local i
  for i in "${!now[@]}"; do
    [[ ${was[i]} == "${now[i]}" ]] ||
      echo "  cause: on $1's deepest call path, ${funcs[i]} takes ${now[i]} bytes where the table has ${was[i]}"
  done
}

figure "VornQX.dll (bytes)" "$(file_bytes "$dll")"
figure "load floor (bytes)" "$(file_bytes "$floor")"
needs=$(stack_needs "$objdump" "$list" "$7") || fail "the stack of the DLL's code follows from its disassembly"
while read -r export total parts path; do
  [[ -n $export ]] || continue
  column="$export stack (bytes)"
  figure "$column" "$total (${parts//+/ + })"
  written=$(cell "$column")
  [[ $written == "$total (${parts//+/ + })" ]] ||
    stack_cause "$export" "$(sed -n 's/^[0-9]* *(\(.*\))$/\1/p' <<<"$written" | tr -d ' ')" "$parts" "$path"
done <<<"$needs"

finish || {
  echo "${doc##*/}: write what is measured above into the row of $arch, and stamp the table with the commit it was measured on" >&2
  exit 1
}
