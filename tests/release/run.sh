#!/usr/bin/env bash
# The release tests: the archive and its reproducibility, then signing,
# then the host snippets of the user's README against the archive.
# They need the windows-x86 and windows-x64 preset builds. Wine prefixes:
# pass a win32 and a win64 base prefix to share (the presets' test runs
# make them); without them, both are made in the work folder.
# usage: tests/release/run.sh [WIN32-PREFIX WIN64-PREFIX]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=$top/build/release-test
x86_build=$top/build/windows-x86 x64_build=$top/build/windows-x64

mkdir -p "$work"

for build in "$x86_build" "$x64_build"; do
  [[ -f $build/bin/VornQX.dll ]] || { echo "release tests: build $build first" >&2; exit 2; }
done
if (($# == 2)); then
  win32=$(realpath "$1") win64=$(realpath "$2")
else
  win32=$work/wine/base32 win64=$work/wine/base64
  "$top/scripts/wine-prefix" "$win32" win32
  "$top/scripts/wine-prefix" "$win64" win64
fi

"$here/release_test.sh" "$work/release" "$x86_build" "$x64_build" "$win32" "$win64"
"$here/signing_test.sh" "$work/release/first/VornQX-"*-windows "$work/signing" "$win32" "$win64"
"$here/snippets_test.sh" "$work/release/first/VornQX-"*-windows "$win32" "$win64" "$work/snippets"
echo "== release tests passed"
