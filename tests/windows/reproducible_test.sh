#!/usr/bin/env bash
# Builds the DLL in two different folders and requires identical bytes of
# it and its PDB: no link time stamp and no build or source path may end up
# in either (the DLL holds the PDB's GUID, a hash of the PDB). The second
# folder's path has a space. CMAKE-ARGs go to both configures (the arch, for
# MSVC mode's toolchain).
# usage: reproducible_test.sh WORK-DIR TOOLCHAIN-FILE [CMAKE-ARG...]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
(($# >= 2)) || usage
[[ -f $2 ]] || bad_argument "TOOLCHAIN-FILE '$2' is not a file"
fresh_folder "$1"
work=$(realpath "$1") toolchain=$(realpath "$2")
shift 2
# shellcheck source=tests/common/expect.sh
source "$top/tests/common/expect.sh"

for dir in first "second build"; do
  echo "building VornQX.dll in $work/$dir"
  cmake -S "$top" -B "$work/$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVORNQX_BUILD_TESTS=OFF "$@" >/dev/null
  cmake --build "$work/$dir" --target VornQX >/dev/null
done
for file in VornQX.dll VornQX.pdb; do
  built=$work/first/bin/$file
  expect "both builds give the same $(stat -c %s "$built") bytes of $file" same \
    "$(cmp "$built" "$work/second build/bin/$file" && echo same)"
  expect "no build path inside $file" "" \
    "$(grep -a -o -e "$work" -e "$top" "$built" | sort -u)"
done
finish
