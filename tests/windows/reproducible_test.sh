#!/usr/bin/env bash
# Builds the DLL in two different folders and requires identical bytes of
# it and its PDB: no link time stamp and no build or source path may end up
# in either (the DLL holds the PDB's GUID, a hash of the PDB).
# usage: reproducible_test.sh WORK-DIR TOOLCHAIN-FILE
set -euo pipefail
work=$1 toolchain=$2
top=$(cd "$(dirname "$0")/../.." && pwd)

rm -rf "$work"
for dir in first second-build; do
  echo "building VornQX.dll in $work/$dir"
  cmake -S "$top" -B "$work/$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVORNQX_BUILD_TESTS=OFF >/dev/null
  cmake --build "$work/$dir" --target VornQX >/dev/null
done
for file in VornQX.dll VornQX.pdb; do
  cmp "$work/first/bin/$file" "$work/second-build/bin/$file"
  if grep -a -q -e "$work" -e "$top" "$work/first/bin/$file"; then
    echo "FAIL: a build path is inside $file"
    exit 1
  fi
  echo "ok: both builds give the same $(stat -c %s "$work/first/bin/$file") bytes of $file"
done
