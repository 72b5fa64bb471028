#!/usr/bin/env bash
# Installs the build, builds the consumer project against the installed
# package with the MinGW toolchain, and runs it under Wine.
# usage: consumer_test.sh BUILD-DIR BASE-PREFIX WORK-DIR TOOLCHAIN-FILE DRIVES-FILE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=scripts/arguments
source "$top/scripts/arguments"
(($# == 5)) || usage
[[ -f $1/CMakeCache.txt ]] || bad_argument "BUILD-DIR '$1' is not a build tree"
[[ -f $4 ]] || bad_argument "TOOLCHAIN-FILE '$4' is not a file"
build=$1 base=$2 work=$3 toolchain=$4 drives=$5
# shellcheck source=tests/common/expect.sh
source "$top/tests/common/expect.sh"

fresh_folder "$work"
echo "installing into $work/install"
cmake --install "$build" --prefix "$work/install" >/dev/null
for file in bin/VornQX.dll bin/qxlist.exe lib/libVornQX.dll.a lib/VornQX.lib include/VornQX.h \
  lib/cmake/VornQX/VornQXConfig.cmake lib/cmake/VornQX/VornQXConfigVersion.cmake; do
  [[ -f $work/install/$file ]] || fail "$file is not installed"
done
finish  # nothing to build against without them

echo "building the consumer against the installed package"
cmake -S "$here/consumer" -B "$work/consumer" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$work/install" -DCMAKE_EXE_LINKER_FLAGS=-static >/dev/null
cmake --build "$work/consumer" >/dev/null
cp "$work/install/bin/VornQX.dll" "$work/consumer/"

status=0
# shellcheck disable=SC2016  # wine-drives sets VORNQX_EXPECTED for the command
"$top/scripts/wine-drives" "$base" "$work/run" "$drives" "$work/consumer" \
  sh -c 'wine consumer.exe "$VORNQX_EXPECTED"' || status=$?
expect "the consumer finds the expected drives through the package (exit of consumer.c)" \
  0 "$status"
finish
