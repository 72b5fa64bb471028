#!/usr/bin/env bash
# Holds BENCHMARKS.md to what this build measures. The one table of that
# file with a column "VornQX.dll (bytes)" has a row for each arch (its first
# cell), with the sizes of VornQX.dll and of the load floor and, for each
# export of the export list, a column "NAME stack (bytes)": each must be
# the figure that check_pe.sh and check_stack.sh measure (measure.sh).
# Figures may carry thousands separators (5,120).
# usage: check_figures.sh BENCHMARKS.md ARCH VornQX.dll FLOOR-DLL BUILD-DIR EXPORT-LIST
set -euo pipefail
here=$(dirname "$0")
top=$here/../..
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
# shellcheck source=scripts/arches
source "$top/scripts/arches"
(($# == 6)) || usage
[[ -f $1 ]] || bad_argument "BENCHMARKS.md '$1' is not a file"
arch_fact "$2" VORNQX_ARCH >/dev/null 2>&1 || bad_argument "ARCH '$2' is not an arch of cmake/arch/"
[[ -f $3 ]] || bad_argument "VornQX.dll '$3' is not a file"
[[ -f $4 ]] || bad_argument "FLOOR-DLL '$4' is not a file"
[[ -d $5/detect && -d $5/library ]] || bad_argument "BUILD-DIR '$5' is not a build tree of the DLL"
[[ -f $6 ]] || bad_argument "EXPORT-LIST '$6' is not a file"
doc=$1 arch=$2 dll=$3 floor=$4 build=$5 list=$6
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

figure() {  # figure COLUMN MEASURED: the row's figure in COLUMN against MEASURED
  local value
  value=$(paste <(echo "$names") <(echo "$values") |
    while IFS=$'\t' read -r name cell; do [[ $name != "$1" ]] || echo "${cell//,/}"; done)
  expect "${doc##*/}, $arch, '$1': $2 as the build measures it" "$2" "$value"
}

figure "VornQX.dll (bytes)" "$(file_bytes "$dll")"
figure "load floor (bytes)" "$(file_bytes "$floor")"
while read -r export total _; do
  figure "$export stack (bytes)" "$total"
done < <(stack_needs "$(stack_records "$build")" "$list")

finish || {
  echo "${doc##*/}: write what is measured above into the row of $arch, and stamp the table with the commit it was measured on" >&2
  exit 1
}
